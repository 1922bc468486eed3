#include "Model/Removal/UnifiedRemover.h"

#include "Core/RemoveMode.h"
#include "Core/UserDefaultsSettings.h"
#include "Core/VQLog.h"
#include "Model/Leftovers/FileMessage.h"
#include "Model/Removal/FolderPreparer.h"
#include "Model/Removal/IndependentFileGroups.h"
#include "Model/Removal/UnifiedFileRemover.h"
#include "Model/Removal/UnifiedRemoveErrorInfo.h"
#include "Model/Removal/UnifiedRemoveFileItem.h"
#include "Model/Removal/UnifiedRemoveItem.h"
#include "Model/Removal/UnifiedRemoverProgressListener.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Dispatch/Slices.h"

#include <QDebug>

#include <algorithm>
#include <array>
#include <cerrno>

namespace {

// A short run of items on the remove queue lasts at most this long: so
// long its files share their open folders and the listings read of them.
constexpr auto kLongestRun = std::chrono::milliseconds(100);

// A thread's removals share their open folders for one short run at most:
// a folder's listing, which confirms that its entries are the ones
// examined, is then read afresh, however long the items take (or the
// waits for the log's references between them).
class ShortRunScope {
public:
    void refresh()
    {
        const auto now = std::chrono::steady_clock::now();
        if (m_scope && now < m_end)
            return;
        m_scope.reset();
        m_scope.emplace();
        m_end = now + kLongestRun;
    }

    // Refreshed first.
    Platform::RemovalSession& session() { return m_scope->session(); }

private:
    std::optional<UnifiedFileRemover::RunScope> m_scope;
    std::chrono::steady_clock::time_point m_end;
};

std::mutex g_presenterLock;

UnifiedRemover::FinderAlertPresenter& presenterSlot()
{
    static UnifiedRemover::FinderAlertPresenter presenter;
    return presenter;
}

UnifiedRemover::FinderAlertPresenter finderAlertPresenter()
{
    std::lock_guard lock(g_presenterLock);
    return presenterSlot();
}

// The Mac's description of an error, as its log lines show it.
QString describe(const Platform::Error& error)
{
    return QStringLiteral("Error Domain=%1 Code=%2 \"%3\"")
        .arg(error.domain())
        .arg(error.code())
        .arg(error.localizedDescription());
}

} // namespace

std::shared_ptr<UnifiedRemover> UnifiedRemover::initWithPermanentlyFlag(bool permanently)
{
    return std::make_shared<UnifiedRemover>(PassKey {}, permanently);
}

UnifiedRemover::UnifiedRemover(PassKey, bool permanently)
    : m_pWorkingQueue(Platform::DispatchQueue::createSerial(QStringLiteral("com.oruvex.remove.duplicates.work")))
    , m_pRemoveQueue1(Platform::DispatchQueue::createSerial(QStringLiteral("com.oruvex.remove.duplicates.remover1")))
    , m_folderPreparer(permanently
              ? nullptr
              : std::make_unique<FolderPreparer>(Platform::DispatchQueue::createSerialKeepingThread(
                  QStringLiteral("com.oruvex.remove.duplicates.folders"),
                  Platform::DispatchQueue::Quality::Background)))
    , m_pLastListenerUpdateDate(Clock::now())
    , m_removePermanently(permanently)
{
}

UnifiedRemover::~UnifiedRemover() = default;

void UnifiedRemover::setFinderAlertPresenter(FinderAlertPresenter presenter)
{
    std::lock_guard lock(g_presenterLock);
    presenterSlot() = std::move(presenter);
}

void UnifiedRemover::setWindowForFinderAlert(QObject* window)
{
    std::lock_guard lock(m_lock);
    m_windowForFinderAlert = window;
}

QPointer<QObject> UnifiedRemover::windowForFinderAlert() const
{
    std::lock_guard lock(m_lock);
    return m_windowForFinderAlert;
}

void UnifiedRemover::setProgressListener(const std::shared_ptr<UnifiedRemoverProgressListener>& listener)
{
    std::lock_guard lock(m_lock);
    m_progressListener = listener;
}

