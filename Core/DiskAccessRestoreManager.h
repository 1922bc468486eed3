#pragma once

#include <QString>
#include <QUrl>

#include <atomic>
#include <functional>
#include <mutex>

// Whether the program may read the folders it scans. The Applications and
// the home folder are accessible when the user may list them (the sandbox
// can lay either out unreadable); saving access to one of them grants the
// user that right again. Other folders count as accessible, and saving or
// restoring access to them does nothing; callers ask and save all the same,
// so that the scan and the views follow one rule. The home-folder answer the
// views read is cached: false until the first rescan refreshes it.
class DiskAccessRestoreManager {
public:
    static DiskAccessRestoreManager& GetInstance();

    void restoreAccessToFolders() { }
    bool isPathAccessible(const QString& path) const;
    bool isPathAccessibleWithSavedAccess(const QString& path) const;
    void saveAccessToPath(const QString& path);
    void saveAccessToUrl(const QUrl& url);
    void removeAccessToPath(const QString& path);

    QString getRootFolderPath() const { return QStringLiteral("/"); }
    QString getApplicationsFolderPath() const { return QStringLiteral("/Applications"); }
    QString getUserFolderPath() const;

    bool isApplicationsFolderAccessible() const;
    // Each posts "DiskAccessChangedNotification" when the folder became
    // accessible.
    void saveAccessToApplicationsFolder();
    void saveAccessToUserFolder();

    bool isUserFolderAccessibleNotCachedValue() const;
    bool isUserFolderAccessibleCachedValue() const { return m_isUserFolderAccessibleCachedValue.load(); }
    // Refreshes the cached flag, then tells the registered handler on the
    // main queue, every time, whether the flag changed or not.
    void updateIsUserFolderAccessibleCachedValue();
    // For tests that run many cases in one process: the cached flag is
    // false again, as before the first rescan.
    void forgetCachedValueForTesting() { m_isUserFolderAccessibleCachedValue = false; }

    // The news window registers here to learn that access to the home
    // folder may have changed; an empty handler unregisters.
    void setAccessToHomeFolderChangedHandler(std::function<void()> handler);

private:
    DiskAccessRestoreManager() = default;
    void grantAccessToFolder(const QString& path);

    std::atomic<bool> m_isUserFolderAccessibleCachedValue { false };
    std::mutex m_handlerMutex;
    std::function<void()> m_accessToHomeFolderChangedHandler;
};
