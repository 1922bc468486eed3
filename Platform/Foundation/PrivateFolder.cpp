/*
 * Keeps a directory open by descriptor and runs the file operations relative to it, so a folder
 * renamed or replaced at its old path does not redirect them. Both ways of opening end in one
 * check of type, owner and mode, made on the descriptor that is then kept. Writing fills a
 * temporary file in the same folder and renames it to the final name; reading can hand out the
 * device and inode that a later removal compares. A descriptor of -1 means closed, and file
 * operations on a closed object fail without touching the disk.
 */
#include "Platform/Foundation/PrivateFolder.h"

#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/SecureRandom.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

// For folders any group or other bit counts, reading included: 0755 leaves 0055 under this mask.
constexpr mode_t kOthersBits = S_IRWXG | S_IRWXO;
// For files only writing by others matters: 0644 passes, 0664 leaves 0020 and is refused.
constexpr mode_t kOthersWriteBits = S_IWGRP | S_IWOTH;

// O_NOFOLLOW refuses a link only as the last component; links earlier in the path are still
// followed.
int openFolder(const QString& path)
{
    int fd = -1;
    do
        fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    return fd;
}

// One write may take only part of the bytes, so the loop continues from where it stopped. A result
// of 0 counts as failure, which keeps the loop from spinning; empty input succeeds without a
// write.
bool writeAll(int fd, const QByteArray& bytes)
{
    qsizetype written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + written, size_t(bytes.size() - written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        written += n;
    }
    return true;
}

} // namespace

PrivateFolder::PrivateFolder(int descriptor, QString path)
    : m_descriptor(descriptor)
    , m_path(std::move(path))
{
}

PrivateFolder::PrivateFolder(PrivateFolder&& other) noexcept
    : m_descriptor(other.m_descriptor)
    , m_path(std::move(other.m_path))
{
    // The source gives up the descriptor, otherwise both destructors would close the same number.
    other.m_descriptor = -1;
}

PrivateFolder& PrivateFolder::operator=(PrivateFolder&& other) noexcept
{
    // Without this test a self-move would close the descriptor and leave the object closed.
    if (this != &other) {
        if (m_descriptor >= 0)
            ::close(m_descriptor);
        m_descriptor = other.m_descriptor;
        m_path = std::move(other.m_path);
        other.m_descriptor = -1;
    }
    return *this;
}

PrivateFolder::~PrivateFolder()
{
    if (m_descriptor >= 0)
        ::close(m_descriptor);
}

PrivateFolder PrivateFolder::open(const QString& path)
{
    return openChecked(path, false);
}

PrivateFolder PrivateFolder::openCreating(const QString& path)
{
    if (path.isEmpty())
        return {};
    const QString parent = QFileInfo(path).absolutePath();
    // Neither this result nor that of mkdir is looked at: a folder that could not be made shows up
    // as a failed open in openChecked.
    FileManager::defaultManager().createDirectoryAtPath(parent, true, nullptr);
    // Made by us with 0700 or already there: either way it is looked at next.
    ::mkdir(QFile::encodeName(path).constData(), S_IRWXU);
    return openChecked(path, true);
}

PrivateFolder PrivateFolder::openChecked(const QString& path, bool tighten)
{
    if (path.isEmpty())
        return {};
    const int fd = openFolder(path);
    if (fd < 0)
        return {};
    struct stat info { };
    // The descriptor is examined, not the path, so what passes here is the same object that is
    // kept.
    bool ok = ::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
    // With 0755, open() gives a closed object while openCreating() sets the mode to 0700. A mode
    // such as 0500 has none of the masked bits and stays as it is.
    if (ok && (info.st_mode & kOthersBits) != 0)
        ok = tighten && ::fchmod(fd, S_IRWXU) == 0;
    if (!ok) {
        ::close(fd);
        return {};
    }
    return PrivateFolder(fd, path);
}

bool PrivateFolder::isSameFolderAs(const QString& path) const
{
    if (!isOpen() || path.isEmpty())
        return false;
    // Device and inode together identify the folder. stat follows links, so a path that is a link
    // to this folder matches too.
    struct stat mine { };
    struct stat other { };
    return ::fstat(m_descriptor, &mine) == 0 && ::stat(QFile::encodeName(path).constData(), &other) == 0
        && S_ISDIR(other.st_mode) && mine.st_dev == other.st_dev && mine.st_ino == other.st_ino;
}

