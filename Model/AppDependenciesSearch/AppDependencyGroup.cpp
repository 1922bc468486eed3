/*
 * Stores one group's items and keeps its size, file and folder totals and its set of selected
 * items in step with them. Adding an item registers the group as its delegate, and from then on
 * the item's size, selection and removal notices come back here and go up to the listener. Three
 * structures describe the same contents and must change together: the ordered vector, the map from
 * item to slot, and the count per path. The vector may hold null slots after removals, so ordered
 * reads go through items(), which closes the gaps first.
 */
#include "Model/AppDependenciesSearch/AppDependencyGroup.h"

#include "Core/AppNotification.h"
#include "Model/AppDependenciesSearch/AppDependenciesList.h"
#include "Model/AppDependenciesSearch/AppDependencyGroupListener.h"
#include "Model/AppDependenciesSearch/AppDependencyGroupName.h"
#include "Model/AppDependenciesSearch/AppDependencyGroupViewModelListener.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Views/Texts/AppModelLocalizable.h"

#include <algorithm>
#include <array>

namespace {

// Indexed by group type: whether the kind of file is needed for the
// application to run.
constexpr std::array<uint8_t, APP_DEPENDENCY_GROUP_TYPE_COUNT> NeedForExecution {
    1,
    1,
    1,
    1,
    1,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    0,
    1,
    1,
    1,
    1,
};

} // namespace

QString AppDependencyGroup::GetUnknownGroupName()
{
    return AppDependencyGroupName::GetUnknownGroupName();
}

QString AppDependencyGroup::GetBinariesGroupName()
{
    return AppDependencyGroupName::GetBinariesGroupName();
}

QString AppDependencyGroup::GetGroupNameByType(int32_t type)
{
    return AppDependencyGroupName::GetNameByType(type);
}

int32_t AppDependencyGroup::GetGroupTypeByName(const QString& name)
{
    return AppDependencyGroupName::GetTypeByName(name);
}

bool AppDependencyGroup::IsGroupNeedForExecution(const QString& name)
{
    const int32_t type = GetGroupTypeByName(name);
    // The unsigned cast lets one comparison reject both ends: a type of -1 wraps to 4294967295 and
    // fails just like a type past the table's end.
    if (static_cast<uint32_t>(type) >= static_cast<uint32_t>(APP_DEPENDENCY_GROUP_TYPE_COUNT))
        return false;
    return NeedForExecution[static_cast<size_t>(type)] != 0;
}

bool AppDependencyGroup::IsAppInfoDepGroup(int32_t type)
{
    return type == APP_DEPENDENCY_GROUP_TYPE_EXECUTABLES || type == APP_DEPENDENCY_GROUP_TYPE_PREFERENCE_PANES
        || type == APP_DEPENDENCY_GROUP_TYPE_KERNEL_EXTENSIONS;
}

QString AppDependencyGroup::localizedNameWithName(const QString& name)
{
    return AppModelLocalizable::localizedDependenciesGroupNameForType(GetGroupTypeByName(name));
}

QString AppDependencyGroup::localizedName() const
{
    return AppModelLocalizable::localizedDependenciesGroupNameForType(_type);
}

std::shared_ptr<AppDependencyGroup> AppDependencyGroup::CreateGroupWithName(
    const QString& name, const std::shared_ptr<AppDependencyGroupListener>& listener)
{
    auto group = std::make_shared<AppDependencyGroup>(PassKey {}, name);
    group->setListener(listener);
    return group;
}

AppDependencyGroup::AppDependencyGroup(PassKey, const QString& name)
    : m_sGroupName(name.isNull() ? GetUnknownGroupName() : name)
{
    // Looked up from the stored name, not the argument, so a null argument gets the type belonging
    // to the unknown-group name.
    _type = GetGroupTypeByName(m_sGroupName);
    _containsAppInfos = IsAppInfoDepGroup(_type);
}

// Closes the gaps left by removals and renumbers the map: slots [A, null, C] become [A, C], and C
// moves from slot 2 to slot 1. The returned reference is to the live vector, so a later add or
// removal can shift its elements or invalidate iterators; copy it before running code that may
// change the group.
const std::vector<AppDependencyGroup::Item>& AppDependencyGroup::items() const
{
    if (m_emptySlots == 0)
        return m_arrItems;
    std::erase(m_arrItems, nullptr);
    m_emptySlots = 0;
    for (size_t slot = 0; slot < m_arrItems.size(); ++slot)
        m_slots[m_arrItems[slot].get()] = slot;
    return m_arrItems;
}

