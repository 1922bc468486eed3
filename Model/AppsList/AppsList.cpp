/*
 * Keeps application items under their unique identifiers and reports changes to one weakly held
 * listener. Items enter through addAppItem, which registers the list for their notices, and single
 * items leave through onAppItemRemoved, which undoes this. The notices drive the count of new
 * items and a change notice that is posted to the main queue and merged while one is pending. An
 * item created here can also take over the files of a leftover with the same identifier.
 */
#include "Model/AppsList/AppsList.h"

#include "Core/AppNotification.h"
#include "Core/NSUserDefaultsSettings.h"
#include "Model/AppDependenciesSearch/DependenciesContainer.h"
#include "Model/AppDependenciesSearch/DomainBundleIdentifier.h"
#include "Model/AppDependenciesSearch/DomainGroupIdentifier.h"
#include "Model/AppsList/AppsGroupItem.h"
#include "Model/AppsList/AppsListEntry.h"
#include "Model/AppsList/AppsListListener.h"
#include "Model/AppsList/NewestItemsCounter.h"
#include "Model/AppsList/SingleAppItem.h"
#include "Model/Removal/TrashManager.h"
#include "Platform/Dispatch/DispatchQueue.h"

#include <algorithm>
#include <mutex>

namespace {

// One factory serves all lists; the mutex guards it because it can be set while a list is creating
// an item on another thread.
struct FactoryStore {
    std::mutex mutex;
    AppsList::ItemFactory factory;
};

FactoryStore& factoryStore()
{
    // A function-local static is created on first use, thread-safely, so it does not depend on the
    // order in which other globals are initialised.
    static FactoryStore store;
    return store;
}

QString keyOf(const AppsContainer& item)
{
    const auto identifier = item.domainIdentifier();
    return identifier ? identifier->uniqueIdentifier() : QString();
}

} // namespace

std::shared_ptr<AppsList> AppsList::initWithType(int32_t type)
{
    return std::make_shared<AppsList>(PassKey {}, type);
}

AppsList::AppsList(PassKey, int32_t type)
    : m_newestItemsCounter(NewestItemsCounter::initWithNotificationName(
        type == kLeftoversListType ? AppNotification::NewestRemainsCountChangedNotificationName() : QString()))
{
}

AppsList::~AppsList() = default;

void AppsList::SetItemFactory(ItemFactory factory)
{
    FactoryStore& store = factoryStore();
    const std::lock_guard lock(store.mutex);
    store.factory = std::move(factory);
}

AppsList::Entry AppsList::getAppWithIdentifier(const std::shared_ptr<DomainIdentifier>& identifier) const
{
    if (!identifier)
        return nullptr;
    return m_dataContainer.objectForKey(identifier->uniqueIdentifier());
}

AppsList::Entry AppsList::getAppWithBundleID(const QString& bundleId) const
{
    return getAppWithIdentifier(DomainBundleIdentifier::initWithBundleId(bundleId));
}

AppsList::Entry AppsList::addAppWithIdentifier(const std::shared_ptr<DomainIdentifier>& identifier)
{
    // An item that is already stored is returned as it is: nothing is combined and no notice goes
    // out.
    if (Entry present = getAppWithIdentifier(identifier))
        return present;
    if (!identifier)
        return nullptr;
    const Entry item = generateContainerForIdentifier(identifier);
    if (!item)
        return nullptr;
    addAppItem(item);

    const std::shared_ptr<AppsList> leftovers = m_leftoversList.lock();
    // The leftovers list must not search itself, as it would find the item that was just added.
    if (leftovers && leftovers.get() != this) {
        if (const Entry leftover = leftovers->getAppWithIdentifier(identifier))
            combineApp(leftover, item);
    }
    // Posted after the leftover's files were taken over, so the listener meets the item with them.
    notifyListenerThatAdedAppItem(item);
    return item;
}

