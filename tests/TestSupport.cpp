/*
 * Helpers that point the test process at an app bundle, wait for queued work or timers, and name
 * the running test. The waiting helpers share one pattern: post something that changes a shared
 * flag or counter, then run the loop until the change is seen or the time is up. The bundle path
 * is kept in a global, so prepareProcess() has to run before mainAppBundlePath() is of use.
 */
#include "TestSupport.h"

#include "Platform/Dispatch/ConcurrentPool.h"
#include "Platform/Dispatch/DispatchGroup.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/Bundle.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sys/stat.h>

namespace {
QString g_appDir;
}

namespace TestSupport {

bool isInsideSandbox()
{
    const char* mark = std::getenv("BRISKO_MACBOX");
    struct stat st { };
    return mark && std::strcmp(mark, "1") == 0 && stat("/Users", &st) == 0 && stat("/Applications", &st) == 0;
}

void prepareProcess(const char* appDir)
{
    g_appDir = QString::fromUtf8(appDir);
    Platform::Bundle::setMainBundlePathForTesting(g_appDir);
}

QString mainAppBundlePath()
{
    return g_appDir;
}

bool drainMainQueue(double timeoutSeconds)
{
    // The flag is shared with the block, not a local, because after a timeout the block may still
    // run when this function has returned.
    auto reached = std::make_shared<bool>(false);
    Platform::dispatchAsyncMain([reached] { *reached = true; });
    return Platform::RunLoop::runUntil([reached] { return *reached; }, timeoutSeconds);
}

bool drainConcurrentPool(double timeoutSeconds)
{
    // Each block holds its thread until all of them hold one.
    const auto taken = std::make_shared<std::atomic<int>>(0);
    const auto allTaken = Platform::DispatchSemaphore::create(0);
    for (int thread = 0; thread < Platform::kConcurrentPoolThreads; ++thread) {
        Platform::DispatchQueue::global()->async([taken, allTaken, timeoutSeconds] {
            // With four threads, the first three blocks wait and the fourth signals; each woken
            // block signals again, which frees the next one in a chain.
            if (++*taken < Platform::kConcurrentPoolThreads)
                allTaken->wait(timeoutSeconds);
            allTaken->signal();
        });
    }
    return Platform::RunLoop::runUntil(
        [taken] { return taken->load() == Platform::kConcurrentPoolThreads; }, timeoutSeconds);
}

bool runPastDelay(double seconds, double timeoutSeconds)
{
    auto fired = std::make_shared<bool>(false);
    // The delay is cut to whole milliseconds, so 0.0015 seconds becomes 1.
    QTimer::singleShot(
        int(seconds * 1000), Qt::PreciseTimer, QCoreApplication::instance(), [fired] { *fired = true; });
    return Platform::RunLoop::runUntil([fired] { return *fired; }, timeoutSeconds);
}

QString currentTestName()
{
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    if (!test)
        return QStringLiteral("no test");
    QString name = QString::fromUtf8(test->test_suite_name()) + QLatin1Char(' ') + QString::fromUtf8(test->name());
    // Parameterized tests carry slashes: suite "All/Suite" with test "Case/0" becomes "All Suite
    // Case 0", usable as one folder name.
    return name.replace(QLatin1Char('/'), QLatin1Char(' '));
}

} // namespace TestSupport
