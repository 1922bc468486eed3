#include "Platform/Foundation/AliasFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace Platform {

namespace {

bool isSymbolicLink(const QString& path)
{
    struct stat status {};
    const QByteArray encoded = QFile::encodeName(path);
    return !encoded.isEmpty() && lstat(encoded.constData(), &status) == 0 && S_ISLNK(status.st_mode);
}

} // namespace

bool AliasFile::isAliasFile(const QString& path)
{
    return !path.isEmpty() && isSymbolicLink(path);
}

QString AliasFile::resolve(const QString& path)
{
    if (!isAliasFile(path))
        return QString();
    // realpath follows every link of the chain and fails on a dangling link
    // or a loop (ELOOP), which is what an unresolvable alias is.
    char buffer[PATH_MAX];
    const QByteArray encoded = QFile::encodeName(path);
    if (!realpath(encoded.constData(), buffer))
        return QString();
    return QFile::decodeName(buffer);
}

} // namespace Platform
