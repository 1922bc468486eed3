/*
 * Exercises the start/stop trigger, the worker pool and the batching collector through listeners
 * that record what they are told. Pool and collector results are awaited on a condition variable,
 * with the recorded lists guarded by a mutex, so a test waits for a count before it compares. One
 * Recorder serves as both delegate and workers of a pool, and so sees begins, completions and
 * processed objects together. The tests on overlap, on waiting and on spinning also lean on sleep
 * times, so changing a work time can change what they prove.
 */
#include "Core/ObjectsProcessor.h"
#include "Core/SafeCollector.h"
#include "Core/StartStopTrigger.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <ctime>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace ObjectsProcessorTestFile {

namespace {

// Notes the cycle as it stands inside the callback, which shows whether the count moves before or
// after the listener is told. It has no lock, since the test reads the journal on its own thread
// right after its calls.
class RecordingTriggerListener : public StartStopTriggerListener {
public:
    void onTriggerStarted(StartStopTrigger& trigger) override
    {
        journal << QStringLiteral("start %1").arg(trigger.cycle());
    }
    void onTriggerStopped(StartStopTrigger& trigger) override
    {
        journal << QStringLiteral("stop %1").arg(trigger.cycle());
    }
    QStringList journal;
};

TEST(StartStopTriggerTest, TellsOnlyRealChangesAndCountsStops)
{
    const auto listener = std::make_shared<RecordingTriggerListener>();
    StartStopTrigger trigger(listener);
    EXPECT_TRUE(trigger.isPaused());
    EXPECT_EQ(trigger.cycle(), 1u);
    trigger.stop(); // paused already
    trigger.start();
    trigger.start();
    trigger.stop();
    trigger.stop();
    trigger.start();
    // Three of the six calls change the state. The first stop finds the trigger paused and leaves
    // the cycle at 1; the stop after the start raises it to 2 before telling the listener, and the
    // last start reports the same 2.
    EXPECT_EQ(listener->journal, (QStringList { "start 1", "stop 2", "start 2" }));
    EXPECT_EQ(trigger.cycle(), 2u);
    EXPECT_FALSE(trigger.isPaused());
}

// Measures processor time of the whole process rather than elapsed time. A worker that loops
// without sleeping therefore shows up while the test thread sleeps, and sleeping threads add next
// to nothing.
double processCpuSeconds()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

// Records what the pool does; each object is an int, processed by sleeping
// a little so that workers overlap.
class Recorder : public ObjectProcessorDelegate,
                 public ObjectProcessorWorker,
                 public std::enable_shared_from_this<Recorder> {
public:
    explicit Recorder(std::chrono::milliseconds workTime = std::chrono::milliseconds(20))
        : m_workTime(workTime)
    {
    }

    // Hands out this same object for each worker, so performWorkForObject can run on several
    // threads at once. shared_from_this needs an owning shared_ptr to exist already, so a Recorder
    // has to be built through makeRecorder, not on the stack.
    std::shared_ptr<ObjectProcessorWorker> createWorker() override
    {
        ++workersCreated;
        return shared_from_this();
    }
    void onObjectsProcessorWorkBegin(ObjectsProcessor&) override { ++begins; }
    void onObjectsProcessorWorkCompleted(ObjectsProcessor&) override
    {
        // The count changes under the mutex that waiters hold while testing it, so a wake-up
        // cannot slip in between their test and their sleep.
        std::lock_guard lock(m_mutex);
        ++completions;
        m_changed.notify_all();
    }
    void performWorkForObject(const std::any& object) override
    {
        const int now = ++m_running;
        int seen = maxConcurrent.load();
        // Raises the maximum without a lock. A failed exchange loads the current value into seen:
        // with now 3 and seen 2, if another thread has stored 4, seen becomes 4 and the loop ends
        // without overwriting it.
        while (now > seen && !maxConcurrent.compare_exchange_weak(seen, now)) { }
        std::this_thread::sleep_for(m_workTime);
        --m_running;
        std::lock_guard lock(m_mutex);
        // any_cast throws unless the object holds exactly an int, which is what numbers() and the
        // literal in addObject put in.
        processed.push_back(std::any_cast<int>(object));
        m_changed.notify_all();
    }

    // Gives false on timeout. The condition is tested before sleeping, so a count reached earlier
    // returns at once. The count runs over the recorder's whole life, which is why a second run is
    // awaited with 2, not 1.
    bool waitForCompletions(int count, double seconds = 20)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::duration<double>(seconds), [&] { return completions >= count; });
    }
    bool waitForProcessed(size_t count, double seconds = 20)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(
            lock, std::chrono::duration<double>(seconds), [&] { return processed.size() >= count; });
    }
    std::vector<int> processedCopy()
    {
        std::lock_guard lock(m_mutex);
        return processed;
    }

    std::atomic<int> workersCreated { 0 };
    std::atomic<int> begins { 0 };
    // A plain int, like the list of processed objects, because m_mutex guards both; the atomic
    // counters are read by the tests without the lock.
    int completions = 0;
    std::atomic<int> maxConcurrent { 0 };
    std::vector<int> processed;

