#pragma once

#include "Model/AppDependenciesSearch/AppDependenciesListListener.h"
#include "Model/AppDependenciesSearch/AppDependencyGroupListener.h"
#include "Model/AppDependenciesSearch/BundleFilePathPrefixTree.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class AppDependenciesListViewModelListener;
class DependenciesContainer;

// All related files of one application, as typed groups keyed by name.
// Beside the groups it keeps the remove list (the items selected for
// removal) with its size, the totals of all groups, and the set of held
// paths through which it never lists a file inside a folder it already
// lists, and drops the files it lists inside a folder that arrives later.
class AppDependenciesList : public AppDependencyGroupListener,
                            public std::enable_shared_from_this<AppDependenciesList> {
public:
    using ViewModelListener = std::shared_ptr<AppDependenciesListViewModelListener>;

    // Both held weakly; the container passes itself for both.
    AppDependenciesList(const std::shared_ptr<DependenciesContainer>& container,
        const std::shared_ptr<AppDependenciesListListener>& listener);

    // By the group type of the item's found file; an item without found
    // file is ignored.
    bool addDependencyItem(const Item& item);
    bool addDependencyItem(const Item& item, int32_t groupType);
    bool addDependencyItem(const Item& item, const QString& groupName);
    // Whether the item was taken. forced is what copying between
    // applications passes; it changes nothing here.
    bool addDependencyItem(const Item& item, const QString& groupName, bool forced);
    Group getOrCreateGroupWithName(const QString& name);
    // An item with the type of the group it joins.
    struct Addition {
        Item item;
        int32_t groupType = 0;
    };
    // Each item taken as addDependencyItem(item, groupType) takes it; the
    // container and the lists hear of all of them once, after the last,
    // since a scan adds thousands of files at a time.
    void addDependencyItems(const std::vector<Addition>& additions);

    void removeItem(const Item& item, const QString& groupName);
    // Drops held items inside the folder, except in the binaries group.
    void removeSubitemsOfPath(const QString& path);
    void removeAllItemsRemovedByUser();

    int64_t getCountOfGroups() const { return static_cast<int64_t>(m_arrGroups.size()); }
    QStringList getFastNamesOfGroups() const { return m_arrGroups.keys(); }
    // The registered names of the held groups, in type order; a group under
    // the unknown-group name is not listed.
    QStringList buildOrderedNamesOfGroups() const;
    Group getGroupWithName(const QString& name) const;
    Group getGroupWithType(int32_t type) const;
    bool isContainsGroup(const Group& group) const;
    void findGroup(Group& found, const Item& item) const;
    bool isContainsItem(const Item& item) const;
    void iterateAllDependencyGroupsWithBlock(const std::function<void(const Group&)>& block) const;
    void iterateAllDependencyItemsWithBlock(const std::function<void(const Item&)>& block) const;

    int64_t getTotalSize() const { return m_nTotalSize; }
    int64_t getTotalCountOfDependencies() const { return m_nTotalCountOfDependencies; }
    int64_t getCountOfDependenciesInRemoveList() const { return static_cast<int64_t>(m_arrRemoveList.size()); }
    uint64_t getSizeOfDependenciesInRemoveList() const { return m_nRemoveListSize; }
    std::set<Item> getRemoveList() const { return m_arrRemoveList; }
    // 0 nothing selected, -1 some, 1 all.
    int64_t getRemoveState() const;
    bool isAllDependenciesCalculated();
    bool hasSharedItemsExcludingSelected(bool excludingSelected) const;
    // Whether some non-empty group may be removed, and whether some may
    // not. Every group may be removed as a whole, so the second is never
    // set and the first is set when some group holds an item.
    void hasItemsThatCanRemove(bool* canRemove, bool* cantRemove) const;

    bool isCanChangeSelection() const;
    void setSelection(bool selected);
    void notifyViewModelListenersThatSelectionChanged();
    void addViewModelListener(const ViewModelListener& listener);
    void removeViewModelListener(const ViewModelListener& listener);

    std::shared_ptr<DependenciesContainer> container() const { return m_container.lock(); }
    void setContainer(const std::shared_ptr<DependenciesContainer>& container) { m_container = container; }
    const std::set<ViewModelListener>& viewModelListeners() const { return m_viewModelListeners; }
    void setViewModelListeners(std::set<ViewModelListener> listeners) { m_viewModelListeners = std::move(listeners); }
    // The paths of the held items.
    const BundleFilePathPrefixTree& prefixTree() const { return m_prefixTree; }

    std::shared_ptr<AppDependenciesList> getGroupDependenciesList() override { return shared_from_this(); }
    void onDependencyGroupWillChange(const Group& group) override;
    void onDependencyGroupDidChanged(const Group& group) override;
    void onDependencyItemSelectionDidChanged(const Item& item, const Group& group) override;
    void onDependencyItemDidCalculateSize(const Item& item, const Group& group) override;
    void onDependencyItemDidAddedToGroup(const Item& item, const Group& group) override;
    void onDependencyItemWillRemovedFromGroup(const Item& item, const Group& group) override;
    void onDependencyItemDidRemovedFromGroup(const Item& item, const Group& group) override;

private:
    bool holds(const Group& group, const Item& item) const;
    void removeListChanged();
    void forgetPath(const QString& path);
    bool isPathHeldByAnyGroup(const QString& path) const;
    void notifyListChanged();

    std::weak_ptr<AppDependenciesListListener> m_pListener;
    int64_t m_nTotalSize = 0;
    int64_t m_nTotalCountOfDependencies = 0;
    QHash<QString, Group> m_arrGroups;
    bool m_bIsSizeOfAllDepItemsCalculated = true;
    uint64_t m_nRemoveListSize = 0;
    std::set<Item> m_arrRemoveList;
    std::weak_ptr<DependenciesContainer> m_container;
    std::set<ViewModelListener> m_viewModelListeners;
    BundleFilePathPrefixTree m_prefixTree;
    // Set while addDependencyItems runs: the notices it holds back.
    struct HeldNotices {
        AppDependenciesListListener::ItemsChange change;
        bool listChanged = false;
    };
    std::optional<HeldNotices> m_heldNotices;
};
