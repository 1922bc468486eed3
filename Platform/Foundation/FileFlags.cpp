#include "Platform/Foundation/FileFlags.h"

#include "Platform/Foundation/PathText.h"

#include <QByteArray>
#include <QList>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace Platform {

namespace {

// Longer than any text of ours; a longer value is not ours and means no flags.
constexpr size_t kMaxAttributeSize = 64;

std::optional<uint32_t> answerOf(ssize_t length, const char* buffer, int* err)
{
    if (length >= 0)
        return FileFlags::decode(QByteArray(buffer, int(length)));
    // No attribute, a file system without attributes, a link (which can
    // hold none) or a value that is not ours: no flags.
    if (errno == ENODATA || errno == ENOTSUP || errno == ERANGE)
        return 0u;
    if (err)
        *err = errno;
    return std::nullopt;
}

// A path in /proc/self/fd is followed to the entry its descriptor stands
// for; any other path names the entry itself, never a link's target.
enum class Final { Entry, Followed };

std::optional<uint32_t> readAttribute(const QByteArray& nativePath, int* err, Final final = Final::Entry)
{
    char buffer[kMaxAttributeSize];
    const char* path = nativePath.constData();
    const ssize_t length = final == Final::Entry ? lgetxattr(path, FileFlags::AttributeName, buffer, sizeof(buffer))
                                                 : getxattr(path, FileFlags::AttributeName, buffer, sizeof(buffer));
    return answerOf(length, buffer, err);
}

#ifndef SYS_getxattrat
#define SYS_getxattrat 464
#endif

// The arguments of getxattrat(2), which the C library does not wrap yet.
struct AttributeArguments {
    uint64_t value;
    uint32_t size;
    uint32_t flags;
};

long attributeAt(int directoryFd, const char* name, int atFlags, char* buffer, size_t size)
{
    AttributeArguments arguments { uint64_t(reinterpret_cast<uintptr_t>(buffer)), uint32_t(size), 0 };
    return syscall(SYS_getxattrat, directoryFd, name, unsigned(atFlags | AT_SYMLINK_NOFOLLOW), FileFlags::AttributeName,
        &arguments, sizeof(arguments));
}

// Kernels before 6.13 lack getxattrat, and a sandbox's filter may refuse a
// call it does not know; asked once of "/", which every kernel that has the
// call answers. Without it the descriptor's path in /proc names the entry
// relative to the open folder.
bool hasAttributeAtCall()
{
    static const bool available = [] {
        char buffer[kMaxAttributeSize];
        if (attributeAt(AT_FDCWD, "/", 0, buffer, sizeof(buffer)) >= 0)
            return true;
        return errno == ENODATA || errno == ENOTSUP || errno == ERANGE;
    }();
    return available;
}

std::optional<uint32_t> readAttributeAt(int directoryFd, const char* name, int* err)
{
    char buffer[kMaxAttributeSize];
    if (hasAttributeAtCall())
        return answerOf(ssize_t(attributeAt(directoryFd, name, 0, buffer, sizeof(buffer))), buffer, err);
    if (directoryFd == AT_FDCWD)
        return readAttribute(QByteArray(name), err);
    return readAttribute(QByteArray("/proc/self/fd/") + QByteArray::number(directoryFd) + '/' + name, err);
}

QString parentOf(const QString& path)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return QStringLiteral(".");
    return slash == 0 ? QStringLiteral("/") : path.left(slash);
}

bool fail(Error* error, int err, const QString& path)
{
    if (error)
        *error = Error::posix(err, path);
    return false;
}

int writeAttribute(const QByteArray& nativePath, uint32_t flags, Final final)
{
    const char* path = nativePath.constData();
    if (flags == 0) {
        const int removed = final == Final::Entry ? lremovexattr(path, FileFlags::AttributeName)
                                                  : removexattr(path, FileFlags::AttributeName);
        return removed == 0 || errno == ENODATA ? 0 : errno;
    }
    const QByteArray text = FileFlags::encode(flags);
    const int written = final == Final::Entry
        ? lsetxattr(path, FileFlags::AttributeName, text.constData(), size_t(text.size()), 0)
        : setxattr(path, FileFlags::AttributeName, text.constData(), size_t(text.size()), 0);
    return written == 0 ? 0 : errno;
}

// The rules of the Mac's chflags(2) on the entry target, whose values are st.
int changeFlags(const QByteArray& target, const struct stat& st, uint32_t flags, uid_t user, Final final)
{
    const bool mayChange = user == 0 || user == st.st_uid;
    int err = 0;
    const std::optional<uint32_t> current = readAttribute(target, &err, final);
    if (!current)
        return mayChange ? err : EPERM;
    if (*current == flags)
        return 0; // as the Mac's tool, which leaves equal flags alone
    if (S_ISLNK(st.st_mode))
        return ENOTSUP;
    if (!mayChange || (user != 0 && ((flags ^ *current) & FileFlags::SystemImmutable)))
        return EPERM;
    return writeAttribute(target, flags, final);
}

