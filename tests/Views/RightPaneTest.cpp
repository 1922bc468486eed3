/*
 * Checks which views the right-hand pane puts into its container for a given mix of flags. The
 * fixture waits for the first scan to end, builds a pane wired to a real applications screen and
 * counts the pane's notifications. A test then writes flags, which only ask for an update, lets
 * the run loop settle or forces the update, and compares the container's children and the pane's
 * getters with what it expects. Later tests look at geometry, the arrow's animation and the hint's
 * texts. The list manager and the disk image manager are shared by the whole process, so their
 * state outlives a single test.
 */
#include <gtest/gtest.h>

#include "Core/BouncingArrow.h"
#include "Core/PathsGenerator.h"
#include "Core/UserDefaultsSettings.h"
#include "Model/AppsList/AppsListManager.h"
#include "Model/Leftovers/AutoSelectByDmgConfig.h"
#include "Model/Leftovers/AutoSelectByDmgManager.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Views/Details/AppDependenciesContainerController.h"
#include "Views/Details/AnimatedPictureView.h"
#include "Views/Details/DependenciesEmptySelectionStateViewController.h"
#include "Views/Details/DragAndDropHintViewController.h"
#include "Views/Main/ApplicationsVC.h"
#include "Views/Main/AppsListVC.h"
#include "Views/Support/Screenshot.h"
#include "Views/Support/Settled.h"
#include "Views/Texts/ScanResultsBottomHintLocalizable.h"
#include "TestHttpsServer.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QVariantAnimation>

namespace RightPaneTestFile {

namespace {

class RightPaneTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The screen's own list starts the first scan and updates its pane
        // (which posts the same notification) until that scan has been
        // shown; the counts below are of this test's pane only.
        ASSERT_TRUE(Platform::RunLoop::runUntil([] { return !AppsListManager::GetInstance()->isScanning(); }, 30.0));
        // The end of the scan is not enough: the screen still has to show it, and its late
        // notification would otherwise be counted below.
        ASSERT_TRUE(ViewsTestSupport::waitForScreenToSettle(screen));
        // The geometry checks are worked out from this size, 620 wide and 597 high.
        container.resize(620, 597);
        pane = std::make_unique<AppDependenciesContainerController>(&container);
        pane->setController(&screen);
        pane->setAppDependenciesVC(&relatedFiles);
        // Registered last, so the count starts at zero with the pane fully wired. The observer is
        // tied to the token, a member that lives as long as the counter the callback writes to.
        Platform::NotificationCenter::defaultCenter().addObserver(token,
            AppDependenciesContainerController::showResultsViewStateChangedNotificationName(),
            [this](const Platform::Notification&) { ++notifications; });
    }

    // Writes the five flags in one turn without running the loop, so a caller must settle or force
    // an update before looking at the views. The arguments are easy to swap, being plain booleans:
    // grant access, scanning, extensions, results, empty selection.
    void set(bool grant, bool scanning, bool extensions, bool results, bool empty)
    {
        pane->setShouldShowGrantAccess(grant);
        pane->setShouldShowScanningState(scanning);
        pane->setShouldShowExtensions(extensions);
        pane->setShouldShowScanResults(results);
        pane->setShouldShowEmptySelectionState(empty);
    }

    // The views the pane shows now.
    QList<QWidget*> shown() const
    {
        // Reads the container's direct children, so a view counts only once the pane has made it a
        // child. The order is that of the children list, which matters when a result is compared
        // with a list of more than one view.
        QList<QWidget*> views;
        for (QObject* child : container.children()) {
            auto* widget = qobject_cast<QWidget*>(child);
            // isHidden is asked instead of isVisible because most tests look before the container
            // itself is shown, and a child of an unshown parent is not visible even when the pane
            // wants it there.
            if (widget && !widget->isHidden())
                views << widget;
        }
        return views;
    }