AppsList::Entry AppsList::generateContainerForIdentifier(const std::shared_ptr<DomainIdentifier>& identifier) const
{
    ItemFactory factory;
    {
        FactoryStore& store = factoryStore();
        const std::lock_guard lock(store.mutex);
        // Copied under the lock and called outside it, so a slow factory does not hold up other
        // threads and one that calls SetItemFactory does not deadlock.
        factory = store.factory;
    }
    if (!identifier)
        return nullptr;
    return factory ? factory(identifier) : SingleAppItem::initWithIdentifier(identifier);
}

void AppsList::addAppItem(const Entry& item)
{
    if (!item || !item->domainIdentifier())
        return;
    const QString key = keyOf(*item);
    if (const auto container = item->dependenciesContainer())
        container->setListener(shared_from_this());
    item->listeners().add(std::static_pointer_cast<AppItemDataListener>(shared_from_this()));

    // The item stored under the key so far (this one added again included)
    // stops counting, so that the count of new items stays the number of
    // stored items flagged new.
    if (const Entry previous = m_dataContainer.objectForKey(key))
        countNewest(previous, -1);
    // Must come after the old item was counted out and before the new one is counted in, since
    // countNewest considers only the object stored under the key.
    m_dataContainer.setObject(item, key);

    // An item without a preferred group passes null here and gets none back. Otherwise this is how
    // a member rejoins a group that named itself through setPreferedGroupIdentifier.
    const Entry group = getAppWithIdentifier(item->preferedGroupIdentifier());
    if (group && group != item && group->isGroupContainer())
        group->add(item);

    // Counts the item in if it is new. Replacing one new item by another with a count of 3 goes to
    // 2 and back to 3.
    onAppItemDidChange(item);
    notifyListenerThatListChanged();
}

AppsList::Entry AppsList::addGroupWithInfo(const std::shared_ptr<AppsGroupInfo>& info)
{
    const Entry group = AppsGroupItem::initWithInfo(info);
    // The members were created while the group was being built, so the group comes last. Only the
    // general change notice is sent for it, not onAddedItem.
    if (group)
        addAppItem(group);
    return group;
}

void AppsList::combineApp(const Entry& item, const Entry& parentApp)
{
    if (!item || !parentApp || item == parentApp)
        return;
    const auto from = item->dependenciesContainer();
    const auto to = parentApp->dependenciesContainer();
    // The files are handed over before the item leaves its list, which may be a different list
    // from this one.
    if (from && to)
        from->addAllItemsTo(to, false);
    if (const std::shared_ptr<AppsList> holder = item->getList())
        holder->removeFromModelAppItem(item);
}

bool AppsList::isContainsAppItem(const std::shared_ptr<AppsContainer>& item) const
{
    return bool(storedEntryFor(item));
}

void AppsList::removeFromModelAppItem(const Entry& item)
{
    if (!item)
        return;
    // Does nothing when the item is not stored here; a parent group still gives it up below.
    onAppItemRemoved(item);
    const Entry group = item->parent();
    if (group && group->isGroupContainer())
        group->remove(item);
}

QMap<QString, AppsList::Entry> AppsList::removeAllAppsFromModel()
{
    QMap<QString, Entry> removed = m_dataContainer.removeAll();
    // The count is set directly instead of item by item. A late notice from a removed item does
    // not disturb it, because storedEntryFor no longer finds the item.
    m_newestItemsCounter->setActualValue(0);
    m_isNewestDisplaySortSelected = false;
    notifyListenerThatListChanged();
    return removed;
}

void AppsList::iterateAllItemsWithAction(const Action& action) const
{
    m_dataContainer.iterateItemsWithAction(action);
}

int64_t AppsList::countOfApps() const
{
    return m_dataContainer.count();
}

std::vector<AppsList::Entry> AppsList::getAppsWithSort(SORT_TYPE sortType)
{
    return m_dataContainer.getAppsWithSorter(m_sorter, sortType);
}

