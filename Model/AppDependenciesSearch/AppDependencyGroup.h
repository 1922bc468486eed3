#pragma once

#include "Model/AppDependenciesSearch/AppDependencyItemDelegate.h"

#include <QHash>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

class AppDependenciesList;
class AppDependencyGroupListener;
class AppDependencyGroupViewModelListener;

// One typed group of one application's related files. Items keep the order
// they were added in; the group passes its items' size, selection and
// removal on to its list, always as will-change / did-change pairs.
class AppDependencyGroup : public AppDependencyItemDelegate, public std::enable_shared_from_this<AppDependencyGroup> {
    struct PassKey { };

public:
    using Item = std::shared_ptr<AppDependencyItem>;

    // Names and types; the rest of the program goes through these rather
    // than through the registry.
    static QString GetUnknownGroupName();
    static QString GetBinariesGroupName();
    static QString GetGroupNameByType(int32_t type);
    static int32_t GetGroupTypeByName(const QString& name);
    // The application's binaries in the wider sense, as opposed to its
    // service files; false for an unregistered name.
    static bool IsGroupNeedForExecution(const QString& name);
    // Types 0, 1 and 2 hold bundles.
    static bool IsAppInfoDepGroup(int32_t type);
    // In the user's language; the unknown-group name for an unregistered
    // name.
    static QString localizedNameWithName(const QString& name);

    static std::shared_ptr<AppDependencyGroup> CreateGroupWithName(
        const QString& name, const std::shared_ptr<AppDependencyGroupListener>& listener);

    // A null name becomes the unknown-group name.
    AppDependencyGroup(PassKey, const QString& name);

    void setListener(const std::shared_ptr<AppDependencyGroupListener>& listener) { m_pListener = listener; }

    const QString& getName() const { return m_sGroupName; }
    int32_t getType() const { return _type; }
    bool isContainsAppInfos() const { return _containsAppInfos; }
    QString localizedName() const;

    int64_t getCountOfItems() const { return static_cast<int64_t>(m_arrItems.size() - m_emptySlots); }
    int64_t getTotalSize() const { return m_nTotalSize; }
    int64_t getCountOfFolders() const { return countOfFolders; }
    int64_t getCountOfFiles() const { return countOfFiles; }
    Item getItemWithIndex(int64_t index) const;
    Item getItemWithPath(const QString& path) const;
    // The first item that is the given object or, for a non-null path, has
    // that path.
    Item searchDependencyItemByItem(const Item& item, const QString& path) const;
    bool isContainsItem(const Item& item) const;
    bool isContains(const Item& item, bool checkContent) const;
    std::vector<Item> buildCopyOfItemsArray() const { return items(); }
    // Over a copy, so the block may change the group.
    void iterateAllDependencyItemsWithBlock(const std::function<void(const Item&)>& block) const;
    bool isAllDependenciesCalculated();
    bool hasUnselectedItem() const;
    bool hasSharedItemsExcludingSelected(bool excludingSelected) const;
    // 0 nothing selected (empty included), -1 some, 1 all.
    int64_t getRemoveState() const;
    void collectAllRemovedItems(std::vector<Item>& removed) const;
    std::shared_ptr<AppDependenciesList> getGroupDependenciesList() const;
    bool isCanChangeSelection() const;

    bool addDependencyItem(const Item& item);
    void removeDependencyItem(const Item& item);
    void removeDependencyItemWithPath(const QString& path);
    void setSelection(bool selected);

    std::shared_ptr<AppDependencyGroup> getItemDependencyGroup() override { return shared_from_this(); }
    void onDependencyItemDidCalculateSize(const Item& item) override;
    void onDependencyItemSelectionChanged(const Item& item) override;
    void onDependencyItemWasRemoved(const Item& item) override;

    bool isOutlineViewItemExpanded() const { return m_isOutlineViewItemExpanded; }
    void setIsOutlineViewItemExpanded(bool expanded) { m_isOutlineViewItemExpanded = expanded; }
    std::shared_ptr<AppDependencyGroupViewModelListener> viewModelListener() const
    {
        return m_viewModelListener.lock();
    }
    void setViewModelListener(const std::shared_ptr<AppDependencyGroupViewModelListener>& listener)
    {
        m_viewModelListener = listener;
    }

private:
    void addSizeOf(const Item& item, int sign);
    // The items in order, without the slots of removed ones.
    const std::vector<Item>& items() const;

    bool _containsAppInfos = false;
    int32_t _type = -1;
    std::weak_ptr<AppDependencyGroupListener> m_pListener;
    QString m_sGroupName;
    // A removal takes thousands of items away one at a time: each leaves
    // an empty slot, and the slots go at the next reading in order (or
    // once they are half the list), so that removing stays cheap however
    // long the group is. The group lives on the main thread.
    mutable std::vector<Item> m_arrItems;
    mutable std::unordered_map<const AppDependencyItem*, size_t> m_slots;
    mutable size_t m_emptySlots = 0;
    // How many items hold each path: most searches by path are for paths
    // the group does not hold (a removal asks for every removed file).
    QHash<QString, int> m_pathCounts;
    std::set<Item> m_arrRemoveList;
    int64_t m_nTotalSize = 0;
    int64_t countOfFolders = 0;
    int64_t countOfFiles = 0;
    bool m_bIsSizeOfAllDepItemsCalculated = true;
    bool m_isOutlineViewItemExpanded = true;
    std::weak_ptr<AppDependencyGroupViewModelListener> m_viewModelListener;
};
