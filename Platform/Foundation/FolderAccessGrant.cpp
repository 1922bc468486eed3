/*
 * Tests whether a folder can be listed, and adds missing owner permission bits to a folder the
 * process owns.
 */
#include "Platform/Foundation/FolderAccessGrant.h"

#include <QFile>

#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

bool FolderAccessGrant::isReadable(const QString& path)
{
    return !path.isEmpty() && ::access(QFile::encodeName(path).constData(), R_OK | X_OK) == 0;
}

bool FolderAccessGrant::grant(const QString& path, unsigned ownerRights)
{
    const QByteArray native = QFile::encodeName(path);
    const mode_t rights = mode_t(ownerRights) & S_IRWXU;
    struct stat st { };
    if (path.isEmpty() || lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != geteuid())
        return false;
    if ((st.st_mode & rights) == rights)
        return true;
    // Bits are added to the mode, none taken away: a folder at 0050 granted 0700 ends at 0750.
    return chmod(native.constData(), (st.st_mode & 07777) | rights) == 0;
}

} // namespace Platform
