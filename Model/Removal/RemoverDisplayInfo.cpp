/*
 * Carries a removal job from its list of rows through one or more tries. A try flattens the rows
 * into remove items, keeps a table from each item back to its rows, and gives the items with their
 * scripts to a MultyStepRemover. Its progress reports mark rows and add up sizes through that
 * table; at the end failed rows get their errors, groups with failures are split, and groups since
 * completed are put together again. The rows must be added before the possibility check starts,
 * which in turn must succeed before a try can. A count of running tries is shared by all jobs.
 */
#include "Model/Removal/RemoverDisplayInfo.h"

#include "Core/NSUserDefaultsSettings.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/AppDependencyItemGenerator.h"
#include "Model/AppDependenciesSearch/BundleDepFileItem.h"
#include "Model/AppDependenciesSearch/DomainIdentifier.h"
#include "Model/AppDependenciesSearch/DomainIdentifierBuilder.h"
#include "Model/KnowledgeBase/KnowledgeBase.h"
#include "Model/KnowledgeBase/KnowledgeRecordRemovalScripts.h"
#include "Model/Removal/MultyStepRemover.h"
#include "Model/Removal/MultyStepRemoverData.h"
#include "Model/Removal/RemoveDisplayAppDependencyItem.h"
#include "Model/Removal/RemoveDisplayAppItem.h"
#include "Model/Removal/RemoveDisplayInfoRemovePossibilityChecker.h"
#include "Model/Removal/RemoveDisplayInfoRemoveTree.h"
#include "Model/Removal/RemoveDisplayItem.h"
#include "Model/Removal/RemoverDisplayInfoListener.h"
#include "Model/Removal/UnifiedEmptyFolderRemover.h"
#include "Model/Removal/UnifiedRemoveErrorInfo.h"
#include "Model/Removal/UnifiedRemoveItem.h"
#include "Model/ScriptExecution/CompoundBashScript.h"
#include "Model/ScriptExecution/CustomBashScript.h"
#include "Platform/Dispatch/DispatchQueue.h"

#include <algorithm>
#include <utility>

namespace {

// Given as the version of a bundle that has none, so its scripts are asked for with a text, while
// a leftover's are asked for with a null string.
const QString kUnknownVersion = QStringLiteral("UnknownVersion");

// Keeps the order of first insertion; shared pointers compare by address, so two rows for one path
// are both kept.
template <class T> void appendOnce(std::vector<T>& list, const T& value)
{
    if (std::find(list.begin(), list.end(), value) == list.end())
        list.push_back(value);
}

// The tries of every job that have started and not ended, and what waits
// for the last of them (main thread only).
int g_runningTries = 0;

std::vector<std::function<void()>>& blocksAfterLastTry()
{
    static std::vector<std::function<void()>> blocks;
    return blocks;
}

} // namespace

bool RemoverDisplayInfo::isAnyTryRunning()
{
    return g_runningTries > 0;
}

void RemoverDisplayInfo::whenNoTryRuns(std::function<void()> block)
{
    if (!block)
        return;
    // With nothing running the block runs inside this call, so a caller must be ready for it
    // before calling. Otherwise onUnifiedRemoverDidFinish runs it after the last try, in the order
    // added.
    if (g_runningTries == 0) {
        block();
        return;
    }
    blocksAfterLastTry().push_back(std::move(block));
}

std::shared_ptr<RemoverDisplayInfo> RemoverDisplayInfo::init()
{
    return std::make_shared<RemoverDisplayInfo>(PassKey {});
}

RemoverDisplayInfo::RemoverDisplayInfo(PassKey) { }

RemoverDisplayInfo::~RemoverDisplayInfo() = default;

void RemoverDisplayInfo::setListener(const std::shared_ptr<RemoverDisplayInfoListener>& listener)
{
    m_pListener = listener;
}

void RemoverDisplayInfo::notifyListenerAboutUpdate()
{
    // The listener is held weakly, so one that is gone is simply not told.
    if (const auto listener = m_pListener.lock())
        listener->onRemoverDisplayInfoChanged(shared_from_this());
}

