#include "Core/FullDiskAccessManager.h"

#include "Core/MacOSVersion.h"
#include "Core/PathsGenerator.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/RegularFile.h"

#include <limits>

const QUrl& FullDiskAccessManager::fullDiskAccessUrl()
{
    static const QUrl url(QStringLiteral("x-apple.systempreferences:com.apple.preference.security?Privacy_AllFiles"));
    return url;
}

const QString& FullDiskAccessManager::fullDiskAccessTestFilePath()
{
    static const QString path = PathsGenerator::joinPath(
        PathsGenerator::GetInstance().getHomeDirectory(), QStringLiteral("Library/Safari/Bookmarks.plist"));
    return path;
}

bool FullDiskAccessManager::fullAccessGranted()
{
    if (!MacOSVersion::GetInstance().is_10_14_orHigher())
        return true;
    const QString& path = fullDiskAccessTestFilePath();
    if (!Platform::FileManager::defaultManager().fileExistsAtPath(path))
        return true;
    // Reading the whole file is what the protection refuses. Only a regular
    // file, without waiting: a named pipe in its place would hold the
    // program for ever, and it cannot be read as a file any more than a
    // folder can.
    return Platform::RegularFile::read(path, std::numeric_limits<qint64>::max()).has_value();
}
