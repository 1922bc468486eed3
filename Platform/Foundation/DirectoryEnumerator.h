#pragma once

#include "Platform/Foundation/Error.h"
#include "Platform/Foundation/FileManager.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace Platform {

// One entry met by a walk, with the resource values read while walking.
struct DirectoryEntry {
    QString path;
    QString name;
    int level = 0; // 1 for the direct entries of the walked folder
    ResourceValues values; // of the entry itself, never of a link's target
    bool isPackage = false; // a folder that FilePackages counts as a package
    // A symbolic link; the Mac reports links as alias files too, and there
    // are no other alias files here.
    bool isAlias = false;
    // A file with several hard links whose device and inode this walk has
    // already reported: its blocks are counted at its first occurrence only.
    bool isRepeatedHardLink = false;

    // What the entry adds to the allocated size of the walk.
    uint64_t countedAllocatedSize() const { return isRepeatedHardLink ? 0 : values.totalAllocatedSize; }
};

// A depth-first walk of a folder tree, like the Mac's directory enumerator
// with its resource values fetched in advance. The walk never follows a
// symbolic link, neither at the root nor below it: a link is reported as an
// entry and never entered. A folder's entries follow the folder itself, in
// no particular order.
//
// An entry or folder that cannot be read is passed to the error handler
// with its error; the walk goes on unless the handler answers false. Without
// a handler the walk always goes on.
class DirectoryEnumerator {
public:
    enum Option : unsigned {
        NoOptions = 0,
        // Packages are reported but not entered.
        SkipsPackageDescendants = 1u << 0,
    };
    using ErrorHandler = std::function<bool(const QString& path, const Error& error)>;

    explicit DirectoryEnumerator(const QString& rootPath, unsigned options = NoOptions, ErrorHandler errorHandler = {});
    ~DirectoryEnumerator();
    DirectoryEnumerator(const DirectoryEnumerator&) = delete;
    DirectoryEnumerator& operator=(const DirectoryEnumerator&) = delete;

    // The next entry, or none when the walk is over.
    std::optional<DirectoryEntry> nextObject();
    // The folder returned last is not entered.
    void skipDescendants();

    // Every entry of a walk, for callers that want the whole list.
    static std::vector<DirectoryEntry> allEntries(
        const QString& rootPath, unsigned options = NoOptions, ErrorHandler errorHandler = {});

private:
    struct Frame;
    struct PendingFolder {
        QString path;
        QByteArray name;
        int level = 0;
    };

    bool reportError(const QString& path, int errnoValue);
    void openRoot();
    void descendIntoPending();
    // The folder's fd is the frame's from now on.
    void pushFrame(int fd, const QString& path, int level);
    void popFrame();

    QString m_rootPath;
    unsigned m_options;
    ErrorHandler m_errorHandler;
    std::vector<std::unique_ptr<Frame>> m_stack;
    // The listing buffers of folders already left, for the next ones.
    std::vector<std::unique_ptr<char[]>> m_spareBuffers;
    // The folder returned last, entered at the next call unless skipped.
    std::optional<PendingFolder> m_pendingFolder;
    QSet<std::pair<uint64_t, uint64_t>> m_seenHardLinks;
    bool m_started = false;
    bool m_stopped = false;
};

} // namespace Platform
