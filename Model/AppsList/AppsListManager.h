#pragma once

#include "Model/AppsList/AppsSearchListener.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class AddAppsOperation;
class AppDependencyItem;
class AppItemListsOwner;
class AppsGroupItem;
class AppsList;
class AppsListEntry;
class AppsListManagerDelegate;
class AppsListSizeCalculation;
class AppsSearch;
class DomainIdentifier;
class SelectionMemory;
class SizeCalculationAppItem;
class SizeCalculationDependencyItem;

// The one owner of the lists the main window shows: installed applications,
// leftovers, and the leftovers the user chose to skip. It runs full scans
// and partial rescans through its scan driver, runs the fixed steps that
// end every scan, and holds back requests that would change the lists while
// a scan fills them (or while the scanned folders cannot be read), replaying
// them in order once it may act.
//
// Main thread only, except onFoundAppsAndDependencies, which hops to the
// main queue itself. The scan's own work runs on background queues; the
// main thread never waits for it.
class AppsListManager : public AppsSearchListener, public std::enable_shared_from_this<AppsListManager> {
    struct PassKey { };

public:
    using Item = std::shared_ptr<AppsListEntry>;
    using Items = std::vector<Item>;
    using Task = std::function<void()>;
    using Completion = std::function<void()>;

    // Made once, on the first call, whatever the thread: the lists, the
    // scan driver, and the registrations the items and the separator rely
    // on (the lists' owner, the scanning state, the skip list's drop of a
    // hand-added application).
    static std::shared_ptr<AppsListManager> GetInstance();
    // For tests that run many cases in one process: the next GetInstance()
    // makes a new manager with empty lists, as a program just started. A
    // scan still running (a case that ended before its partial rescan) is
    // waited for first, running the main queue, for it reads the folders
    // the next case lays out anew.
    static void forgetSharedInstanceForTesting();
    explicit AppsListManager(PassKey);
    ~AppsListManager() override;

    std::shared_ptr<AppsList> getList() const { return m_pAppsList; }
    std::shared_ptr<AppsList> getLeftovers() const { return m_pLeftoversList; }
    std::shared_ptr<AppsList> getSkipLeftoversList() const { return m_pSkippedLeftoversList; }
    // The applications list, then the leftovers list.
    std::vector<std::shared_ptr<AppsList>> getAllLists() const;
    const std::shared_ptr<AppsSearch>& search() const { return m_pSearch; }

    bool isScanning() const { return m_isScanning.load(); }
    bool canPerformActions() const { return m_canPerformActions.load(); }
    // Both store the flag and schedule the replay of held requests, also
    // when the value stays the same.
    void setIsScanning(bool scanning);
    void setCanPerformActions(bool canPerform);

    // A full scan, unless one runs or the delegate refuses.
    void rescan();
    // A full scan now, or one more right after the running one.
    void rescanForced();
    // A partial rescan that adds the applications; ignored while scanning.
    // The completion is called once at the end of that scan.
    void refindDependenciesIncludingApps(const QStringList& paths, Completion withCompletion);

    // AppsSearchListener: discovery and separation are done; any thread.
    void onFoundAppsAndDependencies(const std::shared_ptr<void>& unused) override;

    // The pending add operation, made when there is none.
    std::shared_ptr<AddAppsOperation> getAddAppsOpertion();
    void performAddAppsOperation();
    // Performs the pending operation (held back while blocked). The
    // completion is called once when the operation is done, or at once when
    // there is nothing to perform.
    void performAddAppsOperationWithCompletion(Completion completion);

    // An application leaves the model, a leftover moves to the skipped
    // leftovers (held back while blocked).
    void removeFromModelAppItem(const Item& item);
    // Takes the item out of its list at once.
    void forceRemoveFromModelAppItem(const Item& item);
    // Held back while blocked; ignored for an empty path.
    void updateModelAfterAddToSkipListBundleWithPath(const QString& path);
    void updateModelAfterAddToSkipListBundleItem(const std::shared_ptr<AppDependencyItem>& item);
    // Held back while blocked.
    void restoreFromSkipListLeftoverWithIdentifier(const std::shared_ptr<DomainIdentifier>& identifier);
    // Out of its own list, into the given one (none: only out); a group it
    // belonged to follows its members.
    void moveAppItem(const Item& item, const std::shared_ptr<AppsList>& toList);