    // Lets the pane's update of this turn run, and what it leaves to the
    // main queue.
    void settle()
    {
        // A failed ASSERT leaves only this helper, not the test that called it; the test goes on
        // and its own expectations then run against an unsettled pane.
        ASSERT_TRUE(ViewsTestSupport::waitUntilNothingIsDue([this] { return pane->isUpdatingState(); }));
    }

    // Members are destroyed from the bottom up, so the pane goes before the widgets it points to.
    // The related files and extensions widgets become children of the container yet are members
    // here: they must be declared after it, so that they detach themselves before the container
    // deletes its remaining children.
    ApplicationsVC screen;
    QWidget container;
    QWidget relatedFiles;
    QWidget extensions;
    std::unique_ptr<AppDependenciesContainerController> pane;
    std::shared_ptr<int> token = std::make_shared<int>(0);
    int notifications = 0;
};

} // namespace

// Follows the counter through both ways of updating: five writes give 1, a write overtaken by a
// forced update gives 2, and one more write gives 3.
TEST_F(RightPaneTest, FlagWritesOfOneTurnMakeOneUpdateAndAForcedUpdateTakesItsPlace)
{
    screen.setScreenState(1);
    EXPECT_FALSE(pane->shouldShowGrantAccess());
    set(false, false, false, true, true);
    // The writes have only scheduled the update: it is pending, and nothing has been posted yet.
    EXPECT_TRUE(pane->isUpdatingState());
    EXPECT_EQ(notifications, 0);
    settle();
    EXPECT_EQ(notifications, 1);

    pane->setShouldShowEmptySelectionState(true);
    // The forced update runs at once, which takes the count to 2. It also has to cancel the one
    // the write above asked for, or the settle that follows would make it 3.
    pane->updateStateForced();
    EXPECT_EQ(notifications, 2);
    settle();
    EXPECT_EQ(notifications, 2);
    // The same value written again still asks for an update.
    pane->setShouldShowEmptySelectionState(true);
    settle();
    EXPECT_EQ(notifications, 3);
}

TEST_F(RightPaneTest, WhileScanningTheHintRunsAlongTheBottomBelowTheScanningScreen)
{
    set(false, true, false, true, true);
    settle();
    EXPECT_TRUE(pane->scanningStateVisible());
    EXPECT_FALSE(pane->scanResultsVisible());
    // The results and empty selection flags are both set as well, so this shows that scanning
    // takes precedence over them.
    EXPECT_FALSE(pane->emptySelectionStateVisible());
    ASSERT_NE(pane->dragAndDropHintVC(), nullptr);
    ASSERT_NE(pane->scanningStateVC(), nullptr);
    EXPECT_EQ(pane->dragAndDropHintVC()->scanningState(), DragAndDropHintViewController::ScanningState::InProgress);
    // The strip is 102 high and sits at the bottom: 597 - 102 = 495 is its top edge, and the
    // scanning view fills the 495 above it. The two meet without a gap or an overlap.
    EXPECT_EQ(pane->dragAndDropHintVC()->geometry(), QRect(0, 597 - 102, 620, 102));
    EXPECT_EQ(pane->scanningStateVC()->geometry(), QRect(0, 0, 620, 597 - 102));
    EXPECT_EQ(shown().size(), 2);
    // The scanning state alone posts nothing; the notification belongs to the results and the
    // empty selection.
    EXPECT_EQ(notifications, 0);
    container.show();
    ViewsTestSupport::saveScreenshot(container, QStringLiteral("right-pane-scanning"));
}

