/*
 * Shows an application's Dock tile as a removable item, working from the application's path alone.
 * An empty path is handled first in each query: no name, no icon, and the item counts as already
 * removed. Removal is handed to the shared Dock remover together with the listener.
 */
#include "Model/AppDependenciesSearch/AppDependencyDocIconItem.h"

#include "Model/AppDependenciesSearch/AppDependencyItemGenerator.h"
#include "Model/Removal/DockChanger.h"
#include "Model/Removal/UnifiedDocIconRemover.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Workspace/WorkspaceIcons.h"

std::shared_ptr<AppDependencyDocIconItem> AppDependencyDocIconItem::initWithPath(const QString& appPath)
{
    auto item = std::make_shared<AppDependencyDocIconItem>(appPath);
    AppDependencyItemGenerator::GetInstance().cacheItem(item);
    return item;
}

AppDependencyDocIconItem::AppDependencyDocIconItem(QString appPath)
    : m_sAppPath(std::move(appPath))
{
}

QString AppDependencyDocIconItem::getName() const
{
    return m_sAppPath.isEmpty() ? QString() : Platform::FileManager::defaultManager().displayNameAtPath(m_sAppPath);
}

QIcon AppDependencyDocIconItem::getIcon() const
{
    return m_sAppPath.isEmpty() ? QIcon() : Platform::WorkspaceIcons::iconForFile(m_sAppPath);
}

bool AppDependencyDocIconItem::checkIsRemovedByUser() const
{
    return m_sAppPath.isEmpty() || DockChanger::GetInstance().isKnownNotInDockApplicationWithPath(m_sAppPath);
}

void AppDependencyDocIconItem::removeItemWithListener(const std::shared_ptr<UnifiedRemoveItemListener>& listener)
{
    // Any cached removal data is dropped before the remover starts. shared_from_this needs an item
    // already owned by a shared_ptr, as initWithPath creates it.
    setCachedRemoveData(nullptr);
    UnifiedDocIconRemover::GetInstance().removeItem(
        std::dynamic_pointer_cast<AppDependencyDocIconItem>(shared_from_this()), listener);
}
