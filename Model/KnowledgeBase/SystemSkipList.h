#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <mutex>

// The exact paths that the file model treats as absent, with everything
// below them. Starts with the built-in entries (the user's address book and
// calendars); the knowledge base replaces them with its own list.
//
// Trees are built on several threads while the knowledge base may rebuild
// the list, so readers look at an immutable snapshot that writers swap
// atomically: a lookup never waits and never sees a set being changed.
class SystemSkipList {
public:
    static SystemSkipList& shared();

    // Exact text equality: no case folding, no trailing "/" or "~" handling.
    bool contains(const QString& path) const;

    void clearContent();
    // Adding an entry already held changes nothing.
    void addPath(const QString& path);
    // The whole content at once; readers see either the old list or the new
    // one, never a list half rebuilt. Paths are taken as given ("~" is not
    // expanded here).
    void replaceContent(const QStringList& paths);

    // The built-in entries for the user's home folder.
    static QStringList builtInPaths();

private:
    SystemSkipList();

    using Snapshot = std::shared_ptr<const QSet<QString>>;

    std::atomic<Snapshot> m_snapshot;
    std::mutex m_writerMutex; // writers copy, change and swap one at a time
};
