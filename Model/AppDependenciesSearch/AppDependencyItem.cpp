#include "Model/AppDependenciesSearch/AppDependencyItem.h"

#include "Core/FileItem.h"
#include "Core/FileItemData.h"
#include "Core/NSFileManagerUtils.h"
#include "Core/NSStringFileSize.h"
#include "Core/NSUserDefaultsSettings.h"
#include "Core/PathsGenerator.h"
#include "Model/AppDependenciesSearch/AppDependenciesList.h"
#include "Model/AppDependenciesSearch/AppDependencyGroup.h"
#include "Model/AppDependenciesSearch/AppDependencyItemDelegate.h"
#include "Model/AppDependenciesSearch/AppDependencyItemGenerator.h"
#include "Model/AppDependenciesSearch/AppDependencyItemViewModelListener.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/AppDependenciesSearch/DependenciesContainer.h"
#include "Model/AppDependenciesSearch/DomainIdentifier.h"
#include "Model/AppsList/AppWithGroup.h"
#include "Model/AppsList/AppsContainer.h"
#include "Model/Removal/RemoveAccumulator.h"
#include "Model/Removal/UnifiedFileRemover.h"
#include "Model/Removal/UnifiedRemoveItemInfoGenerator.h"
#include "Network/RemoveDataCollector.h"
#include "Network/ServerCommunication.h"
#include "Platform/Foundation/ExaminedPlace.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Workspace/WorkspaceIcons.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/Error.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>

#include <algorithm>
#include <deque>
#include <mutex>
#include <typeinfo>
#include <utility>
#include <vector>

std::shared_ptr<AppDependencyItem> AppDependencyItem::initWithDepItem(const std::shared_ptr<DepFileItem>& depItem)
{
    auto item = std::make_shared<AppDependencyItem>(depItem);
    if (item->m_pFileItemData)
        item->m_pFileItemData->setListener(item);
    return item;
}

AppDependencyItem::AppDependencyItem(std::shared_ptr<DepFileItem> depItem)
    : m_pDepItem(std::move(depItem))
{
    if (!m_pDepItem)
        return;
    m_pFileItem = m_pDepItem->getFileItem();
    if (m_pFileItem) {
        m_pFileItemData = m_pFileItem->getData();
        m_sPath = m_pFileItem->buildFullPath();
    }
    if (!m_sPath.isEmpty())
        m_examinedPlace = std::make_shared<const Platform::ExaminedPlace>(Platform::ExaminedPlace::examine(m_sPath));
}

AppDependencyItem::AppDependencyItem() = default;

AppDependencyItem::~AppDependencyItem() = default;

QString AppDependencyItem::getName() const
{
    const QString path = getPath();
    return path.isEmpty() ? QString() : Platform::FileManager::defaultManager().displayNameAtPath(path);
}

QIcon AppDependencyItem::getIcon() const
{
    const QString path = getPath();
    return path.isEmpty() ? QIcon() : Platform::WorkspaceIcons::iconForFile(path);
}

// The owner of the UnifiedRemoveItem part owns this very object: its pointer
// shares that ownership, with no cast through the virtual base (a search
// of the class hierarchy at each call, for every removed item).
std::shared_ptr<AppDependencyItem> AppDependencyItem::shared_from_this()
{
    return std::shared_ptr<AppDependencyItem>(UnifiedRemoveItem::shared_from_this(), this);
}

std::shared_ptr<const AppDependencyItem> AppDependencyItem::shared_from_this() const
{
    return std::shared_ptr<const AppDependencyItem>(UnifiedRemoveItem::shared_from_this(), this);
}

std::weak_ptr<AppDependencyItem> AppDependencyItem::weak_from_this()
{
    const std::shared_ptr<UnifiedRemoveItem> owner = UnifiedRemoveItem::weak_from_this().lock();
    if (!owner)
        return {};
    return std::shared_ptr<AppDependencyItem>(owner, this);
}

uint64_t AppDependencyItem::getSize() const
{
    return m_pFileItemData ? m_pFileItemData->getSize() : 0;
}

