/*
 * Checks a counter that announces changes of its value through a named notification, delayed and
 * gathered into one post, and that can show a separate value while in reset mode. The posts arrive
 * from the run loop, so the tests have to turn it before they can expect one. PostRecorder listens
 * for a name and is created before the changes it is meant to see.
 */
#include <gtest/gtest.h>

#include "Model/AppsList/NewestItemsCounter.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "TestSupport.h"

#include <QElapsedTimer>

namespace NewestItemsCounterTestFile {

namespace {

const QString kName = QStringLiteral("CounterTestNotification");

// Counts the posts of one name and notes when the first arrived.
struct PostRecorder {
    // The handler captures this, so the recorder must stay at its address for as long as posts can
    // arrive.
    explicit PostRecorder(const QString& name)
    {
        // Starts before any change is made, so the time noted for the first post is never shorter
        // than the counter's own delay.
        timer.start();
        Platform::NotificationCenter::defaultCenter().addObserver(token, name, [this](const auto&) {
            if (posts++ == 0)
                firstPostAfterMs = timer.elapsed();
        });
    }
    std::shared_ptr<int> token = std::make_shared<int>(0);
    QElapsedTimer timer;
    int posts = 0;
    // Stays -1 until a post arrives, which no real elapsed time can be.
    qint64 firstPostAfterMs = -1;
};

TEST(NewestItemsCounter, BurstOfChangesPostsOnceAfterTheFirstChange)
{
    const auto counter = NewestItemsCounter::initWithNotificationName(kName);
    PostRecorder recorder { kName };
    counter->setActualValue(1);
    counter->setActualValue(2);
    counter->setActualValue(3);
    // The run loop has not turned yet, so a post counted here would have been sent from inside
    // setActualValue().
    EXPECT_EQ(recorder.posts, 0);
    // The 30 seconds are an upper limit for slow machines. The loop ends as soon as the post is
    // there.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return recorder.posts > 0; }, 30.0));
    EXPECT_GE(recorder.firstPostAfterMs, 95);
    ASSERT_TRUE(TestSupport::runPastDelay(0.2)); // past a second post's delay
    EXPECT_EQ(recorder.posts, 1);
    EXPECT_EQ(counter->actualValue(), 3);

    // A later change starts a new burst.
    counter->setActualValue(2);
    // The count is a total: one post from the first burst and one from this change.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return recorder.posts == 2; }, 30.0));
}

TEST(NewestItemsCounter, UnchangedValueOrMissingNamePostsNothing)
{
    PostRecorder recorder { kName };
    const auto counter = NewestItemsCounter::initWithNotificationName(kName);
    // A new counter already stands at 0, so this is no change.
    counter->setActualValue(0);

    // Listens without a name, so that a post made under an empty name would be noticed as well.
    PostRecorder anyPost { QString() };
    // Qt tells a null string from an empty one, and both have to count as no name.
    for (const QString& none : { QString(), QStringLiteral("") }) {
        const auto silent = NewestItemsCounter::initWithNotificationName(none);
        silent->setActualValue(5);
        EXPECT_EQ(silent->visibleValue(), 5);
    }
    ASSERT_TRUE(TestSupport::runPastDelay(0.2)); // past the delay of any post
    EXPECT_EQ(recorder.posts, 0);
    EXPECT_EQ(anyPost.posts, 0);
}

TEST(NewestItemsCounter, ResetModeShowsItsOwnValue)
{
    const auto counter = NewestItemsCounter::initWithNotificationName(QString());
    counter->setActualValue(4);
    counter->setValueForReset(9);
    counter->resetValue(); // outside reset mode: nothing
    EXPECT_EQ(counter->visibleValue(), 4);
    EXPECT_EQ(counter->valueForReset(), 9);

    // The mode switches which value is visible and alters neither: 4 before, 9 now.
    counter->setCanReset(true);
    EXPECT_EQ(counter->visibleValue(), 9);
    // Clears just the reset value. The visible value goes from 9 to 0 while the actual 4 is kept,
    // and it shows again once the mode is left.
    counter->resetValue();
    EXPECT_EQ(counter->visibleValue(), 0);
    EXPECT_EQ(counter->actualValue(), 4);
    counter->setCanReset(false);
    EXPECT_EQ(counter->visibleValue(), 4);
}

} // namespace

} // namespace NewestItemsCounterTestFile
