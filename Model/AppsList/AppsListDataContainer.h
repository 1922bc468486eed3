#pragma once

#include "Model/AppsList/AppsListSorter.h"

#include <QMap>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AppsListEntry;

// The items of one applications list by unique identifier, group members
// included, with the top-level items and their last sort cached: asking
// again for the same sort between two changes sorts nothing.
class AppsListDataContainer {
public:
    using Entry = std::shared_ptr<AppsListEntry>;
    using Action = std::function<void(const Entry& item, bool& stop)>;

    std::shared_ptr<AppsListEntry> objectForKey(const QString& key) const;
    // Replaces an item stored under the key.
    void setObject(const Entry& item, const QString& key);
    void removeObjectForKey(const QString& key);
    // Empties the container and hands back what it held, so that the caller
    // chooses where the items are let go.
    QMap<QString, Entry> removeAll();
    // Every stored item, group members included.
    int64_t count() const;

    void clearCache();
    void clearSortCache();

    // The top-level items sorted by the type; -1 gives them unsorted and
    // keeps the cached sort; a type that has no sort gives an empty list.
    std::vector<Entry> getAppsWithSorter(const AppsListSorter& sorter, SORT_TYPE sortType);

    // Every stored item until the action sets the stop flag.
    void iterateItemsWithAction(const Action& action) const;

    SORT_TYPE cachedSortType() const { return m_cachedSortType; }

private:
    const std::vector<Entry>& rootItems();

    QMap<QString, Entry> m_appsList;
    std::optional<std::vector<Entry>> m_cachedRootItems;
    SORT_TYPE m_cachedSortType = SortType::Unsorted;
    std::optional<std::vector<Entry>> m_sortedRootContainers;
};