bool AppDependencyItem::isNeedCalculateSize() const
{
    return m_pFileItemData && m_pFileItemData->isNeedCalculateSize();
}

QString AppDependencyItem::getDisplaySize() const
{
    return NSStringFileSize::convertToStringFromFileSize(isNeedCalculateSize() ? 0 : getSize());
}

QDateTime AppDependencyItem::getCreationDate() const
{
    return m_pFileItemData ? m_pFileItemData->getCreationDate() : QDateTime();
}

QDateTime AppDependencyItem::getLastAccessDate() const
{
    return m_pFileItemData ? m_pFileItemData->getLastAccessDate() : QDateTime();
}

int64_t AppDependencyItem::countOfFiles() const
{
    return m_pFileItemData ? m_pFileItemData->countOfFiles() : 0;
}

int64_t AppDependencyItem::countOfFolders() const
{
    return m_pFileItemData ? m_pFileItemData->countOfFolders() : 0;
}

void AppDependencyItem::onFileItemSizeCalculated()
{
    const auto self = shared_from_this();
    notifyHolders([&](AppDependencyItemDelegate& holder) { holder.onDependencyItemDidCalculateSize(self); });
}

std::optional<int64_t> AppDependencyItem::holderKey(const std::shared_ptr<AppDependencyItemDelegate>& holder)
{
    const auto group = holder ? holder->getItemDependencyGroup() : nullptr;
    const auto list = group ? group->getGroupDependenciesList() : nullptr;
    const auto container = list ? list->container() : nullptr;
    if (!container)
        return std::nullopt;
    return container->getUniqueIdentifier();
}

std::shared_ptr<AppsContainer> AppDependencyItem::appItemOfGroup(const std::shared_ptr<AppDependencyGroup>& group)
{
    const auto list = group ? group->getGroupDependenciesList() : nullptr;
    const auto container = list ? list->container() : nullptr;
    return container ? container->getAppItem() : nullptr;
}

void AppDependencyItem::addDelegate(const std::shared_ptr<AppDependencyItemDelegate>& group)
{
    if (const auto key = holderKey(group))
        m_arrDelegates[*key] = group;
    checkIsNeedRemoveLeftOversDelegates();
}

namespace {

// The holders that groups dropped, forgotten together on the next turn of
// the main loop: one post for all the drops before it (a large removal
// drops thousands of items from their groups in one pass).
class DroppedHolders {
public:
    using Item = AppDependencyItem;
    using Holder = std::weak_ptr<AppDependencyItemDelegate>;
    using Forget = void (*)(Item&, const Holder&);

    explicit DroppedHolders(Forget forget)
        : m_forget(forget)
    {
    }

    void add(std::weak_ptr<Item> item, Holder holder)
    {
        // Without an event loop nothing would run the post (the process is
        // starting or ending): the drop is lost, as a post of its own was.
        if (!QCoreApplication::instance())
            return;
        std::lock_guard lock(m_lock);
        m_pending.emplace_back(std::move(item), std::move(holder));
        if (!std::exchange(m_scheduled, true))
            Platform::dispatchAsyncMain([this] { forgetPending(); });
    }

private:
    void forgetPending()
    {
        std::vector<std::pair<std::weak_ptr<Item>, Holder>> pending;
        {
            std::lock_guard lock(m_lock);
            pending.swap(m_pending);
            m_scheduled = false;
        }
        for (const auto& [weakItem, holder] : pending) {
            if (const auto item = weakItem.lock())
                m_forget(*item, holder);
        }
    }

    Forget m_forget;
    std::mutex m_lock;
    std::vector<std::pair<std::weak_ptr<Item>, Holder>> m_pending;
    bool m_scheduled = false;
};

} // namespace

void AppDependencyItem::removeDelegate(const std::shared_ptr<AppDependencyItemDelegate>& group)
{
    if (!group)
        return;
    // The entry is matched by the group itself rather than by its
    // application's key looked up later: by then the group may have lost its
    // list, or another group of the same application may have taken the
    // item, and that newer holder must stay.
    static DroppedHolders dropped(&AppDependencyItem::forgetHolder);
    dropped.add(weak_from_this(), group);
}