void UnifiedRemover::setRemoveCompletion(Completion completion)
{
    std::lock_guard lock(m_lock);
    m_removeCompletion = std::move(completion);
}

void UnifiedRemover::setMinimumProgressInterval(double seconds)
{
    auto self = shared_from_this();
    m_pWorkingQueue->async([self, seconds] { self->m_minimumProgressInterval = seconds; });
}

void UnifiedRemover::ReportedItems::reserve(size_t count)
{
    size_t size = 16;
    while (size < count * 2)
        size *= 2;
    if (size > m_slots.size())
        grow(size);
}

size_t UnifiedRemover::ReportedItems::homeOf(const UnifiedRemoveItem* item) const
{
    return (uint64_t(reinterpret_cast<uintptr_t>(item)) * 0x9E3779B97F4A7C15ULL >> 20) & (m_slots.size() - 1);
}

size_t UnifiedRemover::ReportedItems::slotOf(const UnifiedRemoveItem* item) const
{
    const size_t mask = m_slots.size() - 1;
    size_t slot = homeOf(item);
    while (m_slots[slot] && m_slots[slot] != item)
        slot = (slot + 1) & mask;
    return slot;
}

bool UnifiedRemover::ReportedItems::contains(const UnifiedRemoveItem* item) const
{
    return item && m_count > 0 && m_slots[slotOf(item)] == item;
}

void UnifiedRemover::ReportedItems::insert(const UnifiedRemoveItem* item)
{
    if (!item)
        return;
    // At most half full, so that a look stops soon.
    if ((m_count + 1) * 2 > m_slots.size())
        grow(std::max<size_t>(16, m_slots.size() * 2));
    const size_t slot = slotOf(item);
    if (m_slots[slot])
        return;
    m_slots[slot] = item;
    ++m_count;
}

void UnifiedRemover::ReportedItems::erase(const UnifiedRemoveItem* item)
{
    if (!item || m_count == 0)
        return;
    const size_t mask = m_slots.size() - 1;
    size_t hole = slotOf(item);
    if (!m_slots[hole])
        return;
    m_slots[hole] = nullptr;
    --m_count;
    // The items after it in its run of taken slots that would no longer be
    // found past the hole move into it: each whose home lies at or before
    // the hole, seen from where it is.
    for (size_t next = (hole + 1) & mask; m_slots[next]; next = (next + 1) & mask) {
        if (((next - homeOf(m_slots[next])) & mask) >= ((next - hole) & mask)) {
            m_slots[hole] = m_slots[next];
            m_slots[next] = nullptr;
            hole = next;
        }
    }
}

void UnifiedRemover::ReportedItems::grow(size_t size)
{
    std::vector<const UnifiedRemoveItem*> old(size, nullptr);
    old.swap(m_slots);
    for (const UnifiedRemoveItem* item : old) {
        if (item)
            m_slots[slotOf(item)] = item;
    }
}

void UnifiedRemover::removeItems(
    const Items& items, const std::shared_ptr<UnifiedRemoverProgressListener>& listener, Completion completion)
{
    if (m_started.exchange(true))
        return;
    m_logReferences = VQLog::shared().beginLogForRemoveItemsInOrder(items);
    {
        std::lock_guard lock(m_lock);
        m_progressListener = listener;
        m_removeCompletion = std::move(completion);
    }
    m_nCountOfItems = items.size();
    m_nCountOfProcessedItems = 0;
    auto self = shared_from_this();
    m_pWorkingQueue->async([self, items]() mutable {
        self->m_arrItemsForRemove = std::move(items);
        self->m_reportedItems.reserve(self->m_arrItemsForRemove.size());
        self->m_nCurrentRemoveItemIndex = -1;
        self->m_nCountOfRemoveQueuesThatFinishWork = 0;
        self->m_pLastListenerUpdateDate = Clock::now();
        for (int32_t i = 0; i < self->m_nCountOfRemoveQueues; ++i)
            self->removeNextItem();
    });
}

