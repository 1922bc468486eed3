/*
 * Owns the applications, leftovers and skipped leftovers lists and drives the scans that fill
 * them. A scan goes from rescan or refindDependenciesIncludingApps through prepareForScan, which
 * empties the lists, to the search; onFoundAppsAndDependencies then leads to the extension search,
 * the content tracker update and runFinalStepsOfScan. While isBlocked() holds, several requests
 * that change the model are stored as delayed tasks, and a change of the scanning or permission
 * flag posts a new attempt to the main queue. The items reach the same lists through a small owner
 * object that does not wait.
 */
#include "Model/AppsList/AppsListManager.h"

#include "Core/AppNotification.h"
#include "Core/DiskAccessRestoreManager.h"
#include "Core/SizeCalculation.h"
#include "Model/AppDependenciesSearch/AppDependenciesList.h"
#include "Model/AppDependenciesSearch/AppDependencyGroup.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/AppDependencyItemGenerator.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/AppDependenciesSearch/DependenciesContainer.h"
#include "Model/AppDependenciesSearch/DependenciesScanningState.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/AppReport.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/DependenciesTreeSeparator.h"
#include "Model/AppDependenciesSearch/ScanDisposal.h"
#include "Model/AppsList/AddAppsOperation.h"
#include "Model/AppsList/AppItemListsOwner.h"
#include "Model/AppsList/AppsGroupItem.h"
#include "Model/AppsList/AppsList.h"
#include "Model/AppsList/AppsListManagerDelegate.h"
#include "Model/AppsList/AppsListSizeCalculation.h"
#include "Model/AppsList/AppsSearch.h"
#include "Model/AppsList/SingleAppItem.h"
#include "Model/AppsList/SpotlightAppsSearcher.h"
#include "Model/Extensions/ExtManager.h"
#include "Model/Extensions/GenericExtGroup.h"
#include "Model/Extensions/ExtGroups.h"
#include "Model/KnowledgeBase/SkipListManager.h"
#include "Model/Leftovers/AutoSelectByDmgManager.h"
#include "Model/Leftovers/ContentTrackerManager.h"
#include "Model/Removal/SelectionMemory.h"
#include "Model/Removal/TrashManager.h"
#include "Network/ServerCommunication.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Workspace/FilePackages.h"

#include <QDebug>
#include <QDir>

#include <algorithm>
#include <set>

namespace {

// What the application items see of the manager. A small object of its
// own: the items' "take this item out of its list" must act at once,
// while the manager's request of the same name removes an application or
// skips a leftover, and waits while a scan runs.
class ManagerListsOwner : public AppItemListsOwner {
public:
    explicit ManagerListsOwner(const std::shared_ptr<AppsListManager>& manager)
        : m_manager(manager)
    {
    }

    List getList() const override
    {
        return listOf([](const auto& m) { return m->getList(); });
    }
    List getLeftovers() const override
    {
        return listOf([](const auto& m) { return m->getLeftovers(); });
    }
    std::shared_ptr<AppsContainer> appByIdentifier(const std::shared_ptr<DomainIdentifier>& identifier) const override
    {
        const auto manager = m_manager.lock();
        return manager ? manager->appByIdentifier(identifier) : nullptr;
    }
    std::shared_ptr<AppsContainer> getAppWithIdentifier(
        const List& list, const std::shared_ptr<DomainIdentifier>& identifier) const override
    {
        const auto target = appsListFor(list);
        return target ? target->getAppWithIdentifier(identifier) : nullptr;
    }
    std::shared_ptr<AppsContainer> addAppWithIdentifier(
        const List& list, const std::shared_ptr<DomainIdentifier>& identifier) override
    {
        const auto target = appsListFor(list);
        return target ? target->addAppWithIdentifier(identifier) : nullptr;
    }
    void removeFromModelAppItem(const List& list, const std::shared_ptr<AppsContainer>& item) override
    {
        if (const auto target = appsListFor(list))
            target->removeFromModelAppItem(std::dynamic_pointer_cast<AppsListEntry>(item));
    }
    void removeFromModelAppItem(const std::shared_ptr<AppsContainer>& item) override
    {
        if (const auto manager = m_manager.lock())
            manager->forceRemoveFromModelAppItem(std::dynamic_pointer_cast<AppsListEntry>(item));
    }
    // A target that is not one of the manager's lists arrives as none, and the item is then only
    // taken out of its present list.
    void moveAppItem(const std::shared_ptr<AppsContainer>& item, const List& list) override
    {
        if (const auto manager = m_manager.lock())
            manager->moveAppItem(std::dynamic_pointer_cast<AppsListEntry>(item), appsListFor(list));
    }

private:
    template <typename Pick> List listOf(Pick pick) const
    {
        const auto manager = m_manager.lock();
        return manager ? List(pick(manager)) : nullptr;
    }
    // One of the manager's three lists, or none.
    std::shared_ptr<AppsList> appsListFor(const List& list) const
    {
        const auto manager = m_manager.lock();
        if (!manager || !list)
            return nullptr;
        for (const auto& candidate : { manager->getList(), manager->getLeftovers(), manager->getSkipLeftoversList() }) {
            // Compares identity, not content. AppsList has several bases, so its address as an
            // AppItemListener may differ from that of the whole object; the cast makes both sides
            // point at the same base.
            if (list.get() == static_cast<AppItemListener*>(candidate.get()))
                return candidate;
        }
        return nullptr;
    }