private:
    std::chrono::milliseconds m_workTime;
    std::atomic<int> m_running { 0 };
    std::mutex m_mutex;
    std::condition_variable m_changed;
};

std::shared_ptr<Recorder> makeRecorder(std::chrono::milliseconds workTime = std::chrono::milliseconds(20))
{
    return std::make_shared<Recorder>(workTime);
}

// Holds from up to from + count - 1, so numbers(0, 3) gives 0, 1, 2.
std::vector<std::any> numbers(int from, int count)
{
    std::vector<std::any> objects;
    for (int i = from; i < from + count; ++i)
        objects.emplace_back(i);
    return objects;
}

TEST(ObjectsProcessorTest, AutoStartPoolProcessesEverythingOnceAtMostFourAtATime)
{
    const auto recorder = makeRecorder();
    const auto pool = ObjectsProcessor::create(4, recorder, true);
    // The workers are made by create itself, before there is an object to work on.
    EXPECT_EQ(recorder->workersCreated, 4);
    EXPECT_FALSE(pool->isWorking());

    pool->addObjects(numbers(0, 10));
    ASSERT_TRUE(recorder->waitForCompletions(1));
    std::vector<int> processed = recorder->processedCopy();
    // Four threads finish in no fixed order, so the list is sorted before comparing; a lost or
    // doubled object would still show.
    std::sort(processed.begin(), processed.end());
    EXPECT_EQ(processed, (std::vector<int> { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9 }));
    EXPECT_EQ(recorder->begins, 1);
    EXPECT_LE(recorder->maxConcurrent, 4);
    EXPECT_GE(recorder->maxConcurrent, 2); // the workers did overlap
    // Looked at right after the completion callback, so the pool has to leave its working state
    // before it tells the delegate.
    EXPECT_FALSE(pool->isWorking());

    // One more object starts the pool again.
    pool->addObject(10);
    ASSERT_TRUE(recorder->waitForCompletions(2));
    EXPECT_EQ(recorder->begins, 2);
    EXPECT_EQ(recorder->processedCopy().size(), 11u);
}

TEST(ObjectsProcessorTest, TakesTheNewestObjectFirst)
{
    const auto recorder = makeRecorder(std::chrono::milliseconds(1));
    const auto pool = ObjectsProcessor::create(1, recorder, true);
    pool->addObjects(numbers(0, 5));
    ASSERT_TRUE(recorder->waitForCompletions(1));
    // A single worker makes the order definite. The whole list is in place before the first object
    // is taken, so 4 goes first and 0 last.
    EXPECT_EQ(recorder->processedCopy(), (std::vector<int> { 4, 3, 2, 1, 0 }));
}

TEST(ObjectsProcessorTest, WithoutAutoStartObjectsWaitForTheController)
{
    const auto recorder = makeRecorder(std::chrono::milliseconds(1));
    const auto pool = ObjectsProcessor::create(2, recorder, false);
    pool->addObjects(numbers(0, 3));
    // Long against the 1 ms of work, so a pool that started by itself would have left traces by
    // now.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_TRUE(recorder->processedCopy().empty());
    EXPECT_EQ(recorder->begins, 0);

    pool->getController()->start();
    ASSERT_TRUE(recorder->waitForCompletions(1));
    EXPECT_EQ(recorder->processedCopy().size(), 3u);
    EXPECT_EQ(recorder->begins, 1);
}

