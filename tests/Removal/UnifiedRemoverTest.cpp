/*
 * Runs the remove engine over small lists of items and checks what it reports: start order,
 * counts, progress batches, failures and the end of the run. A test builds items, some written
 * under the caches folder and some made only to report in a special way, and gives them to a new
 * remover. It then turns the main run loop until the completion block has run, and only then reads
 * the counts, the recorded calls and the disk. Closing an item's gate before the start holds the
 * run at a known place. One test leaves the engine aside and checks its table of reported items
 * against a standard set.
 */
#include <gtest/gtest.h>

#include "Core/PathsGenerator.h"
#include "Model/Removal/UnifiedRemoveErrorInfo.h"
#include "Model/Removal/UnifiedRemover.h"
#include "Platform/Dispatch/RunLoop.h"
#include "RemovalTestSupport.h"
#include "TestSupport.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <QFile>
#include <QFileInfo>

#include <chrono>
#include <mutex>
#include <random>
#include <thread>
#include <unordered_set>

namespace UnifiedRemoverTestFile {

using namespace RemovalTest;

namespace {

// Numbers start at 1, so items[0] is "stem.1" and items[2] is "stem.3". Each path is a folder,
// since the data file is written inside it, and a removal has to take a folder that is not empty.
std::vector<std::shared_ptr<TestFileItem>> makeItems(int count, const QString& stem)
{
    std::vector<std::shared_ptr<TestFileItem>> items;
    for (int i = 1; i <= count; ++i) {
        const QString path = caches() + QStringLiteral("/%1.%2").arg(stem).arg(i);
        writeFile(path + QStringLiteral("/data"));
        items.push_back(std::make_shared<TestFileItem>(path));
    }
    return items;
}

// The range constructor turns each pointer into one to the base type. The items themselves stay
// shared, so a test can still ask its own list for starts and outcomes after the run.
UnifiedRemover::Items asItems(const std::vector<std::shared_ptr<TestFileItem>>& items)
{
    return UnifiedRemover::Items(items.begin(), items.end());
}

// An item that reports twice for one removal.
class ChattyItem : public UnifiedRemoveItem {
public:
    // Both reports name the same item and come before the call returns, so counting reports
    // instead of items would give one too many.
    void removeItemWithListener(const std::shared_ptr<UnifiedRemoveItemListener>& listener) override
    {
        listener->onUnifiedItem(shared_from_this(), true, std::nullopt);
        listener->onUnifiedItem(shared_from_this(), true, std::nullopt);
    }
};

// Items of one run that report either before their removal returns or a
// little later from another thread; each checks that it is the only one in
// flight and records the order in which they start.
class Sequence {
public:
    void started(int number)
    {
        std::lock_guard lock(m_lock);
        // Checked before the increment: an item that starts while an earlier one has not reported
        // finds 1 here and counts as an overlap.
        if (m_inFlight != 0)
            ++overlaps;
        ++m_inFlight;
        order.push_back(number);
    }
    void reported()
    {
        std::lock_guard lock(m_lock);
        --m_inFlight;
    }
    // Written under the lock, but read by the test without it, which is sound only once the run
    // has completed.
    int overlaps = 0;
    std::vector<int> order;

private:
    std::mutex m_lock;
    int m_inFlight = 0;
};

// Keeps a reference to the sequence, which therefore has to outlive the run.
class SequencedItem : public UnifiedRemoveItem {
public:
    SequencedItem(Sequence& sequence, int number, bool later)
        : m_sequence(sequence)
        , m_number(number)
        , m_later(later)
    {
    }
    void removeItemWithListener(const std::shared_ptr<UnifiedRemoveItemListener>& listener) override
    {
        m_sequence.started(m_number);
        // The report copies this pointer, which keeps the item, and with it the captured this,
        // alive until a detached thread has finished.
        const auto self = shared_from_this();
        const auto report = [this, self, listener] {
            // Has to come before the listener is told: the listener may start the next item at
            // once, and that one would find this one still in flight.
            m_sequence.reported();
            listener->onUnifiedItem(self, true, std::nullopt);
        };
        if (!m_later) {
            report();
            return;
        }
        // Nothing joins this thread. Its last use of the sequence comes before the report that the
        // run waits for, so the sequence on the test's stack is no longer needed when the run
        // ends.
        std::thread([report] {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            report();
        }).detach();
    }

private:
    Sequence& m_sequence;
    const int m_number;
    const bool m_later;
};

} // namespace

TEST(UnifiedRemoverTest, ItemsReportingAtOnceOrLaterRunOneAtATimeInListOrder)
{
    // Long stretches of items that report at once, broken by items that
    // report later from another thread.
    Sequence sequence;
    UnifiedRemover::Items items;
    std::vector<int> expected;
    for (int i = 0; i < 700; ++i) {
        // Items 7, 8, 307, 308, 607 and 608 report late. The pairs test a late item followed by
        // another late one, and between them lie 298 items, such as 9 to 306, that report at once.
        items.push_back(std::make_shared<SequencedItem>(sequence, i, i % 300 == 7 || i % 300 == 8));
        expected.push_back(i);
    }
    const auto remover = UnifiedRemover::initWithPermanentlyFlag(true);
    auto progress = std::make_shared<ProgressRecorder>();
    EXPECT_EQ(runToCompletion(remover, items, progress), 1);
    EXPECT_EQ(sequence.order, expected);
    EXPECT_EQ(sequence.overlaps, 0);
    EXPECT_EQ(remover->getCountOfProcessedItems(), 700u);
    // How many calls the items are spread over depends on timing, so the batch sizes are added up
    // instead.
    size_t delivered = 0;
    for (const auto& call : progress->calls)
        delivered += call.items.size();
    EXPECT_EQ(delivered, 700u);
    ASSERT_TRUE(remover->getNotRemovedInfo());
    EXPECT_TRUE(remover->getNotRemovedInfo()->empty());
}

TEST(UnifiedRemoverTest, StopWhileTheThirdOfTenIsInFlight)
{
    // One helper serves both passes, so its counts add up: one clear message after the first pass,
    // two after the second.
    RunningHelper helper;
    ASSERT_TRUE(helper.isReady());
    for (const bool permanently : { false, true }) {
        // Different stems keep the passes apart: the Trash still holds trashed.1 to trashed.3 when
        // the second pass checks that its own names are not there.
        const auto items = makeItems(10, permanently ? QStringLiteral("deleted") : QStringLiteral("trashed"));
        items[2]->closeGate();
        const auto remover = UnifiedRemover::initWithPermanentlyFlag(permanently);
        auto progress = std::make_shared<ProgressRecorder>();
        // Shared with the completion block, so that a block called after a failed assertion has
        // left the test still has a counter to write to.
        auto completions = std::make_shared<int>(0);
        remover->removeItems(asItems(items), progress, [completions] { ++*completions; });
        // Without this wait the stop could come during the first or second item, and fewer than
        // three would be processed.
        ASSERT_TRUE(items[2]->waitUntilStarted());
        // The stop comes before the gate opens. The other way round, the third item could report
        // first and the fourth could start.
        remover->stop();
        items[2]->openGate();
        ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return *completions > 0; }, 30));
        ASSERT_TRUE(helper.waitForClearMessages(permanently ? 2 : 1));
        // Lets a second completion or a late progress call arrive, so that the exact counts below
        // would show it.
        ASSERT_TRUE(TestSupport::drainMainQueue());

        EXPECT_EQ(*completions, 1);
        EXPECT_EQ(remover->getCountOfProcessedItems(), 3u);
        EXPECT_EQ(remover->getCountOfItems(), 10u);
        // Indexes 0 to 2 are gone, each with one start and one success; 3 to 9 are still on disk
        // and were never started.
        for (int i = 0; i < 10; ++i) {
            const QString path = items[size_t(i)]->getUnifiedRemoveFileItemPath();
            EXPECT_EQ(existsWithoutFollowing(path), i >= 3) << path.toStdString();
            EXPECT_EQ(items[size_t(i)]->starts(), i < 3 ? 1 : 0) << i;
            EXPECT_EQ(items[size_t(i)]->outcomes(), i < 3 ? std::vector<bool> { true } : std::vector<bool> {}) << i;
            EXPECT_EQ(
                existsWithoutFollowing(trash() + QLatin1Char('/') + QFileInfo(path).fileName()), !permanently && i < 3);
        }
        // Every removed item reached the listener, on the main thread, and
        // the last call came with the final count.
        size_t delivered = 0;
        for (const auto& call : progress->calls) {
            delivered += call.items.size();
            EXPECT_TRUE(call.onMainThread);
        }
        EXPECT_EQ(delivered, 3u);
        ASSERT_FALSE(progress->calls.empty());
        EXPECT_EQ(progress->calls.back().processed, 3u);
        const auto failures = remover->getNotRemovedInfo();
        ASSERT_TRUE(failures);
        EXPECT_TRUE(failures->empty());
    }
    // One exclusion per file moved to the Trash, none for the deleted ones;
    // one clear message per run.
    QStringList expected;
    for (int i = 1; i <= 3; ++i)
        expected.append(caches() + QStringLiteral("/trashed.%1").arg(i));
    EXPECT_EQ(helper.excludedPaths(), expected);
    EXPECT_EQ(helper.clearMessages(), 2);
}

