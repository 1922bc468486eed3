/*
 * Builds small app bundles on disk, runs searches over them and checks how a search ends: finished
 * by itself, cut off by its time limit, or refused at the start. The block from recordInto writes
 * what it sees into an Outcome, and the tests turn the run loop until the call count rises, except
 * where the end must come inside startQuery. Several tests then drain the main queue or wait past
 * the limit, so that a second call would show up in the count. The fixture puts one app in each of
 * two application folders, so the set of paths found tells which scope was searched.
 */
#include "Core/PathsGenerator.h"
#include "Core/SpotlightEasySearch.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/PropertyList.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>

#include <chrono>

namespace SpotlightEasySearchTestFile {

using Platform::MetadataAttributes;

namespace {

// Writes only a directory tree and an Info.plist, with no executable, because the queries here
// look at names and identifiers. A failed ASSERT returns from this helper alone; the calling test
// is marked as failed but carries on.
void makeApp(const QString& path, const QString& identifier)
{
    QDir().mkpath(path + QStringLiteral("/Contents/MacOS"));
    ASSERT_TRUE(Platform::PropertyList::writeFile(path + QStringLiteral("/Contents/Info.plist"),
        QVariantMap { { QStringLiteral("CFBundleIdentifier"), identifier } }, Platform::PropertyList::Format::Xml));
}

// What a result block saw, call by call.
struct Outcome {
    // A count instead of a flag, so that a block called twice can be told from one called once.
    int calls = 0;
    bool onMainThread = false;
    bool queryWasStopped = false;
    bool sameQuery = false;
    // Paths add up over calls and are not cleared; as a set, they compare without regard to result
    // order.
    QSet<QString> paths;
    std::chrono::steady_clock::time_point at;
};

// The block holds a reference, so the Outcome must outlive any call. The tests declare it before
// the search for that reason.
SpotlightEasySearch::ResultBlock recordInto(Outcome& outcome)
{
    return [&outcome](const std::shared_ptr<SpotlightEasySearch>& search,
               const std::shared_ptr<Platform::MetadataQuery>& query) {
        ++outcome.calls;
        outcome.at = std::chrono::steady_clock::now();
        outcome.onMainThread = Platform::DispatchQueue::isMainThread();
        // Read inside the block because the state at the moment of delivery matters, not the state
        // once the test resumes.
        outcome.queryWasStopped = query->isStopped();
        outcome.sameQuery = search && search->query() == query;
        for (const Platform::MetadataItem& item : query->results())
            outcome.paths.insert(item.valueForAttribute(MetadataAttributes::Path).toString());
    };
}

class SpotlightEasySearchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        userApps = PathsGenerator::GetInstance().buildUserApplicationsDirectory();
        makeApp(QStringLiteral("/Applications/Notes.app"), QStringLiteral("com.example.notes"));
        makeApp(userApps + QStringLiteral("/Mine.app"), QStringLiteral("com.example.mine"));
    }
    QString userApps;
};

TEST_F(SpotlightEasySearchTest, FinishedSearchCallsItsBlockOnceAndLaterTimerChangesNothing)
{
    Outcome outcome;
    // Weak pointers watch the search and its query without keeping them alive; shared ones would
    // make the expiry checks below fail.
    std::weak_ptr<SpotlightEasySearch> left;
    std::weak_ptr<Platform::MetadataQuery> leftQuery;
    {
        auto search = std::make_shared<SpotlightEasySearch>();
        EXPECT_DOUBLE_EQ(search->maxWaitTime(), 30.0);
        search->setMaxWaitTime(1.0);
        search->setResultBlock(recordInto(outcome));
        search->startQuery(QStringLiteral("kMDItemFSName ENDSWITH '.app'"), { QStringLiteral("/Applications") });
        left = search;
        leftQuery = search->query();
        // The caller lets go; the running search keeps itself alive.
    }
    EXPECT_EQ(SpotlightEasySearch::runningSearchesCount(), 1);
    // Still zero because the run loop has not turned since startQuery; a successful start must not
    // call the block directly.
    EXPECT_EQ(outcome.calls, 0);
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return outcome.calls > 0; }, 20.0));
    EXPECT_TRUE(outcome.onMainThread);
    EXPECT_TRUE(outcome.sameQuery);
    EXPECT_TRUE(outcome.queryWasStopped);
    EXPECT_EQ(outcome.paths, QSet<QString> { QStringLiteral("/Applications/Notes.app") });
    EXPECT_EQ(SpotlightEasySearch::runningSearchesCount(), 0);
    // Ended and let go of by its caller, the search and its query's results
    // are gone at once, not when the time limit would have come.
    EXPECT_TRUE(left.expired());
    EXPECT_TRUE(leftQuery.expired());

    // Waiting 1.5 seconds passes the 1.0 second limit even if the search ended immediately, so a
    // timer left armed would fire here and raise the count.
    Platform::RunLoop::runFor(1.5); // past the time limit
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(SpotlightEasySearch::runningSearchesCount(), 0);
}

