#pragma once

#include <QHash>
#include <QString>

#include <cstdint>
#include <utility>
#include <vector>

namespace Platform {

// A reference to a file-system entry that keeps leading to it after it was
// moved: it remembers the entry's device and inode, and follows the moves
// that our own code makes (the Trash) through a process-wide journal. A
// move by anyone else is not followed; the entry then counts as gone.
class FileReference {
public:
    // The device and inode of one entry.
    struct Identity {
        uint64_t device = 0;
        uint64_t inode = 0;
        bool operator==(const Identity& other) const = default;
    };
    // The identity an entry had before a move and the one it has after it
    // (a copy to another device gives every entry a new inode).
    using IdentityChange = std::pair<Identity, Identity>;

    // Resolves the links of each parent folder once, for many references
    // taken together: the files of one removal share their folders. A
    // folder that is no link lies in its own folder's real place, so each
    // folder costs one look at it once the folder above it is known.
    class CanonicalFolders {
    public:
        // As FileReference::canonicalPath().
        QString canonicalPath(const QString& path);

    private:
        // The real path of the folder with a final "/", null when it cannot
        // be resolved.
        QString resolvedFolder(const QString& folder);

        QHash<QString, QString> m_resolvedFolders;
        // The last folder asked, as the files of one folder come together.
        QString m_lastFolder;
        QString m_lastResolved;
        // The real path of the last folder is the one it is named by.
        bool m_lastIsNamed = false;
    };

    // Looks at many references at once, after a removal: a folder found
    // gone answers for all its entries, which are not asked one by one.
    class Resolver {
    public:
        Resolver() = default;
        ~Resolver();
        Resolver(const Resolver&) = delete;
        Resolver& operator=(const Resolver&) = delete;

        // As FileReference::identityAtPath().
        bool identityAtPath(const QString& path, Identity* identity);
        // The errno of the last look that found nothing (ENOENT for a path
        // inside a folder found gone), 0 after one that found the entry.
        int lastError() const { return m_lastError; }
        // Whether the path's folder lies now where it lay when the path's
        // canonical form (FileReference::canonicalPath) was taken: where a
        // link on the way was put in or changed since, what the path shows
        // (another entry, or none) says nothing of the entry it named. A
        // folder that is gone lies where its own folder's real place says.
        bool leadsWhereItLed(const QString& path, const QString& canonicalThen);

    private:
        // The folder's real place now, with a final "/"; null when it
        // cannot be told (a look refused on the way, a dangling link).
        QString canonicalFolderNow(const QString& folder);

        int m_lastError = 0;
        QHash<QString, QString> m_canonicalFolders;
        QHash<QString, bool> m_reachableFolders;
        // The last two folders asked (an entry's own and the one it was
        // moved to alternate), as the files of one folder come together;
        // a reachable one is kept open, and its entries are looked up in
        // it rather than from the root.
        struct Recent {
            QString folder;
            bool reachable = true;
            int fd = -1; // O_PATH
        };
        Recent m_recent[2];
    };

    // A null reference: it leads nowhere.
    FileReference() = default;
    // The entry now at the path, the entry itself for a symbolic link; a
    // null reference when nothing is there.
    explicit FileReference(const QString& path);
    FileReference(const QString& path, CanonicalFolders& folders);

    bool isNull() const { return m_path.isNull(); }
    // The path the entry had when the reference was made.
    const QString& path() const { return m_path; }
    const Identity& identity() const { return m_identity; }

    // Where the entry is now: its original path while the same entry is
    // still there, else the path our recorded moves took it to, else null.
    // A look at the original path that is refused or fails otherwise than
    // with "no such entry" (a folder on the way that may not be searched),
    // or that went through a folder no longer where it was (a link put on
    // the way), cannot tell that the entry went: its original path then
    // too.
    QString resolvedPath() const;
    QString resolvedPath(Resolver& resolver) const;
    // The path our recorded moves took the entry to, when the same entry is
    // there; null otherwise (not moved by us, or not there: the original
    // path is not looked at). An entry has one place, so where this finds
    // it resolvedPath() would too, but it asks nothing of the folder the
    // entry left, which a removal may still be busy in.
    QString movedPath(Resolver& resolver) const;

    // Records that the entry at `from`, with everything below it, now lies
    // at `to`. A move that kept the inodes (a rename) needs no identity
    // changes; a copy to another device lists the old and new identity of
    // every entry it copied.
    static void recordMove(const QString& from, const QString& to, std::vector<IdentityChange> identityChanges = {});
    // The same for paths that are canonical already (canonicalPath()), as
    // a mover that resolved them for its own checks has them.
    static void recordCanonicalMove(
        const QString& canonicalFrom, const QString& canonicalTo, std::vector<IdentityChange> identityChanges = {});

    // The entry's identity without following a final symbolic link; false
    // when nothing is at the path.
    static bool identityAtPath(const QString& path, Identity* identity);
    // The path with its parent folder's symbolic links resolved (the last
    // component itself is kept), so that "/tmp/x" and "/private/tmp/x"
    // compare equal; the path unchanged when its parent cannot be resolved.
    static QString canonicalPath(const QString& path);
    // The folder's path with every symbolic link on it resolved, as
    // realpath gives it, asked of the kernel in one look-up; null when the
    // folder cannot be reached.
    static QString resolvedFolderPath(const QString& folder);
    // The path the kernel gives an open folder, its links resolved; null
    // when it gives none that can be used (a folder removed meanwhile).
    static QString pathOfOpenFolder(int fd);

private:
    // Where the recorded moves took the path, and the identity the entry
    // has there; false when no move took it.
    bool followMoves(QString* path, Identity* identity) const;

    QString m_path;
    QString m_canonicalPath;
    Identity m_identity;
    uint64_t m_journalPosition = 0;
};

} // namespace Platform
