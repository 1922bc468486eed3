/*
 * Exercises the category switch on its own, without the screens it leads to. The tests change the
 * category or the count behind a badge, wait until no animation runs, and read the width, text and
 * badge of the elements. The last two tests feed the badges from the shared extension manager and
 * from a real scan, so they also cover the notifications and the saving that the switch takes part
 * in. Waiting for isAnimating() to turn false matters, because a switch asked for earlier is
 * refused.
 */
#include "Core/AppNotification.h"
#include "Core/NSUserDefaultsSettings.h"
#include "Model/ExtensionGroupsDoubles.h"
#include "Model/Leftovers/ContentTracker.h"
#include "Model/ScanDriving.h"
#include "fixtures/SampleMac.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/AnimationDuration.h"
#include "Views/CategorySwitch/CategorySwitch.h"
#include "Views/CategorySwitch/CategorySwitchElement.h"
#include "Views/Controls/ViewWithClickHandler.h"
#include "Views/Support/Screenshot.h"

#include <QLabel>
#include <QPropertyAnimation>
#include <QVariantAnimation>

#include <gtest/gtest.h>

namespace CategorySwitchTestFile {

namespace {

// Keeps the types in order of arrival, so a test sees how many switches were reported and which.
class RecordingSwitchDelegate : public CategorySwitchDelegate {
public:
    void onCategorySwitch(CategorySwitchInterface*, unsigned selectedType) override
    {
        switched.push_back(selectedType);
    }
    std::vector<unsigned> switched;
};

class CategorySwitchTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        categorySwitch.resize(380, CategorySwitch::Height);
        categorySwitch.setDelegate(&delegate);
        categorySwitch.show();
    }
    // The factor is shared by the whole process, so a test that changes it must not leave it
    // changed for the next.
    void TearDown() override { Platform::AnimationDuration::setFactor(factor); }

    // Read while the fixture is constructed, which is before a test body can set another value.
    const double factor = Platform::AnimationDuration::factor();

    // Declared before the switch, so it is destroyed after the switch that was given its address.
    RecordingSwitchDelegate delegate;
    CategorySwitch categorySwitch;
};

} // namespace

TEST_F(CategorySwitchTest, AnimatesForFourTenthsOfASecondAndRefusesSwitchesMeanwhile)
{
    // With a factor of 1 the duration checked below is the full one, whatever the test run uses
    // otherwise.
    Platform::AnimationDuration::setFactor(1);
    std::vector<bool> completions;
    // Two calls share one list of completions, so their order is recorded too.
    categorySwitch.showType(CategorySwitchRemains, true, [&](bool done) { completions.push_back(done); });
    ASSERT_TRUE(categorySwitch.isAnimating());
    const auto* animation = categorySwitch.findChild<QVariantAnimation*>();
    ASSERT_NE(animation, nullptr);
    EXPECT_EQ(animation->duration(), 400);

    // A click on another category while it runs is ignored.
    auto* extensions
        = qobject_cast<ViewWithClickHandler*>(categorySwitch.switchElementContainerViewFor(CategorySwitchExtensions));
    ASSERT_NE(extensions, nullptr);
    categorySwitch.viewClicked(extensions);
    categorySwitch.showType(CategorySwitchApps, true, [&](bool done) { completions.push_back(done); });
    // The second showType() is refused and reports false immediately. The first is still running
    // and has not reported.
    EXPECT_EQ(completions, std::vector<bool> { false });
    EXPECT_TRUE(delegate.switched.empty());

    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !categorySwitch.isAnimating(); }, 30.0));
    // The refusal came first, then the true of the finished switch. Neither the click nor the
    // refused call reached the delegate, which hears of Remains alone.
    EXPECT_EQ(completions, (std::vector<bool> { false, true }));
    EXPECT_EQ(delegate.switched, std::vector<unsigned> { CategorySwitchRemains });
    EXPECT_TRUE(categorySwitch.elementOfType(CategorySwitchRemains)->isShowingText());
    EXPECT_FALSE(categorySwitch.elementOfType(CategorySwitchApps)->isShowingText());
}

TEST_F(CategorySwitchTest, TheSelectedCategoryIsWideAndShowsItsName)
{
    categorySwitch.showType(CategorySwitchApps, false, {});
    // Returns at once when nothing is animating, so it does no harm after a switch asked for
    // without animation.
    Platform::RunLoop::runUntil([&] { return !categorySwitch.isAnimating(); }, 30.0);
    const int apps = categorySwitch.switchElementContainerViewFor(CategorySwitchApps)->width();
    const int remains = categorySwitch.switchElementContainerViewFor(CategorySwitchRemains)->width();
    // The open category takes the extra room for its name, and the two closed ones share the same
    // smaller width.
    EXPECT_GT(apps, remains);
    EXPECT_EQ(categorySwitch.switchElementContainerViewFor(CategorySwitchRemains)->width(),
        categorySwitch.switchElementContainerViewFor(CategorySwitchExtensions)->width());
    ViewsTestSupport::saveScreenshot(categorySwitch, QStringLiteral("CategorySwitch-apps"));
}

