/*
 * Tests containment on the path text alone and leaves the bundle search to
 * ApplicationDirectoryUtils.
 */
#include "Core/NSStringParentFolder.h"

#include "Core/ApplicationDirectoryUtils.h"

bool NSStringParentFolder::isInFolder(const QString& path, const QString& folder)
{
    if (folder.isEmpty() || path.size() <= folder.size())
        return false;
    // The size check above keeps at() in range; "/a/bc" is not inside "/a/b".
    return path.startsWith(folder) && path.at(folder.size()) == QLatin1Char('/');
}

QString NSStringParentFolder::parentBundlePath(const QString& path)
{
    return ApplicationDirectoryUtils::parentBundlePathForPath(path);
}
