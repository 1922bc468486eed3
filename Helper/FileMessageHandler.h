#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// The helper's side of the file messages: the paths the main program is
// moving to the Trash itself, which the Trash watcher must not take for
// applications the user dragged there. Main thread only.
class FileMessageHandler {
public:
    static FileMessageHandler& shared();

    // Files opened with the helper: each message file is read (and so
    // deleted) and applied; other files are left alone.
    void handleOpenedFiles(const QStringList& paths);

    bool isExcludedPath(const QString& path) const { return m_excludedPaths.contains(path); }
    const QSet<QString>& excludedPaths() const { return m_excludedPaths; }

private:
    FileMessageHandler() = default;

    QSet<QString> m_excludedPaths;
};