void UnifiedRemover::stop()
{
    m_stopRequested = true;
    auto self = shared_from_this();
    m_pWorkingQueue->async([self] { self->m_bRemoveCanceled = true; });
}

std::optional<UnifiedRemover::ErrorInfos> UnifiedRemover::getNotRemovedInfo() const
{
    if (!m_bRemoveFinished.load())
        return std::nullopt;
    std::lock_guard lock(m_lock);
    return ErrorInfos(m_notRemovedInfo.begin(), m_notRemovedInfo.end());
}

void UnifiedRemover::removeNextItem()
{
    ++m_nCurrentRemoveItemIndex;
    if (!isStopped() && m_nCurrentRemoveItemIndex < int64_t(m_arrItemsForRemove.size())) {
        // The item is in flight once its start comes back with the run.
        m_itemInFlight = true;
        auto self = shared_from_this();
        const int32_t index = m_nCurrentRemoveItemIndex;
        getCurrentRemoveQueue()->async([self, index] { self->removeItemsFrom(index); });
        return;
    }
    ++m_nCountOfRemoveQueuesThatFinishWork;
    if (m_nCountOfRemoveQueuesThatFinishWork == m_nCountOfRemoveQueues) {
        isAllItemsProcessed = true;
        auto self = shared_from_this();
        m_pWorkingQueue->async([self] { self->doPostRemoveTasks(); });
    }
}

std::shared_ptr<Platform::DispatchQueue> UnifiedRemover::getCurrentRemoveQueue()
{
    // One remove queue, so items go strictly one at a time in list order.
    m_nCurrentRemoveQueue = (m_nCurrentRemoveQueue + 1) % m_nCountOfRemoveQueues;
    return m_pRemoveQueue1;
}

void UnifiedRemover::removeItemsFrom(int32_t index)
{
    // A file's removal is short: handing each item and each report between
    // the two queues would cost more than the removal. So the items follow
    // one another here while each reports before its removal returns; the
    // working queue then replays the starts and the reports in order. A
    // run stays short, so that progress keeps flowing; when it ended only
    // for its length, the next one follows at once while the working queue
    // replays this one.
    constexpr int kMostItemsPerRun = 256;
    // Fewer items are not worth waking a second thread for.
    constexpr size_t kLeastItemsSideBySide = 4;
    // The list is set before the first run and never changes.
    const int32_t count = int32_t(m_arrItemsForRemove.size());
    const auto removedAtOnce = [this](int32_t at) {
        const auto& item = m_arrItemsForRemove[size_t(at)];
        return item && item->fileItemRemovedAtOnce();
    };
    for (bool first = true;; first = false) {
        const auto runEnd = Clock::now() + kLongestRun;
        // The files of the run share their open folders and the facts of
        // the removal (the Trash, the helper's socket) for its short time.
        ShortRunScope files;
        files.refresh();
        Run run;
        // A start and a report for each item.
        run.events.reserve(2 * kMostItemsPerRun);
        {
            std::lock_guard lock(m_runLock);
            m_activeRun = &run;
        }
        bool continues = false;
        // Deleted files of independent folders go on two threads. Not
        // moves to the Trash: every rename into one folder takes the same
        // locks in the kernel, and two threads made those runs slower.
        const bool sideBySide = m_removePermanently && !m_stopRequested.load();
        const IndependentFileGroups groups = sideBySide
            ? IndependentFileGroups::from(m_arrItemsForRemove, size_t(index), kMostItemsPerRun, kLeastItemsSideBySide)
            : IndependentFileGroups();
        if (!groups.isEmpty()) {
            const size_t done = removeSideBySide(groups, first, run);
            continues = done == groups.itemCount() && index + int32_t(done) < count && !m_stopRequested.load();
            index += int32_t(done) - 1;
        } else {
            // The run's next folders are opened ahead while its items go:
            // moves to the Trash stay on this thread (see above), but the
            // folders they come from may be opened beside it.
            if (m_folderPreparer && !m_stopRequested.load())
                m_folderPreparer->begin(std::shared_ptr<const Items>(shared_from_this(), &m_arrItemsForRemove),
                    size_t(index), size_t(std::min(count, index + kMostItemsPerRun)), m_logReferences);
            // A stop is seen before the first item of a run that follows.
            for (int items = 1; first || !m_stopRequested.load(); ++items, ++index) {
                const auto item = m_arrItemsForRemove[size_t(index)];
                size_t started = 0;
                {
                    std::lock_guard lock(m_runLock);
                    started = run.events.size();
                    run.events.push_back(RunEvent { item, index, false, std::nullopt });
                }
                // Nothing is touched before the log has its reference.
                m_logReferences->waitBeforeTouching(size_t(index));
                // A long wait for the log (its references still being taken)
                // may outlast the run: the folders' listings are read
                // afresh then, as they confirm their entries only so long.
                files.refresh();
                if (m_folderPreparer)
                    files.session().offerFolder(m_folderPreparer->takeFor(size_t(index)));
                removeUnifiedItem(item);
                bool reported = false;
                {
                    std::lock_guard lock(m_runLock);
                    for (size_t i = started + 1; i < run.events.size() && !reported; ++i)
                        reported = run.events[i].startedIndex < 0 && run.events[i].item == item;
                }
                if (!reported || index + 1 >= count || m_stopRequested.load())
                    break;
                // Files that may go side by side start a run of their own.
                if (items >= kMostItemsPerRun || Clock::now() >= runEnd
                    || (sideBySide && !removedAtOnce(index) && removedAtOnce(index + 1))) {
                    continues = true;
                    break;
                }
            }
        }
        if (m_folderPreparer)
            m_folderPreparer->end();
        // Handed over under the lock: a report that comes later is queued
        // after the run.
        {
            std::lock_guard lock(m_runLock);
            m_activeRun = nullptr;
            auto self = shared_from_this();
            m_pWorkingQueue->async(
                [self, events = std::move(run.events), continues] { self->handleRun(events, continues); });
        }
        if (!continues)
            return;
        ++index;
    }
}