    // Weak because the manager itself keeps this object in m_pListsOwner, and a strong pointer
    // back would keep both alive for good. Each call locks it first and answers none or does
    // nothing once the manager is gone.
    std::weak_ptr<AppsListManager> m_manager;
};

} // namespace

namespace {

// Not recursive, so code that runs while it is held must not call GetInstance().
std::mutex g_sharedMutex;
std::shared_ptr<AppsListManager> g_shared; // under g_sharedMutex
constexpr double kScanEndWaitForTesting = 90.0;

} // namespace

std::shared_ptr<AppsListManager> AppsListManager::GetInstance()
{
    std::lock_guard lock(g_sharedMutex);
    if (!g_shared) {
        auto manager = std::make_shared<AppsListManager>(PassKey {});
        // Needs shared_from_this(), which does not work inside the constructor, so it runs after
        // make_shared has returned. The manager is published only when its registrations are
        // complete.
        manager->setUpRegistrations();
        g_shared = std::move(manager);
    }
    return g_shared;
}

void AppsListManager::forgetSharedInstanceForTesting()
{
    std::shared_ptr<AppsListManager> old;
    {
        std::lock_guard lock(g_sharedMutex);
        // Moving the pointer out leaves g_shared empty, so a GetInstance() during the wait below
        // makes a new manager instead of handing out the old one.
        old = std::move(g_shared);
    }
    // The last steps of a scan are posted to the main queue, so the wait has to keep the run loop
    // turning rather than block the thread. After 90 seconds it gives up with a warning, and the
    // release goes ahead.
    if (old && old->isScanning()
        && !Platform::RunLoop::runUntil([&old] { return !old->isScanning(); }, kScanEndWaitForTesting))
        qWarning() << "A scan of an earlier case has not ended in" << kScanEndWaitForTesting << "s";
    // Released outside the lock: its lists' items may ask for the manager.
    old.reset();
}

// The size calculations take the lists as arguments. Members are initialised in the order of their
// declaration, not of this list, so the class must declare the lists first.
AppsListManager::AppsListManager(PassKey)
    : m_pSearch(AppsSearch::init())
    , m_pAppsList(AppsList::initWithType(AppsList::kApplicationsListType))
    , m_pLeftoversList(AppsList::initWithType(AppsList::kLeftoversListType))
    , m_pSkippedLeftoversList(AppsList::initWithType(AppsList::kSystemListType))
    , m_appsSizes(AppsListSizeCalculation::initWithList(m_pAppsList))
    , m_leftoversSizes(AppsListSizeCalculation::initWithList(m_pLeftoversList))
{
    // A leftover of an identifier that becomes an application (or is
    // skipped) is absorbed from the leftovers list.
    m_pAppsList->setLeftoversList(m_pLeftoversList);
    m_pSkippedLeftoversList->setLeftoversList(m_pLeftoversList);
}

AppsListManager::~AppsListManager() = default;

void AppsListManager::setUpRegistrations()
{
    m_pListsOwner = std::make_shared<ManagerListsOwner>(shared_from_this());
    AppItemListsOwner::setInstance(m_pListsOwner);
    AppsList::SetItemFactory([](const std::shared_ptr<DomainIdentifier>& identifier) -> AppsList::Entry {
        return SingleAppItem::initWithIdentifier(identifier);
    });
    // The handler is registered for the whole process and may outlive the manager. With a weak
    // pointer it does not keep the manager alive, and it answers that nothing is scanning once the
    // manager is gone.
    const std::weak_ptr<AppsListManager> weak = shared_from_this();
    DependenciesScanningState::setIsScanningHandler([weak] {
        const auto manager = weak.lock();
        return manager && manager->isScanning();
    });
    // The separator of the moment: a full scan replaces it.
    SkipListManager::setUserSelectedAppDropper(
        [](const QString& path) { DependenciesTreeSeparator::GetInstance()->dropUserSelectedApp(path); });
}

