/*
 * Keeps one related-file item per path in a hash guarded by one mutex. Items enter through
 * createWithDepItem, which looks up and creates in one locked step, or through cacheItem, which
 * replaces what the path held; both end in store. There the item is stamped with the change
 * counter's value. Clearing the cache or replacing an item moves the counter on, so
 * holdsUnderItsPath can compare two atomics instead of taking the lock.
 */
#include "Model/AppDependenciesSearch/AppDependencyItemGenerator.h"

#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"

AppDependencyItemGenerator& AppDependencyItemGenerator::GetInstance()
{
    static AppDependencyItemGenerator instance;
    return instance;
}

AppDependencyItemGenerator::AppDependencyItemGenerator() = default;

void AppDependencyItemGenerator::clearCache()
{
    QHash<QString, std::shared_ptr<AppDependencyItem>> old;
    {
        std::lock_guard lock(m_pSynchronizeVar);
        old.swap(m_pCache);
        m_changes.fetch_add(1, std::memory_order_acq_rel);
    }
    // The old items die outside the lock: their destruction may reach code
    // that asks the cache again.
}

std::shared_ptr<AppDependencyItem> AppDependencyItemGenerator::getCachedItemByPath(const QString& path) const
{
    std::lock_guard lock(m_pSynchronizeVar);
    return m_pCache.value(path);
}

std::shared_ptr<AppDependencyItem> AppDependencyItemGenerator::getCachedItemByDepItem(
    const std::shared_ptr<DepFileItem>& depItem) const
{
    return depItem ? getCachedItemByPath(depItem->getPath()) : nullptr;
}

void AppDependencyItemGenerator::cacheItem(const std::shared_ptr<AppDependencyItem>& item)
{
    if (!item)
        return;
    const QString path = item->getPath();
    if (path.isEmpty())
        return;
    std::lock_guard lock(m_pSynchronizeVar);
    store(path, item);
}

void AppDependencyItemGenerator::store(const QString& path, const std::shared_ptr<AppDependencyItem>& item)
{
    const auto held = m_pCache.constFind(path);
    // With the counter at 1, item A stored at a path is stamped 1. Storing B at that path moves
    // the counter to 2 and stamps B with 2, so A no longer matches. Items at other paths stamped 1
    // stop matching too, although the cache still holds them. Storing the same item again leaves
    // the counter alone.
    if (held != m_pCache.cend() && held.value() != item)
        m_changes.fetch_add(1, std::memory_order_acq_rel);
    m_pCache.insert(path, item);
    item->m_storedInCacheAt.store(m_changes.load(std::memory_order_acquire), std::memory_order_release);
}

bool AppDependencyItemGenerator::holdsUnderItsPath(const AppDependencyItem& item) const
{
    const uint64_t stored = item.m_storedInCacheAt.load(std::memory_order_acquire);
    return stored != 0 && stored == m_changes.load(std::memory_order_acquire);
}

std::shared_ptr<AppDependencyItem> AppDependencyItemGenerator::createWithDepItem(
    const std::shared_ptr<DepFileItem>& depItem)
{
    if (!depItem)
        return nullptr;
    const QString path = depItem->getPath();
    // The mutex is not recursive, so the lookup reads the hash directly, as getCachedItemByPath
    // would lock again. For the same reason nothing that initWithDepItem runs may call back into
    // this cache.
    std::lock_guard lock(m_pSynchronizeVar);
    if (const auto cached = m_pCache.value(path))
        return cached;
    auto item = AppDependencyItem::initWithDepItem(depItem);
    if (!item->getPath().isEmpty())
        store(item->getPath(), item);
    return item;
}

std::vector<std::shared_ptr<AppDependencyItem>> AppDependencyItemGenerator::cachedItemsWithPathPrefix(
    const QString& path) const
{
    std::vector<std::shared_ptr<AppDependencyItem>> items;
    if (path.isEmpty())
        return items;
    // The closing slash keeps siblings out: for "/a/b" the prefix is "/a/b/", which matches
    // "/a/b/c" but not "/a/bc".
    const QString prefix = path.endsWith(QLatin1Char('/')) ? path : path + QLatin1Char('/');
    std::lock_guard lock(m_pSynchronizeVar);
    if (const auto exact = m_pCache.value(path))
        items.push_back(exact);
    for (auto it = m_pCache.cbegin(); it != m_pCache.cend(); ++it) {
        if (it.key() != path && it.key().startsWith(prefix))
            items.push_back(it.value());
    }
    return items;
}