void RemoverDisplayInfo::addRemoveDisplayItem(const Item& item)
{
    // Compared by address: another row for the same path is taken, and its path still counts once
    // in the size totals.
    if (!item || item->isEmpty() || std::find(m_items.begin(), m_items.end(), item) != m_items.end())
        return;
    m_items.push_back(item);
    // The cached totals depend on the list of rows too, not only on the rows.
    RemoveDisplayItem::noteFilesChanged();
    // Counted once, at this moment: sub rows given to the row afterwards do not change the count.
    m_countOfItemsForRemove += item->calculateCountOfUnifiedRemoveItems();
}

void RemoverDisplayInfo::iterateItemsWithBlock(const std::function<void(const Item&)>& block) const
{
    for (const Item& item : m_items)
        block(item);
}

void RemoverDisplayInfo::addEmptyFolderPathForRemove(const QString& path)
{
    if (path.isNull())
        return;
    m_emptyFolderPaths.append(path);
    // Where it is now, while the removal is reviewed: it is removed there
    // only.
    m_emptyFolderPlaces.insert(UnifiedEmptyFolderRemover::examine({ path }));
}

void RemoverDisplayInfo::setEmptyFolderPaths(QStringList paths)
{
    // Examined first, because the next line moves the paths away.
    m_emptyFolderPlaces = UnifiedEmptyFolderRemover::examine(paths);
    m_emptyFolderPaths = std::move(paths);
}

void RemoverDisplayInfo::checkPosibilityOfRemoveWithListener(
    const std::shared_ptr<RemoverDisplayRemovePossibilityCheckListener>& listener)
{
    // One checker serves the whole job, so the listener of a later call is ignored.
    if (m_removePossibilityChecker)
        return;
    m_removePossibilityChecker
        = RemoveDisplayInfoRemovePossibilityChecker::initWithInfo(shared_from_this(), m_items, listener);
}

bool RemoverDisplayInfo::isPossibleToRemove() const
{
    return m_removePossibilityChecker && m_removePossibilityChecker->isPossibleToRemove();
}

void RemoverDisplayInfo::removeWithMainWindow(QObject* window)
{
    // m_remover is set from the start of a try until its end, so a second request during a try
    // does nothing.
    if (!isPossibleToRemove() || m_remover)
        return;
    startTry(window);
}

// Sets up a try and starts it. The caller has checked that no other try of this job runs, since
// m_remover is replaced here.
void RemoverDisplayInfo::startTry(QObject* window)
{
    m_bIsAlreadyUseRemove = true;
    // Later tries keep the size of the first.
    if (m_nTotalSize == 0)
        m_nTotalSize = calculateTotalSize();
    // Must come before the scripts are prepared: it also fills m_affectedApps, from which
    // preparePreremoveScript picks them.
    const RemoveItems removeList = prepareRemoveList();
    // Only the figures of the last try start again; m_nTotalRemovedSize and
    // m_nTotalRemovedCountOfItems run on over all tries.
    m_nLastTryRemovedSize = 0;
    m_nLastTryRemovedCountOfItems = 0;
    m_nLastTryCountOfErrors = 0;
    m_bLastTryRemoveStoped = false;
    m_bLastTryEndPending = false;

    const auto preremove = CompoundBashScript::makeCompoundBashScript();
    const auto postremove = CompoundBashScript::makeCompoundBashScript();
    preparePreremoveScript(preremove, postremove);

    const auto data = MultyStepRemoverData::init();
    data->windowForFinderAlert = window;
    // Read now: a try keeps the mode it started with.
    data->unifiedRemoverUsePermanentRemoveForFiles = NSUserDefaultsSettings::removeFilesPermanently();
    data->emptyFoldersForRemove = m_emptyFolderPaths;
    data->emptyFolderPlaces = m_emptyFolderPlaces;
    data->unifiedRemoverItems = removeList;
    data->unifiedRemoverProgressListener = shared_from_this();
    data->compoundBashScriptBeforeRemove = preremove;
    data->compoundBashScriptAfterRemove = postremove;

    // The remover is stored and the try counted before startUsing, so that a completion finds both
    // in place: without m_remover, onUnifiedRemoverDidFinish returns at once and the count would
    // never go down.
    m_remover = MultyStepRemover::init();
    ++g_runningTries;
    // The completion holds the job until the try has ended.
    m_remover->startUsing(data, [self = shared_from_this()] { self->onUnifiedRemoverDidFinish(); });
}