// The skipped leftovers are not among these lists, so the callers, such as keepGroupsOfScan and
// appsRelatedForDomainIdenfier, do not look at them.
std::vector<std::shared_ptr<AppsList>> AppsListManager::getAllLists() const
{
    return { m_pAppsList, m_pLeftoversList };
}

void AppsListManager::setIsScanning(bool scanning)
{
    m_isScanning = scanning;
    checkDelayedTasks();
}

void AppsListManager::setCanPerformActions(bool canPerform)
{
    m_canPerformActions = canPerform;
    checkDelayedTasks();
}

bool AppsListManager::isPossibleToRescan() const
{
    if (isScanning())
        return false;
    const auto owner = delegate();
    // Without a delegate a rescan is allowed; a delegate that is present decides.
    return !owner || owner->isPossibleToStartScanForAppsListManager(*this);
}

void AppsListManager::rescan()
{
    if (!isPossibleToRescan())
        return;
    AppReport::shared().clearStatusHistory();
    AppReport::shared().updateStatus(QStringLiteral("Start scan all items..."));
    // Raised already here, ahead of prepareForScan, so that the work started early runs with
    // isScanning() true and a second rescan() returns at once.
    setIsScanning(true);
    // The last scan's separator is replaced first (made anew on an
    // applications queue, the old one taken apart on the background queue),
    // while the extension groups are refreshed: what the views and dialogs
    // ask of the shared separator meanwhile (a report, whether a dropped
    // bundle is the system's) gets the new scan's answers, as it did from
    // the refresh's end on, and the extension items find it unusable, as
    // they found the old one once prepareForScan had run.
    m_pSearch->prepareFullSearchAhead();
    // prepareForScan reads this cached value when it decides whether actions are permitted, and
    // runFinalStepsOfScan reads it before it starts the sizes, so it is brought up to date before
    // both.
    DiskAccessRestoreManager::GetInstance().updateIsUserFolderAccessibleCachedValue();
    SizeCalculation::GetInstance().cancelAllCalculations();
    AppDependencyItemGenerator::GetInstance().clearCache();
    prepareForScan();
    SpotlightAppsSearcher::startSearchAhead();
    // The search for applications runs beside the extension groups'
    // refresh, which the main thread's turns make: what it reads of the
    // groups (their items' identifiers) waits until the refresh knows them
    // (ExtManager::withBundleIDsOfItems), what it adds to them (the browser
    // app extensions of the applications found) and the scan's end wait
    // for the refresh's end (ExtManager::afterRefresh); the refresh is
    // marked as running first.
    const std::weak_ptr<AppsListManager> weak = shared_from_this();
    ExtManager::sharedManager()->refreshGroupsWithCompletion([weak] {
        if (weak.lock())
            AppNotification::CreateScanSearchStartedNotification();
    });
    m_pSearch->findAppsDependenciesWithListener(shared_from_this());
}

// During a scan the request is only remembered, and runFinalStepsOfScan acts on it. As the memory
// is a single flag, three requests during one scan lead to one more scan, not three. When no scan
// runs, rescan() can still refuse because of the delegate.
void AppsListManager::rescanForced()
{
    if (!isScanning()) {
        rescan();
        return;
    }
    m_bNeedRescanAfterScanCompleted = true;
}

// Does nothing while a scan runs, and the completion is not called then either, so a caller that
// depends on it has to check isScanning() first. Otherwise the completion is kept and runs in
// runFinalStepsOfScan.
void AppsListManager::refindDependenciesIncludingApps(const QStringList& paths, Completion withCompletion)
{
    if (isScanning())
        return;
    AppReport::shared().clearStatusHistory();
    AppReport::shared().updateStatus(QStringLiteral("Refind dependencies including apps..."));
    // Has to be saved before prepareForScan empties both lists. runFinalStepsOfScan applies it to
    // the items that the new search has made.
    m_pSavedSelection = SelectionMemory::init();
    m_pSavedSelection->saveSelectionOfList(m_pAppsList);
    m_pSavedSelection->saveSelectionOfList(m_pLeftoversList);
    AppDependencyItemGenerator::GetInstance().clearCache();
    prepareForScan();
    m_pScanCompletion = std::move(withCompletion);
    startSearchAfterExtensionsRefresh([paths](const std::shared_ptr<AppsListManager>& manager) {
        manager->m_pSearch->refindAppsDependenciesWithListener(manager, paths);
    });
}

// Calls the start function from the completion of the refresh and posts the notification after it,
// so here the search follows the refresh, whereas rescan() runs the two side by side. If the
// manager is gone by then, neither happens.
void AppsListManager::startSearchAfterExtensionsRefresh(
    const std::function<void(const std::shared_ptr<AppsListManager>&)>& start)
{
    const std::weak_ptr<AppsListManager> weak = shared_from_this();
    ExtManager::sharedManager()->refreshGroupsWithCompletion([weak, start] {
        if (const auto manager = weak.lock()) {
            start(manager);
            AppNotification::CreateScanSearchStartedNotification();
        }
    });
}

