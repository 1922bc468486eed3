/*
 * Holds one group's items on the main thread, sorts them and keeps running totals of size,
 * selection and newest marks. A refresh clears the contents and starts a new scanner; its items
 * are stamped with the content generation, queued under m_pendingLock and drained in batches on
 * the main queue, where those of an earlier scan are dropped. A scan may also run ahead of its
 * turn, its items held in m_scanAhead until takeTurnWithCompletion adds them. Item changes come in
 * pairs: onExtItemWillChanged takes the old contribution out of the totals, onExtItemWasChanged
 * adds the new one.
 */
#include "Model/Extensions/GenericExtGroup.h"

#include "Core/DelayedTask.h"
#include "Core/DiskAccessRestoreManager.h"
#include "Core/UserDefaultsSettings.h"
#include "Model/Extensions/ExtGroupConstData.h"
#include "Model/Extensions/ExtGroups.h"
#include "Model/Extensions/ExtManager.h"
#include "Model/Extensions/ExtNameComparison.h"
#include "Model/Extensions/ExtScanner.h"
#include "Model/Extensions/GenericExtGroupListener.h"
#include "Model/Extensions/GenericExtItem.h"
#include "Model/Extensions/SelectionAccess.h"
#include "Model/KnowledgeBase/ExtSkipList.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Alert.h"
#include "Views/Controls/Styling/ColoredAlert.h"
#include "Views/Texts/AppModelLocalizable.h"
#include "Views/Texts/ExtensionsLocalizable.h"

#include <algorithm>
#include <map>
#include <utility>

namespace {

using Items = GenericExtGroup::Items;

// A sorted copy; the order of equal items is kept.
template <class Less> Items sortedCopy(const Items& items, Less less)
{
    Items sorted = items;
    std::stable_sort(sorted.begin(), sorted.end(), less);
    return sorted;
}

bool nameLess(const GenericExtItem& left, const GenericExtItem& right)
{
    return ExtNameComparison::compare(left.name(), right.name()) < 0;
}

// Subtracts but stops at zero: 500 less 100 is 400, while 100 less 150 is 0.
uint64_t lessOf(uint64_t value, uint64_t amount)
{
    // The totals are kept by pairs of changes; a pair that did not balance
    // must not wrap a total round to an absurd size.
    return value - std::min(value, amount);
}

} // namespace

GenericExtGroup::GenericExtGroup() = default;
GenericExtGroup::~GenericExtGroup() = default;

int32_t GenericExtGroup::defaultSortForGroupType(ExtGroupType type)
{
    return type == ExtGroupTypeInstallations ? SortBySizeLargeToSmall : SortByKind;
}

QString GenericExtGroup::groupDidChangedNotificationName()
{
    return QStringLiteral("GEG: groupDidChangeNotification");
}

int32_t GenericExtGroup::sortOrderIDForType(ExtGroupType type)
{
    switch (type) {
    case ExtGroupTypeLaunchAgents:
        return 1;
    case ExtGroupTypeLoginItems:
        return 2;
    case ExtGroupTypeInstallations:
        return 3;
    case ExtGroupTypeBrowserExtensions:
        return 4;
    case ExtGroupTypeScreenSavers:
        return 5;
    case ExtGroupTypePreferencePanes:
        return 6;
    case ExtGroupTypeInternetPlugins:
        return 7;
    case ExtGroupTypeWidgets:
        return 8;
    case ExtGroupTypeNone:
        return 0;
    }
    // Reached only by a value outside the enumeration, which then sorts with the launch agents.
    return 1;
}

bool GenericExtGroup::isCoreGroupType(ExtGroupType type)
{
    return type == ExtGroupTypeInternetPlugins || type == ExtGroupTypeWidgets || type == ExtGroupTypePreferencePanes;
}

void GenericExtGroup::initWithType(ExtGroupType type, const QString& contentPath)
{
    m_type = type;
    // A group starts hidden and stays so until updateHiddenStatus asks the groups about it.
    m_isHidden = true;
    m_name = ExtGroupConstData::nameOfType(type);
    m_localizedName = AppModelLocalizable::extensionsGroupNameForType(type);
    m_contentPath = contentPath;
    m_sortType = defaultSortForGroupType(type);
    // Comes last, so that buildScanner and the listeners told of the change find the type, the
    // names and the content path set.
    clearContent();
}

QIcon GenericExtGroup::icon() const
{
    return ExtGroupConstData::iconNamed(ExtGroupConstData::iconNameForType(m_type));
}

// ---- Change notifications ---------------------------------------------------------

void GenericExtGroup::notifyThatGroupWillChange()
{
    m_listeners.notify([this](GenericExtGroupListener& listener) { listener.onGroupWillChange(*this); });
}

