// The check that every row of a removal job can be removed: one pass at the
// next turn of the main loop, then one per interval, each row asked until it
// answers yes and sized exactly then.

#include "Model/Removal/RemoveDisplayInfoRemovePossibilityChecker.h"
#include "Model/Removal/RemoveDisplayItem.h"
#include "Model/Removal/RemoverDisplayInfo.h"
#include "Model/Removal/RemoverDisplayRemovePossibilityCheckListener.h"
#include "Platform/Dispatch/RunLoop.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace RemovePossibilityCheckTestFile {

namespace {

// Seconds between passes. The timing checks turn it into milliseconds: 0.1 * 1000 is 100, less a
// tolerance of 5, so 95.
constexpr double kInterval = 0.1;

// A row that becomes removable at the pass given (counting from 0).
class Row : public RemoveDisplayItem {
public:
    static std::shared_ptr<Row> readyAtPass(int pass) { return adopt(std::make_shared<Row>(PassKey {}, pass)); }
    Row(PassKey key, int readyAtPass)
        : RemoveDisplayItem(key, RemoveDisplayItemTypeFile)
        , m_readyAtPass(readyAtPass)
    {
    }
    // The count before this question is compared, then raised. With m_readyAtPass at 3 the
    // questions that find 0, 1 and 2 get a no, and the one that finds 3 gets the yes, which leaves
    // asked at 4. The method is const, hence the mutable counter.
    bool isCanRemove() const override { return asked++ >= m_readyAtPass; }
    // Counts the call and measures nothing, so a test can see how often a size was asked for.
    void updateCachedSize() override { ++sized; }

    mutable int asked = 0;
    int sized = 0;

private:
    const int m_readyAtPass;
};

// Notes each report as a letter, with the milliseconds since the clock was started. The clock is
// held by reference: it must outlive the listener and be started before the first report comes in.
class Listener : public RemoverDisplayRemovePossibilityCheckListener {
public:
    explicit Listener(QElapsedTimer& clock)
        : m_clock(clock)
    {
    }
    void onRemoverDisplayInfoRemovePossibilityInProgress(const std::shared_ptr<RemoverDisplayInfo>& info) override
    {
        reports.emplace_back('p', m_clock.elapsed());
        jobs.push_back(info.get());
    }
    void onRemoverDisplayInfoRemovePossibilityCheckCompleted(const std::shared_ptr<RemoverDisplayInfo>& info) override
    {
        reports.emplace_back('c', m_clock.elapsed());
        jobs.push_back(info.get());
    }
    // Joins the letters in order of arrival, so a single comparison checks both the number and the
    // order of reports: "pppc" is three unfinished passes and then the completion.
    QString kinds() const
    {
        QString text;
        for (const auto& [kind, time] : reports)
            text += QLatin1Char(kind);
        return text;
    }
    // Looks at the last report alone, so a report that followed the completion would turn this
    // false again. The test for empty comes first because back() needs an element.
    bool completed() const { return !reports.empty() && reports.back().first == 'c'; }

    std::vector<std::pair<char, qint64>> reports;
    // Not held: the job must be able to go.
    std::vector<const RemoverDisplayInfo*> jobs;

private:
    QElapsedTimer& m_clock;
};

class RemovePossibilityCheckTest : public ::testing::Test {
protected:
    // The interval belongs to the checker class and not to a job, so it has to be set before a
    // check starts and put back afterwards.
    void SetUp() override { RemoveDisplayInfoRemovePossibilityChecker::setCheckInterval(kInterval); }
    void TearDown() override
    {
        // Without this, tests that run later in the same process would poll at the short interval.
        RemoveDisplayInfoRemovePossibilityChecker::setCheckInterval(
            RemoveDisplayInfoRemovePossibilityChecker::kDefaultCheckInterval);
    }
    QElapsedTimer clock;
};

} // namespace

