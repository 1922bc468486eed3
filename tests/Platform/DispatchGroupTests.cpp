/*
 * Exercises groups, counting semaphores and sliced parallel work with real threads and short
 * sleeps. Most tests hold some work back, check that nothing is reported early, then let it go and
 * check the report. Blocks sent to the main queue make progress while the test's own thread runs
 * the loop, which is why runUntil or a drain stands between the steps. Elapsed times are checked
 * against lower bounds, so a slow machine does not fail them.
 */
#include <gtest/gtest.h>

#include "Platform/Dispatch/ConcurrentPool.h"
#include "Platform/Dispatch/DispatchGroup.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Dispatch/Slices.h"
#include "PlatformTestUtil.h"
#include "TestSupport.h"

#include <QCoreApplication>
#include <QThread>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>

namespace DispatchGroupTestsFile {

using Platform::DispatchGroup;
using Platform::DispatchQueue;
using Platform::DispatchSemaphore;
using Platform::RunLoop;
using PlatformTestUtil::secondsSince;

TEST(DispatchGroup, NotifyRunsOnItsQueueOnlyWhenEveryEnterHasLeft)
{
    auto group = DispatchGroup::create();
    group->enter();
    group->enter();
    bool notified = false;
    QThread* notifiedOn = nullptr;
    // Plain variables are enough here: the main queue's blocks run on the same thread that reads
    // them below.
    group->notify(DispatchQueue::main(), [&] {
        notified = true;
        notifiedOn = QThread::currentThread();
    });
    // Takes the count from 2 to 1. Joining first means the leave has happened before the drain, so
    // a notification sent too early would already be in the main queue.
    std::thread([&] { group->leave(); }).join();
    ASSERT_TRUE(TestSupport::drainMainQueue()); // where the notification would be
    EXPECT_FALSE(notified) << "notified with work still outstanding";
    std::thread([&] { group->leave(); }).join();
    ASSERT_TRUE(RunLoop::runUntil([&] { return notified; }, 30));
    EXPECT_EQ(notifiedOn, QCoreApplication::instance()->thread());
}

TEST(DispatchGroup, NotifyOnAnEmptyGroupRunsSoon)
{
    auto group = DispatchGroup::create();
    bool notified = false;
    group->notify(DispatchQueue::main(), [&] { notified = true; });
    EXPECT_TRUE(RunLoop::runUntil([&] { return notified; }, 30));
}

TEST(DispatchGroup, WaitTimesOutWhileWorkIsOutstanding)
{
    auto group = DispatchGroup::create();
    group->enter();
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(group->wait(0.1));
    // The bound lies 1 ms under the 0.1 s timeout, which leaves room for rounding between clocks.
    EXPECT_GE(secondsSince(start), 0.099);

    std::thread leaver([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        group->leave();
    });
    // The group still holds the first enter, so this wait has to be ended by the leave from the
    // other thread, long before its 10 s are over.
    EXPECT_TRUE(group->wait(10));
    leaver.join();
    EXPECT_TRUE(group->wait(0)); // empty: answers at once
}

TEST(DispatchGroup, AsyncBlocksAreWaitedFor)
{
    auto group = DispatchGroup::create();
    auto queue = DispatchQueue::createConcurrent(QStringLiteral("com.oruvex.test.group"));
    std::atomic<int> finished { 0 };
    for (int i = 0; i < 8; ++i) {
        group->async(queue, [&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            // Counted after the sleep, so a wait that returned too early would find fewer than 8.
            ++finished;
        });
    }
    ASSERT_TRUE(group->wait(10));
    EXPECT_EQ(finished.load(), 8);
}

TEST(DispatchGroup, UnbalancedLeaveDoesNotCorruptTheCount)
{
    auto group = DispatchGroup::create();
    group->enter();
    group->leave();
    group->leave(); // one too many: ignored
    // Had the extra leave taken the count to -1, this enter would bring it back to 0 and the wait
    // below would succeed at once.
    group->enter();
    EXPECT_FALSE(group->wait(0.05)) << "an extra leave cancelled a later enter";
    group->leave();
    EXPECT_TRUE(group->wait(0));
}

TEST(DispatchSemaphore, WaitTimesOutWithoutSignal)
{
    DispatchSemaphore semaphore;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(semaphore.wait(0.1));
    EXPECT_GE(secondsSince(start), 0.099);
}

TEST(DispatchSemaphore, CountsSignals)
{
    // Start value and signals add up; each wait takes one.
    DispatchSemaphore semaphore(2);
    semaphore.signal();
    // 2 at the start plus 1 signal makes 3 waits that succeed without blocking; the fourth finds
    // nothing left.
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(semaphore.wait(0)) << i;
    EXPECT_FALSE(semaphore.wait(0));
}

TEST(DispatchSemaphore, SignalFromAnotherThreadWakesTheWaiter)
{
    auto semaphore = DispatchSemaphore::create();
    // Taken before the signaller exists, so that its 50 ms sleep lies wholly
    // after it however late this thread runs again.
    const auto start = std::chrono::steady_clock::now();
    std::thread signaller([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        semaphore->signal();
    });
    EXPECT_TRUE(semaphore->wait(10));
    EXPECT_GE(secondsSince(start), 0.045);
    signaller.join();
}

TEST(DispatchSlices, EverySliceIsDoneOnceBeforeTheCallReturns)
{
    struct Case {
        std::size_t slices;
        std::size_t threads;
    };
    // No slices at all, a single slice, a single thread, more slices than threads, and more
    // threads than slices.
    for (const Case c : { Case { 0, 8 }, Case { 1, 8 }, Case { 3, 1 }, Case { 40, 8 }, Case { 5, 64 } }) {
        // One counter for each slice: a slice left out shows 0, one done twice shows 2.
        std::vector<std::atomic<int>> done(c.slices);
        std::mutex mutex;
        std::set<std::thread::id> threads;
        Platform::performInSlices(c.slices, c.threads, [&](std::size_t slice) {
            // Keeps a slice busy long enough for other threads to take some; otherwise one thread
            // could finish them all.
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            ++done[slice];
            // The counters are atomic, but the set is not and needs the lock.
            std::lock_guard lock(mutex);
            threads.insert(std::this_thread::get_id());
        });
        for (std::size_t slice = 0; slice < c.slices; ++slice)
            EXPECT_EQ(done[slice].load(), 1) << c.slices << " slices, slice " << slice;
        // For 5 slices and 64 threads the limit is 5, for 40 and 8 it is 8. The outer max keeps
        // the limit at 1 when there are no slices.
        EXPECT_LE(threads.size(), std::max<std::size_t>(1, std::min(c.slices, c.threads))) << c.slices << " slices";
    }
}

// With every pool thread busy, the caller does the slices itself and
// returns: it does not wait for helpers the pool has not started.
TEST(DispatchSlices, TheCallDoesNotWaitForHelpersThePoolHasNotStarted)
{
    constexpr int kPoolThreads = Platform::kConcurrentPoolThreads;
    const auto release = DispatchSemaphore::create(0);
    std::atomic<int> blocked { 0 };
    for (int i = 0; i < kPoolThreads; ++i) {
        DispatchQueue::global()->async([release, &blocked] {
            ++blocked;
            release->wait(30);
            // Passes the signal on: the single signal below frees one block, which frees the next,
            // until the whole pool is free.
            release->signal();
        });
    }
    // The pool must be fully occupied before the call starts, or a free thread could help and the
    // test would show nothing.
    ASSERT_TRUE(RunLoop::runUntil([&] { return blocked.load() == kPoolThreads; }, 10));
    std::atomic<int> done { 0 };
    std::atomic<bool> returned { false };
    // Runs on its own thread so that a call that hangs is reported after the timeout instead of
    // blocking the test.
    std::thread caller([&] {
        Platform::performInSlices(6, 8, [&](std::size_t) { ++done; });
        returned = true;
    });
    const bool returnedInTime = RunLoop::runUntil([&] { return returned.load(); }, 30);
    // Must come before the join: a call that did wait for the pool could not return while the pool
    // is held.
    release->signal();
    caller.join();
    EXPECT_TRUE(returnedInTime) << "waited for the busy pool";
    EXPECT_EQ(done.load(), 6);
    // The late helpers find nothing left, long after the call returned.
    ASSERT_TRUE(TestSupport::drainConcurrentPool());
    // A late helper that ran a slice again would push the count past 6.
    EXPECT_EQ(done.load(), 6);
}

} // namespace DispatchGroupTestsFile