void GenericExtGroup::notifyThatGroupDidChange()
{
    // Listeners are told at once, on the calling thread; the app-wide notification below goes
    // through one reused delayed task and does not say which group changed.
    m_listeners.notify([this](GenericExtGroupListener& listener) { listener.onGroupDidChange(*this); });
    // The notifier's timer belongs to the thread that arms it; a group made
    // off the main thread (the manager's first use may be on a scan's queue)
    // has no one to tell yet.
    if (!Platform::DispatchQueue::isMainThread())
        return;
    if (!m_listenerNotifier) {
        m_listenerNotifier = std::make_unique<DelayedTask>(
            0.1, [] { Platform::NotificationCenter::defaultCenter().post(groupDidChangedNotificationName()); });
    }
    m_listenerNotifier->doTask();
}

// ---- Contents ---------------------------------------------------------------------

void GenericExtGroup::clearContent()
{
    notifyThatGroupWillChange();
    // Items still queued from before carry the old number, so they need not be taken out of
    // m_pendingItems here: isOfCurrentScan turns them away when the queue is drained.
    ++m_contentGeneration;
    {
        // Scanner threads read and extend m_reportedAhead while they report, so it is changed only
        // under this lock.
        std::lock_guard lock(m_pendingLock);
        m_reportedAhead.reset();
    }
    m_scanAhead.reset();
    m_visibleItems.clear();
    m_visibleSet.clear();
    m_skippedItems.clear();
    m_selectedItems.clear();
    m_selectedSize = 0;
    m_totalSize = 0;
    m_countOfItemsThatNeedCalculateSize = 0;
    m_countOfNewestItems = 0;
    // With no newest items left this sort is no longer valid (see isValidSort), so the group goes
    // back to its default.
    if (m_sortType == SortByNewest)
        m_sortType = defaultSortForGroupType(m_type);
    // A new scanner object also marks the old one as outdated: what it reports from now on carries
    // the new generation but fails the comparison with m_scanner.
    m_scanner = buildScanner();
    m_itemsAfterCompletionIn = false;
    notifyThatGroupDidChange();
}

void GenericExtGroup::prepareForFutureRefresh()
{
    clearContent();
    setIsScanning(true);
}

void GenericExtGroup::setIsScanning(bool scanning)
{
    notifyThatGroupWillChange();
    m_isScanning = scanning;
    notifyThatGroupDidChange();
}

// Returns false when there is no scanner or the user's folder is not accessible. `whenDone` is
// then not called, and the caller must complete the scan itself.
bool GenericExtGroup::startScanner(std::function<void()> whenDone)
{
    // This copy keeps the scanner alive through the call, even if a clearing replaces m_scanner
    // meanwhile.
    const auto scanner = m_scanner;
    if (!scanner || !DiskAccessRestoreManager::GetInstance().isUserFolderAccessibleCachedValue()) {
        // Nothing will be reported, so itemsStillComing must not go on waiting for late items.
        m_itemsAfterCompletionIn = true;
        return false;
    }
    scanner->startScanWithDelegate(shared_from_this(), std::move(whenDone));
    return true;
}

// The scanning state ends first, so that the completion, which runs once the items' related files
// are updated, sees a group that is no longer scanning.
void GenericExtGroup::finishScan(const std::function<void()>& completion)
{
    setIsScanning(false);
    updateDependenciesWithCompletion(completion);
}

void GenericExtGroup::refreshWithCompletion(std::function<void()> completion)
{
    prepareForFutureRefresh();
    const std::weak_ptr<GenericExtGroup> weak = weak_from_this();
    // The completion is called even when the group is gone by then; whoever waits for this refresh
    // would otherwise wait for ever.
    const bool started = startScanner([weak, completion] {
        if (const auto group = weak.lock())
            group->finishScan(completion);
        else if (completion)
            completion();
    });
    if (!started) {
        setIsScanning(false);
        if (completion)
            completion();
    }
}

// Starts the scan before the group's turn. Until takeTurnWithCompletion is called, items are
// checked and held, not shown, and the group counts as scanning.
void GenericExtGroup::startScanAheadOfItsTurn()
{
    prepareForFutureRefresh();
    auto scan = std::make_shared<ScanAhead>();
    m_scanAhead = scan;
    {
        // This block must stand between the clearing, which resets m_reportedAhead and raises the
        // generation, and the start of the scanner, whose first item may come at once and has to
        // find the record.
        const auto skipList = ExtManager::sharedManager()->skipList();
        ReportedAhead reported;
        reported.generation = contentGeneration();
        reported.scanner = m_scanner.get();
        // A fixed copy of the identifiers, so that the thread that reports an item can check it
        // without touching the skip list itself.
        if (skipList)
            reported.skipped = std::make_shared<const QSet<QString>>(skipList->uniqueIdentifiers());
        std::lock_guard lock(m_pendingLock);
        m_reportedAhead = std::move(reported);
    }
    const std::weak_ptr<GenericExtGroup> weak = weak_from_this();
    // The scan is held until the scanner is done, also when a clearing
    // drops it from the group: a turn that came must still complete.
    scan->started = startScanner([weak, scan] {
        if (const auto group = weak.lock())
            group->scanAheadDidComplete(scan);
        else if (scan->turnCame && scan->completion)
            scan->completion();
    });
    // A scan that could not start counts as completed before any item, so the turn finishes it at
    // once instead of waiting for a scanner.
    if (!scan->started)
        scan->completedAt = 0;
}

