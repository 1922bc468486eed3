#include "Core/ApplicationDirectoryUtils.h"

#include "Core/NSStringExtra.h"
#include "Platform/Foundation/FileManager.h"

#include <QFileInfo>
#include <QStringList>

bool ApplicationDirectoryUtils::isApplicationAtPath(const QString& path)
{
    if (path.isEmpty())
        return false;
    // Asked for every found file: the name rules most paths out before any
    // conversion or look at the disk.
    QStringView name(path);
    while (name.size() > 1 && name.endsWith(QLatin1Char('/')))
        name.chop(1);
    if (!name.endsWith(QLatin1String(".app")))
        return false;
    return isApplicationAtURL(QUrl::fromLocalFile(path));
}

bool ApplicationDirectoryUtils::isApplicationAtURL(const QUrl& url)
{
    if (url.isEmpty() || !url.isLocalFile())
        return false;
    QString path = url.toLocalFile();
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    const QString name = path.section(QLatin1Char('/'), -1);
    // ".app" alone is a hidden name, not an extension.
    if (!name.endsWith(QLatin1String(".app")) || name == QLatin1String(".app"))
        return false;
    // The entry itself must be a folder; a symbolic link to one is a link.
    // One look at the entry, not following links: its full resource values
    // (flags, dates) cost more than the rest of the test, which a scan asks
    // for every application it finds and every argument of every launch job.
    if (!Platform::FileManager::defaultManager().isFolderNotFollowingLinksAtPath(path))
        return false;
    return QFileInfo(path + QStringLiteral("/Contents/Info.plist")).isFile();
}

QString ApplicationDirectoryUtils::parentAppPathForPath(const QString& path)
{
    return outermostEnclosingPrefix(path, false);
}

QString ApplicationDirectoryUtils::parentBundlePathForPath(const QString& path)
{
    return outermostEnclosingPrefix(path, true);
}

QString ApplicationDirectoryUtils::outermostEnclosingPrefix(const QString& path, bool acceptOtherBundles)
{
    if (path.isEmpty())
        return {};
    const bool isAbsolute = path.startsWith(QLatin1Char('/'));
    const QStringList names = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // Path components as the Mac counts them: the root "/" is the first.
    const qsizetype componentCount = names.size() + (isAbsolute ? 1 : 0);
    if (componentCount < 3)
        return {};

    // From the root down, leaving out the path itself and its direct parent.
    QString prefix = isAbsolute ? QStringLiteral("/") : QString();
    qsizetype nameIndex = 0;
    for (qsizetype used = 1; used <= componentCount - 2; ++used) {
        if (used > 1 || !isAbsolute) {
            if (!prefix.isEmpty() && prefix != QLatin1String("/"))
                prefix += QLatin1Char('/');
            prefix += names.at(nameIndex++);
        }
        if (isApplicationAtPath(prefix))
            return prefix;
        if (acceptOtherBundles
            && (NSStringExtra::hasCaseInsensitiveSuffix(prefix, QStringLiteral(".prefpane"))
                || NSStringExtra::hasCaseInsensitiveSuffix(prefix, QStringLiteral(".kext"))))
            return prefix;
    }
    return {};
}
