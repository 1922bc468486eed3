#include "Model/Removal/LockedFilesRemoveAlertManager.h"

#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/ScriptExecution/CompoundBashScript.h"
#include "Model/ScriptExecution/UnlockSystemLockedFilesScript.h"
#include "Platform/Foundation/FileManager.h"

std::shared_ptr<LockedFilesRemoveAlertManager> LockedFilesRemoveAlertManager::init()
{
    return std::make_shared<LockedFilesRemoveAlertManager>();
}

void LockedFilesRemoveAlertManager::addAppDependencyItem(const std::shared_ptr<AppDependencyItem>& item)
{
    if (item)
        addPath(item->getPathOfItem());
}

void LockedFilesRemoveAlertManager::addPath(const QString& path)
{
    if (path.isEmpty())
        return;
    const Platform::ResourceValues values = Platform::FileManager::defaultManager().resourceValues(path);
    if (!values.exists)
        return;
    if (values.isSystemImmutable().value_or(false) || values.isUserImmutable().value_or(false))
        m_lockedItemsSet.insert(path);
}

QStringList LockedFilesRemoveAlertManager::lockedItems() const
{
    return QStringList(m_lockedItemsSet.begin(), m_lockedItemsSet.end());
}

void LockedFilesRemoveAlertManager::appendUnlockScript(
    const std::shared_ptr<CompoundBashScript>& script, const std::function<void()>& completion)
{
    const QStringList paths = lockedItems();
    if (!paths.isEmpty() && script)
        script->append(makeUnlockSystemLockedFilesScript(paths));
    if (completion)
        completion();
}