// Before the turn this only notes how many of the held items came before the completion; the
// group's own completion waits for the turn. After the turn the scan finishes here.
void GenericExtGroup::scanAheadDidComplete(const std::shared_ptr<ScanAhead>& scan)
{
    if (!scan->turnCame) {
        scan->completedAt = scan->items.size();
        // A scan that a clearing has dropped is no longer the group's, so its items are not
        // announced.
        if (scan == m_scanAhead)
            m_listeners.notify([this](GenericExtGroupListener& listener) { listener.onGroupItemsMayBeKnown(*this); });
        return;
    }
    scan->completedAt = 0;
    finishScan(scan->completion);
}

// Uses the scan made ahead if there is one. Without it, or when its turn was already taken, a full
// refresh runs; that is also the case after clearContent, which drops the scan.
void GenericExtGroup::takeTurnWithCompletion(std::function<void()> completion)
{
    const auto scan = m_scanAhead;
    if (!scan || scan->turnCame) {
        refreshWithCompletion(std::move(completion));
        return;
    }
    scan->turnCame = true;
    scan->completion = std::move(completion);
    // Tests whether a count is present, not whether it is zero: a completed scan may well have a
    // count of 0.
    if (!scan->completedAt) {
        // The rest comes as the scanner finds it, then its completion.
        scan->holding = false;
        addHeldItems(std::exchange(scan->items, {}));
        return;
    }
    // Keeps the order in which items and completion came. With five items held and completedAt 3,
    // the first three are added before the completion and the other two after it.
    std::vector<HeldItem> before(scan->items.begin(), scan->items.begin() + qsizetype(*scan->completedAt));
    scan->items.erase(scan->items.begin(), scan->items.begin() + qsizetype(*scan->completedAt));
    addHeldItems(before);
    // The scan is over: its completion follows in this turn, and the
    // collection takes the next group's turn once this one has told its
    // change.
    finishScanAhead(scan);
}

// Mirrors refreshWithCompletion: a scan that ran updates the related files before its completion,
// one that did not start only ends the scanning state and completes.
void GenericExtGroup::finishScanAhead(const std::shared_ptr<ScanAhead>& scan)
{
    if (scan->started) {
        finishScan(scan->completion);
    } else {
        setIsScanning(false);
        if (scan->completion)
            scan->completion();
    }
    // Holding lasts until here, so items drained while the completion runs line up behind those
    // already held, and all of them are added in order.
    scan->holding = false;
    addHeldItems(std::exchange(scan->items, {}));
}

// An item without a scanner is ignored. The generation is read now, at the time of the report, so
// an item queued before a clearing is recognised as old afterwards.
void GenericExtGroup::addItem(const Item& item, const std::shared_ptr<ExtScanner>& scanner)
{
    // Compared on the main queue, where the current scanner is kept.
    if (scanner)
        addItemOnMainQueue(item, scanner, contentGeneration());
}

// May be called from a scanner's thread: it touches the shared queue and record under
// m_pendingLock and leaves the visible items to the main queue. A null scanner is accepted and
// leaves the generation as the only test.
void GenericExtGroup::addItemOnMainQueue(
    const Item& item, const std::shared_ptr<ExtScanner>& scanner, uint64_t generation)
{
    PendingItem pending { item, scanner, generation };
    const auto ofScanAhead = [&](const std::optional<ReportedAhead>& reported) {
        return reported && reported->generation == generation && (!scanner || scanner.get() == reported->scanner);
    };
    std::shared_ptr<const QSet<QString>> skipped;
    bool ahead = false;
    {
        // Only the shared pointer to the identifiers is copied under the lock; the item is then
        // questioned without it, so other reporting threads are not held up.
        std::lock_guard lock(m_pendingLock);
        ahead = ofScanAhead(m_reportedAhead);
        if (ahead)
            skipped = m_reportedAhead->skipped;
    }
    if (ahead) {
        // Checked here, off the main thread, as the turn would check it.
        pending.checked = true;
        pending.removed = !item || item->isRemoved();
        if (!pending.removed && skipped) {
            const QString identifier = item->skipItemUniqueIdentifier();
            pending.skipped = !identifier.isNull() && skipped->contains(identifier);
        }
    }
    {
        std::lock_guard lock(m_pendingLock);
        // Tested again, because the lock was released in between and a clearing may have replaced
        // the record. Its entry and the queued item are added under one lock, so both follow the
        // same order.
        if (pending.checked && !pending.removed && ofScanAhead(m_reportedAhead))
            m_reportedAhead->entries.push_back({ item.get(), item->bundleID(), pending.skipped });
        m_pendingItems.push_back(std::move(pending));
        // One block on the main queue serves a whole batch: a hundred items reported before it
        // runs are drained together.
        if (m_pendingItemsScheduled)
            return;
        m_pendingItemsScheduled = true;
    }
    // A scanner's completion, posted after its last item, comes after them.
    const std::weak_ptr<GenericExtGroup> weak = weak_from_this();
    Platform::DispatchQueue::main()->async([weak] {
        if (const auto group = weak.lock())
            group->addPendingItems();
    });
}