void AppsListManager::prepareForScan()
{
    // This setter and the next one both post a check of the delayed tasks. The scanning flag is up
    // by the time those checks run, so waiting requests find the manager blocked and store
    // themselves again.
    setIsScanning(true);
    const auto& access = DiskAccessRestoreManager::GetInstance();
    setCanPerformActions(access.isApplicationsFolderAccessible() && access.isUserFolderAccessibleCachedValue());
    // Sent while the lists still hold the last scan's items; the next call empties them.
    AppNotification::CreatePrepareForRescanNotification();
    releaseItemsOffTheMainQueue();
    // The two size objects are made once in the constructor and live on from scan to scan, so what
    // they keep about the old files has to be dropped together with the items.
    m_appsSizes->forgetFiles();
    m_leftoversSizes->forgetFiles();
    ContentTrackerManager::sharedInstance().resetInfo();
    ExtManager::sharedManager()->prepareForFutureRefresh();
    TrashManager::sharedInstance()->markAsChanged();
    DependenciesTreeSeparator::markSharedInstanceAsCannotBeUsed();
}

void AppsListManager::releaseItemsOffTheMainQueue()
{
    // Taking apart the last scan's items, their related files and those
    // files' items, costs the main queue 10 to 20 ms on a large Mac; their
    // destructors only let go of memory, so a queue of its own does it
    // while the applications are searched, before the search rules read.
    // An item a view still holds goes with the view, as before.
    struct Released {
        std::vector<QMap<QString, AppsList::Entry>> lists;
        std::vector<std::shared_ptr<AppsGroupItem>> groups;
    };
    auto released = std::make_shared<Released>();
    // removeAllAppsFromModel hands the items back instead of destroying them, so the references
    // the lists had pass into the released object and nothing is taken apart in this loop.
    for (const auto& list : { m_pAppsList, m_pLeftoversList, m_pSkippedLeftoversList })
        released->lists.push_back(list->removeAllAppsFromModel());
    released->groups = std::exchange(m_groupsOfScan, {});
    // Never destroyed, like the process-wide queues: the process may exit
    // while items are still being let go of.
    static const auto* disposal = new std::shared_ptr<Platform::DispatchQueue>(
        Platform::DispatchQueue::createSerial(QStringLiteral("com.oruvex.appslistmanager.disposal")));
    // Moved, not copied: a copy left in this function could turn out to be the last reference and
    // destroy the items on this queue after all.
    ScanDisposal::dispose(*disposal, std::move(released));
}

void AppsListManager::onFoundAppsAndDependencies(const std::shared_ptr<void>&)
{
    // The search may end before the extension groups' refresh (it reads
    // their identifiers once known): their related files are searched once
    // every group holds its items.
    const std::weak_ptr<AppsListManager> weak = shared_from_this();
    ExtManager::sharedManager()->afterRefresh(Platform::DispatchQueue::main(), [weak] {
        if (const auto manager = weak.lock())
            manager->finishScanOnMainQueue();
    });
}

// The steps run strictly one after another: the extension search, the content tracker update, then
// onFinishScanning. Each completion returns to the main queue before it goes on, so the code does
// not depend on the queue a completion is called on. If the manager is gone meanwhile, the chain
// ends before onFinishScanning.
void AppsListManager::finishScanOnMainQueue()
{
    keepGroupsOfScan();
    AppReport::shared().updateStatus(QStringLiteral("Start search extensions..."));
    const std::weak_ptr<AppsListManager> weak = shared_from_this();
    ExtManager::sharedManager()->searchDependenciesWithCompletion([weak] {
        AppReport::shared().updateStatus(QStringLiteral("End search extensions..."));
        Platform::DispatchQueue::main()->async([weak] {
            ContentTrackerManager::sharedInstance().updateInfoWithCompletion([weak] {
                Platform::DispatchQueue::main()->async([weak] {
                    if (const auto manager = weak.lock())
                        manager->onFinishScanning();
                });
            });
        });
    });
}

// Holds the groups strongly until the next scan releases them, so that moveAppItem can still reach
// a group that no list keeps any more. It has to run after the search has filled the lists.
void AppsListManager::keepGroupsOfScan()
{
    m_groupsOfScan.clear();
    for (const auto& list : getAllLists()) {
        list->iterateAllItemsWithAction([this](const AppsList::Entry& item, bool&) {
            if (const auto group = std::dynamic_pointer_cast<AppsGroupItem>(item))
                m_groupsOfScan.push_back(group);
        });
    }
}