namespace {

// Hears the reports of the items one thread removes side by side, each
// item's before its removal returns, and keeps them by the item's place in
// the groups.
class SideBySideReports : public UnifiedRemoveItemListener {
public:
    struct Report {
        std::shared_ptr<UnifiedRemoveItem> item;
        bool success = false;
        std::optional<Platform::Error> error;
    };

    explicit SideBySideReports(size_t items)
        : firstReports(items)
    {
    }

    // Only permanent removals go side by side.
    bool isNeedRemoveToTrash() const override { return false; }
    void onUnifiedItem(const std::shared_ptr<UnifiedRemoveItem>& item, bool removeCompleted,
        const std::optional<Platform::Error>& error) override
    {
        std::lock_guard lock(m_lock);
        Report report { item, removeCompleted, error };
        if (!firstReports[current].item)
            firstReports[current] = std::move(report);
        else
            laterReports.emplace_back(current, std::move(report));
    }

    // The item whose removal goes now, by its place in the groups.
    size_t current = 0;
    // Read once every thread is done.
    std::vector<Report> firstReports;
    std::vector<std::pair<size_t, Report>> laterReports;

private:
    std::mutex m_lock;
};

} // namespace

size_t UnifiedRemover::removeSideBySide(const IndependentFileGroups& groups, bool first, Run& run)
{
    const std::vector<IndependentFileGroups::Group>& list = groups.groups();
    const size_t firstIndex = list.front().first;
    std::array<std::shared_ptr<SideBySideReports>, 2> reports;
    for (auto& heard : reports)
        heard = std::make_shared<SideBySideReports>(groups.itemCount());
    // Each place is written by the one thread that removes its item, and
    // read once both are done.
    std::vector<char> started(groups.itemCount(), 0);
    const auto removeOne = [this, firstIndex, &started](
                               const std::shared_ptr<SideBySideReports>& heard, ShortRunScope& scope, size_t at) {
        // Nothing is touched before the log has its reference.
        m_logReferences->waitBeforeTouching(at);
        scope.refresh();
        heard->current = at - firstIndex;
        started[at - firstIndex] = 1;
        m_arrItemsForRemove[at]->removeItemWithListener(heard);
    };
    // A stop is seen before each item, as one after another: the items in
    // flight on both threads end, and no other starts.
    const auto removeGroup = [this, &list, &removeOne](
                                 const std::shared_ptr<SideBySideReports>& heard, ShortRunScope& scope, size_t group) {
        for (size_t at = list[group].first; at < list[group].first + list[group].count; ++at) {
            if (m_stopRequested.load())
                return;
            removeOne(heard, scope, at);
        }
    };
    // Each thread takes the next group nobody took.
    std::atomic<size_t> nextGroup { 0 };
    Platform::performInSlices(reports.size(), reports.size(), [&](size_t slice) {
        ShortRunScope scope;
        while (!m_stopRequested.load()) {
            const size_t group = nextGroup++;
            if (group >= list.size())
                break;
            removeGroup(reports[slice], scope, group);
        }
    });
    // After a stop the items that went may leave a gap: the rest of the
    // folder the other thread was at.
    size_t done = groups.itemCount();
    while (done > 0 && !started[done - 1])
        --done;
    // The first item of the first run goes even after a stop, and no more
    // of its group, as one after another.
    if (done == 0 && first) {
        ShortRunScope scope;
        removeOne(reports[0], scope, firstIndex);
        done = 1;
    }
    if (done == 0)
        return 0;
    std::lock_guard lock(m_runLock);
    for (size_t at = 0; at < done; ++at) {
        if (!started[at])
            continue;
        const auto& item = m_arrItemsForRemove[firstIndex + at];
        run.events.push_back(RunEvent { item, int32_t(firstIndex + at), false, std::nullopt });
        bool reported = false;
        for (const auto& heard : reports) {
            SideBySideReports::Report& report = heard->firstReports[at];
            if (!report.item)
                continue;
            reported = true;
            run.events.push_back(RunEvent { std::move(report.item), -1, report.success, std::move(report.error) });
            for (auto& [place, more] : heard->laterReports) {
                if (place == at)
                    run.events.push_back(RunEvent { std::move(more.item), -1, more.success, std::move(more.error) });
            }
        }
        // The file remover reports before it returns; should an item not,
        // it counts as failed rather than hold up the run.
        if (!reported) {
            qWarning() << "UnifiedRemover: an item removed side by side did not report";
            run.events.push_back(RunEvent { item, -1, false, Platform::Error::posix(ECANCELED) });
        }
    }
    return done;
}

