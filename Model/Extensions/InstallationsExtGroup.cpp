/*
 * Says what counts as an installation file: a Spotlight query for the wide search, and a folder
 * list with a file name test for the fast scan. buildItemWithContentPath() turns a path into an
 * item.
 */
#include "Model/Extensions/InstallationsExtGroup.h"

#include "Core/PathsGenerator.h"
#include "Model/Extensions/InstallationExtItem.h"

QString InstallationsExtGroup::spotlightQueryString() const
{
    // The [c] makes the match ignore case, so "Setup.DMG" counts too.
    return QStringLiteral("(kMDItemFSName ENDSWITH[c] '.pkg') OR (kMDItemFSName ENDSWITH[c] '.dmg')");
}

QStringList InstallationsExtGroup::pathsOfFoldersForFastScan() const
{
    const auto& paths = PathsGenerator::GetInstance();
    QStringList folders;
    if (!paths.buildUserDownloadsDirectory().isEmpty())
        folders << paths.buildUserDownloadsDirectory();
    const QString home = paths.getHomeDirectory();
    // With an empty home the two paths would start at the disk's root, as "/Music/iTunes/...".
    if (!home.isEmpty()) {
        folders << home + QStringLiteral("/Music/iTunes/iTunes Media/Downloads")
                << home + QStringLiteral("/Music/iTunes/iTunes Media/Mobile Applications");
    }
    return folders;
}

bool InstallationsExtGroup::isCanBuildItemWithFileNameDuringFastScan(const QString& fileName) const
{
    for (const char* extension : { ".dmg", ".pkg", ".ipa" }) {
        if (fileName.endsWith(QLatin1String(extension), Qt::CaseInsensitive))
            return true;
    }
    return false;
}

std::shared_ptr<GenericExtItem> InstallationsExtGroup::buildItemWithContentPath(const QString& path)
{
    return InstallationExtItem::initWithGroupAndContentPath(shared_from_this(), path);
}