// Puts the final steps off by one more turn, so that work already waiting on the main queue runs
// first, for example change notices that the lists have posted for their listeners.
void AppsListManager::onFinishScanning()
{
    const std::weak_ptr<AppsListManager> weak = shared_from_this();
    Platform::DispatchQueue::main()->async([weak] {
        if (const auto manager = weak.lock())
            manager->runFinalStepsOfScan();
    });
}

void AppsListManager::runFinalStepsOfScan()
{
    if (DiskAccessRestoreManager::GetInstance().isUserFolderAccessibleCachedValue())
        startCalculateSizes();
    // Set up by refindDependenciesIncludingApps; a full rescan saves no selection. It is dropped
    // after use so that a later scan does not apply it again.
    if (m_pSavedSelection) {
        m_pSavedSelection->applySelectionToList(m_pAppsList);
        m_pSavedSelection->applySelectionToList(m_pLeftoversList);
        m_pSavedSelection.reset();
    }
    // Taken out of the member before it is called, so that a completion that starts another refind
    // can store its own, and this one does not run a second time.
    const Completion completion = std::exchange(m_pScanCompletion, nullptr);
    AppReport::shared().updateStatus(QStringLiteral("Scan is finished."));

    // The automatic selection is left to a scan that ends with no completion, no delayed task and
    // no rescan to follow. In the other cases the current data is reset and this stays false. The
    // call itself waits until the finished notification has gone out.
    bool selectFromDiskImage = false;
    if (completion) {
        AutoSelectByDmgManager::shared().resetCurrentData();
        // Lowered before the completion runs, so that the completion can start another scan or
        // make requests that a running scan would hold back.
        setIsScanning(false);
        completion();
    } else if (countOfDelayedTasks() > 0 || m_bNeedRescanAfterScanCompleted) {
        AutoSelectByDmgManager::shared().resetCurrentData();
        setIsScanning(false);
    } else {
        setIsScanning(false);
        selectFromDiskImage = true;
    }
    AppNotification::CreateScanFinishedNotification();
    // The flag is lowered before the call, since otherwise the next scan would end by starting yet
    // another one. The collected applications are sent only when no further scan was asked for.
    if (m_bNeedRescanAfterScanCompleted) {
        m_bNeedRescanAfterScanCompleted = false;
        rescan();
    } else {
        ServerCommunication::shared().fillAndSendCollectedInstalledApps();
    }
    if (selectFromDiskImage)
        AutoSelectByDmgManager::shared().tryToSelectSomeContent();
}

// Made on first use and shared by later callers until performAddAppsOperationNow takes it; the
// call after that begins a new operation.
std::shared_ptr<AddAppsOperation> AppsListManager::getAddAppsOpertion()
{
    if (!m_pAddAppsOperation)
        m_pAddAppsOperation = AddAppsOperation::init();
    return m_pAddAppsOperation;
}

void AppsListManager::performAddAppsOperation()
{
    performAddAppsOperationWithCompletion(nullptr);
}

void AppsListManager::performAddAppsOperationWithCompletion(Completion completion)
{
    // The pattern of the model requests below: while blocked, a request stores a closure that
    // calls the same method again, so the check is repeated when the task runs. The manager owns
    // the stored tasks, and the weak pointer keeps them from holding the manager alive in turn.
    if (isBlocked()) {
        const std::weak_ptr<AppsListManager> weak = shared_from_this();
        addDelayedTask([weak, completion = std::move(completion)] {
            if (const auto manager = weak.lock())
                manager->performAddAppsOperationWithCompletion(completion);
        });
        return;
    }
    performAddAppsOperationNow(std::move(completion));
}

void AppsListManager::performAddAppsOperationNow(Completion completion)
{
    // Empties the member before the operation starts, so that applications added while it runs
    // gather in a new operation.
    const auto operation = std::exchange(m_pAddAppsOperation, nullptr);
    if (!operation) {
        // Nothing is pending: an earlier request already took these tasks
        // (two requests joined in one scan), or none were added. Either way
        // this request is done.
        if (completion)
            completion();
        return;
    }
    operation->performForManager(shared_from_this(), completion);
}

void AppsListManager::removeFromModelAppItem(const Item& item)
{
    if (isBlocked()) {
        const std::weak_ptr<AppsListManager> weak = shared_from_this();
        addDelayedTask([weak, item] {
            if (const auto manager = weak.lock())
                manager->removeFromModelAppItem(item);
        });
        return;
    }
    if (!item)
        return;
    // Read when the request really runs, not when it was made. An application leaves the model,
    // while a leftover moves to the skipped list; an item of the skipped list or of no list stays
    // as it is.
    const auto list = item->getList();
    if (list == m_pAppsList)
        m_pAppsList->removeFromModelAppItem(item);
    else if (list == m_pLeftoversList)
        moveAppItem(item, m_pSkippedLeftoversList);
}