void UnifiedRemover::handleRun(const std::vector<RunEvent>& events, bool continues)
{
    {
        // The items hear their outcomes one after another; what they hand on
        // goes on together.
        const UnifiedRemoveItem::OutcomesTogether together;
        for (const RunEvent& event : events) {
            if (event.startedIndex >= 0) {
                m_nCurrentRemoveItemIndex = event.startedIndex;
                m_itemInFlight = true;
                // The same item may be listed twice; each listing reports once.
                m_reportedItems.erase(event.item.get());
                continue;
            }
            acceptReport(event.item, event.success, event.error);
        }
    }
    settleLogOfDoneItems();
    if (continues)
        return;
    // The last item reported within the run: on with the next. Otherwise
    // its report is still to come.
    if (!m_itemInFlight && !isAllItemsProcessed)
        removeNextItem();
}

void UnifiedRemover::removeUnifiedItem(const std::shared_ptr<UnifiedRemoveItem>& item)
{
    if (!item) {
        // Nothing to remove, but the run must go on.
        onUnifiedItem(nullptr, false, std::nullopt);
        return;
    }
    item->removeItemWithListener(shared_from_this());
}

void UnifiedRemover::onUnifiedItem(
    const std::shared_ptr<UnifiedRemoveItem>& item, bool removeCompleted, const std::optional<Platform::Error>& error)
{
    {
        std::lock_guard lock(m_runLock);
        if (m_activeRun) {
            m_activeRun->events.push_back(RunEvent { item, -1, removeCompleted, error });
            return;
        }
    }
    auto self = shared_from_this();
    m_pWorkingQueue->async([self, item, removeCompleted, error] { self->handleReport(item, removeCompleted, error); });
}

