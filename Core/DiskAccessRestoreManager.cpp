#include "Core/DiskAccessRestoreManager.h"

#include "Core/PathsGenerator.h"
#include "Platform/Dispatch/DispatchQueue.h"

DiskAccessRestoreManager& DiskAccessRestoreManager::GetInstance()
{
    static DiskAccessRestoreManager instance;
    return instance;
}

bool DiskAccessRestoreManager::isPathAccessible(const QString&) const
{
    return true;
}

bool DiskAccessRestoreManager::isPathAccessibleWithSavedAccess(const QString&) const
{
    return true;
}

void DiskAccessRestoreManager::saveAccessToPath(const QString&) { }

void DiskAccessRestoreManager::saveAccessToUrl(const QUrl&) { }

void DiskAccessRestoreManager::removeAccessToPath(const QString&) { }

QString DiskAccessRestoreManager::getUserFolderPath() const
{
    return PathsGenerator::GetInstance().getHomeDirectory();
}

void DiskAccessRestoreManager::saveAccessToApplicationsFolder()
{
    saveAccessToPath(getApplicationsFolderPath());
}

void DiskAccessRestoreManager::saveAccessToUserFolder()
{
    saveAccessToPath(getUserFolderPath());
}

bool DiskAccessRestoreManager::isUserFolderAccessibleNotCachedValue() const
{
    return isPathAccessibleWithSavedAccess(getUserFolderPath());
}

void DiskAccessRestoreManager::updateIsUserFolderAccessibleCachedValue()
{
    m_isUserFolderAccessibleCachedValue.store(isUserFolderAccessibleNotCachedValue());
    Platform::dispatchAsyncMain([this] {
        std::function<void()> handler;
        {
            std::lock_guard lock(m_handlerMutex);
            handler = m_accessToHomeFolderChangedHandler;
        }
        if (handler)
            handler();
    });
}

void DiskAccessRestoreManager::setAccessToHomeFolderChangedHandler(std::function<void()> handler)
{
    std::lock_guard lock(m_handlerMutex);
    m_accessToHomeFolderChangedHandler = std::move(handler);
}
