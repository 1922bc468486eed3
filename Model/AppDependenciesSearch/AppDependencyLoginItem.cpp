/*
 * Backs a related-file entry that stands for a session login item. The application's path gives
 * its name, its icon and its key in the generator's cache, while the login item record tells
 * whether it is gone. Removal is handed to UnifiedLoginItemRemover.
 */
#include "Model/AppDependenciesSearch/AppDependencyLoginItem.h"

#include "Model/AppDependenciesSearch/AppDependencyItemGenerator.h"
#include "Model/Extensions/SessionLoginItems.h"
#include "Model/Removal/UnifiedLoginItemRemover.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Workspace/WorkspaceIcons.h"

std::shared_ptr<AppDependencyLoginItem> AppDependencyLoginItem::initWithPath(
    const QString& appPath, std::shared_ptr<SessionLoginItemRecord> loginItemRecord, const QString& name)
{
    auto item = std::make_shared<AppDependencyLoginItem>(appPath, std::move(loginItemRecord), name);
    // No lookup comes first, unlike in createWithDepItem: a second call for the same application
    // path makes a new item that takes the earlier one's place in the cache.
    AppDependencyItemGenerator::GetInstance().cacheItem(item);
    return item;
}

AppDependencyLoginItem::AppDependencyLoginItem(
    QString appPath, std::shared_ptr<SessionLoginItemRecord> loginItemRecord, QString name)
    : m_sAppPath(std::move(appPath))
    , m_sLoginItemName(std::move(name))
    , m_loginItemRecord(std::move(loginItemRecord))
{
}

QString AppDependencyLoginItem::getName() const
{
    return m_sAppPath.isEmpty() ? QString()
                                : Platform::FileManager::defaultManager().displayNameWithoutExtensionAtPath(m_sAppPath);
}

QIcon AppDependencyLoginItem::getIcon() const
{
    return m_sAppPath.isEmpty() ? QIcon() : Platform::WorkspaceIcons::iconForFile(m_sAppPath);
}

bool AppDependencyLoginItem::checkIsRemovedByUser() const
{
    return SessionLoginItems::sharedInstance().isKnownWithoutRecord(m_loginItemRecord);
}

void AppDependencyLoginItem::removeItemWithListener(const std::shared_ptr<UnifiedRemoveItemListener>& listener)
{
    setCachedRemoveData(nullptr);
    // shared_from_this needs the item to be owned by a shared pointer, as it is when made by
    // initWithPath; on an unowned object it throws.
    UnifiedLoginItemRemover::GetInstance().removeItem(
        std::dynamic_pointer_cast<AppDependencyLoginItem>(shared_from_this()), listener);
}
