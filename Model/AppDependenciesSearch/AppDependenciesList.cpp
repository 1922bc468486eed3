/*
 * Keeps dependency items in named groups and refuses an item that lies inside a folder already
 * held, which it looks up in a prefix tree of the held paths. Items enter and leave through their
 * group, and the group's notices come back here to update the totals, the remove list and the tree
 * before they go on to the list's own listener. That listener is held weakly, so its absence just
 * drops the notices. The list hands itself out with shared_from_this(), so it must be owned by a
 * shared_ptr before the first group is made.
 */
#include "Model/AppDependenciesSearch/AppDependenciesList.h"

#include "Core/AppNotification.h"
#include "Core/SizeCalculation.h"
#include "Model/AppDependenciesSearch/AppDependenciesListListener.h"
#include "Model/AppDependenciesSearch/AppDependenciesListViewModelListener.h"
#include "Model/AppDependenciesSearch/AppDependencyGroup.h"
#include "Model/AppDependenciesSearch/AppDependencyGroupName.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/AppDependenciesSearch/DependenciesContainer.h"
#include "Model/AppDependenciesSearch/DependenciesScanningState.h"
#include "Model/AppDependenciesSearch/DependencyPathPolicy.h"

AppDependenciesList::AppDependenciesList(const std::shared_ptr<DependenciesContainer>& container,
    const std::shared_ptr<AppDependenciesListListener>& listener)
    : m_pListener(listener)
    , m_container(container)
{
}

bool AppDependenciesList::addDependencyItem(const Item& item)
{
    // Without a found file there is no group type to file the item under.
    if (!item || !item->getDepFileItem())
        return false;
    return addDependencyItem(item, item->getDepFileItem()->getGroupType());
}

bool AppDependenciesList::addDependencyItem(const Item& item, int32_t groupType)
{
    return addDependencyItem(item, AppDependencyGroup::GetGroupNameByType(groupType));
}

bool AppDependenciesList::addDependencyItem(const Item& item, const QString& groupName)
{
    return addDependencyItem(item, groupName, false);
}

bool AppDependenciesList::addDependencyItem(const Item& item, const QString& groupName, bool forced)
{
    (void)forced;
    if (!item)
        return false;
    const QString path = item->getPath();
    // Dock icons and login items name no file; every file item must have a
    // path that is safe to remove as a whole.
    if (item->getType() == AppDependencyItem::TypeFile && !DependencyPathPolicy::isAcceptableItemPath(path))
        return false;
    const int slash = path.lastIndexOf(QLatin1Char('/'));
    // Only the parent is looked up: for "/A/b/c" the tree is asked about "/A/b". A path equal to a
    // held one is therefore not refused here but left to its group. Paths without a slash, or
    // directly below the root, have no parent to ask about.
    if (slash > 0) {
        const QString heldFolder = m_prefixTree.terminatorPrefixForPath(path.left(slash));
        if (!heldFolder.isNull()) {
            // Leaves a record of which folder covers this file, the same mark
            // removeSubitemsOfPath() sets when the folder arrives after its content.
            if (const auto& found = item->getDepFileItem())
                found->addReportMarkThatWasRemovedDueToParentFolder(heldFolder);
            return false;
        }
    }
    const Group group = getOrCreateGroupWithName(groupName);
    if (!group->addDependencyItem(item)) {
        // A group made only for this item must not stay behind empty.
        if (group->getCountOfItems() == 0 && m_arrGroups.value(group->getName()) == group)
            m_arrGroups.remove(group->getName());
        return false;
    }
    // Entered only after the group took the item, so a refused item never blocks later ones. Items
    // without a path stay out of the tree.
    const bool holdsBelow = !path.isEmpty() && m_prefixTree.addPath(path);
    const auto owner = container();
    // Without a container that has its application item, the item is still kept, but no size is
    // asked for, nothing below it is removed and no list change is sent from here.
    if (owner && owner->getAppItem()) {
        if (item->isNeedCalculateSize()) {
            // Drops the cached answer of isAllDependenciesCalculated(). While a scan runs, the
            // calculation is not started from here.
            m_bIsSizeOfAllDepItemsCalculated = false;
            if (!DependenciesScanningState::isScanning())
                SizeCalculation::GetInstance().startCalculate();
        }
        if (holdsBelow)
            removeSubitemsOfPath(path);
        notifyListChanged();
    }
    return true;
}