void UnifiedRemover::handleReport(
    const std::shared_ptr<UnifiedRemoveItem>& item, bool success, const std::optional<Platform::Error>& error)
{
    if (!acceptReport(item, success, error))
        return;
    settleLogOfDoneItems();
    if (!isAllItemsProcessed)
        removeNextItem();
}

void UnifiedRemover::settleLogOfDoneItems()
{
    // Only files moved settle: a permanent removal moves none.
    if (m_removePermanently)
        return;
    // Every item before the one in flight is done; so is that one once it
    // reported.
    const int64_t done = m_nCurrentRemoveItemIndex + (m_itemInFlight ? 0 : 1);
    if (m_logReferences && done > 0)
        m_logReferences->settleDone(size_t(std::min<int64_t>(done, int64_t(m_arrItemsForRemove.size()))));
}

bool UnifiedRemover::acceptReport(
    const std::shared_ptr<UnifiedRemoveItem>& item, bool success, const std::optional<Platform::Error>& error)
{
    if (!m_itemInFlight || m_reportedItems.contains(item.get())) {
        qWarning() << "UnifiedRemover: a second report of an item is ignored";
        return false;
    }
    m_itemInFlight = false;
    m_reportedItems.insert(item.get());
    if (item && success && !m_removePermanently && m_logReferences && m_nCurrentRemoveItemIndex >= 0)
        m_logReferences->noteRemoved(size_t(m_nCurrentRemoveItemIndex));
    if (item) {
        item->onUnifiedRemoveItemRemoveCompleted(success, error);
        if (success) {
            {
                std::lock_guard lock(m_lock);
                m_removedItems.push_back(item);
            }
            updateListenerForced(false);
        } else {
            std::lock_guard lock(m_lock);
            m_notRemovedInfo.insert(UnifiedRemoveErrorInfo::initWithItem(item, error));
        }
    }
    return true;
}

bool UnifiedRemover::isNeedUpdateListener() const
{
    const std::chrono::duration<double> elapsed = Clock::now() - m_pLastListenerUpdateDate;
    return elapsed.count() > m_minimumProgressInterval;
}

void UnifiedRemover::updateListenerForced(bool force)
{
    if (!force && !isNeedUpdateListener())
        return;
    m_pLastListenerUpdateDate = Clock::now();
    std::vector<std::shared_ptr<UnifiedRemoveItem>> removed;
    std::shared_ptr<UnifiedRemoverProgressListener> listener;
    {
        std::lock_guard lock(m_lock);
        removed.swap(m_removedItems);
        listener = m_progressListener.lock();
    }
    const uint64_t processed
        = uint64_t(std::clamp<int64_t>(m_nCurrentRemoveItemIndex, 0, int64_t(m_arrItemsForRemove.size())));
    auto self = shared_from_this();
    Platform::dispatchAsyncMain([self, listener, removed, processed] {
        self->m_nCountOfProcessedItems = processed;
        if (listener)
            listener->onUnifiedRemover(self, removed);
    });
}

void UnifiedRemover::doPostRemoveTasks()
{
    ErrorInfos infos;
    {
        std::lock_guard lock(m_lock);
        infos.assign(m_notRemovedInfo.begin(), m_notRemovedInfo.end());
    }
    auto self = shared_from_this();
    UnifiedFileRemover::GetInstance().checkNotRemovedItems(
        infos, self, [self] { self->m_pWorkingQueue->async([self] { self->removedProcessFinished(); }); });
}

void UnifiedRemover::removedProcessFinished()
{
    updateListenerForced(true);
    onRemoveAllItemsFinished();
}