// The queue is taken and the flag cleared under one lock, so an item reported afterwards schedules
// a new block and is not left behind.
void GenericExtGroup::addPendingItems()
{
    std::vector<PendingItem> pending;
    {
        std::lock_guard lock(m_pendingLock);
        pending.swap(m_pendingItems);
        m_pendingItemsScheduled = false;
    }
    if (m_scanAhead && m_scanAhead->holding) {
        holdForTurn(pending);
        return;
    }
    addCurrentItems(pending);
}

// Both tests are needed: the generation turns away items reported before a clearing, the scanner
// those that a replaced scanner reports after it.
bool GenericExtGroup::isOfCurrentScan(const PendingItem& entry) const
{
    return entry.generation == contentGeneration() && (!entry.scanner || entry.scanner == m_scanner);
}

void GenericExtGroup::addCurrentItems(const std::vector<PendingItem>& entries)
{
    for (const PendingItem& entry : entries) {
        // Asked for each entry, not once for the batch, since adding an item tells listeners, and
        // one of them may clear the group.
        if (!isOfCurrentScan(entry))
            continue;
        if (entry.checked)
            addCheckedItem(entry);
        else
            addItem(entry.item);
    }
}

void GenericExtGroup::addCheckedItem(const PendingItem& entry)
{
    if (entry.removed)
        return;
    if (entry.skipped)
        addSkippedItem(entry.item);
    else
        addVisibleItem(entry.item);
}

// Requires m_scanAhead, which addPendingItems has tested. Removed items are dropped here, and the
// answer of the skip list is stored with the others.
void GenericExtGroup::holdForTurn(const std::vector<PendingItem>& entries)
{
    // Checked before the turn: what the turn adds is then known before it
    // (the applications search reads it). The scan ahead's items were
    // checked as they were reported.
    const auto skipList = ExtManager::sharedManager()->skipList();
    for (const PendingItem& entry : entries) {
        if (!isOfCurrentScan(entry))
            continue;
        if (entry.checked) {
            if (!entry.removed)
                m_scanAhead->items.push_back({ entry.item, entry.skipped });
        } else if (entry.item && !entry.item->isRemoved()) {
            m_scanAhead->items.push_back({ entry.item, skipList && skipList->containsItem(entry.item) });
        }
    }
}

// Adds by the answers stored when the items were checked, without asking the skip list again.
void GenericExtGroup::addHeldItems(const std::vector<HeldItem>& held)
{
    for (const HeldItem& entry : held) {
        if (entry.skipped)
            addSkippedItem(entry.item);
        else
            addVisibleItem(entry.item);
    }
}

void GenericExtGroup::addItem(const Item& item)
{
    // The identifiers reported ahead do not include an item that joins this way, so the record can
    // no longer stand for the group's contents.
    forgetReportedAhead();
    if (!item || item->isRemoved())
        return;
    const auto skipList = ExtManager::sharedManager()->skipList();
    if (skipList && skipList->containsItem(item))
        addSkippedItem(item);
    else
        addVisibleItem(item);
}

void GenericExtGroup::addSkippedItem(const Item& item)
{
    m_skippedItems.insert(item);
    if (const auto skipList = ExtManager::sharedManager()->skipList())
        skipList->addExtItem(item);
}

void GenericExtGroup::addVisibleItem(const Item& item)
{
    // An item reported twice is listed and counted once.
    if (isVisible(item))
        return;
    notifyThatGroupWillChange();
    m_visibleItems.push_back(item);
    // Must come before onExtItemWasChanged, which ignores an item that is not visible. That call
    // adds the item to the totals and also sends the change that closes the one announced above.
    m_visibleSet.insert(item.get());
    onExtItemWasChanged(item);
}