AppDependencyGroup::Item AppDependencyGroup::getItemWithIndex(int64_t index) const
{
    if (index < 0 || index >= getCountOfItems())
        return nullptr;
    return items()[static_cast<size_t>(index)];
}

AppDependencyGroup::Item AppDependencyGroup::getItemWithPath(const QString& path) const
{
    // The path count answers a miss by one hash lookup, without closing gaps or scanning.
    if (!m_pathCounts.contains(path))
        return nullptr;
    const auto& held = items();
    const auto it = std::find_if(held.begin(), held.end(), [&](const Item& item) { return item->getPath() == path; });
    return it == held.end() ? nullptr : *it;
}

AppDependencyGroup::Item AppDependencyGroup::searchDependencyItemByItem(const Item& item, const QString& path) const
{
    // Without an item of that path the object itself is all there is to
    // find.
    if (path.isNull() || !m_pathCounts.contains(path))
        return isContainsItem(item) ? item : nullptr;
    const auto& held = items();
    const auto it = std::find_if(
        held.begin(), held.end(), [&](const Item& one) { return (item && one == item) || one->getPath() == path; });
    return it == held.end() ? nullptr : *it;
}

bool AppDependencyGroup::isContainsItem(const Item& item) const
{
    return item && m_slots.count(item.get()) != 0;
}

bool AppDependencyGroup::isContains(const Item& item, bool checkContent) const
{
    if (!item)
        return false;
    // With checkContent another object of the same path counts as contained; without it only this
    // very object does.
    return checkContent ? searchDependencyItemByItem(item, item->getPath()) != nullptr : isContainsItem(item);
}

void AppDependencyGroup::iterateAllDependencyItemsWithBlock(const std::function<void(const Item&)>& block) const
{
    const auto copy = items();
    for (const Item& item : copy)
        block(item);
}

bool AppDependencyGroup::isAllDependenciesCalculated()
{
    // Only a true result is remembered. While it is false each call scans again, and
    // addDependencyItem resets it, so an item whose size is pending is noticed.
    if (m_bIsSizeOfAllDepItemsCalculated)
        return true;
    const auto& held = items();
    const bool all
        = std::none_of(held.begin(), held.end(), [](const Item& item) { return item->isNeedCalculateSize(); });
    m_bIsSizeOfAllDepItemsCalculated = all;
    return all;
}

bool AppDependencyGroup::hasUnselectedItem() const
{
    const auto& held = items();
    return std::any_of(held.begin(), held.end(), [](const Item& item) { return !item->isSelectedForRemove(); });
}

bool AppDependencyGroup::hasSharedItemsExcludingSelected(bool excludingSelected) const
{
    const auto& held = items();
    return std::any_of(held.begin(), held.end(),
        [&](const Item& item) { return item->isSharedAndShouldBeUnselected(excludingSelected); });
}

int64_t AppDependencyGroup::getRemoveState() const
{
    if (m_arrRemoveList.empty())
        return 0;
    // With three items, two selected give 2 < 3 and so -1; three selected give 1.
    return int64_t(m_arrRemoveList.size()) < getCountOfItems() ? -1 : 1;
}

// Appends to the vector without clearing it and removes nothing itself, since a removal during
// this loop would disturb the vector being read.
void AppDependencyGroup::collectAllRemovedItems(std::vector<Item>& removed) const
{
    for (const Item& item : items()) {
        if (item->checkIsRemovedByUser())
            removed.push_back(item);
    }
}

std::shared_ptr<AppDependenciesList> AppDependencyGroup::getGroupDependenciesList() const
{
    const auto listener = m_pListener.lock();
    return listener ? listener->getGroupDependenciesList() : nullptr;
}

bool AppDependencyGroup::isCanChangeSelection() const
{
    const auto list = getGroupDependenciesList();
    return list && list->isCanChangeSelection();
}

void AppDependencyGroup::addSizeOf(const Item& item, int sign)
{
    // The cast keeps the product signed, so removing an item of size 300 adds -300. The item must
    // report the same size and counts on removal as when it was added, or the totals drift.
    m_nTotalSize += sign * static_cast<int64_t>(item->getSize());
    countOfFiles += sign * item->countOfFiles();
    countOfFolders += sign * item->countOfFolders();
}