void AppsListManager::updateModelAfterRemoval(
    const QStringList& removedPaths, const std::vector<std::shared_ptr<DomainIdentifier>>& identifiers)
{
    if (isBlocked()) {
        const std::weak_ptr<AppsListManager> weak = shared_from_this();
        addDelayedTask([weak, removedPaths, identifiers] {
            if (const auto manager = weak.lock())
                manager->updateModelAfterRemoval(removedPaths, identifiers);
        });
        return;
    }
    // A set, because one file can belong to several applications and an application can be reached
    // both by a path and by its identifier; each is then cleaned once.
    std::set<std::shared_ptr<AppsContainer>> applications;
    for (const QString& path : removedPaths) {
        // The items of the review's own rows have told their holders.
        const auto item = AppDependencyItemGenerator::GetInstance().getCachedItemByPath(path);
        if (!item || item->isReportedRemoved() || !item->checkIsRemovedByUser())
            continue;
        // Gathered before the holders are told, as they may let go of the item in response.
        item->addAppItemsToSet(applications);
        AppDependencyItem::tellHoldersOfRemoval(item);
    }
    // Brings in applications for which no path led to a cached item. An identifier present in both
    // lists adds both items, and a null one adds none.
    for (const auto& identifier : identifiers) {
        for (const auto& list : { m_pAppsList, m_pLeftoversList }) {
            if (const auto item = identifier ? list->getAppWithIdentifier(identifier) : nullptr)
                applications.insert(item);
        }
    }
    for (const auto& application : applications) {
        if (const auto container = application ? application->dependenciesContainer() : nullptr)
            container->removeAllItemsRemovedByUser();
    }
    if (const auto groups = ExtManager::sharedManager()->extGroups()) {
        groups->markAllGroupsAsNeededToCheckRemovedItems();
        for (const auto& group : groups->allGroupsIncludeHidden()) {
            // A group that is still scanning is passed over here; it keeps the mark that was set
            // on all groups just before.
            if (!group->isScanning())
                group->checkRemovedItems();
        }
    }
}

// Acts at once on whichever list holds the item, the skipped one included. A leftover is really
// taken out here, not moved to the skipped list.
void AppsListManager::forceRemoveFromModelAppItem(const Item& item)
{
    if (const auto list = item ? item->getList() : nullptr)
        list->removeFromModelAppItem(item);
}

void AppsListManager::updateModelAfterAddToSkipListBundleWithPath(const QString& path)
{
    if (path.isEmpty())
        return;
    if (isBlocked()) {
        const std::weak_ptr<AppsListManager> weak = shared_from_this();
        // Keeps the path rather than the item: a scan clears the generator's cache, so the item
        // has to be looked up when the task runs.
        addDelayedTask([weak, path] {
            if (const auto manager = weak.lock())
                manager->updateModelAfterAddToSkipListBundleWithPath(path);
        });
        return;
    }
    updateModelAfterAddToSkipListBundleItem(AppDependencyItemGenerator::GetInstance().getCachedItemByPath(path));
}

void AppsListManager::updateModelAfterAddToSkipListBundleItem(const std::shared_ptr<AppDependencyItem>& item)
{
    const auto found = item ? item->getDepFileItem() : nullptr;
    if (!found || !found->isBundleDepItem())
        return;
    // The item's applications are taken first: once it left its groups it
    // no longer knows them.
    std::set<std::shared_ptr<AppsContainer>> apps;
    item->addAppItemsToSet(apps);
    // Collected into a set of its own, so that taking the item out of its groups does not disturb
    // the walk over them.
    std::set<std::shared_ptr<AppDependencyGroup>> groups;
    item->addAppDepGroupsToSet(groups);
    for (const auto& group : groups) {
        // The way from the group to its application goes through the list and the container, and a
        // link may be missing. Then the mark is skipped, but the item still leaves the group.
        const auto list = group->getGroupDependenciesList();
        const auto container = list ? list->container() : nullptr;
        if (const auto app = std::dynamic_pointer_cast<BaseAppItem>(container ? container->getAppItem() : nullptr))
            app->markThatHasElementInSkipList();
        group->removeDependencyItem(item);
    }
    for (const auto& app : apps) {
        // Group items are also given the path to skip; for a single application this step does
        // nothing.
        if (const auto group = std::dynamic_pointer_cast<AppsGroupItem>(app))
            group->addSkipPath(item->getPath());
    }
}