    // After a removal, whoever asked for it: a related file among the paths
    // that is gone leaves every application that lists it, the
    // applications it belonged to (and those of the identifiers) drop
    // their other files gone meanwhile, so one left without files leaves
    // its list, and every extension group lets go of its items gone (the
    // lists and the extensions know one file as separate items). Held back
    // while blocked.
    void updateModelAfterRemoval(
        const QStringList& removedPaths, const std::vector<std::shared_ptr<DomainIdentifier>>& identifiers);

    Item appByIdentifier(const std::shared_ptr<DomainIdentifier>& identifier) const;
    Item findAppItemByAppPath(const QString& path) const;
    Items findAppItemsFullyInTrash() const;
    Items appsInFolder(const QUrl& folder) const;
    Items appsRelatedForDomainIdenfier(const std::shared_ptr<DomainIdentifier>& identifier) const;
    bool isVisibleApp(const Item& item) const;
    bool isVisibleLeftover(const Item& item) const;

    void startCalculateSizes();
    // What the size calculation reads of an item, or of a related file, to
    // size it first: through the reader of the list that holds it, since the
    // calculation knows files by identity. None when neither list holds it.
    std::shared_ptr<SizeCalculationAppItem> sizeCalculationItemOfApp(const Item& item) const;
    std::shared_ptr<SizeCalculationDependencyItem> sizeCalculationItemOfDependency(
        const std::shared_ptr<AppDependencyItem>& item) const;
    bool isPossibleToRescan() const;
    void prepareForScan();
    // Empties the three lists and forgets the groups of the last scan; the
    // items are let go of on a queue of their own.
    void releaseItemsOffTheMainQueue();

    void addDelayedTask(Task task);
    void checkDelayedTasks();
    // For the status of the lists: how many requests are held back.
    size_t countOfDelayedTasks() const;

    std::shared_ptr<AppsListManagerDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(const std::shared_ptr<AppsListManagerDelegate>& delegate) { m_delegate = delegate; }

private:
    void setUpRegistrations();
    // The size reader of the applications or leftovers list; none for
    // another list.
    std::shared_ptr<AppsListSizeCalculation> sizesOfList(const std::shared_ptr<AppsList>& list) const;
    bool isBlocked() const { return !canPerformActions() || isScanning(); }
    void startSearchAfterExtensionsRefresh(const std::function<void(const std::shared_ptr<AppsListManager>&)>& start);
    void finishScanOnMainQueue();
    void onFinishScanning();
    void runFinalStepsOfScan();
    void keepGroupsOfScan();
    void performAddAppsOperationNow(Completion completion);

    const std::shared_ptr<AppsSearch> m_pSearch;
    const std::shared_ptr<AppsList> m_pAppsList;
    const std::shared_ptr<AppsList> m_pLeftoversList;
    const std::shared_ptr<AppsList> m_pSkippedLeftoversList;
    // How the size calculation reads the applications and leftovers lists.
    const std::shared_ptr<AppsListSizeCalculation> m_appsSizes;
    const std::shared_ptr<AppsListSizeCalculation> m_leftoversSizes;
    // The face the application items see (AppItemListsOwner).
    std::shared_ptr<AppItemListsOwner> m_pListsOwner;

    std::shared_ptr<AddAppsOperation> m_pAddAppsOperation;
    Completion m_pScanCompletion;
    bool m_bNeedRescanAfterScanCompleted = false;
    std::shared_ptr<SelectionMemory> m_pSavedSelection;
    std::atomic<bool> m_canPerformActions { false };
    std::atomic<bool> m_isScanning { false };
    std::weak_ptr<AppsListManagerDelegate> m_delegate;
    // Every group of the last scan: a group whose members all left its
    // list must still be able to follow them.
    std::vector<std::shared_ptr<AppsGroupItem>> m_groupsOfScan;

    mutable std::mutex m_delayedTasksLock;
    std::vector<Task> m_delayedTasks;
};
