/*
 * Answers whether the Applications and home folders can be read and restores the user's rights to
 * them. Saving access to either goes through grantAccessToFolder, which announces a change only
 * when the folder really opened. The cached home-folder answer is separate: granting does not
 * touch it, and updateIsUserFolderAccessibleCachedValue has to be called to recompute it and tell
 * the handler.
 */
#include "Core/DiskAccessRestoreManager.h"

#include "Core/AppNotification.h"
#include "Core/PathsGenerator.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/FolderAccessGrant.h"

#include <sys/stat.h>

DiskAccessRestoreManager& DiskAccessRestoreManager::GetInstance()
{
    static DiskAccessRestoreManager instance;
    return instance;
}

bool DiskAccessRestoreManager::isPathAccessible(const QString&) const
{
    return true;
}

// The paths are compared as whole texts, so a folder inside either one counts as another folder.
bool DiskAccessRestoreManager::isPathAccessibleWithSavedAccess(const QString& path) const
{
    // Only the two folders the access screens ask for can be closed to the
    // user here; anything else counts as accessible.
    if (path != getUserFolderPath() && path != getApplicationsFolderPath())
        return true;
    return Platform::FolderAccessGrant::isReadable(path);
}

bool DiskAccessRestoreManager::isApplicationsFolderAccessible() const
{
    return isPathAccessibleWithSavedAccess(getApplicationsFolderPath());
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
    grantAccessToFolder(getApplicationsFolderPath());
}

void DiskAccessRestoreManager::saveAccessToUserFolder()
{
    grantAccessToFolder(getUserFolderPath());
}

void DiskAccessRestoreManager::grantAccessToFolder(const QString& path)
{
    saveAccessToPath(path);
    // Taken before the grant, so that a folder that was already open, or one that stays closed,
    // posts nothing.
    const bool wasAccessible = isPathAccessibleWithSavedAccess(path);
    Platform::FolderAccessGrant::grant(path, S_IRUSR | S_IXUSR);
    if (!wasAccessible && isPathAccessibleWithSavedAccess(path))
        AppNotification::CreateDiskAccessChangedNotification();
}

bool DiskAccessRestoreManager::isUserFolderAccessibleNotCachedValue() const
{
    return isPathAccessibleWithSavedAccess(getUserFolderPath());
}

void DiskAccessRestoreManager::updateIsUserFolderAccessibleCachedValue()
{
    // Stored before the handler is queued, so the handler finds the new answer.
    m_isUserFolderAccessibleCachedValue.store(isUserFolderAccessibleNotCachedValue());
    Platform::dispatchAsyncMain([this] {
        std::function<void()> handler;
        {
            std::lock_guard lock(m_handlerMutex);
            // Copied here and called outside the lock: a handler that registers another one would
            // otherwise deadlock on the mutex.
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