TEST_F(RightPaneTest, AfterTheScanTheResultsShowOnTheApplicationsScreenWithNothingSelected)
{
    set(false, true, false, true, true);
    settle();
    // Taken while the scan is on, since the pane gives the view up afterwards. The pointer may be
    // stale by the time it is compared below, so it must not be dereferenced there.
    auto* scanning = pane->scanningStateVC();
    pane->setShouldShowScanningState(false);
    settle();
    EXPECT_TRUE(pane->scanResultsVisible());
    EXPECT_EQ(pane->dragAndDropHintVC()->scanningState(), DragAndDropHintViewController::ScanningState::Completed);
    EXPECT_EQ(pane->scanningStateVC(), nullptr);
    EXPECT_NE(scanning, nullptr);
    EXPECT_NE(pane->showResultsViewTableForOverlay(), nullptr);
    EXPECT_EQ(shown().size(), 2);
    container.show();
    ViewsTestSupport::saveScreenshot(container, QStringLiteral("right-pane-scan-results"));

    // An application selected: its related files, and the results are
    // no longer owed; clearing the selection brings them back.
    pane->setShouldShowEmptySelectionState(false);
    settle();
    settle();
    // The test set this flag to true and has not touched it since: the pane itself drops it once
    // something is selected, and raises it again when the selection is cleared.
    EXPECT_FALSE(pane->shouldShowScanResults());
    EXPECT_FALSE(pane->scanResultsVisible());
    EXPECT_EQ(pane->showResultsViewTableForOverlay(), nullptr);
    EXPECT_EQ(shown(), QList<QWidget*> { &relatedFiles });
    pane->setShouldShowEmptySelectionState(true);
    settle();
    settle();
    EXPECT_TRUE(pane->shouldShowScanResults());
    EXPECT_TRUE(pane->scanResultsVisible());
}

TEST_F(RightPaneTest, TheLeftoversScreenNeverShowsTheScanResults)
{
    // With the screen in state 1 an empty selection leads to the empty selection view, where the
    // default state leads to the scan results.
    screen.setScreenState(1);
    set(false, false, false, false, true);
    settle();
    settle();
    EXPECT_FALSE(pane->scanResultsVisible());
    EXPECT_TRUE(pane->emptySelectionStateVisible());
    ASSERT_NE(pane->emptySelectionStateVC(), nullptr);
    EXPECT_EQ(shown(), QList<QWidget*> { pane->emptySelectionStateVC() });
    // Owed for when the applications screen shows again.
    EXPECT_TRUE(pane->shouldShowScanResults());
    // Only a lower bound, because the pane may update more than once while it settles.
    EXPECT_GE(notifications, 1);
}

TEST_F(RightPaneTest, GrantAccessWinsOverScanningAndExtensionsOverTheLists)
{
    set(true, true, false, true, true);
    settle();
    // Grant access wins even though no view for it has been set: the pane stays empty and does not
    // fall back to the scanning view.
    EXPECT_TRUE(shown().isEmpty());
    EXPECT_FALSE(pane->scanningStateVisible());
    QWidget access;
    pane->setAccessUserFolderVC(&access);
    // Handing over the view is followed by a forced update, so the new view can be checked without
    // settling.
    pane->updateStateForced();
    EXPECT_EQ(shown(), QList<QWidget*> { &access });

    pane->setAppDepExtensionsVC(&extensions);
    set(false, false, true, true, true);
    settle();
    EXPECT_EQ(shown(), QList<QWidget*> { &extensions });
    EXPECT_FALSE(pane->scanResultsVisible());
    // Neither the access view nor the extensions posts the results notification, so the counter
    // has not moved in the whole test.
    EXPECT_EQ(notifications, 0);
}

TEST_F(RightPaneTest, WithoutItsScreenThePaneShowsNoResultsAndNoNoResultsView)
{
    // A second pane on the same container, deliberately without setController. The fixture's own
    // pane has had no flag written and adds no view, so the last check sees only what this one
    // shows.
    auto alone = std::make_unique<AppDependenciesContainerController>(&container);
    alone->setAppDependenciesVC(&relatedFiles);
    alone->setShouldShowScanningState(false);
    alone->setShouldShowScanResults(true);
    alone->setShouldShowEmptySelectionState(true);
    // Results and empty selection are both asked for; lacking a screen, the pane falls back to the
    // empty selection view.
    alone->updateStateForced();
    EXPECT_FALSE(alone->scanResultsVisible());
    EXPECT_TRUE(alone->emptySelectionStateVisible());
    alone->setShouldShowEmptySelectionState(false);
    alone->updateStateForced();
    EXPECT_EQ(shown(), QList<QWidget*> { &relatedFiles });
}