void AppDependencyItem::forgetHolder(AppDependencyItem& item, const Holder& removed)
{
    // Compared by owner, which stays exact even once the group is gone.
    std::erase_if(item.m_arrDelegates, [&](const auto& entry) {
        const bool same = !entry.second.owner_before(removed) && !removed.owner_before(entry.second);
        return same || entry.second.expired();
    });
}

void AppDependencyItem::addAppItemsToSet(std::set<std::shared_ptr<AppsContainer>>& appItems) const
{
    forEachAppItem([&appItems](const std::shared_ptr<AppsContainer>& appItem) { appItems.insert(appItem); });
}

void AppDependencyItem::forEachAppItem(const std::function<void(const std::shared_ptr<AppsContainer>&)>& block) const
{
    for (const auto& [key, holder] : m_arrDelegates) {
        const auto delegate = holder.lock();
        if (const auto appItem = delegate ? appItemOfGroup(delegate->getItemDependencyGroup()) : nullptr)
            block(appItem);
    }
}

void AppDependencyItem::addAppDepGroupsToSet(std::set<std::shared_ptr<AppDependencyGroup>>& groups) const
{
    for (const auto& [key, holder] : m_arrDelegates) {
        const auto delegate = holder.lock();
        if (const auto group = delegate ? delegate->getItemDependencyGroup() : nullptr)
            groups.insert(group);
    }
}

void AppDependencyItem::enumerateGroups(
    const std::function<void(const std::shared_ptr<AppDependencyGroup>&)>& block) const
{
    const auto snapshot = m_arrDelegates;
    for (const auto& [key, holder] : snapshot) {
        const auto delegate = holder.lock();
        block(delegate ? delegate->getItemDependencyGroup() : nullptr);
    }
}

void AppDependencyItem::setSelection(bool selected)
{
    if (selected == m_bIsSelected)
        return;
    m_bIsSelected = selected;
    const auto self = shared_from_this();
    notifyHolders([&](AppDependencyItemDelegate& holder) { holder.onDependencyItemSelectionChanged(self); },
        [&] {
            if (const auto listener = m_viewModelListener)
                listener->onDependecyItemSelectionDidChange(self);
        });
}

bool AppDependencyItem::isSharedAndShouldBeUnselected(bool excludingSelected) const
{
    std::set<std::shared_ptr<AppsContainer>> appItems;
    addAppItemsToSet(appItems);
    const auto singleApps = std::count_if(
        appItems.begin(), appItems.end(), [](const auto& appItem) { return !appItem->isGroupContainer(); });
    if (singleApps < 2)
        return false;
    return !excludingSelected || !m_bIsSelected;
}

bool AppDependencyItem::checkIsRemovedByUser() const
{
    const QString path = getPath();
    if (path.isEmpty())
        return true;
    if (!NSFileManagerUtils::fileExistsWithoutTraversingSymbolicLinkAtPath(path))
        return true;
    return PathsGenerator::GetInstance().pathInTrash(path) && !NSUserDefaultsSettings::removeFilesPermanently();
}

void AppDependencyItem::removeFromModel()
{
    std::set<std::shared_ptr<AppDependencyGroup>> groups;
    addAppDepGroupsToSet(groups);
    const auto self = shared_from_this();
    for (const auto& group : groups)
        group->removeDependencyItem(self);
}

void AppDependencyItem::checkIsNeedRemoveLeftOversDelegates()
{
    int64_t counted = 0;
    std::vector<std::shared_ptr<AppDependencyGroup>> leftoverGroups;
    for (const auto& [key, holder] : m_arrDelegates) {
        const auto delegate = holder.lock();
        const auto group = delegate ? delegate->getItemDependencyGroup() : nullptr;
        const auto appItem = appItemOfGroup(group);
        if (!appItem)
            continue;
        ++counted;
        if (appItem->isLeftover())
            leftoverGroups.push_back(group);
    }
    if (leftoverGroups.empty() || counted == static_cast<int64_t>(leftoverGroups.size()))
        return;
    const QString path = getPath();
    for (const auto& group : leftoverGroups)
        group->removeDependencyItemWithPath(path);
}