void AppDependenciesList::addDependencyItems(const std::vector<Addition>& additions)
{
    if (m_heldNotices) {
        // Already holding them back: the outer call sends them.
        for (const Addition& addition : additions)
            addDependencyItem(addition.item, addition.groupType);
        return;
    }
    // From here until the reset, the added, removed and list-changed notices are gathered instead
    // of sent.
    m_heldNotices.emplace(HeldNotices {});
    const auto self = shared_from_this();
    for (const Addition& addition : additions)
        addDependencyItem(addition.item, addition.groupType);
    // The gathered notices are moved out and the hold is ended before the listener is called, so
    // that changes it makes in turn are sent at once instead of being written into a finished
    // batch. If "/A/x" and then "/A" come in one batch, both are in the added items, and the
    // removal of "/A/x" sets removed and endsWithRemoval.
    const HeldNotices held = std::move(*m_heldNotices);
    m_heldNotices.reset();
    const auto listener = m_pListener.lock();
    if (!listener)
        return;
    if (!held.change.added.empty() || held.change.removed)
        listener->onDependencyItemsChanged(held.change);
    if (held.listChanged)
        listener->onDependenciesListChanged(self);
}

AppDependencyGroupListener::Group AppDependenciesList::getOrCreateGroupWithName(const QString& name)
{
    // A null name is filed under the unknown group's name, while an empty one that is not null
    // remains a key of its own.
    const QString key = name.isNull() ? AppDependencyGroup::GetUnknownGroupName() : name;
    if (const Group existing = m_arrGroups.value(key))
        return existing;
    const Group group = AppDependencyGroup::CreateGroupWithName(key, shared_from_this());
    m_arrGroups.insert(key, group);
    return group;
}

void AppDependenciesList::removeItem(const Item& item, const QString& groupName)
{
    if (!item)
        return;
    // The group's did-remove notice forgets the path.
    if (const Group group = getGroupWithName(groupName))
        group->removeDependencyItem(item);
}

// Must run after the item has left its group, otherwise its path still counts as held and stays in
// the tree. For example, when "/A" goes while the binaries group holds "/A/b.app", removing "/A"
// takes both out of the tree and the loop puts "/A/b.app" back.
void AppDependenciesList::forgetPath(const QString& path)
{
    // Another group of this list may still list the same path.
    if (path.isEmpty() || !path.startsWith(QLatin1Char('/')) || isPathHeldByAnyGroup(path))
        return;
    // The tree drops everything below a removed path, but held items below
    // it (bundles kept in the binaries group) must still refuse what lies
    // inside them.
    const QStringList below = m_prefixTree.subpathsForPath(path);
    // The subpaths have to be read before this call, which drops them.
    m_prefixTree.removePath(path);
    for (const QString& subpath : below) {
        if (isPathHeldByAnyGroup(subpath))
            m_prefixTree.addPath(subpath);
    }
}

void AppDependenciesList::removeSubitemsOfPath(const QString& path)
{
    if (path.isEmpty())
        return;
    const QStringList below = m_prefixTree.subpathsForPath(path);
    if (below.isEmpty())
        return;
    // A set, since each held item of the other groups is looked up in it.
    const std::set<QString> inside(below.begin(), below.end());
    const QString binaries = AppDependencyGroup::GetBinariesGroupName();
    for (const QString& name : getFastNamesOfGroups()) {
        // Binaries stay listed even inside a held folder, which is why forgetPath() has to restore
        // paths below a removed one.
        if (name == binaries)
            continue;
        const Group group = m_arrGroups.value(name);
        if (!group)
            continue;
        // Works on a copy because removeItem() changes the group's items. A group that loses its
        // last item also leaves the map, hence the walk by name and the null check.
        for (const Item& held : group->buildCopyOfItemsArray()) {
            if (!inside.count(held->getPath()))
                continue;
            if (const auto& found = held->getDepFileItem())
                found->addReportMarkThatWasRemovedDueToParentFolder(path);
            removeItem(held, name);
        }
    }
}

void AppDependenciesList::removeAllItemsRemovedByUser()
{
    for (const QString& name : getFastNamesOfGroups()) {
        const Group group = m_arrGroups.value(name);
        if (!group)
            continue;
        // Collected first and removed afterwards, so that the group does not change while it is
        // being walked.
        std::vector<Item> removed;
        group->collectAllRemovedItems(removed);
        for (const Item& item : removed)
            removeItem(item, name);
    }
}

// The order is that of the group type numbers, not of the map. A group whose name belongs to no
// type is left out.
QStringList AppDependenciesList::buildOrderedNamesOfGroups() const
{
    QStringList names;
    for (int32_t type = 0; type < APP_DEPENDENCY_GROUP_TYPE_COUNT; ++type) {
        const QString name = AppDependencyGroup::GetGroupNameByType(type);
        if (m_arrGroups.contains(name))
            names << name;
    }
    return names;
}

AppDependencyGroupListener::Group AppDependenciesList::getGroupWithName(const QString& name) const
{
    // Unlike getOrCreateGroupWithName(), a null name finds nothing here and does not stand for the
    // unknown group.
    return name.isNull() ? nullptr : m_arrGroups.value(name);
}