TEST_F(RightPaneTest, TheEmptyPanesGuidanceLiesBesideItsArrowAndShowsAllItsLines)
{
    screen.setScreenState(1);
    set(false, false, false, false, true);
    settle();
    settle();
    DependenciesEmptySelectionStateViewController* empty = pane->emptySelectionStateVC();
    ASSERT_NE(empty, nullptr);
    // Qt holds back the resize event of a widget that is not visible, so the container must be
    // shown before the loop below resizes the view and measures the new layout.
    container.show();
    QLabel* text = empty->textLabel();
    ASSERT_FALSE(text->text().isEmpty());
    // The arrow's frames are opaque: the guidance must not lie under it.
    for (const int width : { 620, 480, 900 }) {
        empty->resize(width, 597);
        EXPECT_FALSE(text->geometry().intersects(empty->gifView()->geometry())) << width;
        // QRect::right() is the last column inside the rectangle, so for a width of 620 the limit
        // is 619.
        EXPECT_LE(text->geometry().right(), width - 1) << width;
        // A label lower than its height for this width would cut off wrapped lines, which is most
        // likely at 480.
        EXPECT_GE(text->height(), text->heightForWidth(text->width())) << width;
    }
}

// Once the results are shown an arrow points from the invitation to the
// list; the first time ever it bounces, later it stays still.
TEST_F(RightPaneTest, TheHintsArrowShowsWithTheResultsAndBouncesOnlyTheFirstTime)
{
    // Whether the arrow has bounced is remembered in the user defaults. Without this reset an
    // earlier run or test could already have used up the first time.
    UserDefaultsSettings::resetBouncingAnimationForTesting();
    container.show();
    set(false, true, false, true, true);
    settle();
    DragAndDropHintViewController* hint = pane->dragAndDropHintVC();
    ASSERT_NE(hint, nullptr);
    QLabel* arrow = hint->hintArrow();
    EXPECT_TRUE(arrow->isHidden()) << "no arrow while scanning";
    EXPECT_EQ(hint->arrowAnimation(), nullptr);

    pane->setShouldShowScanningState(false);
    settle();
    ASSERT_EQ(pane->dragAndDropHintVC(), hint);
    EXPECT_TRUE(arrow->isVisible());
    ASSERT_NE(hint->arrowAnimation(), nullptr);
    EXPECT_EQ(hint->arrowAnimation()->objectName(), QStringLiteral("Jumping"));
    EXPECT_EQ(hint->arrowAnimation()->state(), QAbstractAnimation::Running);
    EXPECT_EQ(hint->arrowAnimation()->loopCount(), -1);
    // The first time is used up as soon as the bounce starts, not when it ends.
    EXPECT_FALSE(UserDefaultsSettings::shouldApplyBouncingAnimationForArrow(BouncingArrow::ScanResults));
    // It points at the list from left of the first line, and bounces
    // towards it inside the strip.
    const int first = arrow->x();
    EXPECT_LT(arrow->geometry().right(), hint->selectApplicationLabel()->geometry().center().x());
    EXPECT_NEAR(arrow->geometry().center().y(), hint->selectApplicationLabel()->geometry().center().y(), 2);
    int leftmost = first;
    Platform::RunLoop::runUntil(
        [&] {
            // The position is sampled on each turn and the furthest point kept. The bounce goes 50
            // to the left, but a turn may miss its very end, so 45 is enough: from x = 100 the
            // wait ends at 55 or less. A timeout is not checked here; the last expectation reports
            // it with the distance reached.
            leftmost = std::min(leftmost, arrow->x());
            return leftmost <= first - 45;
        },
        30.0);
    EXPECT_GE(leftmost, 0);
    ViewsTestSupport::saveScreenshot(container, QStringLiteral("drop-hint-arrow"));

    // Away and back: the arrow shows again, still.
    pane->setShouldShowEmptySelectionState(false);
    settle();
    settle();
    pane->setShouldShowEmptySelectionState(true);
    settle();
    settle();
    ASSERT_TRUE(pane->scanResultsVisible());
    // Fetched again, because the pane may have made a new hint while the selection was away.
    hint = pane->dragAndDropHintVC();
    ASSERT_NE(hint, nullptr);
    EXPECT_TRUE(hint->hintArrow()->isVisible());
    EXPECT_EQ(hint->arrowAnimation(), nullptr);
    // Still, where the bounce began, which went 50 points to the left.
    const int rest = hint->hintArrow()->x();
    // The first position was read with the animation already running, hence the small tolerance.
    EXPECT_NEAR(first, rest, 2);
    EXPECT_LE(leftmost, rest - 45) << "it went no further than " << rest - leftmost << " points";
}