void RemoverDisplayInfo::stopRemove()
{
    if (!m_remover)
        return;
    // Only a request: m_remover stays set until the completion comes. If all rows turn out removed
    // by then, isRemoveStopedLastTry still answers false.
    m_bLastTryRemoveStoped = true;
    m_remover->stop();
}

RemoverDisplayInfo::RemoveItems RemoverDisplayInfo::prepareRemoveList()
{
    // Both are built anew for each try, so nothing from rows removed earlier is carried into the
    // lookup or the scripts.
    m_removerItemsToDisplayItemsTable.clear();
    m_affectedApps.clear();
    RemoveItems list;
    for (const Item& item : m_items) {
        accumulateAppRemoveInfoForItem(item);
        item->enumerateRemovePairs([&](const Item& displayItem, const RemoveItem& removeItem) {
            // Rows removed by an earlier try are left out, so a repeated try takes only what
            // failed or was not reached.
            if (!displayItem || !removeItem || displayItem->isMarkedAsRemoved())
                return;
            rememberPairDisplayItem(displayItem, removeItem);
            list.push_back(removeItem);
        });
    }
    return list;
}

// Walks down to the rows that report files and records in m_affectedApps the versions of each
// bundle about to go, by the unique identifier of its domain.
void RemoverDisplayInfo::accumulateAppRemoveInfoForItem(const Item& item)
{
    if (!item)
        return;
    // A related file's row holds the item it was made of; what the cache
    // holds for the path comes first, but a scan started since emptied it.
    const auto related = std::dynamic_pointer_cast<RemoveDisplayAppDependencyItem>(item);
    if (!related && item->hasSubItems()) {
        for (const Item& subItem : item->subItems())
            accumulateAppRemoveInfoForItem(subItem);
        return;
    }
    item->enumerateFilePaths([this, &related](const QString& path, bool isMarkedAsRemoved, int64_t) {
        if (isMarkedAsRemoved)
            return;
        auto dependency = AppDependencyItemGenerator::GetInstance().getCachedItemByPath(path);
        if (!dependency && related)
            dependency = related->item();
        // Plain files give no bundle and so bring no scripts.
        const auto bundle
            = dependency ? BundleDepFileItem::ConvertFromDepFileItem(dependency->getDepFileItem()) : nullptr;
        if (!bundle)
            return;
        const auto domain = DomainIdentifierBuilder::shared().findIdentifierForBundleAt(path);
        if (!domain)
            return;
        const QString version = bundle->getVersion().isEmpty() ? kUnknownVersion : bundle->getVersion();
        // Creates the list on first use. Two bundles of one identifier leave one entry if their
        // versions are equal and two if they differ, so the scripts are picked once for each
        // version.
        QStringList& versions = m_affectedApps[domain->uniqueIdentifier()];
        if (!versions.contains(version))
            versions.append(version);
    });
}

void RemoverDisplayInfo::preparePreremoveScript(
    const std::shared_ptr<CompoundBashScript>& preremove, const std::shared_ptr<CompoundBashScript>& postremove)
{
    for (auto it = m_affectedApps.cbegin(); it != m_affectedApps.cend(); ++it) {
        // The table keeps only the identifier's text, so the object is restored from it; one that
        // cannot be restored is passed over.
        const auto domain = DomainIdentifierBuilder::shared().restoreDomainIdentifierByUniqueIdentifier(it.key());
        if (domain)
            preparePreremoveScript(preremove, postremove, domain, it.value(), false);
    }
    // A leftover removed by an earlier try of the job has nothing left for
    // its scripts, as an application whose bundles went has none.
    for (const Item& item : m_items) {
        const auto app = std::dynamic_pointer_cast<RemoveDisplayAppItem>(item);
        if (app && app->getCachedIsLeftover() && !app->isMarkedAsRemoved())
            preparePreremoveScript(preremove, postremove, app->getCachedId(), QStringList(), true);
    }
}