void AppDependencyItem::removeLeftoverDuplicates()
{
    std::vector<std::shared_ptr<AppWithGroup>> pairs;
    enumerateGroups([&](const std::shared_ptr<AppDependencyGroup>& group) {
        const auto appItem = appItemOfGroup(group);
        if (appItem && appItem->isLeftover())
            pairs.push_back(std::make_shared<AppWithGroup>(appItem, group->getName()));
    });
    if (pairs.size() < 2)
        return;
    const auto identifier = [](const std::shared_ptr<AppWithGroup>& pair) {
        const auto domain = pair->app()->domainIdentifier();
        return domain ? domain->uniqueIdentifier() : QString();
    };
    // The leftover with the smallest unique identifier keeps the item.
    std::stable_sort(
        pairs.begin(), pairs.end(), [&](const auto& a, const auto& b) { return identifier(a) < identifier(b); });
    const auto self = shared_from_this();
    for (size_t i = 1; i < pairs.size(); ++i) {
        if (const auto list = pairs[i]->app()->getDependencies())
            list->removeItem(self, pairs[i]->groupName());
    }
}

void AppDependencyItem::removeItemWithListener(const std::shared_ptr<UnifiedRemoveItemListener>& listener)
{
    setCachedRemoveData(generateCachedRemoveData());
    UnifiedFileRemover::GetInstance().removeItem(shared_from_this(), listener);
}

const UnifiedRemoveFileItem* AppDependencyItem::fileItemRemovedAtOnce() const
{
    return typeid(*this) == typeid(AppDependencyItem) ? this : nullptr;
}

std::shared_ptr<RemovedItemDataCollected> AppDependencyItem::generateCachedRemoveData() const
{
    if (!m_pDepItem || !m_pDepItem->isBundleDepItem())
        return nullptr;
    const auto generator = std::dynamic_pointer_cast<UnifiedRemoveItemInfoGenerator>(m_pDepItem);
    return generator ? generator->generateRemoveDataForSending() : nullptr;
}

std::shared_ptr<RemovedItemDataCollected> AppDependencyItem::cachedRemoveData() const
{
    std::lock_guard lock(m_cachedRemoveDataLock);
    return _cachedRemoveData;
}

void AppDependencyItem::setCachedRemoveData(std::shared_ptr<RemovedItemDataCollected> record)
{
    std::lock_guard lock(m_cachedRemoveDataLock);
    _cachedRemoveData = std::move(record);
}

namespace {

// The removed items on their way to their holders, in the order reported.
class RemovalDelivery {
public:
    static RemovalDelivery& shared()
    {
        static RemovalDelivery delivery;
        return delivery;
    }

    void add(std::weak_ptr<AppDependencyItem> item)
    {
        // The outcomes of an engine's run come together: they join the
        // queue at once, so that the main thread is not woken, nor the lock
        // taken from it, for each item.
        if (UnifiedRemoveItem::OutcomesTogether::isOpen()) {
            thread_local std::vector<std::weak_ptr<AppDependencyItem>> held;
            if (held.empty())
                UnifiedRemoveItem::OutcomesTogether::whenClosed([this] { addAll(std::exchange(held, {})); });
            held.push_back(std::move(item));
            return;
        }
        std::lock_guard lock(m_lock);
        m_pending.push_back(std::move(item));
        if (!std::exchange(m_scheduled, true))
            scheduleSlice();
    }
    // Delivers for at most the time given (all with a negative one);
    // answers whether items are left.
    bool deliver(qint64 milliseconds)
    {
        QElapsedTimer clock;
        clock.start();
        while (milliseconds < 0 || clock.elapsed() < milliseconds) {
            std::weak_ptr<AppDependencyItem> next;
            {
                std::lock_guard lock(m_lock);
                if (m_pending.empty())
                    return false;
                next = std::move(m_pending.front());
                m_pending.pop_front();
            }
            if (const auto item = next.lock())
                AppDependencyItem::tellHoldersOfRemoval(item);
        }
        return true;
    }

private:
    static constexpr qint64 SliceMilliseconds = 8;