TEST(UnifiedRemoverTest, AnEmptyRunStillEnds)
{
    RunningHelper helper;
    ASSERT_TRUE(helper.isReady());
    for (const bool permanently : { false, true }) {
        const auto remover = UnifiedRemover::initWithPermanentlyFlag(permanently);
        EXPECT_FALSE(remover->getNotRemovedInfo()) << "no answer before the end";
        auto progress = std::make_shared<ProgressRecorder>();
        // The single call comes with an empty batch and a count of 0, so a listener hears from a
        // run that had nothing to do.
        EXPECT_EQ(runToCompletion(remover, {}, progress), 1);
        ASSERT_EQ(progress->calls.size(), 1u);
        EXPECT_TRUE(progress->calls[0].items.empty());
        EXPECT_EQ(progress->calls[0].processed, 0u);
        ASSERT_TRUE(remover->getNotRemovedInfo());
        EXPECT_TRUE(remover->getNotRemovedInfo()->empty());
    }
    EXPECT_TRUE(helper.waitForClearMessages(2));
    EXPECT_TRUE(helper.excludedPaths().isEmpty());
}

TEST(UnifiedRemoverTest, MissingPathsAndBrokenLinks)
{
    RunningHelper helper;
    ASSERT_TRUE(helper.isReady());
    const QString missing = caches() + QStringLiteral("/com.example.missing");
    const QString link = caches() + QStringLiteral("/com.example.broken-link");
    // No file is written in this test, and a link cannot be made in a folder that does not exist.
    QDir().mkpath(caches());
    // The target is never created, so a check that follows links would take this link for a
    // missing file.
    ASSERT_TRUE(QFile::link(caches() + QStringLiteral("/nothing-here"), link));
    const auto missingItem = std::make_shared<TestFileItem>(missing);
    const auto linkItem = std::make_shared<TestFileItem>(link);
    const auto noPath = std::make_shared<TestFileItem>(QString());

    const auto remover = UnifiedRemover::initWithPermanentlyFlag(false);
    EXPECT_EQ(runToCompletion(remover, { missingItem, linkItem, noPath }, nullptr), 1);
    ASSERT_TRUE(helper.waitForClearMessages(1));
    // What is already gone, or has no path at all, counts as removed and is no failure.
    for (const auto& item : { missingItem, linkItem, noPath })
        EXPECT_EQ(item->outcomes(), std::vector<bool> { true });
    EXPECT_EQ(helper.excludedPaths(), QStringList { link }) << "the missing path is not announced";
    EXPECT_FALSE(existsWithoutFollowing(link));
    EXPECT_EQ(QFileInfo(trash() + QStringLiteral("/com.example.broken-link")).symLinkTarget(),
        caches() + QStringLiteral("/nothing-here"))
        << "the link itself is in the Trash";
    EXPECT_TRUE(remover->getNotRemovedInfo()->empty());
}