TEST(ObjectsProcessorTest, APoolWithoutDelegateDropsObjectsAndStillCompletes)
{
    const auto pool = ObjectsProcessor::create(2, nullptr, true);
    pool->addObjects(numbers(0, 4));
    // No recorder can signal here, so the test polls isWorking. Both loops share one deadline,
    // which keeps a stuck pool from hanging the test.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    // Let it start, then wait for the completion.
    while (!pool->isWorking() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    while (pool->isWorking() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_FALSE(pool->isWorking());
}

// An idle pool and a pool stopped with objects waiting must both sit still:
// no loop may go round without sleeping.
TEST(ObjectsProcessorTest, EndsWithoutSpinning)
{
    const auto recorder = makeRecorder(std::chrono::milliseconds(1));
    const auto pool = ObjectsProcessor::create(4, recorder, true);
    pool->addObjects(numbers(0, 8));
    ASSERT_TRUE(recorder->waitForCompletions(1));

    double before = processCpuSeconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    // One thread spinning through the 1.5 s pause would use about 1.5 s of processor time, well
    // above the 0.25 s allowed.
    EXPECT_LT(processCpuSeconds() - before, 0.25) << "idle pool";

    // Stopped by hand while objects wait: they stay, and nothing polls.
    const auto slow = makeRecorder(std::chrono::milliseconds(300));
    const auto stopped = ObjectsProcessor::create(1, slow, false);
    stopped->addObjects(numbers(0, 5));
    stopped->getController()->start();
    ASSERT_TRUE(slow->waitForProcessed(1));
    // At 300 ms an object, the first ends long before the five are done, and the single worker may
    // already hold the second. That one is allowed to finish, hence the pause before the count is
    // taken.
    stopped->getController()->stop();
    std::this_thread::sleep_for(std::chrono::milliseconds(500)); // the object in hand ends
    const size_t processedAtStop = slow->processedCopy().size();
    before = processCpuSeconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    EXPECT_LT(processCpuSeconds() - before, 0.25) << "stopped pool";
    EXPECT_EQ(slow->processedCopy().size(), processedAtStop);
    EXPECT_LT(processedAtStop, 5u);

    // The next start takes up what was left.
    stopped->getController()->start();
    // Awaits the first completion, so the stop by hand must not have reported one; otherwise this
    // would return at once with fewer than five objects processed.
    ASSERT_TRUE(slow->waitForCompletions(1));
    EXPECT_EQ(slow->processedCopy().size(), 5u);
}

class BatchRecorder : public SafeCollectorListener {
public:
    // Unpacks the items before taking the lock, and stores an empty batch as well, since the test
    // of forced pushes counts one.
    void onSafeCollector(SafeCollector&, const std::vector<std::any>& items) override
    {
        std::vector<int> batch;
        for (const auto& item : items)
            batch.push_back(std::any_cast<int>(item));
        std::lock_guard lock(m_mutex);
        batches.push_back(batch);
        m_changed.notify_all();
    }
    bool waitForBatches(size_t count)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return batches.size() >= count; });
    }
    std::vector<std::vector<int>> batches;

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
};

TEST(SafeCollectorTest, HandsOverFullBatchesThenWhatIsLeftWhenForced)
{
    const auto listener = std::make_shared<BatchRecorder>();
    const auto collector = SafeCollector::create(listener, 3);
    for (int i = 0; i < 7; ++i)
        collector->addObject(i);
    collector->pushObjectsForced();
    collector->pushObjectsForced();
    // With a batch size of 3, objects 2 and 5 each fill a batch. The first forced push hands over
    // the remaining 6, and the second hands over an empty batch instead of staying silent, which
    // makes four.
    ASSERT_TRUE(listener->waitForBatches(4));
    EXPECT_EQ(listener->batches, (std::vector<std::vector<int>> { { 0, 1, 2 }, { 3, 4, 5 }, { 6 }, {} }));
}

TEST(SafeCollectorTest, AListLargerThanTheBatchGoesOverWhole)
{
    const auto listener = std::make_shared<BatchRecorder>();
    const auto collector = SafeCollector::create(listener, 3);
    std::vector<std::any> five;
    for (int i = 0; i < 5; ++i)
        five.emplace_back(i);
    collector->addObjects(std::move(five));
    collector->addObject(5);
    collector->pushObjectsForced();
    ASSERT_TRUE(listener->waitForBatches(2));
    // The size is a threshold, not a cap: five objects added together pass 3 and go over unsplit.
    // Object 5 then waits alone until it is forced out.
    EXPECT_EQ(listener->batches, (std::vector<std::vector<int>> { { 0, 1, 2, 3, 4 }, { 5 } }));
}

} // namespace

} // namespace ObjectsProcessorTestFile