void AppsListManager::restoreFromSkipListLeftoverWithIdentifier(const std::shared_ptr<DomainIdentifier>& identifier)
{
    if (isBlocked()) {
        const std::weak_ptr<AppsListManager> weak = shared_from_this();
        addDelayedTask([weak, identifier] {
            if (const auto manager = weak.lock())
                manager->restoreFromSkipListLeftoverWithIdentifier(identifier);
        });
        return;
    }
    // Undoes what removeFromModelAppItem did to a leftover. When no skipped leftover has the
    // identifier nothing moves, yet the size calculation is still started.
    if (const auto item = m_pSkippedLeftoversList->getAppWithIdentifier(identifier))
        moveAppItem(item, m_pLeftoversList);
    SizeCalculation::GetInstance().startCalculate();
}

void AppsListManager::moveAppItem(const Item& item, const std::shared_ptr<AppsList>& toList)
{
    if (!item)
        return;
    // Read before the item leaves its list, because the removal may also detach it from its group.
    const auto parent = std::dynamic_pointer_cast<AppsGroupItem>(item->parent());
    if (const auto from = item->getList())
        from->removeFromModelAppItem(item);
    // Without a target the move is a plain removal.
    if (toList)
        toList->addAppItem(item);
    if (item->isGroupContainer())
        return;
    // The group the item was shown in follows its members; so does a group
    // of the scan that already left its list when its last member did.
    std::vector<std::shared_ptr<AppsGroupItem>> followers;
    if (parent)
        followers.push_back(parent);
    for (const auto& group : m_groupsOfScan) {
        const auto& saved = group->savedChildren();
        const bool isMember = std::any_of(saved.begin(), saved.end(),
            [&](const auto& member) { return member.get() == static_cast<const AppsListEntry*>(item.get()); });
        // Members are compared by address. The parent is often one of the scan's groups as well,
        // and the search in followers keeps it from being moved twice: with parent P and groups P
        // and Q that both saved the item, followers ends as P, Q.
        if (isMember && std::find(followers.begin(), followers.end(), group) == followers.end())
            followers.push_back(group);
    }
    for (const auto& group : followers)
        group->moveToPreferedList();
}

AppsListManager::Item AppsListManager::appByIdentifier(const std::shared_ptr<DomainIdentifier>& identifier) const
{
    // An application wins over a leftover of the same identifier. The skipped leftovers are not
    // searched.
    if (auto item = m_pAppsList->getAppWithIdentifier(identifier))
        return item;
    return m_pLeftoversList->getAppWithIdentifier(identifier);
}

AppsListManager::Item AppsListManager::findAppItemByAppPath(const QString& path) const
{
    if (path.isEmpty())
        return nullptr;
    // Knows only the files the generator has cached; a path that has not been met there gives
    // none, even if it exists on disk.
    const auto cached = AppDependencyItemGenerator::GetInstance().getCachedItemByPath(path);
    if (!cached)
        return nullptr;
    std::set<std::shared_ptr<AppsContainer>> apps;
    cached->addAppItemsToSet(apps);
    // One file can be held by several items, so they are ranked: an item that stands alone, then a
    // member of a group, then the group. A file held by group G and its member A gives A; if a
    // lone item B holds it too, the answer is B. Among several of one rank the last in the set is
    // taken, and the set is ordered by pointer, so callers must not count on which one it is.
    Item group;
    Item withParent;
    Item withoutParent;
    for (const auto& app : apps) {
        const auto entry = std::dynamic_pointer_cast<AppsListEntry>(app);
        if (!entry)
            continue;
        if (entry->isGroupContainer())
            group = entry;
        else if (entry->parent())
            withParent = entry;
        else
            withoutParent = entry;
    }
    if (withoutParent)
        return withoutParent;
    return withParent ? withParent : group;
}

AppsListManager::Items AppsListManager::findAppItemsFullyInTrash() const
{
    Items items;
    // Looks at applications only, members of groups included; an item without a dependencies
    // container is passed over.
    m_pAppsList->iterateAllItemsWithAction([&items](const AppsList::Entry& item, bool&) {
        const auto container = item ? item->dependenciesContainer() : nullptr;
        if (container && container->isAllBinariesInTrash())
            items.push_back(item);
    });
    return items;
}

AppsListManager::Items AppsListManager::appsInFolder(const QUrl& folder) const
{
    Items items;
    // A URL that is not a local file gives an empty path here and so no items.
    const QString path = folder.toLocalFile();
    if (path.isEmpty())
        return items;
    const QDir directory(path);
    // Lists direct children only, hidden ones included, in order of name; folders that are not
    // packages are not entered.
    for (const QString& name :
        directory.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name)) {
        const QString child = directory.filePath(name);
        if (!Platform::FilePackages::isFilePackageAtPath(child))
            continue;
        const auto item = findAppItemByAppPath(child);
        // Two packages can lead to the same item, so it is added once, at the place of the first.
        if (item && std::find(items.begin(), items.end(), item) == items.end())
            items.push_back(item);
    }
    return items;
}