uint64_t AppsList::totalSizeOfItems()
{
    uint64_t total = 0;
    for (const Entry& item : getAppsWithSort(SORT_TYPE(-1))) {
        // A negative size counts as 0, since the cast would turn -1 into 18446744073709551615.
        // Sizes of 300, -1 and 200 add up to 500.
        if (const auto container = item ? item->dependenciesContainer() : nullptr)
            total += static_cast<uint64_t>(std::max<int64_t>(0, container->getTotalSize()));
    }
    return total;
}

int64_t AppsList::countOfNewestItems() const
{
    return m_newestItemsCounter->visibleValue();
}

void AppsList::processNewestItems()
{
    m_newestItemsCounter->setCanReset(false);
    // The sort changes only when there is something new to show at the top; otherwise the user's
    // order stays.
    if (countOfNewestItems() > 0)
        setDisplaySortType(SortType::NewestItemsFirst);
}

void AppsList::processAllItemsAsNew()
{
    m_newestItemsCounter->setCanReset(true);
    m_newestItemsCounter->setValueForReset(countOfApps());
}

void AppsList::resetCountOfNewestItems()
{
    m_newestItemsCounter->resetValue();
}

SORT_TYPE AppsList::displaySortType() const
{
    // Showing the newest first is a temporary choice of this list that hides the stored sort; once
    // the flag is cleared, the stored one applies again.
    return m_isNewestDisplaySortSelected ? SortType::NewestItemsFirst : NSUserDefaultsSettings::appsSortType();
}

void AppsList::setDisplaySortType(SORT_TYPE sortType)
{
    m_isNewestDisplaySortSelected = sortType == SortType::NewestItemsFirst;
    // The settings keep only real sorts, so 7 leaves the stored one alone.
    NSUserDefaultsSettings::setAppsSortType(sortType);
}

bool AppsList::isHasAppsThatSearchDependencies()
{
    // The flag spares the walk over all items once everything was found calculated. It is cleared
    // only by a walk that finds no open item, and onAppItemDependenciesChanged sets it again.
    if (!m_bIsHasAppsThatCalculatingSize)
        return false;
    bool calculating = false;
    m_dataContainer.iterateItemsWithAction([&calculating](const Entry& item, bool& stop) {
        const auto container = item->dependenciesContainer();
        if (container && !container->isSizeCalculated()) {
            calculating = true;
            // One open item settles the answer, so the walk ends there.
            stop = true;
        }
    });
    if (!calculating)
        m_bIsHasAppsThatCalculatingSize = false;
    return calculating;
}

void AppsList::onAppItemDependenciesChanged(const std::shared_ptr<AppsContainer>& appItem)
{
    // Notices can still arrive from an item that was removed or replaced; they are ignored.
    if (!isContainsAppItem(appItem))
        return;
    notifyListenerThatListChanged();
    m_bIsHasAppsThatCalculatingSize = true;
}

void AppsList::onAppItemSelectionChanged(const std::shared_ptr<AppsContainer>&)
{
    // Called directly on the notifying thread, unlike the list notices below, which are posted to
    // the main queue.
    if (const auto listener = m_pListener.lock())
        listener->onRemoveListChangedForList(shared_from_this());
}

void AppsList::onAppItemRemoved(const std::shared_ptr<AppsContainer>& appItem)
{
    const Entry item = storedEntryFor(appItem);
    if (!item)
        return;
    // Has to run while the item is still stored, because countNewest skips an item it cannot find;
    // a removed new item would otherwise stay in the count.
    onAppItemWillChange(item);
    // When the container already reports to another list, as after a move, detaching would cut off
    // that list's hook.
    if (isListenedBy(item))
        detach(item);
    m_dataContainer.removeObjectForKey(keyOf(*item));
    notifyListenerThatListChanged();
    notifyListenerThatRemovedAppItem(item);
}

void AppsList::onAppItemWillChange(const std::shared_ptr<AppsContainer>& appItem)
{
    countNewest(appItem, -1);
}

