/*
 * Runs DelayedTask against the real main run loop: a request made while nothing is pending opens a
 * period that ends in one run, requests inside that period join it, and a later request opens the
 * next. Each test makes its requests, then pumps the loop until the recorded runs meet a
 * condition. Delays are given in seconds, the clock readings in milliseconds.
 */
#include "Core/DelayedTask.h"

#include "LeadingPeriods.h"

#include "Platform/Dispatch/RunLoop.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <memory>
#include <vector>

namespace DelayedTaskTestFile {

namespace {

// Lets the main loop run until the clock reaches the given time.
void runUntilElapsed(const QElapsedTimer& clock, qint64 ms)
{
    Platform::RunLoop::runUntil([&] { return clock.elapsed() >= ms; }, 10.0);
}

} // namespace

// Lower bounds are measured strictly; upper bounds are loose for loaded
// machines.
TEST(DelayedTaskTest, RequestsWithinTheDelayRunOnceAtTheFirstRequestsDueTime)
{
    QElapsedTimer clock;
    std::vector<qint64> requests;
    std::vector<qint64> runs;
    DelayedTask task(0.2, [&] { runs.push_back(clock.elapsed()); });
    const auto request = [&] {
        requests.push_back(clock.elapsed());
        task.doTask();
    };

    clock.start();
    request();
    runUntilElapsed(clock, 100);
    request();
    runUntilElapsed(clock, 180);
    // The requests fall near 0, 100 and 180 ms, so the run is due near 200; a delay restarted by
    // each request would end near 380.
    request();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !runs.empty(); }, 30.0));
    // A trailing task would run 0.2 s after the last request.
    if (requests.back() < runs[0]) {
        // Compared only if the third request came before the run; on a slow machine it may come
        // after and belong to the next period.
        EXPECT_LT(runs[0], requests.back() + 200);
    }

    runUntilElapsed(clock, 300);
    request();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return runs.size() >= 2; }, 30.0));
    // Once nothing is pending, nothing more runs.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !task.isPending(); }, 30.0));
    expectLeadingPeriods(requests, runs, 200);
}

TEST(DelayedTaskTest, RequestAfterTheRunStartsANewPeriod)
{
    QElapsedTimer clock;
    std::vector<qint64> runs;
    DelayedTask task(0.1, [&] { runs.push_back(clock.elapsed()); });

    clock.start();
    task.doTask();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return runs.size() == 1; }, 30.0));
    EXPECT_FALSE(task.isPending());
    runUntilElapsed(clock, 150);

    const qint64 secondRequest = clock.elapsed();
    task.doTask();
    EXPECT_TRUE(task.isPending());
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return runs.size() == 2; }, 30.0));
    EXPECT_GE(runs[1] - secondRequest, 99);
    EXPECT_LT(runs[1] - secondRequest, 2000);
}

TEST(DelayedTaskTest, RequestFromTheBlockStartsTheNextPeriod)
{
    int runs = 0;
    std::unique_ptr<DelayedTask> task;
    task = std::make_unique<DelayedTask>(0.05, [&] {
        // Only the first run asks again, so the chain ends at two.
        if (++runs == 1)
            task->doTask();
    });
    task->doTask();
    EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return runs == 2; }, 30.0));
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !task->isPending(); }, 30.0));
    EXPECT_EQ(runs, 2);
}

TEST(DelayedTaskTest, PendingRunDiesWithTheTask)
{
    int runs = 0;
    auto task = std::make_unique<DelayedTask>(0.05, [&] { ++runs; });
    task->doTask();
    task.reset();
    // The wait is twice the task's delay, so a run that outlived the task would be counted.
    ASSERT_TRUE(TestSupport::runPastDelay(0.1));
    EXPECT_EQ(runs, 0);
}

} // namespace DelayedTaskTestFile