void RemoverDisplayInfo::preparePreremoveScript(const std::shared_ptr<CompoundBashScript>& preremove,
    const std::shared_ptr<CompoundBashScript>& postremove, const std::shared_ptr<DomainIdentifier>& domain,
    const QStringList& versions, bool forLeftover)
{
    const auto knowledgeBase = KnowledgeBase::sharedInstance();
    if (!domain || !knowledgeBase)
        return;
    const ScriptRecords before = knowledgeBase->preremovalScriptsForId(domain, forLeftover);
    const ScriptRecords after = knowledgeBase->postremovalScriptsForId(domain, forLeftover);
    // A leftover comes without versions. The loop below would then run no turn, so the records are
    // asked once with a null version.
    if (versions.isEmpty()) {
        preparePreremoveScript(preremove, before, postremove, after, QString());
        return;
    }
    for (const QString& version : versions)
        preparePreremoveScript(preremove, before, postremove, after, version);
}

void RemoverDisplayInfo::preparePreremoveScript(const std::shared_ptr<CompoundBashScript>& preremove,
    const ScriptRecords& preremovalScripts, const std::shared_ptr<CompoundBashScript>& postremove,
    const ScriptRecords& postremovalScripts, const QString& version)
{
    // Appends in the order of the records. A record without a script for this version adds
    // nothing.
    const auto appendPicked
        = [&version](const std::shared_ptr<CompoundBashScript>& compound, const ScriptRecords& records) {
              for (const auto& record : records) {
                  const auto script = record ? record->scriptForVersion(version) : nullptr;
                  if (script && compound)
                      compound->append(std::make_shared<CustomBashScript>(script->content(), script->usesPrivileges()));
              }
          };
    appendPicked(preremove, preremovalScripts);
    appendPicked(postremove, postremovalScripts);
}

void RemoverDisplayInfo::rememberPairDisplayItem(const Item& displayItem, const RemoveItem& removeItem)
{
    if (!displayItem || !removeItem)
        return;
    // Keyed by the object's address: an item that stands behind several rows has one entry listing
    // them all, and its result reaches each of them.
    Pair& pair = m_removerItemsToDisplayItemsTable[removeItem.get()];
    pair.removeItem = removeItem;
    appendOnce(pair.displayItems, displayItem);
}

void RemoverDisplayInfo::enumerateDisplayItemsForRemoveItem(
    const RemoveItem& removeItem, const std::function<void(const Item&)>& block) const
{
    // A null item and an item that was never paired end the same way: the block is not called.
    const auto found = removeItem ? m_removerItemsToDisplayItemsTable.find(removeItem.get())
                                  : m_removerItemsToDisplayItemsTable.end();
    if (found == m_removerItemsToDisplayItemsTable.end())
        return;
    // A copy: the block may pair again.
    const Items displayItems = found->second.displayItems;
    for (const Item& item : displayItems)
        block(item);
}

void RemoverDisplayInfo::onUnifiedRemover(const std::shared_ptr<UnifiedRemover>&, const RemoveItems& items)
{
    // The marks and sums are brought up to date first, so the listener reads the new state.
    processRemovedItems(items);
    notifyListenerAboutUpdate();
}

void RemoverDisplayInfo::processRemovedItems(const RemoveItems& items)
{
    int64_t removedItems = 0;
    uint64_t removedBytes = 0;
    for (const RemoveItem& removeItem : items) {
        enumerateDisplayItemsForRemoveItem(removeItem, [&](const Item& displayItem) {
            // An item reported twice, or a row already marked through another item, is not counted
            // again.
            if (displayItem->isMarkedAsRemoved())
                return;
            // This may also mark the rows above, once their last sub row is done.
            displayItem->setIsMarkedAsRemoved(true);
            // Drops the error of an earlier try that this success has overtaken.
            displayItem->setRemoveError(std::nullopt);
            ++removedItems;
            // A path counts once in the life of the job, however its rows
            // spell it, as in the job's total.
            displayItem->enumerateFilePaths([&](const QString& path, bool, int64_t size) {
                // A path without a size is not remembered either, so another row that knows its
                // size can still count it.
                if (size <= 0)
                    return;
                // If two rows report "/a/b" and "/a//b" with 100 bytes each, both keys are "/a/b":
                // two items are counted, but 100 bytes.
                const QString key = RemoveDisplayInfoRemoveTree::keyOfPath(path);
                if (m_alreadyRemovedPaths.contains(key))
                    return;
                m_alreadyRemovedPaths.insert(key);
                removedBytes += static_cast<uint64_t>(size);
            });
        });
    }
    m_nLastTryRemovedSize += removedBytes;
    m_nTotalRemovedSize += removedBytes;
    m_nLastTryRemovedCountOfItems += removedItems;
    m_nTotalRemovedCountOfItems += removedItems;
}

