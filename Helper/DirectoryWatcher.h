#pragma once

#include "Core/FileItemListener.h"

#include <QString>

#include <memory>
#include <vector>

class FileItem;

namespace Platform {
class DirectoryWatcher;
class Timer;
} // namespace Platform

namespace Helper {

class DirectoryWatcherDelegate {
public:
    virtual ~DirectoryWatcherDelegate() = default;
    virtual void onAddedAppWithPath(const QString& path) = 0;
};

// Watches one folder and reports the application bundles that arrive in
// it: a burst of changes is settled into one reading of the folder 2.0 s
// after the last change; an application among the new entries is reported
// at once, a new folder is searched level by level 2.0 s after it arrived
// (packages are never entered, so an application inside another is never
// reported). Only the folder's own listing is watched (inotify). Main
// thread only.
class DirectoryWatcher : public FileItemListener, public std::enable_shared_from_this<DirectoryWatcher> {
    struct PassKey { };

public:
    static constexpr double SettlingInterval = 2.0;
    static constexpr double FolderSearchDelay = 2.0;

    // Builds the folder's one-level tree and starts watching; without the
    // folder there is neither tree nor watch.
    static std::shared_ptr<DirectoryWatcher> initWithPath(const QString& path);
    explicit DirectoryWatcher(PassKey);
    ~DirectoryWatcher() override;

    bool isWatching() const { return m_bIsWatching; }
    const QString& getPath() const { return m_sPath; }
    void setDelegate(const std::weak_ptr<DirectoryWatcherDelegate>& delegate) { m_pDelegate = delegate; }

    // The node of a path in the tree; none when a name on the way is not
    // in it.
    std::shared_ptr<FileItem> getFileItemWithPath(const QString& path) const;
    // Reports the item when it is a stand-alone application bundle.
    bool notifyIsFileItemIsApp(const std::shared_ptr<FileItem>& item);
    void checkFolderForAppsWithPath(const QString& path);
    // Reads the folder again and reports what came.
    void updateDirContent();
    // A reading is due (a change came within the settling time).
    bool hasPendingUpdate() const;

    std::shared_ptr<FileItem> getFileItemParent() override { return nullptr; }
    void onAddedFileItem(const std::shared_ptr<FileItem>& item, const std::shared_ptr<FileItem>& parent) override;
    void onRemovedFileItem(const std::shared_ptr<FileItem>&, const std::shared_ptr<FileItem>&) override { }

private:
    bool startWatching();
    void onFileSystemEvent();
    void notifyDelegateThatAddedAppWithPath(const QString& path);

    std::weak_ptr<DirectoryWatcherDelegate> m_pDelegate;
    bool m_bIsWatching = false;
    QString m_sPath;
    std::shared_ptr<FileItem> m_pPathTree;
    std::unique_ptr<Platform::DirectoryWatcher> m_watcher;
    std::shared_ptr<Platform::Timer> m_pendingUpdate;
    std::vector<std::shared_ptr<Platform::Timer>> m_folderSearches;
};

} // namespace Helper