// True between the scanner's completion and its late items, and also before the completion; false
// for a scanner that reports nothing late.
bool GenericExtGroup::itemsStillComing() const
{
    return m_scanner && m_scanner->reportsItemsAfterCompletion() && !m_itemsAfterCompletionIn;
}

void GenericExtGroup::onScannerReportedItemsAfterCompletion(const std::shared_ptr<ExtScanner>& scanner)
{
    // Ignores a replaced scanner and a repeated report, so listeners hear of the late items once
    // for each scan.
    if (!scanner || scanner != m_scanner || m_itemsAfterCompletionIn)
        return;
    m_itemsAfterCompletionIn = true;
    m_listeners.notify([this](GenericExtGroupListener& listener) { listener.onGroupItemsMayBeKnown(*this); });
}

void GenericExtGroup::onScannerKnowsLateItemsCarryNoBundleIDs(const std::shared_ptr<ExtScanner>& scanner)
{
    // Compared with the groups' current scanners by the manager, on the
    // thread that tells it, so that the identifiers need not wait for the
    // main queue.
    if (scanner)
        ExtManager::sharedManager()->lateItemsCarryNoBundleIDs(scanner);
}

// Marks the record as invalid but keeps it, since addItemOnMainQueue still needs its skip
// identifiers for the items to come. Only a clearing or a new scan ahead replaces it.
void GenericExtGroup::forgetReportedAhead()
{
    std::lock_guard lock(m_pendingLock);
    if (m_reportedAhead)
        m_reportedAhead->valid = false;
}

// Gives the bundle identifiers without waiting for the main queue to drain. The result is none
// unless the record is valid and belongs to this scanner and the current generation; an empty list
// means that no item had an identifier.
std::optional<QStringList> GenericExtGroup::bundleIDsReportedAhead(const std::shared_ptr<ExtScanner>& scanner)
{
    std::lock_guard lock(m_pendingLock);
    if (!scanner || !m_reportedAhead || !m_reportedAhead->valid || m_reportedAhead->scanner != scanner.get()
        || m_reportedAhead->generation != contentGeneration())
        return std::nullopt;
    // As itemsKnownAheadOfTurn orders them: the visible items in the order
    // they came, each once, then the skipped ones in the order of the
    // group's set of them.
    QStringList identifiers;
    std::unordered_set<const GenericExtItem*> seen;
    // Ordered by the item's address, as the set of shared pointers in m_skippedItems is, so both
    // lists agree. The pointers to the identifiers hold because the lock is kept to the end.
    std::map<const GenericExtItem*, const QString*> skipped;
    for (const ReportedAhead::Entry& entry : m_reportedAhead->entries) {
        if (entry.skipped)
            skipped.emplace(entry.item, &entry.bundleID);
        else if (seen.insert(entry.item).second && !entry.bundleID.isEmpty())
            identifiers.append(entry.bundleID);
    }
    for (const auto& [item, bundleID] : skipped) {
        if (!bundleID->isEmpty())
            identifiers.append(*bundleID);
    }
    return identifiers;
}

void GenericExtGroup::onScannerWillComplete(const std::shared_ptr<ExtScanner>& scanner)
{
    // Nothing is told when the record does not hold; the manager then gets no list from here.
    if (const std::optional<QStringList> identifiers = bundleIDsReportedAhead(scanner))
        ExtManager::sharedManager()->scannerKnowsBundleIDsOfItsItems(scanner, *identifiers, false);
}

void GenericExtGroup::onScannerReportedLastItem(const std::shared_ptr<ExtScanner>& scanner)
{
    if (const std::optional<QStringList> identifiers = bundleIDsReportedAhead(scanner))
        ExtManager::sharedManager()->scannerKnowsBundleIDsOfItsItems(scanner, *identifiers, true);
}

// Works out on copies what the turn would add, leaving the group as it is. The result is none
// before the scan completes, once the turn has come, or while late items are due, unless
// `lateItemsAside` leaves those out of account.
std::optional<GenericExtGroup::Items> GenericExtGroup::itemsKnownAheadOfTurn(bool lateItemsAside) const
{
    const auto& scan = m_scanAhead;
    if (!scan || scan->turnCame || !scan->completedAt || (!lateItemsAside && itemsStillComing()))
        return std::nullopt;
    // As the turn adds them: after any item that joined meanwhile, each
    // visible one once.
    Items visible = m_visibleItems;
    std::unordered_set<const GenericExtItem*> seen = m_visibleSet;
    std::set<Item> skipped = m_skippedItems;
    for (const HeldItem& entry : scan->items) {
        if (entry.skipped)
            skipped.insert(entry.item);
        else if (seen.insert(entry.item.get()).second)
            visible.push_back(entry.item);
    }
    visible.insert(visible.end(), skipped.begin(), skipped.end());
    return visible;
}