    void addAll(std::vector<std::weak_ptr<AppDependencyItem>> items)
    {
        if (items.empty())
            return;
        std::lock_guard lock(m_lock);
        m_pending.insert(m_pending.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
        if (!std::exchange(m_scheduled, true))
            scheduleSlice();
    }

    // A timer, so that the loop turns (paints, runs other timers) between
    // two slices.
    void scheduleSlice()
    {
        Platform::DispatchQueue::main()->after(0, [this] {
            if (deliver(SliceMilliseconds)) {
                scheduleSlice();
                return;
            }
            std::lock_guard lock(m_lock);
            if (!m_pending.empty())
                scheduleSlice();
            else
                m_scheduled = false;
        });
    }

    std::mutex m_lock;
    std::deque<std::weak_ptr<AppDependencyItem>> m_pending;
    bool m_scheduled = false;
};

} // namespace

void AppDependencyItem::onUnifiedRemoveItemRemoveCompleted(bool success, const std::optional<Platform::Error>& error)
{
    (void)error; // the removal engine reports the error itself
    if (!success)
        return;
    m_reportedRemoved.store(true, std::memory_order_relaxed);
    RemovalDelivery::shared().add(weak_from_this());
}

void AppDependencyItem::deliverRemovalsNow()
{
    RemovalDelivery::shared().deliver(-1);
}

bool AppDependencyItem::deliverRemovalsFor(qint64 milliseconds)
{
    // At least a millisecond: a slice of none would find nothing and still
    // answer that items are left.
    return RemovalDelivery::shared().deliver(std::max<qint64>(milliseconds, 1));
}

void AppDependencyItem::tellHoldersOfRemoval(const std::shared_ptr<AppDependencyItem>& item)
{
    item->notifyHolders([&](AppDependencyItemDelegate& holder) { holder.onDependencyItemWasRemoved(item); });
    // A scan since the rows were taken (the helper's review removes while
    // the main window may scan again) made an item of its own for the path,
    // and its lists hold that one: the file is gone from them too.
    // Asked of the cache only when it may hold another item there: most
    // removed items are still the cache's own, and the look-up of each
    // removed path in a table of every found file (under its lock) was
    // about a tenth of the main thread's work in a large removal.
    auto& generator = AppDependencyItemGenerator::GetInstance();
    if (!generator.holdsUnderItsPath(*item)) {
        const auto current = generator.getCachedItemByPath(item->getPath());
        if (current && current != item && current->checkIsRemovedByUser()) {
            current->m_reportedRemoved.store(true, std::memory_order_relaxed);
            current->notifyHolders(
                [&](AppDependencyItemDelegate& holder) { holder.onDependencyItemWasRemoved(current); });
        }
    }
    if (const auto record = item->cachedRemoveData())
        ServerCommunication::shared().removeDataCollector()->addData(record);
}

void AppDependencyItem::onUnifiedRemoverPrepareForRemove(const std::shared_ptr<RemoveAccumulator>& accumulator)
{
    if (!accumulator)
        return;
    // A bundle (also a found file whose path is one) may have to be
    // closed; the accumulator ignores anything else.
    if (m_pDepItem)
        accumulator->addApplicationToRemove(m_pDepItem);
    accumulator->addAppDependencyItem(shared_from_this());
}

void AppDependencyItem::notifyHolders(
    const std::function<void(AppDependencyItemDelegate&)>& block, const std::function<void()>& afterPass)
{
    // Holders may change the table while they are told (a group dropping
    // the item, a leftover check), so the pass runs over a snapshot.
    const auto snapshot = m_arrDelegates;
    std::vector<int64_t> gone;
    for (const auto& [key, holder] : snapshot) {
        if (const auto delegate = holder.lock())
            block(*delegate);
        else
            gone.push_back(key);
    }
    if (afterPass)
        afterPass();
    for (const int64_t key : gone) {
        const auto it = m_arrDelegates.find(key);
        if (it != m_arrDelegates.end() && it->second.expired())
            m_arrDelegates.erase(it);
    }
}
