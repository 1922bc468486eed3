// The filter that keeps a file several leftovers share in one of them, over
// the lists a scan of a small Mac filled.

#include "Model/Leftovers/DuplicateRemainsFilter.h"
#include "RelatedFilesTestDoubles.h"
#include "ScanDriving.h"
#include "fixtures/SampleMac.h"

#include <gtest/gtest.h>

namespace DuplicateRemainsFilterTestFile {

using namespace ScanDriving;

namespace {

// Each test starts from a finished scan of a small Mac with one installed application and three
// identifiers that have files but no application, which is what makes them leftovers. The tests
// then add one file to several lists by hand, run the filter and look at who still holds the file.
class DuplicateRemainsFilterTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SampleMac mac;
        mac.addApplication({ .name = QStringLiteral("Keeper"), .bundleId = QStringLiteral("com.test.keeper") });
        mac.addFolder(QStringLiteral("~/Library/Caches/com.test.keeper"), 100);
        for (const char* gone : { "com.gone.alpha", "com.gone.beta", "com.gone.gamma" }) {
            mac.addPreferences(QStringLiteral("~/Library/Preferences/%1.plist").arg(QLatin1String(gone)),
                { { QStringLiteral("Key"), 1 } });
            mac.addFolder(QStringLiteral("~/Library/Caches/%1").arg(QLatin1String(gone)), 100);
        }
        ASSERT_TRUE(mac.build());
        ScanNotifications notifications;
        manager->rescan();
        ASSERT_TRUE(waitForScans(notifications, 1));
        // The entries come out of the lists the scan filled, so they can be looked up only once
        // waitForScans() has returned. A failed ASSERT in SetUp keeps the test body from running,
        // so the tests use all four without checking them again.
        keeper = manager->getList()->getAppWithIdentifier(bundleDomain("com.test.keeper"));
        alpha = leftover("com.gone.alpha");
        beta = leftover("com.gone.beta");
        gamma = leftover("com.gone.gamma");
        ASSERT_TRUE(keeper && alpha && beta && gamma);
        ASSERT_FALSE(keeper->isLeftover());
    }

    std::shared_ptr<AppsListEntry> leftover(const char* bundleId) const
    {
        return manager->getLeftovers()->getAppWithIdentifier(bundleDomain(bundleId));
    }

    // The item of the path that the scan put in the application's list.
    static std::shared_ptr<AppDependencyItem> fileOf(const std::shared_ptr<AppsListEntry>& app, const QString& path)
    {
        // The walk goes on after a match, so the last item of that path would win, and the result
        // is null when none matches. The path has to be given in its ~ form, since that is what
        // the item's path is turned into before the comparison.
        std::shared_ptr<AppDependencyItem> found;
        app->getDependencies()->iterateAllDependencyItemsWithBlock([&](const std::shared_ptr<AppDependencyItem>& item) {
            if (tilde(item->getPath()) == path)
                found = item;
        });
        return found;
    }

    static bool holds(const std::shared_ptr<AppsListEntry>& app, const std::shared_ptr<AppDependencyItem>& item)
    {
        return app->getDependencies()->isContainsItem(item);
    }

    const std::shared_ptr<AppsListManager> manager = AppsListManager::GetInstance();
    std::shared_ptr<AppsListEntry> keeper, alpha, beta, gamma;
};

} // namespace

TEST_F(DuplicateRemainsFilterTest, AFileOfSeveralLeftoversStaysWithTheSmallestIdentifierOnly)
{
    // The scan gave this folder to gamma, and beta and alpha get it by hand, in that order. Alpha
    // comes last and still has to win, so the choice cannot rest on who had the file first. Its
    // group there is Logs and not Caches, so the group's name must not matter either.
    const auto shared = fileOf(gamma, QStringLiteral("~/Library/Caches/com.gone.gamma"));
    ASSERT_TRUE(shared);
    ASSERT_TRUE(beta->getDependencies()->addDependencyItem(shared, QStringLiteral("Caches")));
    ASSERT_TRUE(alpha->getDependencies()->addDependencyItem(shared, QStringLiteral("Logs")));
    const auto alone = fileOf(beta, QStringLiteral("~/Library/Caches/com.gone.beta"));
    // Counted after the shared item went in, so the filter has to bring it down by exactly one.
    const int64_t betaCaches = beta->getDependencies()->getGroupWithName(QStringLiteral("Caches"))->getCountOfItems();

    DuplicateRemainsFilter::removeDuplicates();
    // The item forgets the groups it left on the next turn of the main loop.
    flushMainQueue();
    EXPECT_TRUE(holds(alpha, shared));
    EXPECT_FALSE(holds(beta, shared));
    EXPECT_FALSE(holds(gamma, shared));
    EXPECT_FALSE(shared->isShared());
    // A file of one leftover only is never touched.
    EXPECT_TRUE(holds(beta, alone));
    // The group must outlive the loss, as beta's own cache folder is still in it; the next line
    // also reads through this pointer.
    ASSERT_TRUE(beta->getDependencies()->getGroupWithName(QStringLiteral("Caches")));
    EXPECT_EQ(beta->getDependencies()->getGroupWithName(QStringLiteral("Caches"))->getCountOfItems(), betaCaches - 1);

    // Filtering again changes nothing.
    DuplicateRemainsFilter::removeDuplicates();
    EXPECT_TRUE(holds(alpha, shared));
}

