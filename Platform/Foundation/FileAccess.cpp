/*
 * Checks access for the effective user, judging a delete request on the entry's folder before
 * asking the kernel about ordinary rights; the first refusal ends the check, its reason in errno.
 */
#include "Platform/Foundation/FileAccess.h"

#include "Platform/Foundation/FileFlags.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

int failWith(int err)
{
    errno = err;
    return -1;
}

// Works on the text alone: "/a/b/" gives "/a", "/b" gives "/", and a bare "b" gives ".".
QByteArray parentOf(const QByteArray& path)
{
    QByteArray trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith('/'))
        trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf('/');
    if (slash < 0)
        return QByteArrayLiteral(".");
    return slash == 0 ? QByteArrayLiteral("/") : trimmed.left(slash);
}

int deleteAccess(const QByteArray& path)
{
    struct stat entry { };
    if (lstat(path.constData(), &entry) != 0)
        return -1;
    const QByteArray parent = parentOf(path);
    struct stat folder { };
    if (stat(parent.constData(), &folder) != 0)
        return -1;
    if (faccessat(AT_FDCWD, parent.constData(), W_OK | X_OK, AT_EACCESS) != 0)
        return -1;
    const uid_t user = geteuid();
    // Write permission alone passes in a sticky folder such as one of mode 1777, so ownership is
    // compared here.
    if ((folder.st_mode & S_ISVTX) && user != 0 && entry.st_uid != user && folder.st_uid != user)
        return failWith(EACCES);
    // A folder that is immutable keeps its entries; the entry's own flags
    // are a matter of the entry (and show as its lock).
    if (FileFlags::isImmutableAtPath(QFile::decodeName(parent)))
        return failWith(EPERM);
    return 0;
}

} // namespace

int FileAccess::access(const QByteArray& path, int mode)
{
    // An embedded NUL would cut the path short at the system call and check another entry.
    if (path.isEmpty() || path.contains('\0'))
        return failWith(ENOENT);
    if ((mode & DeleteOK) && deleteAccess(path) != 0)
        return -1;
    const int plain = mode & (R_OK | W_OK | X_OK);
    // DeleteOK alone leaves plain at 0 and skips this call, which follows links, so a dangling
    // link can still count as deletable.
    if (plain != 0 || mode == F_OK)
        return faccessat(AT_FDCWD, path.constData(), plain, AT_EACCESS);
    return 0;
}

} // namespace Platform