bool PrivateFolder::isPlainName(const QString& name)
{
    // A NUL would end the name early in the system call, so a different file than the one asked
    // for would be reached.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".")
        && name != QLatin1String("..") && !name.contains(QChar(0));
}

bool PrivateFolder::contains(const QString& name) const
{
    struct stat info { };
    return isOpen() && isPlainName(name)
        && ::fstatat(m_descriptor, QFile::encodeName(name).constData(), &info, AT_SYMLINK_NOFOLLOW) == 0;
}

std::optional<QByteArray> PrivateFolder::readOwnFile(const QString& name, qint64 limit, FileIdentity* identity) const
{
    if (!isOpen() || !isPlainName(name))
        return std::nullopt;
    // O_NONBLOCK keeps the open from waiting on a pipe without a writer; the pipe is then refused
    // by the S_ISREG test below.
    int fd = -1;
    do
        fd = ::openat(m_descriptor, QFile::encodeName(name).constData(),
            O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return std::nullopt;
    struct stat info { };
    bool ok = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid()
        && (info.st_mode & kOthersWriteBits) == 0 && info.st_size <= limit;
    QByteArray bytes;
    // The size is tested again after each chunk because the file may grow after fstat. The limit
    // is inclusive: with 100, a file of 100 bytes is returned and one of 101 is refused.
    while (ok) {
        char buffer[65536];
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR)
            continue;
        // Only a clean end of file keeps the result; a read error discards the bytes gathered so
        // far.
        if (count <= 0) {
            ok = count == 0;
            break;
        }
        bytes.append(buffer, count);
        ok = bytes.size() <= limit;
    }
    ::close(fd);
    if (!ok)
        return std::nullopt;
    if (identity)
        *identity = { uint64_t(info.st_dev), uint64_t(info.st_ino) };
    return bytes;
}

bool PrivateFolder::removeFile(const QString& name, const FileIdentity& identity) const
{
    if (!isOpen() || !isPlainName(name))
        return false;
    const QByteArray encoded = QFile::encodeName(name);
    struct stat info { };
    // A file put under the same name since the read normally has another inode, so it is left
    // alone.
    if (::fstatat(m_descriptor, encoded.constData(), &info, AT_SYMLINK_NOFOLLOW) != 0
        || uint64_t(info.st_dev) != identity.device || uint64_t(info.st_ino) != identity.inode)
        return false;
    return ::unlinkat(m_descriptor, encoded.constData(), 0) == 0;
}

// Needs an open folder, which placeFile checks before calling. The name is set only on success,
// and the caller must then rename or unlink that file.
bool PrivateFolder::writeTemporary(const QByteArray& bytes, QByteArray* temporaryName) const
{
    // A leading dot and no message suffix: the other program never takes a
    // file being written for a message.
    const QByteArray name = ".writing-" + SecureRandom::bytes(12).toHex();
    int fd = -1;
    do
        fd = ::openat(
            m_descriptor, name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return false;
    // The sync comes before the rename in placeFile, so the final name is not given to contents
    // that failed to reach the disk.
    const bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
    ::close(fd);
    if (!written) {
        ::unlinkat(m_descriptor, name.constData(), 0);
        return false;
    }
    *temporaryName = name;
    return true;
}

bool PrivateFolder::writeNewFile(const QString& name, const QByteArray& bytes) const
{
    // The kernel tests for an existing name as part of the rename, which leaves no gap as a
    // contains() call beforehand would. A file system without support for the flag makes the write
    // fail.
    return placeFile(name, bytes, RENAME_NOREPLACE);
}

bool PrivateFolder::replaceFile(const QString& name, const QByteArray& bytes) const
{
    return placeFile(name, bytes, 0);
}

bool PrivateFolder::placeFile(const QString& name, const QByteArray& bytes, unsigned renameFlags) const
{
    if (!isOpen() || !isPlainName(name))
        return false;
    QByteArray temporary;
    if (!writeTemporary(bytes, &temporary))
        return false;
    const QByteArray encoded = QFile::encodeName(name);
    // Both names are relative to the same folder, so the rename needs no copying and readers see a
    // complete file or none of the new one.
    if (::renameat2(m_descriptor, temporary.constData(), m_descriptor, encoded.constData(), renameFlags) == 0)
        return true;
    ::unlinkat(m_descriptor, temporary.constData(), 0);
    return false;
}

} // namespace Platform
