/*
 * Finds the folder of the first profile by reading "Profiles.ini" line by line, without regard to
 * its sections.
 */
#include "Model/Extensions/FirefoxProfiles.h"

#include "Core/PathsGenerator.h"
#include "Model/Extensions/BrowserFiles.h"

namespace FirefoxProfiles {

QString firefoxRootPath()
{
    return PathsGenerator::joinPath(
        PathsGenerator::GetInstance().buildUserLibraryDirectory(), QStringLiteral("Application Support/Firefox"));
}

QString firstProfileRelativePath(const QByteArray& profilesIni)
{
    for (const QByteArray& rawLine : profilesIni.split('\n')) {
        QByteArray line = rawLine;
        // Splitting at line feeds leaves the carriage return of a Windows line end, which would
        // otherwise become part of the path.
        if (line.endsWith('\r'))
            line.chop(1);
        if (!line.startsWith("Path="))
            continue;
        // Five is the length of "Path=": "Path=Profiles/x" gives "Profiles/x". The first such line
        // decides, even when its path is refused.
        const QString path = QString::fromUtf8(line.mid(5));
        // A profile elsewhere than in Firefox's folder is not followed.
        return BrowserFiles::isRelativePathInside(path) ? path : QString();
    }
    return {};
}

QString firstProfilePath(const QString& rootPath)
{
    const auto bytes = BrowserFiles::read(PathsGenerator::joinPath(rootPath, QStringLiteral("Profiles.ini")));
    if (!bytes)
        return {};
    const QString relative = firstProfileRelativePath(*bytes);
    return relative.isNull() ? QString() : PathsGenerator::joinPath(rootPath, relative);
}

} // namespace FirefoxProfiles
