#pragma once

#include <QHash>
#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class AppDependencyItem;
class DepFileItem;

// The one cache from path to related-file item for the running scan, so
// that every application that claims a file holds the same item. The
// separation queue uses it too, so every access holds the lock.
class AppDependencyItemGenerator {
public:
    static AppDependencyItemGenerator& GetInstance();

    AppDependencyItemGenerator();

    // Items live for one scan: every rescan starts from an empty cache.
    void clearCache();
    std::shared_ptr<AppDependencyItem> getCachedItemByPath(const QString& path) const;
    std::shared_ptr<AppDependencyItem> getCachedItemByDepItem(const std::shared_ptr<DepFileItem>& depItem) const;
    // Stored under its path, replacing an earlier item; nothing for none or
    // an item without path.
    void cacheItem(const std::shared_ptr<AppDependencyItem>& item);
    // The cached item of the found file's path, or a new one, cached; one
    // step under the lock, so two requests for one path get one item.
    std::shared_ptr<AppDependencyItem> createWithDepItem(const std::shared_ptr<DepFileItem>& depItem);
    // The item at the path first, then every item below it. Keys beginning
    // "#:" (Dock icons, login items) never match.
    std::vector<std::shared_ptr<AppDependencyItem>> cachedItemsWithPathPrefix(const QString& path) const;
    // Whether the cache still holds this very item under its path: it was
    // stored there, and since then the cache was not cleared and no item
    // took another's place. Without the lock, as the removal's bookkeeping
    // asks it for every removed item; false says only "ask the cache".
    bool holdsUnderItsPath(const AppDependencyItem& item) const;

private:
    // Under the lock.
    void store(const QString& path, const std::shared_ptr<AppDependencyItem>& item);

    mutable std::mutex m_pSynchronizeVar;
    QHash<QString, std::shared_ptr<AppDependencyItem>> m_pCache;
    // Counts the clearings of the cache and the items stored in another
    // item's place, from 1 (an item never stored has 0).
    std::atomic<uint64_t> m_changes { 1 };
};