TEST(UnifiedRemoverTest, ProgressIsHeldBackWithinTheInterval)
{
    const auto items = makeItems(4, QStringLiteral("held"));
    const auto remover = UnifiedRemover::initWithPermanentlyFlag(true);
    auto progress = std::make_shared<ProgressRecorder>();
    // All four end within a second of the start: only the forced call at
    // the end delivers them, together.
    EXPECT_EQ(runToCompletion(remover, asItems(items), progress), 1);
    ASSERT_EQ(progress->calls.size(), 1u);
    EXPECT_EQ(progress->calls[0].items.size(), 4u);
    EXPECT_EQ(progress->calls[0].processed, 4u);

    // With the interval shortened, a slow item lets the ones before it out.
    const auto more = makeItems(3, QStringLiteral("paced"));
    // The first item can end while the second is held, so there is something to let out before the
    // end of the run.
    more[1]->closeGate();
    const auto paced = UnifiedRemover::initWithPermanentlyFlag(true);
    paced->setMinimumProgressInterval(0.05);
    auto pacedProgress = std::make_shared<ProgressRecorder>();
    auto done = std::make_shared<bool>(false);
    paced->removeItems(asItems(more), pacedProgress, [done] { *done = true; });
    ASSERT_TRUE(more[1]->waitUntilStarted());
    // Held past the interval (a time load can only lengthen), so that the
    // held item's end lets out what came before it.
    Platform::RunLoop::runFor(0.2);
    more[1]->openGate();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return *done; }, 30));
    // A lower bound, because timing may split the three items further: one call after the held
    // item, and the forced one at the end.
    ASSERT_GE(pacedProgress->calls.size(), 2u);
    size_t delivered = 0;
    for (const auto& call : pacedProgress->calls)
        delivered += call.items.size();
    EXPECT_EQ(delivered, 3u);
    EXPECT_EQ(pacedProgress->calls.back().processed, 3u);
}

