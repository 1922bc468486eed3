#pragma once

#include <QHash>
#include <QString>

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

private:
    mutable std::mutex m_pSynchronizeVar;
    QHash<QString, std::shared_ptr<AppDependencyItem>> m_pCache;
};