void GenericExtGroup::removeItem(const Item& item)
{
    if (!isVisible(item))
        return;
    forgetReportedAhead();
    // Must come while the item is still visible; otherwise its size and counts would stay in the
    // totals.
    onExtItemWillChanged(item);
    std::erase(m_visibleItems, item);
    m_visibleSet.erase(item.get());
    // Deselected only after it has left the visible set, so the change it reports is ignored and
    // its size is not subtracted a second time.
    if (item->isSelected())
        item->applySelectionStateWithAccess(buildSelectionChangeAccessForSelect(false));
    notifyThatGroupDidChange();
}

bool GenericExtGroup::hasItem(const Item& item) const
{
    return isVisible(item);
}

bool GenericExtGroup::isVisible(const Item& item) const
{
    return item && m_visibleSet.contains(item.get());
}

bool GenericExtGroup::isSkipped(const Item& item) const
{
    return item && m_skippedItems.contains(item);
}

GenericExtGroup::Items GenericExtGroup::itemsWithSkippedItems() const
{
    Items all = m_visibleItems;
    all.insert(all.end(), m_skippedItems.begin(), m_skippedItems.end());
    return all;
}

void GenericExtGroup::enumerateAllItems(const std::function<void(const Item&)>& block) const
{
    for (const Item& item : itemsWithSkippedItems())
        block(item);
}

GenericExtGroup::Items GenericExtGroup::selectedItems() const
{
    Items selected;
    // Walks the visible items so that the result has their order and not that of the selected set.
    for (const Item& item : m_visibleItems) {
        if (m_selectedItems.contains(item))
            selected.push_back(item);
    }
    return selected;
}

qsizetype GenericExtGroup::countOfCanBeSelectedItems() const
{
    return qsizetype(std::count_if(
        m_visibleItems.begin(), m_visibleItems.end(), [](const Item& item) { return item->isCanBeSelected(); }));
}

qsizetype GenericExtGroup::countOfEnabledItems() const
{
    return qsizetype(std::count_if(
        m_visibleItems.begin(), m_visibleItems.end(), [](const Item& item) { return item->isEnabled(); }));
}

void GenericExtGroup::markAsSeen()
{
    for (const Item& item : Items(m_visibleItems))
        item->setIsNewest(false);
}

// ---- The items' contributions -----------------------------------------------------

// An item that reports from another thread is still being made by its
// scanner and has not reached the group, which lives on the main thread.
void GenericExtGroup::onExtItemWillChanged(const Item& item)
{
    if (!Platform::DispatchQueue::isMainThread() || !isVisible(item))
        return;
    notifyThatGroupWillChange();
    // With a total of 500 and an item growing from 100 to 150, the total drops to 400 here and
    // rises to 550 in onExtItemWasChanged. An item whose size is not known yet is counted instead.
    if (item->totalSizeCalculated())
        m_totalSize = lessOf(m_totalSize, item->totalSize());
    else
        --m_countOfItemsThatNeedCalculateSize;
    // Membership in m_selectedItems decides, not the item's own state, so only a size that was
    // added to m_selectedSize is taken out of it.
    if (m_selectedItems.erase(item) > 0 && item->totalSizeCalculated())
        m_selectedSize = lessOf(m_selectedSize, item->totalSize());
    if (item->isNewest())
        --m_countOfNewestItems;
}

void GenericExtGroup::onExtItemWasChanged(const Item& item)
{
    // The same test as in onExtItemWillChanged: an item must be skipped by both or by neither, or
    // the totals drift.
    if (!Platform::DispatchQueue::isMainThread() || !isVisible(item))
        return;
    if (item->totalSizeCalculated())
        m_totalSize += item->totalSize();
    else
        ++m_countOfItemsThatNeedCalculateSize;
    if (item->isSelected()) {
        m_selectedItems.insert(item);
        if (item->totalSizeCalculated())
            m_selectedSize += item->totalSize();
    }
    if (item->isNewest())
        ++m_countOfNewestItems;
    notifyThatGroupDidChange();
}

void GenericExtGroup::onExtItemWasRemoved(const Item& item)
{
    removeItem(item);
}

void GenericExtGroup::onExtItemChangedEnableState(const Item&)
{
    if (!Platform::DispatchQueue::isMainThread())
        return;
    m_listeners.notify([this](GenericExtGroupListener& listener) { listener.onGroupMemberEnableStateChanged(*this); });
}

// ---- Related files ----------------------------------------------------------------

void GenericExtGroup::updateDependenciesWithCompletion(const std::function<void()>& completion)
{
    // The completion runs inside the announced change, so listeners hear of the end of the change
    // only after it.
    notifyThatGroupWillChange();
    updateDependenciesOfAllItems();
    if (completion)
        completion();
    notifyThatGroupDidChange();
}

