#include "Model/Leftovers/WatcherMessageItemPolicy.h"

#include "Core/ApplicationDirectoryUtils.h"
#include "Core/NSFileManagerUtils.h"
#include "Core/NSStringExtra.h"
#include "Core/NSStringParentFolder.h"
#include "Core/PathsGenerator.h"
#include "Model/AppDependenciesSearch/AppDependencyGroupName.h"
#include "Model/KnowledgeBase/SystemSkipList.h"
#include "Model/Leftovers/PathForRemove.h"
#include "Platform/Foundation/Bundle.h"

#include <QDir>
#include <QFileInfo>

namespace {

bool isPlainAbsolutePath(const QString& path)
{
    return path.size() > 1 && path.startsWith(QLatin1Char('/')) && QDir::cleanPath(path) == path
        && !path.contains(QChar(0));
}

// The real place of the nearest folder of the path that is there, every
// link followed; empty when none is, or when the nearest entry there is a
// link that leads nowhere (what lies behind it cannot be told).
QString realPlaceOfNearestFolder(const QString& path)
{
    for (QString folder = QFileInfo(path).path(); folder.size() > 1; folder = QFileInfo(folder).path()) {
        if (NSFileManagerUtils::isMissingWithoutTraversingSymbolicLinkAtPath(folder))
            continue;
        return QFileInfo(folder).canonicalFilePath();
    }
    return {};
}

// Strictly inside the folder by its text, and its parent folder (or the
// nearest one still there, for a path that is gone), with every link
// followed, still inside (or equal to) the folder's real place.
bool liesInside(const QString& path, const QString& folder)
{
    if (folder.isEmpty() || !NSStringParentFolder::isInFolder(path, folder))
        return false;
    const QString realFolder = QFileInfo(folder).canonicalFilePath();
    const QString realParent = realPlaceOfNearestFolder(path);
    return !realFolder.isEmpty() && !realParent.isEmpty()
        && (realParent == realFolder || NSStringParentFolder::isInFolder(realParent, realFolder));
}

bool isCoveredBySystemSkipList(const QString& path)
{
    const SystemSkipList& skipList = SystemSkipList::shared();
    for (QString prefix = path; prefix.size() > 1; prefix = QFileInfo(prefix).path()) {
        if (skipList.contains(prefix))
            return true;
    }
    return false;
}

bool touchesOwnBundle(const QString& path)
{
    const QString own = Platform::Bundle::mainBundle()->bundlePath();
    return !own.isEmpty()
        && (path == own || NSStringParentFolder::isInFolder(path, own) || NSStringParentFolder::isInFolder(own, path));
}

} // namespace

QStringList WatcherMessageItemPolicy::ruleFolders()
{
    return {
        QStringLiteral("Library/Caches"),
        QStringLiteral("Library/Saved Application State"),
        QStringLiteral("Library/Preferences"),
        QStringLiteral("Library/Logs"),
        QStringLiteral("Library/Cookies"),
        QStringLiteral("Library/Containers"),
        QStringLiteral("Library/Application Support/Caches/com.apple.helpd/Generated"),
        QStringLiteral("Library/Application Support/Caches/com.apple.helpd/SDMHelpData/Other/English/HelpSDMIndexFile"),
        QStringLiteral("Library/Application Support/Growl/Tickets"),
        QStringLiteral("Library/Application Support"),
        QStringLiteral("Library/LaunchAgents"),
        QStringLiteral("Library/Application Support/CrashReporter"),
    };
}

bool WatcherMessageItemPolicy::isAccepted(const PathForRemove& item)
{
    return NSFileManagerUtils::fileExistsWithoutTraversingSymbolicLinkAtPath(item.path())
        && isAcceptedWherever(item, false);
}

bool WatcherMessageItemPolicy::isAcceptedOnceGone(const PathForRemove& item)
{
    return !NSFileManagerUtils::fileExistsWithoutTraversingSymbolicLinkAtPath(item.path())
        && isAcceptedWherever(item, true);
}

bool WatcherMessageItemPolicy::isAcceptedWherever(const PathForRemove& item, bool gone)
{
    const QString& path = item.path();
    if (!isPlainAbsolutePath(path))
        return false;
    const PathsGenerator& paths = PathsGenerator::GetInstance();
    const bool inTrash = liesInside(path, paths.buildTrashDirectory());
    // A bundle that is gone can no longer show what it was: its name tells.
    const bool isApplication = item.type() == APP_DEPENDENCY_GROUP_TYPE_EXECUTABLES
        || ApplicationDirectoryUtils::isApplicationAtPath(path)
        || (gone && NSStringExtra::hasCaseInsensitiveSuffix(path, QStringLiteral(".app")));
    if (isApplication && !inTrash)
        return false;
    bool inRuleFolder = false;
    const QString home = paths.getHomeDirectory();
    for (const QString& folder : ruleFolders()) {
        if (!home.isEmpty() && liesInside(path, PathsGenerator::joinPath(home, folder))) {
            inRuleFolder = true;
            break;
        }
    }
    if (!inTrash && !inRuleFolder)
        return false;
    return !isCoveredBySystemSkipList(path) && !touchesOwnBundle(path);
}