void RemoverDisplayInfo::onUnifiedRemoverDidFinish()
{
    // The end of the try resets m_remover, so a call that comes after it has nothing left to do.
    if (!m_remover)
        return;
    // The removed items leave their applications before the try ends, a
    // slice on each turn of the main loop: thousands of them at once held
    // it. The try runs until then.
    if (AppDependencyItem::deliverRemovalsFor(kDeliverySliceMilliseconds)) {
        // A true answer means more is waiting, so this method posts itself again; the captured
        // pointer keeps the job alive between turns.
        Platform::DispatchQueue::main()->async([self = shared_from_this()] { self->onUnifiedRemoverDidFinish(); });
        return;
    }
    // Reads m_remover, so it must run before the reset below, and before the splitting, which
    // looks for the errors set here.
    markRowsOfFailedItems();
    // A try that ended before its items were reached (cancelled at the
    // close question, its pre-removal script not run, stopped early) is a
    // stopped try, never a finished one.
    if (m_remover->isEndedBeforeRemoval())
        m_bLastTryRemoveStoped = true;
    processRemoveFinished();
    // Cleared and uncounted before the listener is told; otherwise removeWithMainWindow would
    // refuse the next try it starts.
    m_remover.reset();
    --g_runningTries;
    m_bLastTryEndPending = true;
    // The listener may start the next try at once.
    notifyListenerAboutUpdate();
    // Tested after the listener was told: if that started another try, the count is above 0 again
    // and the waiting blocks stay.
    if (g_runningTries == 0) {
        // The list is emptied before the first block runs, so a block that adds another does not
        // change the list being walked.
        for (auto& block : std::exchange(blocksAfterLastTry(), {}))
            block();
    }
}

void RemoverDisplayInfo::markRowsOfFailedItems()
{
    const auto& failures = m_remover->notRemovedInfo();
    if (!failures)
        return;
    // Without failure information the count keeps the 0 set when the try started.
    m_nLastTryCountOfErrors = static_cast<int64_t>(failures->size());
    for (const auto& failure : *failures) {
        if (!failure)
            continue;
        const std::optional<Platform::Error> error = failure->error();
        enumerateDisplayItemsForRemoveItem(failure->item(), [&error](const Item& displayItem) {
            // Takes back a mark set during the try; the rows above lose theirs with it.
            displayItem->setIsMarkedAsRemoved(false);
            displayItem->setRemoveError(error);
        });
    }
}

void RemoverDisplayInfo::processRemoveFinished()
{
    // Backwards, because a split erases the row at its index and appends its sub rows at the end.
    // From A, B, C, splitting B at 1 leaves A, C, b1, b2; the next index is 0, and the new rows
    // need no visit, as the split has already gone down into them.
    for (auto index = static_cast<int64_t>(m_items.size()); index-- > 0;) {
        // A copy: splitting takes the row out of the list it is read from.
        if (index < static_cast<int64_t>(m_items.size())) {
            const Item item = m_items[static_cast<size_t>(index)];
            splitIfNeededDisplayItem(item, index);
        }
    }
    combineSplittedItems();
}

