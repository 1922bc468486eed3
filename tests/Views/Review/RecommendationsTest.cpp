// Recommendations: when one is due and which, and the look the review
// asks for at once when a removal from the main window has finished.

#include "Views/Review/ReviewFixture.h"

#include "Model/Leftovers/RecommendationListenerProtocol.h"
#include "Model/Leftovers/RecommendationsManager.h"
#include "Core/NSStringFileSize.h"
#include "Model/AppsList/AppsList.h"
#include "Views/Controls/BlinkingButton.h"
#include "Views/Dialogs/WatcherOfferWC.h"
#include "TestSupport.h"
#include "fixtures/SampleMac.h"

#include <QDateTime>

namespace RecommendationsTestFile {

using namespace ReviewFixture;

namespace {

struct Told {
    int32_t type;
    QVariantMap info;
};

class RecordingListener : public RecommendationListenerProtocol {
public:
    void showAlertButtonForRecommendationType(int32_t type, const QVariantMap& info) override
    {
        told.push_back({ type, info });
    }
    std::vector<Told> told;
};

class RecommendationsTest : public ReviewTest {
protected:
    void SetUp() override
    {
        RecommendationsManager::sharedManager().reset();
        NSUserDefaultsSettings::setShowMonitorTrashFolderAlertButton(true);
        NSUserDefaultsSettings::setLastRecommendationTwoDate(0);
        NSUserDefaultsSettings::setLastRecommendationThreeDate(0);
        ReviewTest::SetUp();
    }
    void TearDown() override
    {
        RecommendationsManager::sharedManager().reset();
        ReviewTest::TearDown();
    }
    // Leftovers of a little more than a recommendation needs.
    bool addToMac() override
    {
        SampleMac mac;
        mac.addFile("~/Library/Caches/com.heavy.gone/blob", RecommendationsManager::kLeftoversSizeWorthRecommending);
        mac.addPreferences("~/Library/Preferences/com.heavy.gone.plist", { { "a", 1 } });
        return mac.build();
    }
    RecommendationsManager& manager() const { return RecommendationsManager::sharedManager(); }
    std::vector<int32_t> typesTold() const
    {
        std::vector<int32_t> types;
        for (const Told& told : listener->told)
            types.push_back(told.type);
        return types;
    }
    // One look that is due at once.
    void lookNow()
    {
        manager().setLastRecommendationDateToPast();
        manager().tryToShowRecommendationWithListener(listener);
    }
    std::shared_ptr<RecordingListener> listener = std::make_shared<RecordingListener>();
};

} // namespace

TEST_F(RecommendationsTest, TheFirstLookTellsNothingAndLaterOnesTellTheFirstThatApplies)
{
    manager().reset();
    manager().tryToShowRecommendationWithListener(listener);
    manager().tryToShowRecommendationWithListener(listener);
    EXPECT_TRUE(listener->told.empty()) << "the first look notes the time, the next is within two minutes";

    // Watching the Trash comes first while it is off.
    lookNow();
    EXPECT_EQ(typesTold(), std::vector<int32_t> { 0 });
    EXPECT_TRUE(listener->told.back().info.isEmpty());

    // Then (no application lies in the Trash) the leftovers, whose size is
    // just over the threshold.
    NSUserDefaultsSettings::setShowMonitorTrashFolderAlertButton(false);
    lookNow();
    ASSERT_EQ(typesTold(), (std::vector<int32_t> { 0, 2 }));
    EXPECT_GT(listener->told.back().info.value(RecommendationsManager::kLeftoversSizeKey).toULongLong(),
        RecommendationsManager::kLeftoversSizeWorthRecommending);

    // Not while the leftovers are on screen, nor within a day of the last.
    manager().setLeftoversTabActive(true);
    lookNow();
    manager().setLeftoversTabActive(false);
    NSUserDefaultsSettings::setLastRecommendationThreeDate(uint64_t(QDateTime::currentSecsSinceEpoch()));
    lookNow();
    // A date in the future (the clock set back) is not a day ago either.
    NSUserDefaultsSettings::setLastRecommendationThreeDate(uint64_t(QDateTime::currentSecsSinceEpoch()) + 100000);
    lookNow();
    EXPECT_EQ(typesTold(), (std::vector<int32_t> { 0, 2 }));
}

TEST_F(RecommendationsTest, ARemovalFinishedInTheMainWindowAsksAtOnceForTheBottomBar)
{
    BottomBarVC& bar = *screen().bottomBarVC();
    // The bar's own looks after the scan (left to the main queue) only
    // noted the time.
    ASSERT_TRUE(TestSupport::drainMainQueue());
    EXPECT_EQ(bar.recommType(), -1);
    ASSERT_TRUE(openReviewOf(marlin));
    ASSERT_TRUE(waitForRemoveEnabled());
    review()->firstButton()->click();
    ASSERT_TRUE(waitForState(SelectedFilesVC::State::Finished));
    EXPECT_EQ(bar.recommType(), 0) << "watching the Trash, recommended at once";
}

TEST_F(RecommendationsTest, TheLeftoversOnScreenAreKnownToTheRecommendations)
{
    WindowController& controller = *delegate->getMainWindowCtrl();
    EXPECT_FALSE(manager().leftoversTabActive());
    controller.showLeftovers();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return manager().leftoversTabActive(); }, 30.0));
    NSUserDefaultsSettings::setShowMonitorTrashFolderAlertButton(false);
    lookNow();
    EXPECT_TRUE(listener->told.empty()) << "no leftovers recommended while they are shown";
    controller.showApplications();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !manager().leftoversTabActive(); }, 30.0));
    lookNow();
    EXPECT_EQ(typesTold(), std::vector<int32_t> { 2 });
}

