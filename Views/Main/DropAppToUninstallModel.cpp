/*
 * Turns the paths of a drag into application paths, all or nothing, and passes them on when the
 * drop comes. setPaths runs first and fills the list through applicationPathFor;
 * uninstallCollectedPaths then empties it into the coordinator, which is either the one given to
 * the constructor or the one the application delegate owns.
 */
#include "Views/Main/DropAppToUninstallModel.h"

#include "Core/ApplicationDirectoryUtils.h"
#include "Core/DiskAccessRestoreManager.h"
#include "Core/PathsGenerator.h"
#include "Platform/Foundation/AliasFile.h"
#include "Views/Main/AppDelegate.h"
#include "Views/Main/DragAndDropManager.h"

QString DropAppToUninstallModel::applicationPathFor(const QString& path)
{
    // An alias here is a link, which the bundle test would follow: it is
    // told apart first, so that only a bundle given directly skips the
    // checks of access and of the Trash.
    if (!Platform::AliasFile::isAliasFile(path))
        return ApplicationDirectoryUtils::isApplicationAtPath(path) ? path : QString();
    const QString resolved = Platform::AliasFile::resolve(path);
    if (resolved.isEmpty() || !ApplicationDirectoryUtils::isApplicationAtPath(resolved))
        return {};
    if (!DiskAccessRestoreManager::GetInstance().isPathAccessible(resolved))
        return {};
    if (PathsGenerator::GetInstance().pathInTrash(resolved))
        return {};
    return resolved;
}

bool DropAppToUninstallModel::setPaths(const QStringList& paths)
{
    if (paths.isEmpty())
        return false;
    m_paths.clear();
    for (const QString& path : paths) {
        const QString application = applicationPathFor(path);
        if (application.isEmpty()) {
            // One refused item also voids those accepted before it, so a later drop cannot
            // uninstall part of a refused drag.
            m_paths.clear();
            return false;
        }
        m_paths.append(application);
    }
    return true;
}

DragAndDropManager* DropAppToUninstallModel::coordinator() const
{
    if (m_coordinator)
        return m_coordinator;
    AppDelegate* delegate = AppDelegate::shared();
    // Null when there is no application delegate; uninstallCollectedPaths then hands nothing over.
    return delegate ? &delegate->dragAndDropManager() : nullptr;
}

void DropAppToUninstallModel::uninstallCollectedPaths()
{
    if (DragAndDropManager* manager = coordinator(); manager && !m_paths.isEmpty())
        manager->uninstallPaths(m_paths);
    // Cleared even when no coordinator was found, so that these paths cannot go out with another
    // drop.
    m_paths.clear();
}
