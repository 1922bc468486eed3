#pragma once

#include "Model/Removal/UnifiedRemoveItemListener.h"
#include "Model/Removal/UnifiedRemovedInfoCheckListener.h"

#include <QObject>
#include <QPointer>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

class FolderPreparer;
class IndependentFileGroups;
class VQLogReferences;
class UnifiedRemoveErrorInfo;
class UnifiedRemoveItem;
class UnifiedRemoverProgressListener;

namespace Platform {
class DispatchQueue;
} // namespace Platform

// One removal run: the items remove themselves strictly one after another,
// to the Trash or permanently. Failures are collected and, once every item
// was tried, the failed files are offered to the privileged retry. The run
// opens and closes the removal log, reports progress at most once a second,
// tells the helper program when it is over and calls its completion.
//
// An engine serves one run. Its state lives on its serial working queue;
// the items are asked to remove themselves on its remove queue; progress
// and the end of the run come on the main queue. Queued work holds the
// engine, so it lives until the run has ended.
class UnifiedRemover : public UnifiedRemoveItemListener,
                       public UnifiedRemovedInfoCheckListener,
                       public std::enable_shared_from_this<UnifiedRemover> {
    struct PassKey { };

public:
    using Items = std::vector<std::shared_ptr<UnifiedRemoveItem>>;
    using ErrorInfos = std::vector<std::shared_ptr<UnifiedRemoveErrorInfo>>;
    using Completion = std::function<void()>;
    // Shows the confirmation sheet of the Finder route on the window and
    // answers whether the user confirmed; the application's delegate
    // registers it. Without one (or without a window) the answer is yes.
    using FinderAlertPresenter
        = std::function<void(const QPointer<QObject>& window, bool onlyApps, std::function<void(bool)> completion)>;

    // The items that reported since their start: an open table of their
    // addresses, made once for the run's items, as a node for each item
    // cost an allocation at each report.
    class ReportedItems {
    public:
        // Room for that many items without growing.
        void reserve(size_t count);
        bool contains(const UnifiedRemoveItem* item) const;
        void insert(const UnifiedRemoveItem* item);
        void erase(const UnifiedRemoveItem* item);

    private:
        size_t homeOf(const UnifiedRemoveItem* item) const;
        // The item's slot, or the free one where it would go.
        size_t slotOf(const UnifiedRemoveItem* item) const;
        void grow(size_t size);

        std::vector<const UnifiedRemoveItem*> m_slots;
        size_t m_count = 0;
    };

    static std::shared_ptr<UnifiedRemover> initWithPermanentlyFlag(bool permanently);
    UnifiedRemover(PassKey, bool permanently);
    ~UnifiedRemover() override;

    static void setFinderAlertPresenter(FinderAlertPresenter presenter);

    // Starts the run and returns at once. A second call on the same engine
    // does nothing, and its completion is never called.
    void removeItems(
        const Items& items, const std::shared_ptr<UnifiedRemoverProgressListener>& listener, Completion completion);
    // Ends the run after the item in flight; before the start, the run will
    // start no item at all.
    void stop();

    // The failures, in no order; none until the run has ended.
    std::optional<ErrorInfos> getNotRemovedInfo() const;
    uint64_t getCountOfItems() const { return m_nCountOfItems.load(); }
    uint64_t getCountOfProcessedItems() const { return m_nCountOfProcessedItems.load(); }
    // Main queue only.
    void updateCountOfProcessedItems(uint64_t count) { m_nCountOfProcessedItems = count; }
    bool isRemoveFinished() const { return m_bRemoveFinished.load(); }

    bool isNeedRemoveToTrash() const override { return !m_removePermanently; }

    void setWindowForFinderAlert(QObject* window);
    QPointer<QObject> windowForFinderAlert() const;
    void setProgressListener(const std::shared_ptr<UnifiedRemoverProgressListener>& listener);
    void setRemoveCompletion(Completion completion);

    // Progress calls need strictly more than this many seconds between them
    // (1 s); tests shorten it.
    void setMinimumProgressInterval(double seconds);

    void onUnifiedItem(const std::shared_ptr<UnifiedRemoveItem>& item, bool removeCompleted,
        const std::optional<Platform::Error>& error) override;
    void askAboutAbilityToRemoveWithTextAboutRemovingOnlyApps(
        bool onlyApps, std::function<void(bool)> completion) override;
    void onUnifiedRemoveErrorInfosWasResolvedAndRemoved(const ErrorInfos& infos) override;
    void onUnifiedRemoveErrorInfosWereNotRetried(const ErrorInfos& infos, const Platform::Error& reason) override;

private:
    using Clock = std::chrono::steady_clock;

    // What happened during a run of items on the remove queue, in order:
    // the start of an item (with its index) or a report.
    struct RunEvent {
        std::shared_ptr<UnifiedRemoveItem> item;
        int32_t startedIndex = -1; // -1 for a report
        bool success = false;
        std::optional<Platform::Error> error;
    };
    struct Run {
        std::vector<RunEvent> events;
    };

    // All of these run on the working queue.
    void removeNextItem();
    std::shared_ptr<Platform::DispatchQueue> getCurrentRemoveQueue();
    // On the remove queue: removes the items from the index on, one after
    // another, for as long as each reports before its removal returns.
    void removeItemsFrom(int32_t index);
    // On the remove queue: removes the groups' items on two threads and
    // adds their starts and reports to the run in list order, as one
    // after another would have; first: the run is the first of its
    // removeItemsFrom(). Returns the place after the last item that went
    // from the first group on: all of them unless a stop came, which only
    // the items in flight outlast.
    size_t removeSideBySide(const IndependentFileGroups& groups, bool first, Run& run);
    void removeUnifiedItem(const std::shared_ptr<UnifiedRemoveItem>& item);
    // continues: the remove queue went on with the next item itself.
    void handleRun(const std::vector<RunEvent>& events, bool continues);
    void handleReport(
        const std::shared_ptr<UnifiedRemoveItem>& item, bool success, const std::optional<Platform::Error>& error);
    // False for a second report of an item.
    bool acceptReport(
        const std::shared_ptr<UnifiedRemoveItem>& item, bool success, const std::optional<Platform::Error>& error);
    // Lets the log look at the files of the items done so far.
    void settleLogOfDoneItems();
    bool isStopped() const { return m_bRemoveCanceled || m_stopRequested.load(); }
    bool isNeedUpdateListener() const;
    void updateListenerForced(bool force);
    void doPostRemoveTasks();
    void removedProcessFinished();
    void onRemoveAllItemsFinished();

    // Main queue.
    void finishOnMainQueue();
    void logFailures() const;

    int32_t m_nCurrentRemoveItemIndex = 0;
    Items m_arrItemsForRemove;
    const std::shared_ptr<Platform::DispatchQueue> m_pWorkingQueue;
    int32_t m_nCurrentRemoveQueue = 0;
    const int32_t m_nCountOfRemoveQueues = 1;
    int32_t m_nCountOfRemoveQueuesThatFinishWork = 0;
    const std::shared_ptr<Platform::DispatchQueue> m_pRemoveQueue1;
    // Remove queue only: opens the next folders of a run to the Trash
    // ahead of it.
    const std::unique_ptr<FolderPreparer> m_folderPreparer;
    std::atomic<bool> m_bRemoveFinished { false };
    bool m_bRemoveCanceled = false;
    std::atomic<uint64_t> m_nCountOfProcessedItems { 0 };
    std::atomic<uint64_t> m_nCountOfItems { 0 };
    Clock::time_point m_pLastListenerUpdateDate;
    const bool m_removePermanently;
    bool isAllItemsProcessed = false;
    // An item is in flight between its start and its one report. A second
    // report of an item would start two items at once, so the reports of
    // items that reported already are ignored.
    bool m_itemInFlight = false;
    ReportedItems m_reportedItems;
    std::atomic<bool> m_started { false };
    // The removal log's references of the items, taken while they go.
    std::shared_ptr<VQLogReferences> m_logReferences;
    // Set by stop() at once, for a run on the remove queue to see before
    // its next item.
    std::atomic<bool> m_stopRequested { false };
    double m_minimumProgressInterval = 1.0;

    // The run on the remove queue, while one goes on: reports arriving
    // meanwhile, from any thread, join its events, so that the working
    // queue sees them after the starts they follow.
    std::mutex m_runLock;
    Run* m_activeRun = nullptr;

    mutable std::mutex m_lock; // the fields below
    QPointer<QObject> m_windowForFinderAlert;
    std::weak_ptr<UnifiedRemoverProgressListener> m_progressListener;
    Completion m_removeCompletion;
    std::vector<std::shared_ptr<UnifiedRemoveItem>> m_removedItems;
    std::set<std::shared_ptr<UnifiedRemoveErrorInfo>> m_notRemovedInfo;
};
