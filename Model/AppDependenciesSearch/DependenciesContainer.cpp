/*
 * Stands between one application item and its AppDependenciesList. Commands and queries go down to
 * the list, and the list's changes come back through the on... methods, which refresh the
 * application item and then tell the listeners. Changes of single items or batches reach the user
 * listener alone, while changes of the selection or of the list as a whole also go to the owner
 * listener. The application item and both listeners are held weakly, so each notice has to lock
 * them first and cope with their absence.
 */
#include "Model/AppDependenciesSearch/DependenciesContainer.h"

#include "Core/PathsGenerator.h"
#include "Model/AppDependenciesSearch/AppDependenciesList.h"
#include "Model/AppDependenciesSearch/AppDependencyGroup.h"
#include "Model/AppDependenciesSearch/AppDependencyGroupName.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/AppDependencyItemGenerator.h"
#include "Model/AppDependenciesSearch/DependenciesScanningState.h"
#include "Model/AppsList/AppItemListener.h"
#include "Model/AppsList/AppItemUserListener.h"
#include "Model/AppsList/AppsContainer.h"

#include <atomic>

namespace {

std::atomic<int64_t> g_lastUniqueIdentifier { 0 };

int64_t nextUniqueIdentifier()
{
    // The increment and the read are one atomic step: starting from 0, two threads get 1 and 2 in
    // some order. Reading the counter separately afterwards could give both of them 2.
    return ++g_lastUniqueIdentifier;
}

} // namespace

void DependenciesContainer::restartNumberingForTesting()
{
    g_lastUniqueIdentifier = 0;
}

std::shared_ptr<DependenciesContainer> DependenciesContainer::initWithAppItem(
    const std::shared_ptr<AppsContainer>& appItem)
{
    auto container = std::make_shared<DependenciesContainer>(PassKey {}, appItem);
    // The list needs a shared pointer to its container, which exists only once make_shared has
    // returned, so it can't be built in the constructor. The other methods use the list without a
    // null check, so a container has to come from this factory.
    container->m_dependenciesList = std::make_shared<AppDependenciesList>(container, container);
    return container;
}

DependenciesContainer::DependenciesContainer(PassKey, const std::shared_ptr<AppsContainer>& appItem)
    : m_uid(nextUniqueIdentifier())
    , m_appItem(appItem)
{
}

void DependenciesContainer::performCompleteRemoveSelection()
{
    m_dependenciesList->setSelection(true);
}

void DependenciesContainer::performResetSelectionWithResetPreviousState(bool resetPreviousState)
{
    m_dependenciesList->iterateAllDependencyGroupsWithBlock([&](const std::shared_ptr<AppDependencyGroup>& group) {
        if (!group)
            return;
        // Groups the application can run without are selected whatever the flag says. The groups
        // it needs are deselected only with the flag; without it, an earlier choice of them
        // survives.
        if (!AppDependencyGroup::IsGroupNeedForExecution(group->getName()))
            group->setSelection(true);
        else if (resetPreviousState)
            group->setSelection(false);
    });
}

bool DependenciesContainer::hasItemsForResetSelection() const
{
    bool found = false;
    m_dependenciesList->iterateAllDependencyGroupsWithBlock([&](const std::shared_ptr<AppDependencyGroup>& group) {
        // The same group test as in the reset selection, so the answer tells whether that command
        // would find any items to select. The walk goes on after a match, which is harmless
        // because found never returns to false.
        if (group && group->getCountOfItems() > 0 && !AppDependencyGroup::IsGroupNeedForExecution(group->getName()))
            found = true;
    });
    return found;
}

void DependenciesContainer::addAllItemsTo(const std::shared_ptr<DependenciesContainer>& other, bool withBinaries) const
{
    if (!other)
        return;
    const QString binaries = AppDependencyGroup::GetBinariesGroupName();
    const auto target = other->dependenciesList();
    m_dependenciesList->iterateAllDependencyGroupsWithBlock([&](const std::shared_ptr<AppDependencyGroup>& group) {
        if (!group || (!withBinaries && group->getName() == binaries))
            return;
        // The group's name goes along with each item, so it is filed under the same name in the
        // other container.
        for (const Item& item : group->buildCopyOfItemsArray())
            target->addDependencyItem(item, group->getName(), true);
    });
}

void DependenciesContainer::addFileItem(const std::shared_ptr<DepFileItem>& depItem)
{
    // The generator may give no item for a file; then nothing is added to the list.
    if (const auto item = AppDependencyItemGenerator::GetInstance().createWithDepItem(depItem))
        m_dependenciesList->addDependencyItem(item);
}

void DependenciesContainer::addAppDependencyItem(const Item& item)
{
    m_dependenciesList->addDependencyItem(item);
}

void DependenciesContainer::removeAllItemsFrom(const std::shared_ptr<DependenciesContainer>& other)
{
    if (!other)
        return;
    const auto source = other->dependenciesList();
    for (const QString& name : source->getFastNamesOfGroups()) {
        const auto group = source->getGroupWithName(name);
        if (!group)
            continue;
        // The loop walks a copy of the group's items, so removing from the list can't upset it,
        // even when both containers share a group.
        for (const Item& item : group->buildCopyOfItemsArray())
            m_dependenciesList->removeItem(item, name);
    }
}

void DependenciesContainer::removeAllItemsRemovedByUser()
{
    m_dependenciesList->removeAllItemsRemovedByUser();
}