// More leftovers: the user's choice to skip one shows in the tip.
class RecommendationOnTheButtonTest : public RecommendationsTest {
protected:
    bool addToMac() override
    {
        SampleMac mac;
        mac.addFolder("~/Library/Caches/com.light.gone", 300000);
        mac.addPreferences("~/Library/Preferences/com.light.gone.plist", { { "a", 1 } });
        return RecommendationsTest::addToMac() && mac.build();
    }
};

// A recommendation waits on the bottom bar's button until the user opens
// it; it then tells the leftovers as they are, as the overview does.
TEST_F(RecommendationOnTheButtonTest, TheTipTellsTheLeftoversAsTheyAreWhenItOpens)
{
    NSUserDefaultsSettings::setShowMonitorTrashFolderAlertButton(false);
    lookNow();
    ASSERT_EQ(typesTold(), std::vector<int32_t> { 2 });
    BottomBarVC& bar = *screen().bottomBarVC();
    bar.showAlertButtonForRecommendationType(2, listener->told.back().info);
    const auto leftovers = AppsListManager::GetInstance()->getLeftovers();
    const QString before = NSStringFileSize::convertToStringFromFileSize(leftovers->totalSizeOfItems());

    const auto light = RemovalFixture::leftover(QStringLiteral("com.light"));
    ASSERT_TRUE(light);
    AppsListManager::GetInstance()->removeFromModelAppItem(light);
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !RemovalFixture::leftover(QStringLiteral("com.light")); }, 30));
    const QString now = NSStringFileSize::convertToStringFromFileSize(leftovers->totalSizeOfItems());
    ASSERT_NE(now, before);

    bar.alertButton()->click();
    const QString title = WatcherOfferWC::sharedController().titleLabel()->text();
    EXPECT_TRUE(title.contains(now)) << title.toStdString() << " tells not " << now.toStdString();
    EXPECT_EQ(
        bar.recommInfo().value(RecommendationsManager::kLeftoversSizeKey).toULongLong(), leftovers->totalSizeOfItems());
}

} // namespace RecommendationsTestFile