void GenericExtGroup::updateDependenciesOfAllItems()
{
    // Skipped items are updated too. The walk is over a copy, so an item that leaves the group
    // meanwhile does not disturb it.
    enumerateAllItems([](const Item& item) { item->updateDepItems(); });
}

// ---- Selection --------------------------------------------------------------------

std::shared_ptr<BoolPreferenceItemBridge> GenericExtGroup::selectionPreferenceItem() const
{
    return m_type == ExtGroupTypeBrowserExtensions
        ? UserDefaultsSettings::browserExtensionSelectionConfirmIsSuppressed_bridge()
        : UserDefaultsSettings::extensionSelectionConfirmIsSuppressed_bridge();
}

std::shared_ptr<SelectionAccess> GenericExtGroup::buildSelectionChangeAccessForSelect(bool select) const
{
    return SelectionAccess::initWithSelectedState(select, selectionPreferenceItem());
}

std::shared_ptr<Platform::Alert> GenericExtGroup::buildSelectionAlert() const
{
    // Installations are selected without a question: callers get a null alert and must allow for
    // it.
    if (m_type == ExtGroupTypeInstallations)
        return nullptr;
    const bool browser = m_type == ExtGroupTypeBrowserExtensions;
    auto alert = ColoredAlert::ColoredAlertWithMessageText(browser
            ? ExtensionsLocalizable::selectionAlertTitleForBrowserExtensions()
            : ExtensionsLocalizable::selectionAlertTitle(),
        ExtensionsLocalizable::selectionAlertDefaultButtonTitle(),
        ExtensionsLocalizable::selectionAlertAlternateButtonTitle(),
        browser ? ExtensionsLocalizable::selectionAlertMessageForBrowserExtensions()
                : ExtensionsLocalizable::selectionAlertMessage());
    alert->showsSuppressionButton = true;
    return alert;
}

void GenericExtGroup::updateAllItemsUsingSelectionAccess(const std::shared_ptr<SelectionAccess>& access)
{
    // An item that changes may leave the list (its listeners run).
    for (const Item& item : Items(m_visibleItems))
        item->applySelectionStateWithAccess(access);
}

void GenericExtGroup::selectAllUsingSelectionAccess(const std::shared_ptr<SelectionAccess>& access)
{
    updateAllItemsUsingSelectionAccess(access);
}

void GenericExtGroup::deselectAll()
{
    updateAllItemsUsingSelectionAccess(buildSelectionChangeAccessForSelect(false));
}

// ---- Hiding -----------------------------------------------------------------------

void GenericExtGroup::updateHiddenStatus()
{
    const auto groups = m_groups.lock();
    // A group whose owner is gone counts as not hidden.
    const bool hidden = groups && groups->isGroupHidden(shared_from_this());
    if (hidden == m_isHidden)
        return;
    notifyThatGroupWillChange();
    m_isHidden = hidden;
    // Hiding also gives up the selection, within the same announced change.
    if (hidden)
        deselectAll();
    notifyThatGroupDidChange();
}

// ---- Sorting ----------------------------------------------------------------------

void GenericExtGroup::setSortType(int32_t sort)
{
    // An unsuitable sort is ignored without a notification and the current one stays.
    if (!isValidSort(sort))
        return;
    notifyThatGroupWillChange();
    m_sortType = sort;
    notifyThatGroupDidChange();
}

bool GenericExtGroup::isValidSort(int32_t sort) const
{
    switch (uint32_t(sort)) {
    case SortBySizeLargeToSmall:
    case SortBySizeSmallToLarge:
        return !isLoginItemsGroup();
    case SortByState:
        return isLoginItemsGroup() || m_type == ExtGroupTypeLaunchAgents;
    case SortByNameAZ:
    case SortByNameZA:
    case SortBySelected:
    case SortByKind:
        return true;
    // Valid only while a newest item is present, so the answer can change as items are seen or
    // removed.
    case SortByNewest:
        return m_countOfNewestItems > 0;
    default:
        return false;
    }
}

GenericExtGroup::Items GenericExtGroup::sortedItemsUsingSort(int32_t sort) const
{
    // Newest has no order of its own here; the group's default order is used for it.
    if (sort == SortByNewest)
        sort = defaultSortForGroupType(m_type);
    switch (sort) {
    case SortBySizeLargeToSmall:
        // The helper sorts small to large, so large to small is asked for with `reverted` set.
        return sortItemsBySizeAscending(m_visibleItems, true);
    case SortBySizeSmallToLarge:
        return sortItemsBySizeAscending(m_visibleItems, false);
    case SortByState:
        return sortItemsByStateAscending(m_visibleItems, false);
    case SortByNameAZ:
        return sortItemsByNameAscending(m_visibleItems, false);
    case SortByNameZA:
        return sortItemsByNameAscending(m_visibleItems, true);
    case SortBySelected:
        return sortItemsBySelectedAscending(m_visibleItems, false);
    case SortByKind:
        return sortItemsByKind(m_visibleItems, false);
    default:
        // An unknown sort gives an empty list, not the items unsorted.
        return {};
    }
}