AppsListManager::Items AppsListManager::appsRelatedForDomainIdenfier(
    const std::shared_ptr<DomainIdentifier>& identifier) const
{
    Items items;
    for (const auto& list : getAllLists()) {
        for (const auto& entry : list->getAppsWithSort(-1)) {
            const auto item = std::dynamic_pointer_cast<BaseAppItem>(entry);
            if (!item)
                continue;
            // A related top-level item is added alone, without looking at its members. Otherwise
            // the members are tested one by one: an unrelated group of three with two related
            // members adds those two and not the group.
            if (item->relatedToDomainIdentifier(identifier)) {
                items.push_back(entry);
                continue;
            }
            const auto group = std::dynamic_pointer_cast<AppsGroupItem>(item);
            if (!group)
                continue;
            for (const auto& child : group->childrenCopy()) {
                if (child->relatedToDomainIdentifier(identifier))
                    items.push_back(child);
            }
        }
    }
    return items;
}

bool AppsListManager::isVisibleApp(const Item& item) const
{
    // The answer of getList() is not enough: removeAllAppsFromModel does not detach items, so one
    // from an earlier scan may still name this list. The second check asks whether this very
    // object is stored.
    return item && item->getList() == m_pAppsList && m_pAppsList->isContainsAppItem(item);
}

bool AppsListManager::isVisibleLeftover(const Item& item) const
{
    return item && item->getList() == m_pLeftoversList && m_pLeftoversList->isContainsAppItem(item);
}

void AppsListManager::startCalculateSizes()
{
    SizeCalculation::GetInstance().calculateSizeOfAppsInList(m_appsSizes);
    SizeCalculation::GetInstance().calculateSizeOfAppsInList(m_leftoversSizes);
}

// The skipped leftovers have no size object, so that list gives none, just as a null list does.
std::shared_ptr<AppsListSizeCalculation> AppsListManager::sizesOfList(const std::shared_ptr<AppsList>& list) const
{
    if (list && list == m_pAppsList)
        return m_appsSizes;
    if (list && list == m_pLeftoversList)
        return m_leftoversSizes;
    return nullptr;
}

std::shared_ptr<SizeCalculationAppItem> AppsListManager::sizeCalculationItemOfApp(const Item& item) const
{
    const auto sizes = item ? sizesOfList(item->getList()) : nullptr;
    return sizes ? sizes->appItemFor(item) : nullptr;
}

std::shared_ptr<SizeCalculationDependencyItem> AppsListManager::sizeCalculationItemOfDependency(
    const std::shared_ptr<AppDependencyItem>& item) const
{
    if (!item)
        return nullptr;
    std::set<std::shared_ptr<AppsContainer>> holders;
    item->addAppItemsToSet(holders);
    // A file can have several holders; the first one whose list has sizes decides. Holders among
    // the skipped leftovers or in no list are passed over.
    for (const auto& holder : holders) {
        const auto entry = std::dynamic_pointer_cast<AppsListEntry>(holder);
        if (const auto sizes = entry ? sizesOfList(entry->getList()) : nullptr)
            return sizes->dependencyItemFor(item);
    }
    return nullptr;
}

// Only stores the task. It runs at the next checkDelayedTasks(), which setIsScanning and
// setCanPerformActions call.
void AppsListManager::addDelayedTask(Task task)
{
    if (!task)
        return;
    std::lock_guard lock(m_delayedTasksLock);
    m_delayedTasks.push_back(std::move(task));
}

void AppsListManager::checkDelayedTasks()
{
    // Unlike shared_from_this(), this does not throw when no shared pointer owns the manager; the
    // posted block then finds nothing to lock and returns.
    const std::weak_ptr<AppsListManager> weak = weak_from_this();
    Platform::DispatchQueue::main()->async([weak] {
        const auto manager = weak.lock();
        if (!manager)
            return;
        std::vector<Task> tasks;
        {
            std::lock_guard lock(manager->m_delayedTasksLock);
            // The tasks are taken out and run without the lock, in the order they were added. A
            // request that is still blocked calls addDelayedTask, which takes the lock and grows
            // the member, not the vector being walked; it then waits for the next check.
            tasks.swap(manager->m_delayedTasks);
        }
        for (const Task& task : tasks)
            task();
    });
}

// Tasks that checkDelayedTasks has already taken out are not counted.
size_t AppsListManager::countOfDelayedTasks() const
{
    std::lock_guard lock(m_delayedTasksLock);
    return m_delayedTasks.size();
}