void UnifiedRemover::onRemoveAllItemsFinished()
{
    VQLog::shared().endLog(m_logReferences);
    auto self = shared_from_this();
    Platform::dispatchAsyncMain([self] { self->finishOnMainQueue(); });
}

void UnifiedRemover::finishOnMainQueue()
{
    m_bRemoveFinished = true;
    logFailures();
    FileMessage::CreateMessageForHelperToCancelExcludeRemovedPaths()->transmit();
    Completion completion;
    {
        std::lock_guard lock(m_lock);
        completion = m_removeCompletion;
    }
    if (completion)
        completion();
}

void UnifiedRemover::logFailures() const
{
    std::lock_guard lock(m_lock);
    for (const auto& info : m_notRemovedInfo) {
        const auto fileItem = std::dynamic_pointer_cast<UnifiedRemoveFileItem>(info->item());
        if (!fileItem || !info->error())
            continue;
        const Platform::Error& error = *info->error();
        QString line = QStringLiteral("try remove \"%1\" ended with error %2")
                           .arg(fileItem->getUnifiedRemoveFileItemPath(), describe(error));
        const QVariant underlying = error.userInfo().value(Platform::Error::UnderlyingErrorKey);
        if (underlying.isValid()) {
            const QString text = underlying.canConvert<Platform::Error>()
                ? describe(underlying.value<Platform::Error>())
                : underlying.toString();
            line += QStringLiteral("; underlyingError %1").arg(text);
        }
        qInfo().noquote() << line;
    }
}

void UnifiedRemover::askAboutAbilityToRemoveWithTextAboutRemovingOnlyApps(
    bool onlyApps, std::function<void(bool)> completion)
{
    if (UserDefaultsSettings::fileRemoveMode() == RemoveMode::shell) {
        completion(true);
        return;
    }
    auto self = shared_from_this();
    Platform::dispatchAsyncMain([self, onlyApps, completion = std::move(completion)] {
        const auto answer = [self, completion](bool confirmed) {
            self->m_pWorkingQueue->async([completion, confirmed] { completion(confirmed); });
        };
        const QPointer<QObject> window = self->windowForFinderAlert();
        const FinderAlertPresenter presenter = finderAlertPresenter();
        if (!presenter || !window) {
            answer(true);
            return;
        }
        presenter(window, onlyApps, answer);
    });
}

void UnifiedRemover::onUnifiedRemoveErrorInfosWereNotRetried(const ErrorInfos& infos, const Platform::Error& reason)
{
    auto self = shared_from_this();
    m_pWorkingQueue->async([self, infos, reason] {
        std::lock_guard lock(self->m_lock);
        for (const auto& info : infos) {
            if (info && self->m_notRemovedInfo.erase(info) != 0)
                self->m_notRemovedInfo.insert(UnifiedRemoveErrorInfo::initWithItem(info->item(), reason));
        }
    });
}

void UnifiedRemover::onUnifiedRemoveErrorInfosWasResolvedAndRemoved(const ErrorInfos& infos)
{
    auto self = shared_from_this();
    m_pWorkingQueue->async([self, infos] {
        for (const auto& info : infos) {
            if (!info)
                continue;
            {
                std::lock_guard lock(self->m_lock);
                if (!self->m_notRemovedInfo.contains(info))
                    continue;
            }
            // What must follow the removal may still fail: the item stays
            // not removed, for that reason.
            const std::optional<Platform::Error> failure
                = info->item() ? info->item()->finishRemovalFoundDone() : std::nullopt;
            {
                std::lock_guard lock(self->m_lock);
                self->m_notRemovedInfo.erase(info);
                if (failure)
                    self->m_notRemovedInfo.insert(UnifiedRemoveErrorInfo::initWithItem(info->item(), failure));
            }
            if (!info->item() || failure)
                continue;
            info->item()->onUnifiedRemoveItemRemoveCompleted(true, std::nullopt);
            std::lock_guard lock(self->m_lock);
            self->m_removedItems.push_back(info->item());
        }
        self->updateListenerForced(false);
    });
}