// Replaces a group that has errors only below it by its sub rows, so that failed parts stand in
// the list by themselves. Returns true if the row was taken apart, and false if the caller should
// keep it whole.
bool RemoverDisplayInfo::splitIfNeededDisplayItem(const Item& row, int64_t index)
{
    // Held here: the caller's reference may point into the list changed below.
    const Item item = row;
    // A row that failed itself stays whole; so does one without errors.
    if (!item || item->removeError() || !item->hasRemoveError())
        return false;
    // A sub row is passed with -1, since it has no place in m_items to be taken from.
    if (index >= 0) {
        if (index >= static_cast<int64_t>(m_items.size()) || m_items[static_cast<size_t>(index)] != item)
            return false;
        m_items.erase(m_items.begin() + index);
    }
    // A sub row that is itself taken apart has already appended its own parts. The others are
    // appended whole, removed ones included.
    for (const Item& subItem : item->subItems()) {
        if (!splitIfNeededDisplayItem(subItem, -1))
            m_items.push_back(subItem);
    }
    // Added after its nested groups, so an outer group always stands behind its inner ones; the
    // search from the end in findItemThatNeedToCombine relies on this to meet the outer one first.
    m_itemsThatCanBeCombined.push_back(item);
    RemoveDisplayItem::noteFilesChanged();
    return true;
}

void RemoverDisplayInfo::combineSplittedItems()
{
    // Each round takes the found group out of m_itemsThatCanBeCombined, so the loop ends.
    while (const Item item = findItemThatNeedToCombine()) {
        // The parts leave both lists before the group returns. An inner group that is also
        // complete goes with them and is not put back beside its outer group.
        removeChildsOfItem(item, m_items);
        removeChildsOfItem(item, m_itemsThatCanBeCombined);
        const auto found = std::find(m_itemsThatCanBeCombined.rbegin(), m_itemsThatCanBeCombined.rend(), item);
        // A reverse iterator's base is one place further on, so it is advanced once to get the
        // forward iterator to the same element.
        if (found != m_itemsThatCanBeCombined.rend())
            m_itemsThatCanBeCombined.erase(std::next(found).base());
        m_items.push_back(item);
        RemoveDisplayItem::noteFilesChanged();
    }
}

RemoverDisplayInfo::Item RemoverDisplayInfo::findItemThatNeedToCombine() const
{
    for (auto it = m_itemsThatCanBeCombined.rbegin(); it != m_itemsThatCanBeCombined.rend(); ++it) {
        // True for a split group once all its direct sub rows are marked, whichever try marked
        // them.
        if ((*it)->isActuallyRemoved())
            return *it;
    }
    return nullptr;
}

void RemoverDisplayInfo::removeChildsOfItem(const Item& item, Items& array)
{
    for (auto index = array.size(); index-- > 0;) {
        // isParent looks at every level above, so deeper parts go too, while the group itself
        // stays.
        if (array[index]->isParent(item))
            array.erase(array.begin() + static_cast<std::ptrdiff_t>(index));
    }
}

void RemoverDisplayInfo::checkAlreadyRemovedItems()
{
    checkAlreadyRemovedItemsWithCompletion(nullptr);
}

// Finds rows whose files went without a try of this job and books them as removed. The completion
// runs inside this call if there is nothing to book, otherwise on a later turn of the main queue.
void RemoverDisplayInfo::checkAlreadyRemovedItemsWithCompletion(const std::function<void()>& completion)
{
    // A running try decides about its own items.
    if (m_remover) {
        if (completion)
            completion();
        return;
    }
    RemoveItems found;
    bool failed = false;
    for (const Item& item : m_items) {
        // Only rows not yet marked are of interest, though the things they stand for are gone.
        if (item->isMarkedAsRemoved() || !item->isActuallyRemoved())
            continue;
        item->enumerateRemovePairs([&](const Item& displayItem, const RemoveItem& removeItem) {
            if (!displayItem || !removeItem)
                return;
            // Gone, but what must follow its removal failed: not removed,
            // with what the user can do about it.
            if (const std::optional<Platform::Error> failure = removeItem->finishRemovalFoundDone()) {
                // A row that already carries an error is in the count already.
                if (!displayItem->removeError())
                    ++m_nLastTryCountOfErrors;
                displayItem->setRemoveError(failure);
                failed = true;
                return;
            }
            // Pairs the row even if no try has run, because finishAlreadyRemovedCheck finds the
            // rows through the table.
            rememberPairDisplayItem(displayItem, removeItem);
            // Told as after a real removal, so the item does the same follow-up work, such as a
            // file row informing its delegate.
            removeItem->onUnifiedRemoveItemRemoveCompleted(true, std::nullopt);
            found.push_back(removeItem);
        });
    }
    if (found.empty()) {
        if (failed)
            notifyListenerAboutUpdate();
        if (completion)
            completion();
        return;
    }
    // Posted after the completions above have posted their own blocks to the main queue.
    Platform::DispatchQueue::main()->async(
        [self = shared_from_this(), found, completion] { self->finishAlreadyRemovedCheck(found, completion); });
}