void AppsList::onAppItemDidChange(const std::shared_ptr<AppsContainer>& appItem)
{
    countNewest(appItem, +1);
}

void AppsList::onAppItemWillChangeParent(const std::shared_ptr<AppsContainer>&, const std::shared_ptr<AppsContainer>&)
{
}

void AppsList::onAppItemDidChangeParent(const std::shared_ptr<AppsContainer>&, const std::shared_ptr<AppsContainer>&)
{
    // Drops what was cached under the old parent before the listener is told to read the list
    // again.
    m_dataContainer.clearCache();
    notifyListenerThatListChanged();
}

AppsList::Entry AppsList::storedEntryFor(const std::shared_ptr<AppsContainer>& item) const
{
    if (!item || !item->domainIdentifier())
        return nullptr;
    Entry stored = m_dataContainer.objectForKey(keyOf(*item));
    // Compared as AppsContainer, so that an older object of the same
    // identifier is not taken for the stored one.
    if (!stored || static_cast<const AppsContainer*>(stored.get()) != item.get())
        return nullptr;
    return stored;
}

bool AppsList::isListenedBy(const Entry& item) const
{
    const auto container = item->dependenciesContainer();
    return container && container->listener().get() == static_cast<const AppItemListener*>(this);
}

void AppsList::detach(const Entry& item)
{
    if (const auto container = item->dependenciesContainer())
        container->setListener(nullptr);
    item->listeners().remove(std::static_pointer_cast<AppItemDataListener>(shared_from_this()));
}

void AppsList::countNewest(const std::shared_ptr<AppsContainer>& appItem, int64_t delta)
{
    const Entry item = storedEntryFor(appItem);
    // The flag is read at the time of the call, so a change to it must lie between the will-change
    // and did-change notices. An item that stops being new in between is subtracted and not added
    // back: 5 becomes 4.
    if (item && item->isNewest())
        m_newestItemsCounter->setActualValue(m_newestItemsCounter->actualValue() + delta);
}

void AppsList::notifyListenerThatListChanged()
{
    // Done on each call, also when a notice is already pending, because getAppsWithSort may be
    // called before that notice runs.
    m_dataContainer.clearSortCache();
    // A scan changes the list thousands of times a second; the listener
    // hears once for all the changes made before its notice runs.
    if (m_changeNoticePending.exchange(true))
        return;
    // The weak pointer keeps a queued notice from prolonging the life of the list; if the list is
    // gone, the notice does nothing.
    Platform::dispatchAsyncMain([weakSelf = weak_from_this()] {
        const std::shared_ptr<AppsList> self = weakSelf.lock();
        if (!self)
            return;
        // Cleared before the listener is called, so that a change made during the call posts a new
        // notice. Clearing it afterwards would lose that change.
        self->m_changeNoticePending = false;
        TrashManager::sharedInstance()->markAsChanged();
        if (const auto listener = self->m_pListener.lock())
            listener->onAppsListChanged(self);
    });
}

void AppsList::notifyListenerThatAdedAppItem(const Entry& item)
{
    // Not merged like the change notice: each added item gets its own. The captured pointer keeps
    // the item alive until the notice has run.
    Platform::dispatchAsyncMain([weakSelf = weak_from_this(), item] {
        const std::shared_ptr<AppsList> self = weakSelf.lock();
        if (!self)
            return;
        if (const auto listener = self->m_pListener.lock())
            listener->onAddedItem(item, self);
    });
}

void AppsList::notifyListenerThatRemovedAppItem(const Entry& item)
{
    // The item has left the container by now, so the captured pointer may be the last one that
    // holds it for the listener.
    Platform::dispatchAsyncMain([weakSelf = weak_from_this(), item] {
        const std::shared_ptr<AppsList> self = weakSelf.lock();
        if (!self)
            return;
        if (const auto listener = self->m_pListener.lock())
            listener->onRemovedItem(item, self);
    });
}