// False when there are no binaries at all, so an empty group is not taken for a trashed
// application. An item without a path is passed over: one such item beside one in the Trash gives
// true, while a single path outside the Trash gives false.
bool DependenciesContainer::isAllBinariesInTrash() const
{
    const auto binaries = m_dependenciesList->getGroupWithName(AppDependencyGroup::GetBinariesGroupName());
    if (!binaries || binaries->getCountOfItems() == 0)
        return false;
    for (const Item& item : binaries->buildCopyOfItemsArray()) {
        const QString path = item->getPath();
        if (path.isEmpty())
            continue;
        if (!PathsGenerator::GetInstance().pathInTrash(path))
            return false;
    }
    return true;
}

int64_t DependenciesContainer::getRemoveState() const
{
    return m_dependenciesList->getRemoveState();
}

void DependenciesContainer::setSelection(bool selected)
{
    m_dependenciesList->setSelection(selected);
}

void DependenciesContainer::selectWithKeepCommonServiceFiles()
{
    const QString binaries = AppDependencyGroup::GetBinariesGroupName();
    for (const QString& name : m_dependenciesList->buildOrderedNamesOfGroups()) {
        const auto group = m_dependenciesList->getGroupWithName(name);
        if (!group)
            continue;
        for (int64_t index = 0; index < group->getCountOfItems(); ++index) {
            const Item item = group->getItemWithIndex(index);
            // Items are only ever selected here, not deselected: a shared service file that was
            // selected before stays so. Binaries are selected even when shared.
            if (name == binaries || !item->isShared())
                item->setSelection(true);
        }
    }
    // The items were set one by one, past the list's own setSelection, so the views are told here,
    // once for the whole change.
    m_dependenciesList->notifyViewModelListenersThatSelectionChanged();
}

bool DependenciesContainer::isAllPossibleSelected() const
{
    return m_dependenciesList->getRemoveState() == 1;
}

bool DependenciesContainer::isCanChangeSelection() const
{
    return !DependenciesScanningState::isScanning();
}

bool DependenciesContainer::isSizeCalculated() const
{
    return !DependenciesScanningState::isScanning() && m_dependenciesList->isAllDependenciesCalculated();
}

int64_t DependenciesContainer::getTotalSize() const
{
    // Zero stands both for an empty list and for a size not known yet; isSizeCalculated tells them
    // apart.
    return isSizeCalculated() ? m_dependenciesList->getTotalSize() : 0;
}

uint64_t DependenciesContainer::getSizeOfDependenciesInRemoveList() const
{
    return m_dependenciesList->getSizeOfDependenciesInRemoveList();
}

void DependenciesContainer::hasItemsThatCanRemove(bool* canRemove, bool* cantRemove) const
{
    m_dependenciesList->hasItemsThatCanRemove(canRemove, cantRemove);
}

void DependenciesContainer::onDepencyItemAdded(const Item& item, const std::shared_ptr<AppDependencyGroup>& group)
{
    onItemsChanged(group, item);
}

void DependenciesContainer::onDepencyItemRemoved(const Item& item, const std::shared_ptr<AppDependencyGroup>& group)
{
    (void)item;
    onItemsChanged(group);
}

void DependenciesContainer::onItemsChanged(const std::shared_ptr<AppDependencyGroup>& group, const Item& added)
{
    if (!group)
        return;
    if (const auto appItem = getAppItem()) {
        // A leftover can take in one added file by itself, but a removal arrives without an item
        // and has its info worked out from the changed items. An ordinary application is refreshed
        // only when the group holds application infos, since other files don't affect it.
        if (appItem->isLeftover() && added)
            appItem->updateLeftoverInfoBecauseItemAdded(added);
        else if (appItem->isLeftover())
            appItem->updateLeftoverInfoBecauseItemsChanged();
        else if (group->isContainsAppInfos())
            appItem->updateInfoBecausePathsChanged();
    }
    // The user listener is called even if the application item is gone, and then receives a null
    // pointer.
    if (const auto user = userListener())
        user->onAppItemDependenciesChanged(getAppItem());
}

void DependenciesContainer::onDependencyItemsChanged(const ItemsChange& change)
{
    // What the notices of each file, one after the other, leave behind.
    if (const auto appItem = getAppItem()) {
        if (appItem->isLeftover()) {
            if (change.removed)
                appItem->updateLeftoverInfoBecauseItemsChanged();
            // Additions count only if no removal came after them, because the removal's refresh
            // already covers them. With a removal followed by files a and b, both calls are made,
            // in that order; with a and b followed by a removal, only the one above is.
            if (!change.added.empty() && !change.endsWithRemoval)
                appItem->updateLeftoverInfoBecauseItemsAdded(change.added);
        } else if (change.touchedAppInfos) {
            appItem->updateInfoBecausePathsChanged();
        }
    }
    if (const auto user = userListener())
        user->onAppItemDependenciesChanged(getAppItem());
}

void DependenciesContainer::onDependencyRemoveListChangedIn(const std::shared_ptr<AppDependenciesList>& list)
{
    // Notices about a list other than this container's own are ignored.
    if (list != m_dependenciesList)
        return;
    const auto appItem = getAppItem();
    const auto owner = listener();
    if (appItem && owner)
        owner->onAppItemSelectionChanged(appItem);
}

void DependenciesContainer::onDependenciesListChanged(const std::shared_ptr<AppDependenciesList>& list)
{
    if (list != m_dependenciesList)
        return;
    const auto appItem = getAppItem();
    if (const auto owner = listener(); owner && appItem) {
        // When the last file goes the count is 0 and the owner is told that the application item
        // is removed; with 1 or more it hears of a change.
        if (list->getTotalCountOfDependencies() < 1)
            owner->onAppItemRemoved(appItem);
        else
            owner->onAppItemDependenciesChanged(appItem);
    }
    // The user listener gets the same notice in both cases, so it has to look at the list itself
    // to learn that it is empty.
    if (const auto user = userListener())
        user->onAppItemDependenciesChanged(appItem);
}