AppDependencyGroupListener::Group AppDependenciesList::getGroupWithType(int32_t type) const
{
    return getGroupWithName(AppDependencyGroup::GetGroupNameByType(type));
}

bool AppDependenciesList::isContainsGroup(const Group& group) const
{
    // Compares the object, not just the name: a group that was dropped and replaced by another of
    // the same name no longer counts, and its late notices do not touch the totals.
    return group && m_arrGroups.value(group->getName()) == group;
}

// Leaves found as it was when no group has the item, so the caller must pass it in empty.
void AppDependenciesList::findGroup(Group& found, const Item& item) const
{
    for (auto it = m_arrGroups.cbegin(); it != m_arrGroups.cend(); ++it) {
        if (it.value()->isContainsItem(item)) {
            found = it.value();
            return;
        }
    }
}

bool AppDependenciesList::isContainsItem(const Item& item) const
{
    Group found;
    findGroup(found, item);
    return found != nullptr;
}

void AppDependenciesList::iterateAllDependencyGroupsWithBlock(const std::function<void(const Group&)>& block) const
{
    for (const QString& name : getFastNamesOfGroups())
        block(m_arrGroups.value(name));
}

void AppDependenciesList::iterateAllDependencyItemsWithBlock(const std::function<void(const Item&)>& block) const
{
    iterateAllDependencyGroupsWithBlock([&](const Group& group) {
        if (group)
            group->iterateAllDependencyItemsWithBlock(block);
    });
}

// Answers 0 when nothing is selected, -1 for a part and 1 for everything: with 5 dependencies, 2
// in the remove list give -1 and 5 give 1.
int64_t AppDependenciesList::getRemoveState() const
{
    if (m_arrRemoveList.empty())
        return 0;
    return getCountOfDependenciesInRemoveList() < m_nTotalCountOfDependencies ? -1 : 1;
}

bool AppDependenciesList::isAllDependenciesCalculated()
{
    if (m_bIsSizeOfAllDepItemsCalculated)
        return true;
    for (const Group& group : std::as_const(m_arrGroups)) {
        if (!group->isAllDependenciesCalculated())
            return false;
    }
    // Only the positive answer is kept; a negative one is worked out again on the next call.
    m_bIsSizeOfAllDepItemsCalculated = true;
    return true;
}

bool AppDependenciesList::hasSharedItemsExcludingSelected(bool excludingSelected) const
{
    for (const Group& group : std::as_const(m_arrGroups)) {
        if (group->hasSharedItemsExcludingSelected(excludingSelected))
            return true;
    }
    return false;
}

// Either pointer may be null. One item in any group is enough for canRemove, and cantRemove is
// always answered with false.
void AppDependenciesList::hasItemsThatCanRemove(bool* canRemove, bool* cantRemove) const
{
    bool any = false;
    for (const Group& group : std::as_const(m_arrGroups))
        any = any || group->getCountOfItems() > 0;
    if (canRemove)
        *canRemove = any;
    if (cantRemove)
        *cantRemove = false;
}

bool AppDependenciesList::isCanChangeSelection() const
{
    const auto owner = container();
    return owner && owner->getAppItem() && owner->isCanChangeSelection();
}

void AppDependenciesList::setSelection(bool selected)
{
    if (!isCanChangeSelection())
        return;
    // The remove list is not touched here; it follows from onDependencyItemSelectionDidChanged().
    iterateAllDependencyGroupsWithBlock([&](const Group& group) {
        if (group)
            group->setSelection(selected);
    });
}

void AppDependenciesList::notifyViewModelListenersThatSelectionChanged()
{
    // Goes over a copy, so a listener may add or remove listeners while it is being told.
    const auto listeners = m_viewModelListeners;
    const auto self = shared_from_this();
    for (const auto& listener : listeners)
        listener->onListSelectionDidChange(self);
}

void AppDependenciesList::addViewModelListener(const ViewModelListener& listener)
{
    if (listener)
        m_viewModelListeners.insert(listener);
}

void AppDependenciesList::removeViewModelListener(const ViewModelListener& listener)
{
    m_viewModelListeners.erase(listener);
}

// Takes the group's old figures out of the totals, and onDependencyGroupDidChanged() adds the new
// ones, so the two must come in pairs around a change. With totals of 10 items and 100 bytes, a
// group growing from 3 items and 30 bytes to 4 and 50 leaves 7 and 70 in between, then 11 and 120.
void AppDependenciesList::onDependencyGroupWillChange(const Group& group)
{
    if (!isContainsGroup(group))
        return;
    m_nTotalSize -= group->getTotalSize();
    m_nTotalCountOfDependencies -= group->getCountOfItems();
}

