/*
 * Finds applications arriving in a folder by comparing readings of it. A file system event arms a
 * timer, the timer refreshes the one-level tree, and the tree calls onAddedFileItem for new
 * entries. Applications go straight to the delegate; other folders get a delayed search of their
 * own. Timer and event callbacks hold the watcher weakly, so a pending one does not prolong its
 * life.
 */
#include "Helper/DirectoryWatcher.h"

#include "Core/ApplicationDirectoryUtils.h"
#include "Core/FileItem.h"
#include "Platform/Foundation/DirectoryWatcher.h"
#include "Platform/UI/Clock.h"

#include <algorithm>

namespace Helper {

std::shared_ptr<DirectoryWatcher> DirectoryWatcher::initWithPath(const QString& path)
{
    auto watcher = std::make_shared<DirectoryWatcher>(PassKey {});
    watcher->m_sPath = path;
    // The tree is the baseline for later comparisons, so it is built before the watch starts. It
    // needs the listener, or additions would go unheard.
    watcher->m_pPathTree = FileItem::createTreeForPath(path, 1);
    if (watcher->m_pPathTree)
        watcher->m_pPathTree->setListener(watcher);
    watcher->m_bIsWatching = watcher->startWatching();
    return watcher;
}

DirectoryWatcher::DirectoryWatcher(PassKey) { }

DirectoryWatcher::~DirectoryWatcher()
{
    if (m_pendingUpdate)
        m_pendingUpdate->invalidate();
    for (const auto& search : m_folderSearches)
        search->invalidate();
}

bool DirectoryWatcher::startWatching()
{
    if (!m_pPathTree)
        return false;
    std::weak_ptr<DirectoryWatcher> weak = weak_from_this();
    m_watcher = std::make_unique<Platform::DirectoryWatcher>(m_sPath, [weak] {
        if (const auto self = weak.lock())
            self->onFileSystemEvent();
    });
    return true;
}

// With changes at 0, 1.5 and 3 s, the first two timers are cancelled and the folder is read once,
// at 5 s.
void DirectoryWatcher::onFileSystemEvent()
{
    // Each change puts the reading off again: one reading per burst.
    if (m_pendingUpdate)
        m_pendingUpdate->invalidate();
    std::weak_ptr<DirectoryWatcher> weak = weak_from_this();
    m_pendingUpdate = Platform::Clock::shared()->after(SettlingInterval, [weak] {
        if (const auto self = weak.lock())
            self->updateDirContent();
    });
}

bool DirectoryWatcher::hasPendingUpdate() const
{
    return m_pendingUpdate && m_pendingUpdate->isValid();
}

void DirectoryWatcher::updateDirContent()
{
    // Cleared before the reading, so hasPendingUpdate answers false from here on unless a new
    // event arms the timer again.
    m_pendingUpdate.reset();
    if (const auto root = getFileItemWithPath(m_sPath))
        root->updateContentOfDir();
}

std::shared_ptr<FileItem> DirectoryWatcher::getFileItemWithPath(const QString& path) const
{
    if (!m_pPathTree)
        return nullptr;
    if (path == m_sPath)
        return m_pPathTree;
    // The slash stops a sibling from matching: with "/t" watched, "/t2/a" is refused, while
    // "/t/a/b" is looked up as "a", then "b" below it.
    const QString prefix = m_sPath + QLatin1Char('/');
    if (!path.startsWith(prefix))
        return nullptr;
    std::shared_ptr<FileItem> node = m_pPathTree;
    for (const QString& name : path.mid(prefix.size()).split(QLatin1Char('/'))) {
        node = node->getChildrenWithName(name);
        if (!node)
            return nullptr;
    }
    return node;
}

// True means the item is an application, even if no delegate was left to hear of it. Callers rely
// on this to leave its contents alone.
bool DirectoryWatcher::notifyIsFileItemIsApp(const std::shared_ptr<FileItem>& item)
{
    if (!item || !item->isDir())
        return false;
    const QString path = item->buildFullPath();
    if (!ApplicationDirectoryUtils::isApplicationAtPath(path)
        || !ApplicationDirectoryUtils::parentBundlePathForPath(path).isNull())
        return false;
    notifyDelegateThatAddedAppWithPath(path);
    return true;
}

void DirectoryWatcher::notifyDelegateThatAddedAppWithPath(const QString& path)
{
    if (const auto delegate = m_pDelegate.lock())
        delegate->onAddedAppWithPath(path);
}

void DirectoryWatcher::onAddedFileItem(const std::shared_ptr<FileItem>& item, const std::shared_ptr<FileItem>&)
{
    // The order matters: the middle test reports an application as a side effect and ends the
    // handling. Plain files stop at the last test, so only ordinary folders go on to a search.
    if (!item || notifyIsFileItemIsApp(item) || !item->isDir())
        return;
    // What is being moved in may still be coming: its search waits.
    const QString path = item->buildFullPath();
    std::weak_ptr<DirectoryWatcher> weak = weak_from_this();
    auto& searches = m_folderSearches;
    // Timers no longer valid are swept out here, so the list does not grow with each folder that
    // ever arrived.
    searches.erase(
        std::remove_if(searches.begin(), searches.end(), [](const auto& timer) { return !timer->isValid(); }),
        searches.end());
    searches.push_back(Platform::Clock::shared()->after(FolderSearchDelay, [weak, path] {
        if (const auto self = weak.lock())
            self->checkFolderForAppsWithPath(path);
    }));
}

// Reads the folder afresh, as its contents may have changed during the delay, and does nothing if
// no tree can be built. The folder itself is not tested, only what lies below it.
void DirectoryWatcher::checkFolderForAppsWithPath(const QString& path)
{
    const auto tree = FileItem::createTreeForPath(path, -1);
    if (!tree)
        return;
    std::vector<std::shared_ptr<FileItem>> level { tree };
    while (!level.empty()) {
        std::vector<std::shared_ptr<FileItem>> next;
        for (const auto& item : level) {
            const auto children = item->getChildren();
            if (!children)
                continue;
            for (const auto& child : *children) {
                // Applications are reported and not queued, which keeps the walk out of them. If
                // the folder holds application A and a folder S with application B, the first
                // round reports A and queues S, and the second reports B.
                if (child->isDir() && !notifyIsFileItemIsApp(child))
                    next.push_back(child);
            }
        }
        level = std::move(next);
    }
}

} // namespace Helper