GenericExtGroup::Items GenericExtGroup::sortItemsByNameAscending(const Items& items, bool reverted)
{
    return sortedCopy(items, [reverted](const Item& left, const Item& right) {
        const int order = ExtNameComparison::compare(left->name(), right->name());
        return reverted ? order > 0 : order < 0;
    });
}

GenericExtGroup::Items GenericExtGroup::sortItemsByStateAscending(const Items& items, bool reverted)
{
    // Enabled items first, then items that can be disabled; no tie-break.
    const auto rank
        = [](const GenericExtItem& item) { return (item.isEnabled() ? 0 : 2) + (item.canBeDisabled() ? 0 : 1); };
    // The ranks are 0 for enabled items that can be disabled, 1 for other enabled ones, 2 for
    // disabled ones that can be disabled and 3 for the rest. Within a rank the previous order
    // stays.
    return sortedCopy(items, [&rank, reverted](const Item& left, const Item& right) {
        return reverted ? rank(*left) > rank(*right) : rank(*left) < rank(*right);
    });
}

GenericExtGroup::Items GenericExtGroup::sortItemsBySelectedAscending(const Items& items, bool reverted)
{
    return sortedCopy(items, [reverted](const Item& left, const Item& right) {
        // Without `reverted`, selected items come first. The names that break a tie run from A to
        // Z either way.
        if (left->isSelected() != right->isSelected())
            return reverted ? right->isSelected() : left->isSelected();
        return nameLess(*left, *right);
    });
}

GenericExtGroup::Items GenericExtGroup::sortItemsBySizeAscending(const Items& items, bool reverted)
{
    return sortedCopy(items, [reverted](const Item& left, const Item& right) {
        const uint64_t a = left->totalSize();
        const uint64_t b = right->totalSize();
        // Sizes 10, 30 and 30 give 30, 30, 10 when reverted, the two equal ones by name from A to
        // Z.
        if (a != b)
            return reverted ? a > b : a < b;
        return nameLess(*left, *right);
    });
}

int GenericExtGroup::kindRankOfItem(const GenericExtItem& item) const
{
    // Items that are not of the system rank lower and therefore come first in sortItemsByKind.
    return item.isSystem() ? 1 : 0;
}

GenericExtGroup::Items GenericExtGroup::sortItemsByKind(const Items& items, bool reverted) const
{
    return sortedCopy(items, [this, reverted](const Item& left, const Item& right) {
        const int a = kindRankOfItem(*left);
        const int b = kindRankOfItem(*right);
        if (a != b)
            return reverted ? a > b : a < b;
        return nameLess(*left, *right);
    });
}

// ---- The skip list ----------------------------------------------------------------

void GenericExtGroup::addAllToSkipList()
{
    const auto skipList = ExtManager::sharedManager()->skipList();
    if (!skipList)
        return;
    // Walks a copy, because updateSkippedItem takes a listed item out of m_visibleItems and may
    // run while the list is being filled.
    for (const Item& item : Items(m_visibleItems))
        skipList->addExtItem(item);
}

// Brings the group in line with the skip list for one item. Something that is no GenericExtItem,
// or an item already on the right side, changes nothing.
void GenericExtGroup::updateSkippedItem(const std::shared_ptr<ExtSkipItemGenerator>& generator)
{
    const auto item = std::dynamic_pointer_cast<GenericExtItem>(generator);
    const auto skipList = ExtManager::sharedManager()->skipList();
    if (!item || !skipList)
        return;
    const bool listed = skipList->containsItem(item);
    if (listed == isSkipped(item))
        return;
    forgetReportedAhead();
    if (listed) {
        // Joins the skipped items before it leaves the visible ones, so a listener told of the
        // removal already finds it as skipped.
        m_skippedItems.insert(item);
        removeItem(item);
    } else {
        m_skippedItems.erase(item);
        // Goes through the ordinary check once more, so an item removed from disk meanwhile does
        // not come back.
        addItem(item);
    }
}

// ---- Removed items ----------------------------------------------------------------

void GenericExtGroup::checkRemovedItems()
{
    if (!m_needCheckRemovedItems)
        return;
    // Cleared before the walk, so a request made during it leads to another check and is not lost.
    m_needCheckRemovedItems = false;
    // A copy, since an item told as removed can leave m_visibleItems through onExtItemWasRemoved
    // during the walk.
    const Items items = m_visibleItems;
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        if ((*it)->isRemoved())
            (*it)->notifyListenersThatItemRemoved();
        else
            (*it)->checkRemovedItems();
    }
}