bool AppDependencyGroup::addDependencyItem(const Item& item)
{
    // Rejects null, an item already held, and a different object whose path is already held,
    // before anything is changed or announced.
    if (!item || searchDependencyItemByItem(item, item->getPath()))
        return false;
    m_bIsSizeOfAllDepItemsCalculated = false;
    const auto self = shared_from_this();
    const auto listener = m_pListener.lock();
    if (listener)
        listener->onDependencyGroupWillChange(self);
    // Registered before the item is stored, so that the item's leftover
    // check only drops leftover groups that held it already.
    item->addDelegate(self);
    item->setSelection(false);
    // The index is the raw vector size, empty slots included, and is taken before the push_back.
    // Using getCountOfItems() here would point at the wrong slot once a removal has left a gap.
    m_slots[item.get()] = m_arrItems.size();
    m_arrItems.push_back(item);
    ++m_pathCounts[item->getPath()];
    // An item whose size is still pending adds nothing now; onDependencyItemDidCalculateSize adds
    // it later. Removal makes the same test, so only what was counted is subtracted.
    if (!item->isNeedCalculateSize())
        addSizeOf(item, +1);
    if (listener) {
        listener->onDependencyItemDidAddedToGroup(item, self);
        listener->onDependencyGroupDidChanged(self);
    }
    return true;
}

void AppDependencyGroup::removeDependencyItem(const Item& item)
{
    if (!isContainsItem(item))
        return;
    const auto self = shared_from_this();
    const auto listener = m_pListener.lock();
    if (listener) {
        // Sent while the item is still held and counted; the matching did-removed notice follows
        // once it has left the vector, the map and the totals.
        listener->onDependencyItemWillRemovedFromGroup(item, self);
        listener->onDependencyGroupWillChange(self);
    }
    if (const auto slot = m_slots.find(item.get()); slot != m_slots.end()) {
        m_arrItems[slot->second] = nullptr;
        m_slots.erase(slot);
        ++m_emptySlots;
        // The count is found by the item's current path, so a path must not change while the item
        // is held.
        const auto count = m_pathCounts.find(item->getPath());
        if (count != m_pathCounts.end() && --count.value() <= 0)
            m_pathCounts.erase(count);
        // With ten slots, the fifth removal gives 10 > 10 and leaves the gaps; the sixth gives 12
        // > 10 and closes them.
        if (m_emptySlots * 2 > m_arrItems.size())
            items();
    }
    m_arrRemoveList.erase(item);
    if (!item->isNeedCalculateSize())
        addSizeOf(item, -1);
    item->removeDelegate(self);
    if (item->isSelectedForRemove())
        AppNotification::CreateItemSelectionChangedNotification();
    if (listener) {
        listener->onDependencyItemDidRemovedFromGroup(item, self);
        listener->onDependencyGroupDidChanged(self);
    }
}

void AppDependencyGroup::removeDependencyItemWithPath(const QString& path)
{
    // With a null item only the path can match, and a null or unknown path finds nothing. The
    // local shared_ptr keeps the item alive throughout its removal.
    if (const auto item = searchDependencyItemByItem(nullptr, path))
        removeDependencyItem(item);
}

void AppDependencyGroup::setSelection(bool selected)
{
    if (!isCanChangeSelection())
        return;
    // The count is read again each time: a selection change may make a
    // holder drop items.
    for (int64_t index = 0; index < getCountOfItems(); ++index)
        getItemWithIndex(index)->setSelection(selected);
}

void AppDependencyGroup::onDependencyItemDidCalculateSize(const Item& item)
{
    if (!isContainsItem(item))
        return;
    const auto self = shared_from_this();
    const auto listener = m_pListener.lock();
    if (listener)
        listener->onDependencyGroupWillChange(self);
    // No earlier size is subtracted, so this relies on one notice for each item that was added
    // with its size pending. The list hears did-changed first and the item's own size notice after
    // it.
    addSizeOf(item, +1);
    if (listener) {
        listener->onDependencyGroupDidChanged(self);
        listener->onDependencyItemDidCalculateSize(item, self);
    }
}

void AppDependencyGroup::onDependencyItemSelectionChanged(const Item& item)
{
    // addDependencyItem registers the delegate before storing the item, so a notice may concern an
    // item not held yet. It then leaves the selected set alone but is still passed on.
    if (isContainsItem(item)) {
        if (item->isSelectedForRemove())
            m_arrRemoveList.insert(item);
        else
            m_arrRemoveList.erase(item);
    }
    const auto self = shared_from_this();
    if (const auto listener = m_pListener.lock())
        listener->onDependencyItemSelectionDidChanged(item, self);
    if (const auto viewModel = m_viewModelListener.lock())
        viewModel->onGroupSelectionDidChange(self);
}

void AppDependencyGroup::onDependencyItemWasRemoved(const Item& item)
{
    removeDependencyItem(item);
}
