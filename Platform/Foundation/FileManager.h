#pragma once

#include "Platform/Foundation/Error.h"
#include "Platform/Foundation/RemovalSession.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

struct statx;

namespace Platform {

// The resource values of one file-system entry, read without following a
// symbolic link at the entry itself.
struct ResourceValues {
    bool exists = false;
    bool isDirectory = false;
    bool isRegularFile = false;
    bool isSymbolicLink = false;
    bool isHidden = false; // the name begins with "."
    // The number of hard links to the entry itself: an ordinary folder has
    // 1 (folders cannot be hard-linked), which the walks that never enter a
    // hard-linked folder rely on.
    uint64_t linkCount = 0;
    // The link count as the file system reports it, the Mac's link-count
    // value: a folder has 2 and one more for each subfolder (its ".."), as
    // on the Mac's file systems; a file as linkCount.
    uint64_t fileSystemLinkCount = 0;
    uint64_t fileSize = 0; // logical length
    uint64_t totalAllocatedSize = 0; // blocks on disk, st_blocks × 512
    uint64_t device = 0;
    uint64_t inode = 0;
    uint32_t mode = 0;
    uint32_t ownerId = 0;
    QDateTime creationDate; // birth time where the file system keeps one, else the change time
    QDateTime contentModificationDate;
    QDateTime attributeModificationDate;
    QDateTime contentAccessDate;
    // The Mac's file flags (FileFlags bits): read by FileManager's
    // resourceValues; none when they cannot be read, and never read by the
    // directory walk, which keeps to one call per entry.
    std::optional<uint32_t> flags;
    std::optional<bool> isUserImmutable() const;
    std::optional<bool> isSystemImmutable() const;
};

// One name of a folder listing with the kind of entry the listing itself
// reported, so that callers need not ask the disk about each entry.
struct ListedEntry {
    enum class Kind { Unknown, File, Folder, SymbolicLink, Other };
    QString name;
    Kind kind = Kind::Unknown; // Unknown: the file system does not tell

    // The kind a listing's entry type (DT_REG, DT_DIR, ...) tells.
    static Kind kindOfType(unsigned char type);
};

// The file manager: the file operations the program asks of the platform.
// Paths are plain strings, compared as strings, as on the Mac.
class FileManager {
public:
    static FileManager& defaultManager();

    // Follows symbolic links, like the Mac's fileExistsAtPath:.
    bool fileExistsAtPath(const QString& path, bool* isDirectory = nullptr) const;
    bool isSymbolicLinkAtPath(const QString& path) const;
    // Whether the entry itself is a folder (a link to one is a link): one
    // look at the entry.
    bool isFolderNotFollowingLinksAtPath(const QString& path) const;
    // The entry's values (the link itself for a symbolic link); an entry
    // that cannot be read gives values with exists false and the error.
    ResourceValues resourceValues(const QString& path, Error* error = nullptr) const;
    // The same values but the file flags (left unread): one look at the
    // entry, for callers that want only its kind, sizes or dates.
    ResourceValues resourceValuesWithoutFlags(const QString& path, Error* error = nullptr) const;

    QStringList contentsOfDirectoryAtPath(const QString& path, Error* error = nullptr) const;
    // The same names, in the same order, each with its kind of entry.
    std::vector<ListedEntry> listedEntriesOfDirectoryAtPath(const QString& path, Error* error = nullptr) const;
    // The same, keeping only the entries `keeps(name, kind)` answers true
    // for, asked of each entry's own bytes before anything is made of it.
    std::vector<ListedEntry> listedEntriesOfDirectoryAtPath(const QString& path,
        const std::function<bool(const char*, ListedEntry::Kind)>& keeps, Error* error = nullptr) const;
    bool createDirectoryAtPath(
        const QString& path, bool withIntermediateDirectories, Error* error = nullptr, uint32_t mode = 0755) const;
    // Removes a file, a link or a whole folder tree (links are never
    // followed). An immutable entry (FileFlags), or one inside an immutable
    // folder, is refused with EPERM, as the Mac's kernel refuses it.
    bool removeItemAtPath(const QString& path, Error* error = nullptr) const;
    // The same for an entry just looked up in the session, removed
    // relative to the folder it was looked up in.
    bool removeEntry(RemovalSession& session, const RemovalSession::Entry& entry, Error* error = nullptr) const;
    // Renames without replacing; EPERM for an immutable entry or when either
    // folder is immutable.
    bool moveItemAtPath(const QString& source, const QString& destination, Error* error = nullptr) const;
    bool createSymbolicLinkAtPath(const QString& path, const QString& destination, Error* error = nullptr) const;
    QString destinationOfSymbolicLinkAtPath(const QString& path, Error* error = nullptr) const;
    bool isReadableFileAtPath(const QString& path) const;
    bool isWritableFileAtPath(const QString& path) const;
    bool isDeletableFileAtPath(const QString& path) const;

    // The name the file manager shows for the entry: its last path component
    // (a path's trailing slashes ignored), an application bundle's without
    // its hidden ".app", a "<name>.localized" folder's as "<name>" or as
    // the folder's own translation of it (".localized/<language>.strings",
    // key "<name>", in the user's languages). "/" for the root; empty for an
    // empty path. A missing entry shows its name.
    QString displayNameAtPath(const QString& path) const;
    // The display name without the entry's extension: a shown name that still
    // ends in the extension loses it, a hidden one is not cut twice.
    QString displayNameWithoutExtensionAtPath(const QString& path) const;

    // The values of an entry from its statx record (basic stats and birth
    // time); name is the entry's last path component.
    static ResourceValues resourceValuesFromStatx(const struct statx& stx, const QString& name);

    // The temporary folder of the user (TMPDIR), always ending without "/".
    static QString temporaryDirectory();
};

} // namespace Platform