void RemoverDisplayInfo::finishAlreadyRemovedCheck(const RemoveItems& found, const std::function<void()>& completion)
{
    // Delivers everything in one go, unlike the end of a try, which does so in slices.
    AppDependencyItem::deliverRemovalsNow();
    for (const RemoveItem& removeItem : found) {
        enumerateDisplayItemsForRemoveItem(removeItem, [this](const Item& displayItem) {
            // Must come before processRemovedItems, which clears the errors this count is
            // corrected by.
            if (displayItem->removeError())
                --m_nLastTryCountOfErrors;
        });
    }
    processRemovedItems(found);
    // With these rows marked, a group split by an earlier try may be complete and is put together
    // again.
    processRemoveFinished();
    notifyListenerAboutUpdate();
    if (completion)
        completion();
}

uint64_t RemoverDisplayInfo::calculateTotalSizeIncludedAlreadyDeleted(bool includeAlreadyDeleted) const
{
    // The title asks several times while the review opens; summing 10,000
    // paths each time held the main thread.
    CachedTotal& cached = m_cachedTotals[includeAlreadyDeleted ? 1 : 0];
    const uint64_t changeCount = RemoveDisplayItem::filesChangeCount();
    // The change count covers the rows of every job, so a change elsewhere also brings a new sum;
    // that costs time but cannot give an old total.
    if (!cached.changeCount || *cached.changeCount != changeCount) {
        cached.total = sumTotalSize(includeAlreadyDeleted);
        cached.changeCount = changeCount;
    }
    return cached.total;
}

uint64_t RemoverDisplayInfo::sumTotalSize(bool includeAlreadyDeleted) const
{
    RemoveDisplayInfoRemoveTree tree;
    for (const Item& item : m_items) {
        item->enumerateFilePaths([&](const QString& path, bool isMarkedAsRemoved, int64_t size) {
            // A path reported by a marked and an unmarked row is still counted when removed ones
            // are left out, through the unmarked row.
            if (includeAlreadyDeleted || !isMarkedAsRemoved)
                tree.addPath(path, size);
        });
    }
    return static_cast<uint64_t>(std::max<int64_t>(tree.calculateTotalSizeSuitableForDisplay(), 0));
}

uint64_t RemoverDisplayInfo::calculateTotalSize() const
{
    // Zero means that no try has fixed the total yet. Removed rows are included, so the total does
    // not shrink as the removal goes on.
    return m_nTotalSize != 0 ? m_nTotalSize : calculateTotalSizeIncludedAlreadyDeleted(true);
}

uint64_t RemoverDisplayInfo::calculateTotalSizeThatNeedToRemove() const
{
    return calculateTotalSizeIncludedAlreadyDeleted(false);
}

bool RemoverDisplayInfo::isFullyRemoved() const
{
    // A job without rows counts as fully removed, as all_of is true for an empty list.
    return std::all_of(m_items.begin(), m_items.end(), [](const Item& item) { return item->isMarkedAsRemoved(); });
}

bool RemoverDisplayInfo::isRemoveStopedLastTry() const
{
    return m_bLastTryRemoveStoped && !isFullyRemoved();
}

bool RemoverDisplayInfo::takeFinishedTry()
{
    // Reads the flag and clears it in one step, so the end of a try is handed out once and a
    // second call gets false.
    return std::exchange(m_bLastTryEndPending, false);
}
