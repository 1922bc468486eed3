/*
 * Checks how a ValueTracker decides which offered values it accepts and how it tells its
 * listeners. RecordingListener writes each telling into a journal owned by the test, with the
 * value and whether it came on the main thread. Registration tells the current value at once,
 * while later changes are posted to the main queue, so a test must run that queue before it reads
 * the journal. The last case offers values from several threads at once.
 */
#include "Core/ValueTracker.h"

#include "Platform/Dispatch/DispatchGroup.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Dispatch/RunLoop.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QString>

#include <memory>
#include <vector>

namespace ValueTrackerTestFile {

namespace {

// The defaulted comparison lets whole journals be compared, so order, value and thread are checked
// together.
struct Told {
    QString listener;
    double value;
    bool onMainThread;
    bool operator==(const Told&) const = default;
};

class RecordingListener : public ValueTrackerListener {
public:
    // The journal is only pointed to, so it must outlive the listener.
    RecordingListener(QString name, std::vector<Told>* journal)
        : m_name(std::move(name))
        , m_journal(journal)
    {
    }
    void onValueTracker(ValueTracker&, double value) override
    {
        m_journal->push_back({ m_name, value, Platform::DispatchQueue::isMainThread() });
    }

private:
    QString m_name;
    std::vector<Told>* m_journal;
};

// Offers each value in turn, letting the main queue deliver after each.
std::vector<double> toldValues(const std::shared_ptr<ValueTracker>& tracker, const std::vector<double>& offers)
{
    std::vector<Told> journal;
    const auto listener = std::make_shared<RecordingListener>("l", &journal);
    tracker->registerListener(listener);
    // Drops the telling made by the registration itself, so that only the offers count.
    journal.clear();
    for (double offer : offers) {
        tracker->updateValue(offer);
        // Draining after each offer keeps the tellings apart. Without it, two accepted offers
        // could both be told with the later value.
        EXPECT_TRUE(TestSupport::drainMainQueue());
    }
    std::vector<double> values;
    for (const Told& told : journal)
        values.push_back(told.value);
    return values;
}

} // namespace

TEST(ValueTrackerTest, RulesDecideWhichValuesAreAccepted)
{
    struct Case {
        const char* name;
        std::shared_ptr<ValueTracker> tracker;
        std::vector<double> offers;
        std::vector<double> told;
        double finalValue;
    };
    // For the max tracker 3 is refused after 5, so 5, 3, 7 tells 5 and 7. The new tracker refuses
    // only a repeat, so it accepts 3 after 5. Both start at 0, which makes a first offer of 0 no
    // change.
    const std::vector<Case> cases = {
        { "max", ValueTracker::createMaxValueTracker(), { 5, 3, 7 }, { 5, 7 }, 7 },
        { "max refuses 0 at start", ValueTracker::createMaxValueTracker(), { 0, -1 }, {}, 0 },
        { "new", ValueTracker::createNewValueTracker(), { 5, 5, 3 }, { 5, 3 }, 3 },
        { "new refuses 0 at start", ValueTracker::createNewValueTracker(), { 0, -2 }, { -2 }, -2 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(toldValues(c.tracker, c.offers), c.told);
        EXPECT_EQ(c.tracker->currentValue(), c.finalValue);
    }
}

TEST(ValueTrackerTest, RegistrationTellsTheCurrentValueAtOnce)
{
    std::vector<Told> journal;
    const auto tracker = ValueTracker::createMaxValueTracker();
    tracker->updateValue(7);
    const auto listener = std::make_shared<RecordingListener>("late", &journal);
    tracker->registerListener(listener);
    // The main queue was not run in between, so the entry must have been written during
    // registerListener itself.
    EXPECT_EQ(journal, (std::vector<Told> { { "late", 7, true } }));
}

TEST(ValueTrackerTest, ChangesAreToldLaterOnTheMainQueueLastRegisteredFirst)
{
    std::vector<Told> journal;
    const auto tracker = ValueTracker::createNewValueTracker();
    const auto first = std::make_shared<RecordingListener>("first", &journal);
    auto gone = std::make_shared<RecordingListener>("gone", &journal);
    const auto last = std::make_shared<RecordingListener>("last", &journal);
    tracker->registerListener(first);
    tracker->registerListener(gone);
    tracker->registerListener(last);
    // The tracker does not keep its listeners alive: this one is gone before the update and only
    // two tellings are awaited.
    gone.reset();
    journal.clear();

    // Updated from a background queue: the value changes there, the
    // listeners hear of it on the main queue only.
    const auto background = Platform::DispatchQueue::createSerial("tracker test");
    // sync returns once the update is done, so the new value can be read at once, while the
    // tellings still wait for the main queue.
    background->sync([&] { tracker->updateValue(4); });
    EXPECT_EQ(tracker->currentValue(), 4);
    EXPECT_TRUE(journal.empty());

    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return journal.size() == 2; }, 30.0));
    EXPECT_EQ(journal, (std::vector<Told> { { "last", 4, true }, { "first", 4, true } }));
}

TEST(ValueTrackerTest, QuickSuccessiveValuesMayBothBeToldWithTheLater)
{
    std::vector<Told> journal;
    const auto tracker = ValueTracker::createMaxValueTracker();
    const auto listener = std::make_shared<RecordingListener>("l", &journal);
    tracker->registerListener(listener);
    journal.clear();

    tracker->updateValue(1);
    tracker->updateValue(2);
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return journal.size() == 2; }, 30.0));
    // Each accepted update posts its own telling, but the value is read on delivery. By then it is
    // 2 for both.
    EXPECT_EQ(journal[0].value, 2);
    EXPECT_EQ(journal[1].value, 2);
}

TEST(ValueTrackerTest, ConcurrentUpdatesOfAMaxTrackerKeepTheMaximum)
{
    const auto tracker = ValueTracker::createMaxValueTracker();
    const auto pool = Platform::DispatchQueue::createConcurrent("tracker race");
    const auto group = std::make_shared<Platform::DispatchGroup>();
    for (int worker = 0; worker < 4; ++worker) {
        group->async(pool, [tracker, worker] {
            // The workers offer interleaved numbers without duplicates: worker 0 goes from 4 to
            // 8000 and worker 3 from 7 to 8003. If comparing and storing were not one step, a late
            // 8002 could overwrite 8003.
            for (int i = 1; i <= 2000; ++i)
                tracker->updateValue(i * 4 + worker);
        });
    }
    group->wait();
    EXPECT_EQ(tracker->currentValue(), 2000 * 4 + 3);
}

} // namespace ValueTrackerTestFile