TEST_F(SpotlightEasySearchTest, TimeLimitStopsAGatheringQueryWithWhatItHas)
{
    // Thousands of bundles, each read for its identifier and measured: the
    // walk takes far longer than the limit.
    const QString root = PathsGenerator::GetInstance().getHomeDirectory() + QStringLiteral("/Bulk");
    // Dividing the index by 100 spreads the bundles over 60 directories of 100 each: App0 to App99
    // go into d0, and App5999 goes into d59.
    constexpr int bundleCount = 6000;
    for (int i = 0; i < bundleCount; ++i)
        makeApp(
            QStringLiteral("%1/d%2/App%3.app").arg(root).arg(i / 100).arg(i), QStringLiteral("com.example.b%1").arg(i));

    Outcome outcome;
    auto search = std::make_shared<SpotlightEasySearch>();
    const double limit = 0.02;
    search->setMaxWaitTime(limit);
    search->setResultBlock(recordInto(outcome));
    // Taken before startQuery, so the measured span includes the whole wait; a later start could
    // make it come out shorter than the limit.
    const auto start = std::chrono::steady_clock::now();
    search->startQuery(QStringLiteral("kMDItemCFBundleIdentifier BEGINSWITH 'com.example.b'"), { root });
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return outcome.calls > 0; }, 30.0));
    EXPECT_GE(std::chrono::duration<double>(outcome.at - start).count(), limit);
    EXPECT_TRUE(outcome.queryWasStopped);
    EXPECT_FALSE(search->query()->isGathering());
    // Fewer paths than bundles shows that the walk was cut short. An empty result would pass too,
    // since how far the walk gets in 20 milliseconds depends on the machine.
    EXPECT_LT(outcome.paths.size(), bundleCount);
    ASSERT_TRUE(TestSupport::drainMainQueue()); // where a second call would be
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_EQ(SpotlightEasySearch::runningSearchesCount(), 0);
}

TEST_F(SpotlightEasySearchTest, TwoSearchesEachEndWithTheirOwnQuery)
{
    Outcome first;
    Outcome second;
    auto a = std::make_shared<SpotlightEasySearch>();
    auto b = std::make_shared<SpotlightEasySearch>();
    a->setResultBlock(recordInto(first));
    b->setResultBlock(recordInto(second));
    a->startQuery(QStringLiteral("kMDItemFSName ENDSWITH '.app'"), { QStringLiteral("/Applications") });
    b->startQuery(QStringLiteral("kMDItemFSName ENDSWITH '.app'"), { userApps });
    EXPECT_EQ(SpotlightEasySearch::runningSearchesCount(), 2);
    // Waits for both counts because either search may end first.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return first.calls > 0 && second.calls > 0; }, 20.0));
    ASSERT_TRUE(TestSupport::drainMainQueue());
    EXPECT_EQ(first.calls, 1);
    EXPECT_EQ(second.calls, 1);
    EXPECT_TRUE(first.sameQuery);
    EXPECT_TRUE(second.sameQuery);
    EXPECT_EQ(first.paths, QSet<QString> { QStringLiteral("/Applications/Notes.app") });
    EXPECT_EQ(second.paths, QSet<QString> { userApps + QStringLiteral("/Mine.app") });
}

TEST_F(SpotlightEasySearchTest, SearchThatCannotStartEndsAtOnce)
{
    Outcome outcome;
    auto search = std::make_shared<SpotlightEasySearch>();
    search->setResultBlock(recordInto(outcome));
    search->startQuery(QStringLiteral("kMDItemFSName SOUNDSLIKE 'x'"), { QStringLiteral("/Applications") });
    // No run loop turn lies between startQuery and this check, so the block has to be called from
    // within startQuery when the predicate is refused.
    EXPECT_EQ(outcome.calls, 1);
    EXPECT_TRUE(outcome.paths.isEmpty());
    EXPECT_EQ(SpotlightEasySearch::runningSearchesCount(), 0);
    ASSERT_TRUE(TestSupport::drainMainQueue());
    EXPECT_EQ(outcome.calls, 1);
}

TEST_F(SpotlightEasySearchTest, StopQueryEndsOnceAndValuesStayValues)
{
    Outcome outcome;
    auto search = std::make_shared<SpotlightEasySearch>();
    search->setResultBlock(recordInto(outcome));
    // The identifier is passed as an argument for %@ instead of being written into the format
    // text. Both folders are searched, so only the identifier can leave out Notes.app.
    search->startQuery(Platform::MetadataPredicate::predicateWithFormat(
                           QStringLiteral("kMDItemCFBundleIdentifier == %@"), { QStringLiteral("com.example.mine") }),
        { QStringLiteral("/Applications"), userApps });
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return outcome.calls > 0; }, 20.0));
    EXPECT_EQ(outcome.paths, QSet<QString> { userApps + QStringLiteral("/Mine.app") });
    // The search has already ended here, so neither stop may call the block again.
    search->stopQuery();
    search->stopQuery();
    EXPECT_EQ(outcome.calls, 1);
}

} // namespace

} // namespace SpotlightEasySearchTestFile