// An installed application takes no part in the choice between leftovers. Keeper, beta and gamma
// claim the first file, and keeper and beta keep it; keeper and alpha claim the second, and both
// keep it, because alpha is its only leftover.
TEST_F(DuplicateRemainsFilterTest, AnInstalledApplicationKeepsItsClaimAndSoDoesTheOneLeftover)
{
    // The installed application's own file, claimed by two leftovers too:
    // the application keeps it, and one leftover.
    const auto installed = fileOf(keeper, QStringLiteral("~/Library/Caches/com.test.keeper"));
    ASSERT_TRUE(installed);
    ASSERT_TRUE(gamma->getDependencies()->addDependencyItem(installed, QStringLiteral("Caches")));
    ASSERT_TRUE(beta->getDependencies()->addDependencyItem(installed, QStringLiteral("Caches")));
    // A file of one leftover and the installed application stays in both.
    const auto ofAlpha = fileOf(alpha, QStringLiteral("~/Library/Caches/com.gone.alpha"));
    ASSERT_TRUE(keeper->getDependencies()->addDependencyItem(ofAlpha, QStringLiteral("Caches")));
    // The scan already put this item in alpha's list, so this repeats a claim; the add must still
    // succeed and leave the item there.
    ASSERT_TRUE(alpha->getDependencies()->addDependencyItem(ofAlpha, QStringLiteral("Caches")));
    ASSERT_TRUE(holds(alpha, ofAlpha));

    DuplicateRemainsFilter::removeDuplicates();
    EXPECT_TRUE(holds(keeper, installed));
    EXPECT_TRUE(holds(beta, installed));
    EXPECT_FALSE(holds(gamma, installed));
    EXPECT_TRUE(holds(keeper, ofAlpha));
    EXPECT_TRUE(holds(alpha, ofAlpha));
}

// The order goes by character code: 'Z' is 90 and 'a' is 97, so "c:Zed" is smaller than "c:apple"
// and keeps the file. An order that ignores case would pick apple.
TEST_F(DuplicateRemainsFilterTest, IdentifiersSortAsPlainTextCapitalsFirst)
{
    using RelatedFilesTest::TestDomain;
    const auto lower
        = manager->getLeftovers()->addAppWithIdentifier(std::make_shared<TestDomain>(QStringLiteral("c:apple")));
    const auto upper
        = manager->getLeftovers()->addAppWithIdentifier(std::make_shared<TestDomain>(QStringLiteral("c:Zed")));
    ASSERT_TRUE(upper && lower && upper->isLeftover() && lower->isLeftover());
    const QString logs = SeparationFixture::home() + QStringLiteral("/Library/Logs/");
    const auto shared = RelatedFilesTest::itemAt(logs + QStringLiteral("shared.log"), 11);
    // Each leftover also gets a log of its own, so the one that loses the shared file is not left
    // with an empty list.
    ASSERT_TRUE(lower->getDependencies()->addDependencyItem(RelatedFilesTest::itemAt(logs + "apple.log", 11), "Logs"));
    ASSERT_TRUE(upper->getDependencies()->addDependencyItem(RelatedFilesTest::itemAt(logs + "zed.log", 11), "Logs"));
    ASSERT_TRUE(lower->getDependencies()->addDependencyItem(shared, QStringLiteral("Logs")));
    ASSERT_TRUE(upper->getDependencies()->addDependencyItem(shared, QStringLiteral("Logs")));

    DuplicateRemainsFilter::removeDuplicates();
    EXPECT_TRUE(holds(upper, shared));
    EXPECT_FALSE(holds(lower, shared));
}

} // namespace DuplicateRemainsFilterTestFile
