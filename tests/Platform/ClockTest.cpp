#include "Platform/Dispatch/RunLoop.h"
#include "Platform/UI/Clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace ClockTestFile {

// The real clock's timer may be let go of, or invalidated, on another thread
// than the main one (the last owner of the object that holds it may be a
// completion on a pooled queue): its block never runs again, and Qt's timer
// is stopped on its own thread (the test program fails a case in which Qt
// says an object was used from another thread).
TEST(ClockTest, ATimerLetGoOfOrInvalidatedOnAnotherThreadStopsAndNeverRunsAgain)
{
    struct Case {
        const char* name;
        std::function<void(std::shared_ptr<Platform::Timer>&)> onOtherThread;
    };
    const Case cases[] = {
        { "invalidated", [](std::shared_ptr<Platform::Timer>& timer) { timer->invalidate(); } },
        { "let go of", [](std::shared_ptr<Platform::Timer>& timer) { timer.reset(); } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto clock = Platform::Clock::shared();
        std::atomic<int> fired { 0 };
        std::shared_ptr<Platform::Timer> timer = clock->scheduledTimer(0.001, true, [&fired] { ++fired; });
        ASSERT_TRUE(Platform::RunLoop::runUntil([&fired] { return fired.load() >= 2; }, 30));
        const std::weak_ptr<Platform::Timer> watched = timer;
        std::thread([&] { c.onOtherThread(timer); }).join();
        const int firedBefore = fired.load();
        // A later timer of the same interval fires twice: the first would
        // have fired by then, had it gone on.
        int later = 0;
        const auto sentinel = clock->scheduledTimer(0.001, true, [&later] { ++later; });
        ASSERT_TRUE(Platform::RunLoop::runUntil([&later] { return later >= 3; }, 30));
        sentinel->invalidate();
        EXPECT_EQ(fired.load(), firedBefore);
        if (const auto still = watched.lock()) {
            EXPECT_FALSE(still->isValid());
        }
        timer.reset();
    }
}

} // namespace ClockTestFile
