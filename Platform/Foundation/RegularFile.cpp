/*
 * Opens a path once and judges the descriptor with fstat, so that kind and size belong to the file
 * actually read, even if the path comes to name another. The descriptor form of open() does this
 * work; the QFile form and read() build on it and leave its error as reported. Whoever holds the
 * descriptor when a step fails closes it before returning.
 */
#include "Platform/Foundation/RegularFile.h"

#include <algorithm>
#include <cerrno>
#include <limits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

// Folders do not reach this, as open() answers EISDIR for them first.
QString kindOfSpecialFile(mode_t mode)
{
    if (S_ISFIFO(mode))
        return QStringLiteral("a named pipe");
    if (S_ISSOCK(mode))
        return QStringLiteral("a socket");
    if (S_ISCHR(mode))
        return QStringLiteral("a character device");
    if (S_ISBLK(mode))
        return QStringLiteral("a block device");
    return QStringLiteral("not a file");
}

void report(Error* error, const Error& what)
{
    if (error)
        *error = what;
}

} // namespace

int RegularFile::open(const QString& path, Links links, Error* error, qint64* size)
{
    if (path.isEmpty()) {
        report(error, Error::posix(ENOENT, path));
        return -1;
    }
    // O_NONBLOCK makes a named pipe open at once instead of waiting for a
    // writer; on a regular file it changes nothing.
    int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;
    // Concerns the last part of the path only; links among the folders above it are still
    // followed.
    if (links == Links::Refuse)
        flags |= O_NOFOLLOW;
    int fd = -1;
    do
        fd = ::open(QFile::encodeName(path).constData(), flags);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        report(error, Error::posix(errno, path));
        return -1;
    }
    struct stat info { };
    if (::fstat(fd, &info) != 0) {
        // Saved first, because close() may overwrite errno.
        const int cause = errno;
        ::close(fd);
        report(error, Error::posix(cause, path));
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd);
        if (S_ISDIR(info.st_mode)) {
            report(error, Error::posix(EISDIR, path));
        } else {
            Error refused = Error::posix(EINVAL, path);
            QVariantMap details = refused.userInfo();
            details.insert(Error::LocalizedDescriptionKey,
                QStringLiteral("Not a regular file: %1").arg(kindOfSpecialFile(info.st_mode)));
            report(error, Error(refused.domain(), refused.code(), details));
        }
        return -1;
    }
    if (size)
        *size = qint64(info.st_size);
    return fd;
}

bool RegularFile::open(const QString& path, QFile& file, Links links, Error* error)
{
    const int fd = open(path, links, error);
    if (fd < 0)
        return false;
    // Once this succeeds the QFile closes the descriptor; until then that is up to this method.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        report(error, Error::posix(EIO, path));
        return false;
    }
    return true;
}

std::optional<QByteArray> RegularFile::read(const QString& path, qint64 limit, Links links, Error* error)
{
    // Kept one below the maximum so that limit + 1 cannot overflow. A negative limit becomes 0,
    // which only an empty file meets.
    limit = std::clamp<qint64>(limit, 0, std::numeric_limits<qint64>::max() - 1);
    qint64 size = 0;
    const int fd = open(path, links, error, &size);
    if (fd < 0)
        return std::nullopt;
    if (size > limit) {
        ::close(fd);
        report(error, Error::posix(EFBIG, path));
        return std::nullopt;
    }
    // Room for one byte more than the file held at the open: a read sets
    // aside what it is asked for, and a file that grew past the limit
    // meanwhile must show it.
    const qint64 expected = std::min(limit, size);
    QByteArray bytes(expected + 1, Qt::Uninitialized);
    qint64 have = 0;
    int failure = 0;
    for (;;) {
        if (have == bytes.size()) {
            if (have > limit)
                break;
            // With a limit of 10000 and a file that reported size 0, the buffer grows from 1 to
            // 4096, 8192 and 10001 bytes. Filling the last one proves the file too large without
            // reading further.
            bytes.resize(std::min<qint64>(limit + 1, std::max<qint64>(2 * have, 4096)));
        }
        const ssize_t n = ::read(fd, bytes.data() + have, size_t(bytes.size() - have));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            failure = errno;
        if (n <= 0)
            break;
        have += n;
    }
    ::close(fd);
    // A failure part-way discards the bytes already read, so a caller never gets a partial file.
    if (failure != 0) {
        report(error, Error::posix(failure, path));
        return std::nullopt;
    }
    if (have > limit) {
        report(error, Error::posix(EFBIG, path));
        return std::nullopt;
    }
    // Cuts off the unused tail, which was never initialized.
    bytes.truncate(have);
    return bytes;
}

} // namespace Platform
