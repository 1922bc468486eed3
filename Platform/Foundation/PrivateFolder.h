#pragma once

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <optional>

namespace Platform {

// A folder of the user's own that no one else may enter: a real folder (the
// last component is no link) owned by the effective user, with mode 0700.
// The two programs exchange their message files in one under the temporary
// folder, which on Linux is /tmp, shared by every user; another user who
// made the folder first, or a link put in its place, must get neither the
// messages nor the chance to plant one.
//
// Every file operation goes through the folder's open descriptor with a
// single name (no "/", not "." or ".."), so nothing swapped in along the
// path after the check is ever reached. Move-only; closes its descriptor.
class PrivateFolder {
public:
    // Where a file read was found, to delete that very file later.
    struct FileIdentity {
        uint64_t device = 0;
        uint64_t inode = 0;
    };

    PrivateFolder() = default;
    PrivateFolder(PrivateFolder&& other) noexcept;
    PrivateFolder& operator=(PrivateFolder&& other) noexcept;
    PrivateFolder(const PrivateFolder&) = delete;
    PrivateFolder& operator=(const PrivateFolder&) = delete;
    ~PrivateFolder();

    // The folder when it is private already; closed otherwise (missing, a
    // link, someone else's, or open to others).
    static PrivateFolder open(const QString& path);
    // The same, making it first (missing parents with the default mode, the
    // folder itself 0700) and closing it to others when it is the user's
    // own real folder with a looser mode. Closed when it is a link, not a
    // folder, or someone else's.
    static PrivateFolder openCreating(const QString& path);

    bool isOpen() const { return m_descriptor >= 0; }
    int descriptor() const { return m_descriptor; }
    const QString& path() const { return m_path; }
    // Whether the folder at `path` is this very folder (the same file
    // system object, however the path is spelt).
    bool isSameFolderAs(const QString& path) const;

    // Something, a link included, carries the name.
    bool contains(const QString& name) const;
    // The bytes of a regular file of the user's (not a link, not a pipe, not
    // writable by the group or others) of at most `limit` bytes; none
    // otherwise. The open never waits.
    std::optional<QByteArray> readOwnFile(const QString& name, qint64 limit, FileIdentity* identity = nullptr) const;
    // Deletes the file under the name only when it is still the one read;
    // false when it is gone or another one.
    bool removeFile(const QString& name, const FileIdentity& identity) const;
    // Writes a new file (mode 0600) under the name in one step: the bytes go
    // to a fresh file of a private name (O_EXCL, O_NOFOLLOW), are synced,
    // and the file is then renamed to the name without replacing anything.
    // False, with nothing left behind, when the name is taken or writing
    // fails.
    bool writeNewFile(const QString& name, const QByteArray& bytes) const;
    // The same, but the finished file replaces whatever carries the name
    // (a link there is replaced, never followed).
    bool replaceFile(const QString& name, const QByteArray& bytes) const;

    // A name that may be used inside a folder: not empty, no "/", not "."
    // or "..".
    static bool isPlainName(const QString& name);

private:
    PrivateFolder(int descriptor, QString path);
    static PrivateFolder openChecked(const QString& path, bool tighten);
    // A fresh file of a private name holding the bytes, synced; false (and
    // nothing left) on failure.
    bool writeTemporary(const QByteArray& bytes, QByteArray* temporaryName) const;
    // Writes a temporary file and renames it to the name with the flags of
    // renameat2.
    bool placeFile(const QString& name, const QByteArray& bytes, unsigned renameFlags) const;

    int m_descriptor = -1;
    QString m_path;
};

} // namespace Platform