TEST(UnifiedRemoverTest, AnEngineServesOneRun)
{
    const auto items = makeItems(2, QStringLiteral("once"));
    const auto remover = UnifiedRemover::initWithPermanentlyFlag(true);
    EXPECT_EQ(runToCompletion(remover, { items[0] }, nullptr), 1);
    auto second = std::make_shared<int>(0);
    remover->removeItems({ items[1] }, nullptr, [second] { ++*second; });
    // Gives a completion that was queued by mistake the chance to run before the count is expected
    // to be 0.
    ASSERT_TRUE(TestSupport::drainMainQueue());
    EXPECT_EQ(*second, 0);
    EXPECT_EQ(items[1]->starts(), 0);
    EXPECT_TRUE(existsWithoutFollowing(items[1]->getUnifiedRemoveFileItemPath()));

    // Stopped before the start: nothing is removed, the run still ends.
    const auto stopped = UnifiedRemover::initWithPermanentlyFlag(true);
    // The item refused above is still on disk and serves again here; a run that is stopped first
    // completes with 0 processed.
    stopped->stop();
    EXPECT_EQ(runToCompletion(stopped, { items[1] }, nullptr), 1);
    EXPECT_EQ(items[1]->starts(), 0);
    EXPECT_EQ(stopped->getCountOfProcessedItems(), 0u);
}

// The table of items that reported: every item inserted and not erased
// since is found, and no other, through growing, reserving and erasing in
// the middle of runs of taken slots. The addresses (never followed) come
// ten to a place in the table: 16 bytes apart, as objects on the heap, and
// each also at ten distances that a table's place does not tell apart.
TEST(UnifiedRemoverTest, TheReportedItemsAreThoseInsertedAndNotErased)
{
    // Number 87, for example, gives 0x10000 + 7 * 16 + (2 << 44). The 400 numbers are 40 low parts
    // with 10 high parts each, all different and none null.
    const auto address = [](int number) {
        return reinterpret_cast<const UnifiedRemoveItem*>(
            uintptr_t(0x10000) + uintptr_t(number % 40) * 16 + (uintptr_t(number / 40) << 44));
    };
    // With 0 and 5 the table has to grow during the steps; with 400 there is room asked for every
    // address from the start.
    for (const size_t reserved : { size_t(0), size_t(5), size_t(400) }) {
        UnifiedRemover::ReportedItems table;
        table.reserve(reserved);
        std::unordered_set<const UnifiedRemoveItem*> expected;
        // The fixed seed, set anew for each size, gives all three tables the same steps, so a
        // failure at a named step can be repeated.
        std::mt19937 random(7);
        for (int step = 0; step < 4000; ++step) {
            const auto* item = address(int(random() % 400));
            // About one step in three erases, whether or not the item is there, and inserts may
            // repeat. In the long run some 267 of the 400 are present, so both cases come up
            // often.
            if (random() % 3 == 0) {
                table.erase(item);
                expected.erase(item);
            } else {
                table.insert(item);
                expected.insert(item);
            }
            // All the addresses are looked up after each step, so an erase that hides another item
            // is caught at the step that did it.
            for (int number = 0; number < 400; ++number)
                ASSERT_EQ(table.contains(address(number)), expected.count(address(number)) == 1)
                    << "reserved " << reserved << ", step " << step << ", item " << number;
        }
        EXPECT_FALSE(table.contains(nullptr));
    }
}

TEST(UnifiedRemoverTest, FailuresAreKeptAndASecondReportIsIgnored)
{
    // A file on a read-only volume: it cannot be deleted, and no retry
    // could help.
    const auto file = std::make_shared<TestFileItem>(QStringLiteral("/Volumes/Archive/Notes.txt"));
    const auto chatty = std::make_shared<ChattyItem>();
    const auto after = makeItems(1, QStringLiteral("after"));

    const auto remover = UnifiedRemover::initWithPermanentlyFlag(true);
    auto progress = std::make_shared<ProgressRecorder>();
    // The failing item goes first and the one that reports twice second, so the last item's
    // success shows that the run went on past both.
    EXPECT_EQ(runToCompletion(remover, { file, chatty, after[0] }, progress), 1);

    EXPECT_EQ(file->outcomes(), std::vector<bool> { false });
    ASSERT_TRUE(file->lastError());
    EXPECT_EQ(file->lastError()->code(), EROFS);
    EXPECT_EQ(after[0]->outcomes(), std::vector<bool> { true }) << "a failure never ends the run";
    const auto failures = remover->getNotRemovedInfo();
    ASSERT_TRUE(failures);
    ASSERT_EQ(failures->size(), 1u);
    EXPECT_EQ(failures->front()->item(), file);
    // The failed item counts as processed but is not delivered to the progress listener: 3
    // processed, 1 failure, 2 delivered.
    EXPECT_EQ(remover->getCountOfProcessedItems(), 3u);
    size_t delivered = 0;
    for (const auto& call : progress->calls)
        delivered += call.items.size();
    EXPECT_EQ(delivered, 2u) << "the chatty item counted once";
}

} // namespace UnifiedRemoverTestFile