TEST_F(RightPaneTest, TheHintNamesTheApplicationOfADownloadedDiskImageWhileItIsAwaited)
{
    TestHttpsServer server;
    // The redirection and the answer must be in place before the download folder is scanned, since
    // that is what starts the request.
    server.useAsMakersWebSite();
    // The file name has a capital T and the rule's key does not, so the match cannot depend on
    // case. The name holds an ampersand and angle brackets to show that it reaches the label
    // unchanged.
    server.setResponse(QStringLiteral("/promo/mac-brisko/displayinfo.config"),
        { 200, R"({"config":{"tallyho":{"c":{"n":["Tallyho & <Deluxe>"]}}}})" });
    const QString downloads = PathsGenerator::GetInstance().buildUserDownloadsDirectory();
    ASSERT_TRUE(QDir().mkpath(downloads));
    // An empty file will do: the application is found through the image's name, not its contents.
    QFile image(downloads + QStringLiteral("/brisko_Tallyho_2.dmg"));
    ASSERT_TRUE(image.open(QIODevice::WriteOnly));
    image.close();

    container.show();
    set(false, true, false, false, false);
    settle();
    DragAndDropHintViewController* hint = pane->dragAndDropHintVC();
    ASSERT_NE(hint, nullptr);
    AutoSelectByDmgManager& manager = AutoSelectByDmgManager::shared();
    manager.scanDownloads();
    // The configuration object exists right after the scan, while its rules are still on their
    // way; the hint must not name anything yet.
    ASSERT_TRUE(manager.config());
    EXPECT_FALSE(hint->hasSomeContentToShow()) << "nothing to name while the rules load";
    EXPECT_TRUE(hint->selectApplicationLabel()->isVisible());

    // The hint follows the rules' arrival by itself.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return hint->hasSomeContentToShow(); }, 30.0));
    EXPECT_TRUE(manager.config()->isLoaded());
    EXPECT_TRUE(hint->firstRowLabel()->isVisible());
    EXPECT_EQ(hint->firstRowLabel()->text(),
        ScanResultsBottomHintLocalizable::searchingServiceFilesAfterDragAndDropWithCountOfApps(1));
    EXPECT_TRUE(hint->secondRowLabel()->isVisible());
    EXPECT_EQ(hint->secondRowLabel()->text(), QStringLiteral("Tallyho & <Deluxe>"));
    // With automatic detection Qt could take the angle brackets for markup and swallow part of the
    // name.
    EXPECT_EQ(hint->secondRowLabel()->textFormat(), Qt::PlainText);
    EXPECT_TRUE(hint->selectApplicationLabel()->isHidden());
    ViewsTestSupport::saveScreenshot(container, QStringLiteral("drop-hint-disk-image"));

    // Once the image is let go, the invitation is back.
    manager.resetCurrentData();
    EXPECT_FALSE(hint->hasSomeContentToShow());
    EXPECT_TRUE(hint->selectApplicationLabel()->isVisible());
    EXPECT_TRUE(hint->secondRowLabel()->isHidden());
}

} // namespace RightPaneTestFile