TEST_F(CategorySwitchTest, BadgesCountUpToNinetyNine)
{
    // For a badge that is not shown, the text and width of the case are not looked at.
    struct Case {
        int64_t count;
        bool shown;
        QString text;
        double width;
    };
    // The cases sit on both sides of each limit: one digit is 15 wide and two are 22, while 100
    // turns into "99+" and keeps the width of 22.
    const Case cases[] = {
        { 0, false, {}, 0 },
        { 9, true, "9", 15 },
        { 10, true, "10", 22 },
        { 99, true, "99", 22 },
        { 100, true, "99+", 22 },
    };
    categorySwitch.showType(CategorySwitchApps, false, {});
    Platform::RunLoop::runUntil([&] { return !categorySwitch.isAnimating(); }, 30.0);
    int64_t count = 0;
    int seen = 0;
    // The switch is given a function and not a number, so changing count has no effect until
    // updateRemainsBadge() asks again. The second function would count how often the items are
    // taken as seen.
    categorySwitch.setNewestItems(
        CategorySwitchRemains, [&] { return count; }, [&] { ++seen; });
    CategorySwitchElement* remains = categorySwitch.elementOfType(CategorySwitchRemains);
    for (const Case& c : cases) {
        count = c.count;
        categorySwitch.updateRemainsBadge();
        EXPECT_EQ(remains->badgeText()->isVisible(), c.shown) << c.count;
        if (!c.shown)
            continue;
        EXPECT_EQ(remains->badgeText()->text(), c.text) << c.count;
        EXPECT_EQ(remains->badgeBackgroundWidth(), c.width) << c.count;
    }
    ViewsTestSupport::saveScreenshot(categorySwitch, QStringLiteral("CategorySwitch-badge"));
    // The badge of a category that is not open takes nothing as seen.
    EXPECT_EQ(seen, 0);
}

TEST_F(CategorySwitchTest, TheExtensionsBadgeCountsTheNewItemsOfTheGroupsShown)
{
    // Part of what is counted depends on this stored setting, so it is set before the groups are
    // filled.
    NSUserDefaultsSettings::setShownCoreExtensions(false);
    const auto groups = ExtensionGroupsDoubles::installAllKinds();
    // 3 new agents here and 10 new screen savers below make the 13 expected later. The 5 widgets
    // would raise it to 18 if they were counted.
    groups[ExtGroupTypeLaunchAgents]->fill(3, 10);
    groups[ExtGroupTypeScreenSavers]->fill(10, 10);
    for (const auto& item : groups[ExtGroupTypeLaunchAgents]->all)
        item->setIsNewest(true);
    for (const auto& item : groups[ExtGroupTypeScreenSavers]->all)
        item->setIsNewest(true);
    // The widgets are hidden: their new items are not counted.
    groups[ExtGroupTypeWidgets]->fill(5, 10);
    for (const auto& item : groups[ExtGroupTypeWidgets]->all)
        item->setIsNewest(true);

    // No scan has run. The notification alone has to make the switch count again.
    Platform::NotificationCenter::defaultCenter().post(AppNotification::ScanFinishedNotificationName());
    CategorySwitchElement* extensions = categorySwitch.elementOfType(CategorySwitchExtensions);
    EXPECT_TRUE(extensions->badgeText()->isVisible());
    EXPECT_EQ(extensions->badgeText()->text(), QStringLiteral("13"));
    EXPECT_EQ(extensions->badgeBackgroundWidth(), 22);

    // Without groups there is nothing to count, and the badge must hide on the next notice. This
    // also takes the test's groups out of the shared manager.
    ExtManager::sharedManager()->setExtGroups(nullptr);
    Platform::NotificationCenter::defaultCenter().post(AppNotification::NewestExtensionsCountChangedNotificationName());
    EXPECT_FALSE(extensions->badgeText()->isVisible());
}

// Opening the Leftovers category takes what it shows as seen: the tracker
// saves it and the count goes.
TEST_F(CategorySwitchTest, OpeningTheLeftoversSavesThemAsSeenAndClearsTheirCount)
{
    // Two preferences files without applications to go with them turn up as two new leftovers.
    SampleMac mac;
    mac.addPreferences(QStringLiteral("~/Library/Preferences/com.gone.one.plist"), { { "Key", 1 } });
    mac.addPreferences(QStringLiteral("~/Library/Preferences/com.gone.two.plist"), { { "Key", 1 } });
    ASSERT_TRUE(mac.build());
    // Created before the rescan, so the end of that scan is sure to be counted.
    ScanDriving::ScanNotifications notifications;
    AppsListManager::GetInstance()->rescan();
    ASSERT_TRUE(ScanDriving::waitForScans(notifications, 1));
    const QString file = PathsGenerator::GetInstance().buildApplicationFolderPathInApplicationSupport()
        + QStringLiteral("/ContentInfo/remains.dat");
    CategorySwitchElement* remains = categorySwitch.elementOfType(CategorySwitchRemains);
    EXPECT_EQ(remains->badgeText()->text(), QStringLiteral("2"));
    // The scan alone saves nothing as seen, so the file checked for later must come from opening
    // the category.
    EXPECT_FALSE(QFileInfo::exists(file));

    categorySwitch.showType(CategorySwitchRemains, false, {});
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !categorySwitch.isAnimating(); }, 30.0));
    // An empty block run with sync() returns only after the work queued before it, so the save is
    // finished when the file is looked for.
    ContentTracker::trackingQueue()->sync([] {});
    EXPECT_TRUE(QFileInfo::exists(file));
    EXPECT_EQ(AppsListManager::GetInstance()->getLeftovers()->countOfNewestItems(), 0);
    // The count is 0 by now, and asking again hides the badge, as in the first case of the badge
    // table above.
    categorySwitch.updateRemainsBadge();
    EXPECT_FALSE(remains->badgeText()->isVisible());
}

} // namespace CategorySwitchTestFile