TEST_F(RemovePossibilityCheckTest, ARowReadyAtTheFourthPassHoldsTheCheckForThreeIntervals)
{
    // Trace: at pass 0 the first and third rows say yes and the second no, giving a 'p'. Passes 1
    // and 2 get a no from the second row again, two more 'p'. Pass 3 gets its yes, giving the 'c'.
    const auto job = RemoverDisplayInfo::init();
    const auto first = Row::readyAtPass(0);
    const auto second = Row::readyAtPass(3);
    const auto third = Row::readyAtPass(0);
    for (const auto& row : { first, second, third })
        job->addRemoveDisplayItem(row);
    const auto listener = std::make_shared<Listener>(clock);
    clock.start();
    job->checkPosibilityOfRemoveWithListener(listener);
    // Never inside the call, and never possible before the first pass.
    EXPECT_TRUE(listener->reports.empty());
    EXPECT_FALSE(job->isPossibleToRemove());

    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return listener->completed(); }, 10.0));
    EXPECT_EQ(listener->kinds(), "pppc");
    for (size_t pass = 1; pass < listener->reports.size(); ++pass) {
        // Only a lower bound is checked, since a busy machine can make a gap longer but should not
        // make it shorter than about 95 ms.
        EXPECT_GE(listener->reports[pass].second - listener->reports[pass - 1].second, qint64(kInterval * 1000) - 5)
            << pass;
    }
    EXPECT_TRUE(job->isPossibleToRemove());
    for (const auto& reported : listener->jobs)
        EXPECT_EQ(reported, job.get());
    // Asked once per pass until ready, sized exactly then.
    EXPECT_EQ(first->asked, 1);
    // This row stands behind the one that still says no, so a no must not end the pass early: it
    // was asked in the first pass and not again.
    EXPECT_EQ(third->asked, 1);
    EXPECT_EQ(second->asked, 4);
    for (const auto& row : { first, second, third })
        EXPECT_EQ(row->sized, 1);

    // Nothing follows the completion, and a second request changes nothing.
    job->checkPosibilityOfRemoveWithListener(std::make_shared<Listener>(clock));
    // Three more intervals give a timer that was left running the time to show itself as an extra
    // letter.
    Platform::RunLoop::runFor(3 * kInterval);
    EXPECT_EQ(listener->kinds(), "pppc");
}

TEST_F(RemovePossibilityCheckTest, AnEmptyJobCompletesOnceAtTheNextTurn)
{
    const auto job = RemoverDisplayInfo::init();
    const auto listener = std::make_shared<Listener>(clock);
    clock.start();
    job->checkPosibilityOfRemoveWithListener(listener);
    // Having no rows does not make a job removable by itself; the first pass has to run before the
    // answer changes.
    EXPECT_FALSE(job->isPossibleToRemove());
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return listener->completed(); }, 30.0));
    Platform::RunLoop::runFor(3 * kInterval);
    // With no row to say no, the first pass is already the last, so no 'p' comes before the
    // completion.
    EXPECT_EQ(listener->kinds(), "c");
    EXPECT_TRUE(job->isPossibleToRemove());
}

TEST_F(RemovePossibilityCheckTest, PassesGoOnWithoutAListenerAndRowsAddedLaterAreNeverAsked)
{
    const auto job = RemoverDisplayInfo::init();
    const auto slow = Row::readyAtPass(2);
    job->addRemoveDisplayItem(slow);
    auto listener = std::make_shared<Listener>(clock);
    clock.start();
    job->checkPosibilityOfRemoveWithListener(listener);
    // Would say no for a hundred passes, about ten seconds. It joins after the request, so the
    // check must end on the slow row alone.
    const auto late = Row::readyAtPass(100);
    job->addRemoveDisplayItem(late);
    // Gives up the test's own reference, so the wait below has to watch the job and not a report.
    listener.reset();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return job->isPossibleToRemove(); }, 30.0));
    // Two times no and one yes, at passes 0, 1 and 2.
    EXPECT_EQ(slow->asked, 3);
    EXPECT_EQ(late->asked, 0);
}

TEST_F(RemovePossibilityCheckTest, PollingEndsWhenTheJobLetsTheCheckerGo)
{
    auto job = RemoverDisplayInfo::init();
    // A thousand passes at 0.1 s take about 100 s, well past the 30 s wait, so the check cannot
    // complete within this test.
    const auto never = Row::readyAtPass(1000);
    job->addRemoveDisplayItem(never);
    const auto listener = std::make_shared<Listener>(clock);
    clock.start();
    job->checkPosibilityOfRemoveWithListener(listener);
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return listener->reports.size() >= 2; }, 30.0));
    EXPECT_EQ(listener->kinds(), "pp");
    // Lets go of the test's reference to the job in the middle of polling. The row and the
    // listener stay alive, so the counter can still be read.
    job.reset();
    // Read after the job is let go, so that just the questions asked from then on would make the
    // comparison fail.
    const int asked = never->asked;
    Platform::RunLoop::runFor(4 * kInterval);
    EXPECT_EQ(never->asked, asked);
}

} // namespace RemovePossibilityCheckTestFile