void AppDependenciesList::onDependencyGroupDidChanged(const Group& group)
{
    if (isContainsGroup(group)) {
        m_nTotalSize += group->getTotalSize();
        m_nTotalCountOfDependencies += group->getCountOfItems();
        // An emptied group is dropped; getOrCreateGroupWithName() makes a new one when the name is
        // needed again.
        if (group->getCountOfItems() == 0)
            m_arrGroups.remove(group->getName());
    }
    notifyListChanged();
}

void AppDependenciesList::onDependencyItemSelectionDidChanged(const Item& item, const Group& group)
{
    if (holds(group, item)) {
        bool changed = false;
        // The selection is compared with the list, so a repeated notice neither counts a size
        // twice nor sends anything to the list's listener.
        const bool inList = m_arrRemoveList.count(item) != 0;
        if (item->isSelectedForRemove() && !inList) {
            m_arrRemoveList.insert(item);
            // An item whose size is still unknown adds nothing yet;
            // onDependencyItemDidCalculateSize() adds it later.
            if (!item->isNeedCalculateSize())
                m_nRemoveListSize += item->getSize();
            changed = true;
        } else if (!item->isSelectedForRemove() && inList) {
            m_arrRemoveList.erase(item);
            // Never subtracts more than the sum holds: 15 taken from 10 leaves 0.
            if (!item->isNeedCalculateSize())
                m_nRemoveListSize -= std::min(m_nRemoveListSize, item->getSize());
            changed = true;
        }
        if (m_arrRemoveList.empty())
            m_nRemoveListSize = 0;
        if (changed) {
            AppNotification::CreateItemSelectionChangedNotification();
            removeListChanged();
        }
    }
    // Sent even when the remove list stayed the same or the item is not held here.
    notifyViewModelListenersThatSelectionChanged();
}

void AppDependenciesList::onDependencyItemDidCalculateSize(const Item& item, const Group& group)
{
    (void)group;
    if (!m_arrRemoveList.count(item))
        return;
    // A selected item counted as nothing until its size was known, so the whole size is added.
    // This expects one notice per calculated item.
    m_nRemoveListSize += item->getSize();
    AppNotification::CreateItemSelectionChangedNotification();
    removeListChanged();
}

void AppDependenciesList::onDependencyItemDidAddedToGroup(const Item& item, const Group& group)
{
    if (m_heldNotices) {
        auto& change = m_heldNotices->change;
        change.added.push_back(item);
        change.endsWithRemoval = false;
        // Once set, this stays set for the rest of the batch.
        change.touchedAppInfos = change.touchedAppInfos || (group && group->isContainsAppInfos());
        return;
    }
    if (const auto listener = m_pListener.lock())
        listener->onDepencyItemAdded(item, group);
}

// Has to come while the group still contains the item, because holds() asks the group. It takes
// the item out of the remove list so that no removed item stays selected there.
void AppDependenciesList::onDependencyItemWillRemovedFromGroup(const Item& item, const Group& group)
{
    if (!holds(group, item) || !m_arrRemoveList.count(item))
        return;
    m_arrRemoveList.erase(item);
    if (!item->isNeedCalculateSize())
        m_nRemoveListSize -= std::min(m_nRemoveListSize, item->getSize());
    if (m_arrRemoveList.empty())
        m_nRemoveListSize = 0;
    removeListChanged();
}

void AppDependenciesList::onDependencyItemDidRemovedFromGroup(const Item& item, const Group& group)
{
    // Items also leave groups on their own (a removal done, a leftover
    // giving way), not only through removeItem().
    if (item && isContainsGroup(group))
        forgetPath(item->getPath());
    if (m_heldNotices) {
        auto& change = m_heldNotices->change;
        change.removed = true;
        change.endsWithRemoval = true;
        change.touchedAppInfos = change.touchedAppInfos || (group && group->isContainsAppInfos());
        return;
    }
    if (const auto listener = m_pListener.lock())
        listener->onDepencyItemRemoved(item, group);
}

bool AppDependenciesList::holds(const Group& group, const Item& item) const
{
    return isContainsGroup(group) && group->isContainsItem(item);
}

void AppDependenciesList::notifyListChanged()
{
    // However many changes a batch makes, they end in a single list notice.
    if (m_heldNotices) {
        m_heldNotices->listChanged = true;
        return;
    }
    if (const auto listener = m_pListener.lock())
        listener->onDependenciesListChanged(shared_from_this());
}

// Not held back by a batch: changes of the remove list reach the listener at once.
void AppDependenciesList::removeListChanged()
{
    if (const auto listener = m_pListener.lock())
        listener->onDependencyRemoveListChangedIn(shared_from_this());
}

// Looks for exactly this path, not for a folder above it. Several groups may list the same path,
// so forgetPath() asks here before it lets one go.
bool AppDependenciesList::isPathHeldByAnyGroup(const QString& path) const
{
    for (const Group& group : std::as_const(m_arrGroups)) {
        if (group->getItemWithPath(path))
            return true;
    }
    return false;
}
