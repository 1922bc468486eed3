#include "Model/Removal/LockedFilesRemoveAlertManager.h"

#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/ScriptExecution/CompoundBashScript.h"
#include "Model/ScriptExecution/UnlockSystemLockedFilesScript.h"
#include "Platform/Dispatch/DispatchQueue.h"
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
    if (m_checksDeferred) {
        m_deferredPaths.append(path);
        return;
    }
    if (isLockedAtPath(path))
        m_lockedItemsSet.insert(path);
}

bool LockedFilesRemoveAlertManager::isLockedAtPath(const QString& path)
{
    const Platform::ResourceValues values = Platform::FileManager::defaultManager().resourceValues(path);
    if (!values.exists)
        return false;
    return values.isSystemImmutable().value_or(false) || values.isUserImmutable().value_or(false);
}

void LockedFilesRemoveAlertManager::checkDeferredPaths(std::function<void()> completion)
{
    const QStringList paths = std::exchange(m_deferredPaths, {});
    const auto self = shared_from_this();
    Platform::DispatchQueue::global()->async([self, paths, completion = std::move(completion)] {
        QStringList locked;
        for (const QString& path : paths) {
            if (isLockedAtPath(path))
                locked.append(path);
        }
        Platform::DispatchQueue::main()->async([self, locked, completion] {
            for (const QString& path : locked)
                self->m_lockedItemsSet.insert(path);
            if (completion)
                completion();
        });
    });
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
