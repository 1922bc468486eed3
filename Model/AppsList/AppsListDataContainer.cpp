/*
 * Keeps the items in one map and derives two caches from it on demand: the items that have no
 * parent, and the last sorted copy of those. Changes to the map drop both caches. A change of an
 * item's parent or of a property that a sort reads is not noticed here, so the owner has to call
 * clearCache or clearSortCache for it.
 */
#include "Model/AppsList/AppsListDataContainer.h"

#include "Model/AppsList/AppsListEntry.h"

#include <utility>

std::shared_ptr<AppsListEntry> AppsListDataContainer::objectForKey(const QString& key) const
{
    return m_appsList.value(key);
}

void AppsListDataContainer::setObject(const Entry& item, const QString& key)
{
    // Removing first means that a null item simply leaves the key without an entry.
    removeObjectForKey(key);
    if (item)
        m_appsList.insert(key, item);
    clearCache();
}

void AppsListDataContainer::removeObjectForKey(const QString& key)
{
    m_appsList.remove(key);
    clearCache();
}

QMap<QString, AppsListDataContainer::Entry> AppsListDataContainer::removeAll()
{
    clearCache();
    return std::exchange(m_appsList, {});
}

int64_t AppsListDataContainer::count() const
{
    return m_appsList.size();
}

void AppsListDataContainer::clearCache()
{
    m_cachedRootItems.reset();
    clearSortCache();
}

void AppsListDataContainer::clearSortCache()
{
    m_cachedSortType = SortType::Unsorted;
    m_sortedRootContainers.reset();
}

const std::vector<AppsListDataContainer::Entry>& AppsListDataContainer::rootItems()
{
    if (!m_cachedRootItems) {
        std::vector<Entry> roots;
        // QMap walks its keys in ascending order, so the unsorted result is ordered by key.
        for (const Entry& item : m_appsList) {
            if (!item->parent())
                roots.push_back(item);
        }
        m_cachedRootItems = std::move(roots);
    }
    return *m_cachedRootItems;
}

std::vector<AppsListDataContainer::Entry> AppsListDataContainer::getAppsWithSorter(
    const AppsListSorter& sorter, SORT_TYPE sortType)
{
    const std::vector<Entry>& roots = rootItems();
    if (sortType == SortType::Unsorted)
        return roots;
    if (sortType == m_cachedSortType && m_sortedRootContainers)
        return *m_sortedRootContainers;
    // A type without a sort is cached as an empty list too, so asking again does not call the
    // sorter.
    m_sortedRootContainers = sorter.sortApps(roots, sortType).value_or(std::vector<Entry> {});
    m_cachedSortType = sortType;
    return *m_sortedRootContainers;
}

void AppsListDataContainer::iterateItemsWithAction(const Action& action) const
{
    if (!action)
        return;
    // A copy, so that an action that changes the list does not break the walk.
    const QMap<QString, Entry> items = m_appsList;
    bool stop = false;
    for (const Entry& item : items) {
        action(item, stop);
        if (stop)
            return;
    }
}