// Replaces the flags of the entry target (st its values), lending the
// owner read and write permission for the change where it lacks them.
bool replaceFlags(const QByteArray& target, const struct stat& st, uint32_t flags, Final final, Error* error,
    const QString& shownPath)
{
    const uid_t user = geteuid();
    const mode_t mode = st.st_mode & 07777;
    // The Mac lets the owner change flags without read or write permission;
    // the attribute needs both here, so they are lent for the change.
    const bool lend
        = user != 0 && user == st.st_uid && !S_ISLNK(st.st_mode) && (mode & (S_IRUSR | S_IWUSR)) != (S_IRUSR | S_IWUSR);
    if (lend && chmod(target.constData(), mode | S_IRUSR | S_IWUSR) != 0)
        return fail(error, errno, shownPath);
    const int err = changeFlags(target, st, flags & FileFlags::Immutable, user, final);
    if (lend)
        chmod(target.constData(), mode);
    return err == 0 || fail(error, err, shownPath);
}

QByteArray descriptorPath(int fd)
{
    return QByteArray("/proc/self/fd/") + QByteArray::number(fd);
}

} // namespace

QByteArray FileFlags::encode(uint32_t flags)
{
    QList<QByteArray> words;
    if (flags & UserImmutable)
        words << QByteArrayLiteral("uchg");
    if (flags & SystemImmutable)
        words << QByteArrayLiteral("schg");
    return words.join(',');
}

uint32_t FileFlags::decode(const QByteArray& text)
{
    uint32_t flags = 0;
    for (const QByteArray& word : text.split(',')) {
        const QByteArray trimmed = word.trimmed();
        if (trimmed == "uchg")
            flags |= UserImmutable;
        else if (trimmed == "schg")
            flags |= SystemImmutable;
    }
    return flags;
}

std::optional<uint32_t> FileFlags::flagsAtPath(const QString& givenPath, Error* error)
{
    const QString path = PathText::withoutTrailingSlashes(givenPath);
    if (path.isEmpty()) {
        fail(error, ENOENT, path);
        return std::nullopt;
    }
    // One call: a missing entry answers ENOENT like any other failure.
    int err = 0;
    const std::optional<uint32_t> flags = readAttribute(path.toUtf8(), &err);
    if (!flags)
        fail(error, err, path);
    return flags;
}

std::optional<uint32_t> FileFlags::flagsAt(int directoryFd, const std::string& name, int* err)
{
    return flagsAt(directoryFd, name.c_str(), err);
}

std::optional<uint32_t> FileFlags::flagsAt(int directoryFd, const char* name, int* err)
{
    if (!name || !*name) {
        if (err)
            *err = ENOENT;
        return std::nullopt;
    }
    return readAttributeAt(directoryFd, name, err);
}

std::optional<uint32_t> FileFlags::flagsOfOpenFolder(int fd, int* err)
{
    // Asked of the descriptor, without looking up a name; an O_PATH
    // descriptor has no attributes of its own to ask ("." names the folder
    // itself then).
    char buffer[kMaxAttributeSize];
    const ssize_t length = fgetxattr(fd, AttributeName, buffer, sizeof(buffer));
    if (length >= 0 || errno != EBADF)
        return answerOf(length, buffer, err);
    return readAttributeAt(fd, ".", err);
}

bool FileFlags::setFlagsAtPath(const QString& givenPath, uint32_t flags, Error* error)
{
    const QString path = PathText::withoutTrailingSlashes(givenPath);
    const QByteArray target = path.toUtf8();
    struct stat st { };
    if (path.isEmpty() || lstat(target.constData(), &st) != 0)
        return fail(error, path.isEmpty() ? ENOENT : errno, path);

    return replaceFlags(target, st, flags, Final::Entry, error, path);
}

std::optional<uint32_t> FileFlags::flagsOfOpenEntry(int fd, int* err)
{
    const QByteArray target = descriptorPath(fd);
    int failure = 0;
    if (const std::optional<uint32_t> flags = readAttribute(target, &failure, Final::Followed))
        return flags;
    // The Mac shows the flags without any permission; the attribute needs
    // read permission here, so the owner is lent it for the read.
    struct stat st { };
    const uid_t user = geteuid();
    if (failure == EACCES && fstat(fd, &st) == 0 && user != 0 && user == st.st_uid && !S_ISLNK(st.st_mode)
        && chmod(target.constData(), (st.st_mode & 07777) | S_IRUSR) == 0) {
        const std::optional<uint32_t> flags = readAttribute(target, &failure, Final::Followed);
        chmod(target.constData(), st.st_mode & 07777);
        if (flags)
            return flags;
    }
    if (err)
        *err = failure;
    return std::nullopt;
}

bool FileFlags::setFlagsOfOpenEntry(int fd, uint32_t flags, Error* error)
{
    struct stat st { };
    if (fstat(fd, &st) != 0)
        return fail(error, errno, QString());
    // A descriptor of a link (O_PATH, O_NOFOLLOW) would lead the path in
    // /proc to the link itself, which holds no flags.
    if (S_ISLNK(st.st_mode))
        return fail(error, ENOTSUP, QString());
    return replaceFlags(descriptorPath(fd), st, flags, Final::Followed, error, QString());
}

bool FileFlags::isImmutableAtPath(const QString& path)
{
    return (flagsAtPath(path).value_or(0) & Immutable) != 0;
}

int FileFlags::refusalToRemove(const QString& givenPath)
{
    const QString path = PathText::withoutTrailingSlashes(givenPath);
    if (isImmutableAtPath(path))
        return EPERM;
    return refusalToAddTo(parentOf(path));
}

int FileFlags::refusalToAddTo(const QString& folder)
{
    return isImmutableAtPath(folder) ? EPERM : 0;
}

} // namespace Platform
