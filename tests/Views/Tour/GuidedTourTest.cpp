// When the guided tour comes up by itself, what the Help command does, and
// what its slides highlight and say over the main window.

#include "Views/Tour/TourFixture.h"

#include "Views/Support/PaneAndList.h"

#include "TestSupport.h"

#include "Model/Removal/TrashManager.h"
#include "Platform/UI/ManualClock.h"
#include "Platform/UI/ModalRunner.h"
#include "Views/CategorySwitch/CategorySwitchInterface.h"
#include "Views/Details/AppDependenciesContainerController.h"
#include "Views/Details/ScanResultInfoViewController.h"
#include "Views/Details/SelectedFilesVC.h"
#include "Views/Details/SummaryScanInfoForGroupVC.h"
#include "Views/Dialogs/AppSearchResultTabOverlayVC.h"
#include "Views/Dialogs/ApplicationsTabOverlayVC.h"
#include "Views/Dialogs/BriskoBaseOverlayView.h"
#include "Views/Dialogs/ExtensionsTabOverlayVC.h"
#include "Views/Dialogs/HightlightRectangleOverlayView.h"
#include "Views/Dialogs/OverlayTextField.h"
#include "Views/Dialogs/PreviewSummaryScanResultsTabOverlayVC.h"
#include "Views/Dialogs/RemainsTabOverlayVC.h"
#include "Views/Dialogs/SelectApplicationTabOverlayVC.h"
#include "Views/Dialogs/ShowApplicationsListControlsTabOverlayVC.h"
#include "Views/Main/AppsListVC.h"
#include "Views/Main/BottomBarVC.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace GuidedTourTestFile {

using namespace TourFixture;

namespace {

// Drives the tour with a clock that the test moves by hand, so that the delays can be checked to a
// tenth of a second, while the scans themselves run in real time. A test calls startScan, moves
// the clock, and then calls waitForScanEnd, which relies on the count that startScan noted.
class GuidedTourTest : public TourTest {
protected:
    void SetUp() override
    {
        TourTest::SetUp();
        clock = std::make_shared<Platform::ManualClock>();
        Platform::Clock::setShared(clock);
        HowToUseAppOverlayVC::setShowsByItselfForTesting(true);
        // A flag left set from before would keep the tour from coming up at a scan, and the tests
        // below would fail for the wrong reason.
        ASSERT_FALSE(HowToUseAppOverlayVC::hasEverBeenShown());
    }
    void TearDown() override
    {
        // The fixture is taken down while the manual clock is still the shared one, so that
        // nothing it closes meets a different clock halfway.
        TourTest::TearDown();
        Platform::Clock::setShared(nullptr);
    }

    // A scan started as the Refresh command starts it; the manual clock
    // stands still until the test moves it. The scan's real time is not the
    // clock's, so it may end while the test still moves the clock: its end
    // is counted from here.
    void startScan()
    {
        // Both counts are read before the scan is asked for, so that a notification that comes
        // quickly is not missed. With one scan finished so far, scanEndsAt becomes 2.
        const int prepared = notifications.prepared;
        scanEndsAt = notifications.finished + 1;
        AppsListManager::GetInstance()->rescan();
        ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return notifications.prepared > prepared; }, 30.0));
        // What the notification left to the main queue has to run before the test moves the clock.
        ScanDriving::flushMainQueue();
    }
    // Needs a startScan before it, which sets the count to wait for. It returns at once when the
    // scan has already ended.
    bool waitForScanEnd() { return ScanDriving::waitForScans(notifications, scanEndsAt); }
    bool tourShown() const { return tour() && tour()->isVisibleForUser(); }
    // Gives null when the slide at that index is of another class. The tour must be up, since
    // tour() is not checked here.
    template <class Slide> Slide* slide(int index) const
    {
        return dynamic_cast<Slide*>(tour()->subControllers().at(index).get());
    }
    // Goes forward only: from page 0, goToPage(2) sends the Right key twice, and an index at or
    // below the current page sends nothing. The focused widget is asked for again before each key,
    // because a change of slide may move the focus.
    void goToPage(int index)
    {
        while (page() < index) {
            QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
            QCoreApplication::sendEvent(window().focusWidget(), &right);
        }
        // What the switch left to the main queue runs.
        ASSERT_TRUE(TestSupport::drainMainQueue());
    }
    // The rectangle of a view of the window in the overlay's coordinates.
    QRect inOverlay(QWidget* view) const
    {
        // Goes by way of screen coordinates, so neither view has to be an ancestor of the other.
        return QRect(tour()->view()->mapFromGlobal(view->mapToGlobal(QPoint(0, 0))), view->size());
    }

    // Kept 5 points inside the overlay.
    QRect keptInside(const QRect& rect) const
    {
        return OverlayView::safeRectWithRect(QRectF(rect), QSizeF(tour()->view()->size()), 5).toRect();
    }

    std::shared_ptr<Platform::ManualClock> clock;
    // Made together with the fixture object, before SetUp runs, so its counts may already include
    // scans from there; startScan therefore compares with the counts it finds instead of with
    // zero.
    ScanDriving::ScanNotifications notifications;
    int scanEndsAt = 0;
};

} // namespace

// The clock is moved in steps of 3.0, 0.1 and 6.9 seconds, ten in all. The first two enclose the
// moment the tour is due, and the last takes the clock to the scan's end.
TEST_F(GuidedTourTest, AFirstScanOfTenSecondsShowsTheTour3Point1SecondsAfterItsStartAndNotAgainAtItsEnd)
{
    startScan();
    clock->advance(3.0);
    EXPECT_FALSE(screen().overlayVC());
    clock->advance(0.1);
    ASSERT_TRUE(tourShown());
    EXPECT_EQ(page(), 0);
    EXPECT_EQ(screen().overlayVC()->view()->parentWidget(), &content()) << "over the window's content";
    EXPECT_TRUE(HowToUseAppOverlayVC::hasEverBeenShown());
    // The key is spelled out here instead of taken from hasEverBeenShownKey(), so that renaming
    // it, which would make the program forget the stored flag, fails the test.
    EXPECT_TRUE(Platform::UserDefaults::standardUserDefaults()
                    .objectForKey(QStringLiteral("HowToUseAppOverlayVC::hasEverBeenShownKey"))
                    .toBool());
    const auto first = screen().overlayVC();
    // Moved off the first slide on purpose: a tour started anew at the scan's end would stand on
    // page 0.
    goToPage(2);
    clock->advance(6.9);
    ASSERT_TRUE(waitForScanEnd());
    EXPECT_EQ(screen().overlayVC(), first);
    EXPECT_EQ(page(), 2);
}

// Covers the other order of the two attempts: the scan ends before the delayed one is due, and the
// tour comes up with the end.
TEST_F(GuidedTourTest, AFirstScanOfTwoSecondsShowsTheTourAtItsEndAndTheDelayedTryThenDoesNothing)
{
    startScan();
    clock->advance(2.0);
    ASSERT_TRUE(waitForScanEnd());
    ASSERT_TRUE(tourShown());
    const auto first = screen().overlayVC();
    goToPage(1);
    // 2.0 and 1.1 make 3.1 seconds, when the delayed try is due. The same overlay, still on page
    // 1, shows that it changed nothing.
    clock->advance(1.1);
    EXPECT_EQ(screen().overlayVC(), first);
    EXPECT_EQ(page(), 1);
}

TEST_F(GuidedTourTest, ATourKeptOffByASheetIsStillRememberedAndOnlyTheHelpCommandShowsItLater)
{
    QWidget sheet;
    // The sheet is up before the scan starts, so the attempt at the scan's end meets it. The clock
    // is not moved during this scan, which leaves the delayed try out.
    Platform::ModalRunner::shared()->beginSheetWindow(&sheet, &window(), {});
    startScan();
    ASSERT_TRUE(waitForScanEnd());
    EXPECT_FALSE(tourShown());
    EXPECT_TRUE(HowToUseAppOverlayVC::hasEverBeenShown()) << "set at every attempt";
    Platform::ModalRunner::shared()->endSheet(&sheet, 0);
    // The sheet may leave the window some time after endSheet returns. The second half needs it
    // gone, or the sheet and not the remembered flag would be what holds the tour back.
    ASSERT_TRUE(Platform::RunLoop::runUntil(
        [&] { return !Platform::ModalRunner::shared()->isShowingSheet(&window()); }, 30.0));
    ASSERT_TRUE(TestSupport::drainMainQueue());

    // Now nothing covers the window and both attempts get their turn, at 3.1 seconds and at the
    // scan's end. The flag set during the first scan is what keeps the tour away, and the Help
    // command does not heed it.
    startScan();
    clock->advance(3.1);
    ASSERT_TRUE(waitForScanEnd());
    EXPECT_FALSE(tourShown());
    delegate->getMainWindowCtrl()->showHowToUseAppOverlay();
    EXPECT_TRUE(tourShown());
}

TEST_F(GuidedTourTest, NoTourWhileAnotherCategoryShowsOrTheSwitchMovesAndTheNextChangeOfCategoryTriesAgain)
{
    // With the factor at 0 the switch would end at once and there would be no moment at which it
    // is still moving. It goes back to 0 once that moment has been checked.
    Platform::AnimationDuration::setFactor(1);
    bool switched = false;
    // The handler writes to a local variable, so the test has to wait for it before it goes on.
    // The same variable is cleared and used again for the way back.
    screen().appsListVC()->showScreenState(1, [&](bool) { switched = true; });
    ASSERT_TRUE(screen().appsListVC()->activeSwitch()->isAnimating());
    screen().showHowToUseAppOverlay();
    EXPECT_FALSE(screen().overlayVC()) << "while the switch moves";
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return switched; }, 30.0));
    Platform::AnimationDuration::setFactor(0);

    // The leftovers show: neither the scan's end nor the Help command
    // brings the tour.
    startScan();
    clock->advance(3.1);
    ASSERT_TRUE(waitForScanEnd());
    delegate->getMainWindowCtrl()->showHowToUseAppOverlay();
    EXPECT_FALSE(screen().overlayVC());
    // Unlike the attempt stopped by a sheet, one made while another category shows leaves the flag
    // unset. That is what lets the change of category below bring the tour.
    EXPECT_FALSE(HowToUseAppOverlayVC::hasEverBeenShown());

    // Back on the applications, more than 3 s after the scan started.
    switched = false;
    // No scan runs and no command is given here: the return to the applications is itself the next
    // attempt.
    screen().appsListVC()->showScreenState(0, [&](bool) { switched = true; });
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return switched; }, 30.0));
    EXPECT_TRUE(tourShown());
}

TEST_F(GuidedTourTest, NoTourOverTheReviewBeforeRemoval)
{
    const auto tallyho = RemovalFixture::application(RemovalFixture::kTallyho);
    ASSERT_TRUE(tallyho);
    // Selects all of the application's files, which gives the Remove button something to act on.
    tallyho->dependenciesContainer()->setSelection(true);
    QPushButton* remove = screen().bottomBarVC()->removeButton();
    // The button follows the selection with a delay, and click() on a disabled button does
    // nothing, so the review would not open without this wait.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return remove->isEnabled(); }, 30.0));
    remove->click();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return screen().isRemoveSelectedFilesViewVisible(); }, 30.0));
    delegate->getMainWindowCtrl()->showHowToUseAppOverlay();
    EXPECT_FALSE(screen().overlayVC());
}

TEST_F(GuidedTourTest, TheHelpCommandClosesATourOnItsFifthSlideAndStartsAFreshOneOnTheFirst)
{
    // With the flag set, the tour that follows can be put down to the command alone.
    HowToUseAppOverlayVC::setHasEverBeenShown(true);
    delegate->getMainWindowCtrl()->showHowToUseAppOverlay();
    ASSERT_TRUE(tourShown());
    const auto first = screen().overlayVC();
    // Index 4 is the fifth slide. Leaving the first one makes the return to page 0 below a sign of
    // a fresh tour.
    goToPage(4);
    delegate->getMainWindowCtrl()->showHowToUseAppOverlay();
    ASSERT_TRUE(tourShown());
    EXPECT_NE(screen().overlayVC(), first);
    EXPECT_FALSE(first->isVisibleForUser());
    EXPECT_EQ(page(), 0);
    // The last slide is the drop page; going on from it ends the tour.
    goToPage(7);
    // Sent directly instead of through goToPage, which waits for a page number to be reached;
    // after page 7 there is none, and the tour closes.
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "));
    QCoreApplication::sendEvent(window().focusWidget(), &space);
    EXPECT_FALSE(tourShown());
}

TEST_F(GuidedTourTest, DeletingTheRememberedFlagBringsTheTourBackAtTheNextScan)
{
    HowToUseAppOverlayVC::setHasEverBeenShown(true);
    // Both the delayed try and the scan's end pass with the flag set, and neither may show the
    // tour.
    startScan();
    clock->advance(3.1);
    ASSERT_TRUE(waitForScanEnd());
    EXPECT_FALSE(screen().overlayVC());

    Platform::UserDefaults::standardUserDefaults().removeObjectForKey(HowToUseAppOverlayVC::hasEverBeenShownKey());
    startScan();
    // The clock stands still during this second scan, so it is the attempt at the scan's end that
    // shows the tour.
    ASSERT_TRUE(waitForScanEnd());
    EXPECT_TRUE(tourShown());
}

// Walks through the slides in order, since goToPage goes forward only. Slide 3, the summary, is
// passed over here and has a test of its own below.
TEST_F(GuidedTourTest, TheSlidesHighlightTheirControlsAndSayTheirWords)
{
    delegate->getMainWindowCtrl()->showHowToUseAppOverlay();
    ASSERT_TRUE(tourShown());
    AppsListVC& list = *screen().appsListVC();
    CategorySwitchInterface& categories = *list.activeSwitch();
    const QRect listRect = inOverlay(&list);
    // The cast is unchecked: it relies on the view of each slide passed in being a
    // BriskoBaseOverlayView.
    const auto hintOf
        = [](OverlayVC* slide) { return static_cast<BriskoBaseOverlayView*>(slide->view())->shortcutTextField(); };

    auto* applications = slide<ApplicationsTabOverlayVC>(0);
    EXPECT_EQ(
        applications->applicationsTabAreaView()->geometry(), inOverlay(categories.switchElementContainerViewFor(0)));
    EXPECT_EQ(applications->titleTextFiled()->stringValue(), QStringLiteral("Applications"));
    EXPECT_EQ(applications->descriptionTextField()->stringValue(),
        QStringLiteral("Preview your applications and hidden service files"));
    // QRect::right() is the last column inside the rectangle, hence the 1 added to reach the edge.
    // For a list 300 wide at x 0, right() is 299 and the hint stands at x 345, 45 points beside
    // the list and 3 above its top.
    EXPECT_EQ(hintOf(applications)->pos(), QPoint(listRect.right() + 1 + 45, listRect.top() - 3));
    EXPECT_TRUE(hintOf(applications)->isVisible());

    goToPage(1);
    auto* extensions = slide<ExtensionsTabOverlayVC>(1);
    // The slides and the switch count differently: slide 1 points at element 2 of the switch, and
    // slide 2 at element 1.
    EXPECT_EQ(extensions->extensionsTabAreaView()->geometry(), inOverlay(categories.switchElementContainerViewFor(2)));
    EXPECT_EQ(extensions->titleTextField()->stringValue(), QStringLiteral("Extensions & Startup Programs"));
    EXPECT_EQ(extensions->descriptionLabel()->stringValue(),
        QStringLiteral("Preview system extension\nDisable unneeded Startup programs"));
    EXPECT_EQ(extensions->descriptionLabel()->attributedStringValue().attributesAt(0).paragraphStyle->lineSpacing, 10);

    goToPage(2);
    auto* remains = slide<RemainsTabOverlayVC>(2);
    EXPECT_EQ(remains->remainsTabAreaView()->geometry(), inOverlay(categories.switchElementContainerViewFor(1)));
    EXPECT_EQ(remains->titleTextField()->stringValue(), QStringLiteral("Remains"));
    EXPECT_EQ(remains->description1TextField()->stringValue(), QStringLiteral("Preview and manage Remains"));
    EXPECT_EQ(remains->description2Label()->stringValue(),
        QStringLiteral("Remains are unnecessary service files left on your disk\n"
                       "when you remove apps manually by just dragging them to the Trash."));

    goToPage(4);
    auto* controls = slide<ShowApplicationsListControlsTabOverlayVC>(4);
    EXPECT_EQ(controls->highlightAreaSort()->geometry(), inOverlay(list.sortButtonForOverlay()));
    EXPECT_EQ(controls->highlightAreaFilter()->geometry(), inOverlay(list.filterButtonForOverlay()));
    EXPECT_EQ(controls->highlightAreaSearch()->geometry(), inOverlay(list.searchBarForOverlay()));
    EXPECT_EQ(controls->filterTextField()->stringValue(), QStringLiteral("Filter Applications"));
    EXPECT_EQ(controls->sortApplicationsTextField()->stringValue(), QStringLiteral("Sort Applications"));
    EXPECT_EQ(controls->searchApplicationsTextField()->stringValue(), QStringLiteral("Search Applications by Name"));
    // One hole for each of the three controls highlighted above.
    EXPECT_EQ(controls->view()->holeRects().size(), 3);

    goToPage(5);
    auto* select = slide<SelectApplicationTabOverlayVC>(5);
    // The list is compared after being kept 5 points inside the overlay, while the controls on the
    // slides before it are compared as they stand.
    EXPECT_EQ(select->tableHighlightAreaView()->geometry(), keptInside(inOverlay(list.getAppsTableForOverlay())));
    EXPECT_EQ(select->selectApplicationTextField()->stringValue(),
        QStringLiteral("Select an Application to\npreview its Service Files"));
    EXPECT_TRUE(select->view()->holeRects().size() == 1) << "the list's own rectangle is no hole";

    // Only the Remove button shows through; the pane stays dimmed.
    goToPage(6);
    auto* searchResult = slide<AppSearchResultTabOverlayVC>(6);
    EXPECT_EQ(searchResult->removeButtonHightlightArea()->geometry(),
        inOverlay(screen().bottomBarVC()->getRemoveButtonForOverlay()));
    EXPECT_EQ(searchResult->rightPanelArea()->geometry(), inOverlay(screen().getRightPanelForOverlay()));
    // The area over the right-hand pane has a rectangle of its own but adds no hole. The single
    // hole has to contain the button's area and may be larger.
    ASSERT_EQ(searchResult->view()->holeRects().size(), 1);
    EXPECT_TRUE(searchResult->view()->holeRects().first().contains(
        QRectF(searchResult->removeButtonHightlightArea()->geometry())));
    EXPECT_EQ(
        searchResult->removeTitleLabel()->stringValue(), QStringLiteral("Click the button to remove selected files"));
    EXPECT_EQ(searchResult->selectUnneededField()->stringValue(),
        QStringLiteral("Select unneeded Service Files for app Cleanup"));
    EXPECT_EQ(
        searchResult->serviceFilesListTitle()->stringValue(), QStringLiteral("Service Files of selected Application"));

    // The drop page has no list to stand beside.
    goToPage(7);
    EXPECT_FALSE(hintOf(tour()->subControllers().at(7).get())->isVisible());
}

TEST_F(GuidedTourTest, AfterAResizeTheListSlideHighlightsTheWholeListAtItsNewSizeFivePointsInside)
{
    delegate->getMainWindowCtrl()->showHowToUseAppOverlay();
    goToPage(5);
    // Resized while the slide is showing, so its rectangles have to be placed again and not just
    // computed when it first appears.
    window().resize(1300, 820);
    auto* select = slide<SelectApplicationTabOverlayVC>(5);
    // The window system resizes the window, and the slide follows.
    Platform::RunLoop::runUntil(
        [&] {
            QWidget* table = screen().appsListVC()->getAppsTableForOverlay();
            return window().size() == QSize(1300, 820)
                && select->tableHighlightAreaView()->geometry() == keptInside(inOverlay(table))
                && select->tableHighlightAreaView()->height() == table->height();
        },
        30.0);
    const QRect bounds = tour()->view()->rect();
    EXPECT_EQ(select->tableHighlightAreaView()->geometry(),
        keptInside(inOverlay(screen().appsListVC()->getAppsTableForOverlay())));
    // Keeping the rectangle 5 points inside the overlay must not shorten it: the whole height of
    // the list stays highlighted.
    EXPECT_EQ(select->tableHighlightAreaView()->height(), screen().appsListVC()->getAppsTableForOverlay()->height());
    // In an overlay of 1300 by 820 a hole may reach from 5 to 1295 across and from 5 to 815 down.
    for (const QRectF& hole : select->view()->holeRects())
        EXPECT_TRUE(QRectF(bounds).adjusted(5, 5, -5, -5).contains(hole));
}

TEST_F(GuidedTourTest, TheSummarySlideShowsTheLiveSummaryOrItsOwnCopyRefreshedEverySecond)
{
    delegate->getMainWindowCtrl()->showHowToUseAppOverlay();
    goToPage(3);
    auto* summary = slide<PreviewSummaryScanResultsTabOverlayVC>(3);
    EXPECT_EQ(summary->previewSummaryTextField()->stringValue(),
        QStringLiteral("Preview the summary of\nApplications, Extensions, Remains"));
    EXPECT_EQ(summary->scanResultsTextField()->stringValue(), QStringLiteral("Overall Information"));
    // Null when the pane shows something other than the scan's results, as it does further down
    // once an application is selected.
    QWidget* live = screen().getShowResultsViewForOverlay();
    ASSERT_TRUE(live) << "the pane shows the scan's results";
    EXPECT_TRUE(summary->isLive());
    EXPECT_EQ(summary->baseRectangleView()->geometry(), inOverlay(live));
    EXPECT_TRUE(summary->internalScanResultsBg()->isHidden());
    // The arrow is tied either to the live summary or to the slide's own copy. The two constraints
    // swap when the mode changes, as checked again after the search.
    EXPECT_TRUE(summary->arrowtrailingConstraintToTheView().active);
    EXPECT_FALSE(summary->arrowTrailingConstraintToTheFakeView().active);

    // A search that finds nothing turns the pane to its no-results screen:
    // the copy at once, in the area right of the list, 76 points less tall
    // than the slide.
    // Selecting an application changes the pane without a word to the
    // slide, which keeps its mode.
    ViewsTestSupport::clickRowOfList(*screen().appsListVC(), 0);
    // The pane learns of the click later than the list does, so the selection is waited for before
    // the slide's mode is looked at.
    ASSERT_TRUE(
        Platform::RunLoop::runUntil([&] { return screen().appDependenciesVC()->selectedAppItem() != nullptr; }, 30.0));
    EXPECT_FALSE(screen().getShowResultsViewForOverlay());
    EXPECT_TRUE(summary->isLive());
    auto* search = qobject_cast<QLineEdit*>(screen().appsListVC()->searchBarForOverlay());
    ASSERT_TRUE(search);
    // Typed as key events, so that the search runs as it would for a user. The slide turns to its
    // copy some time after the last key, hence the wait.
    QTest::keyClicks(search, QStringLiteral("no such application"));
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !summary->isLive(); }, 30.0));
    EXPECT_EQ(summary->view()->parentWidget(), tour()->view()) << "still shown";
    const QRect list = inOverlay(screen().appsListVC());
    const QRect slideBounds = summary->view()->rect();
    const int height = slideBounds.height() - 76;
    // Starts at the list's right edge, fills the remaining width and ends level with the list's
    // bottom. With a list of 300 by 700 at the origin and a slide of 1000 by 700, the height is
    // 624 and the rectangle is (300, 76, 700, 624).
    EXPECT_EQ(summary->baseRectangleView()->geometry(),
        QRect(list.right() + 1, list.bottom() + 1 - height, slideBounds.width() - list.right() - 1, height));
    EXPECT_TRUE(summary->view()->holeRects().isEmpty());
    EXPECT_FALSE(summary->internalScanResultsBg()->isHidden());
    EXPECT_TRUE(summary->arrowTrailingConstraintToTheFakeView().active);
    EXPECT_EQ(summary->arrowTrailingConstraintToTheFakeView().constant, -4);
    EXPECT_FALSE(summary->arrowConstraintToTheView().active);
    // The picture is for looking at; whether it could be written is not checked.
    ViewsTestSupport::saveScreenshot(window(), QStringLiteral("tour-slide-4-summary-copy"));

    // The copy: 500 by 318, white, centred on its picture 38 points above
    // its bottom, and brought up to date once a second.
    ScanResultInfoViewController* copy = summary->scanResultsController();
    QLabel* picture = summary->scanBGView();
    EXPECT_EQ(copy->parentWidget(), picture);
    // In a picture of 700 by 624 the copy would stand at x 100, which is (700 - 500) / 2, and y
    // 268, which is 624 - 38 - 318.
    EXPECT_EQ(copy->geometry(), QRect((picture->width() - 500) / 2, picture->height() - 38 - 318, 500, 318));
    QLabel* count = copy->applicationsSummary()->firstValueLabel();
    const QString real = count->text();
    // A wrong text planted by hand makes the refresh visible, since the real count does not
    // change. The clock has not been moved in this test so far: 0.9 seconds is short of the first
    // refresh, and 0.1 more reaches it.
    count->setText(QStringLiteral("stale"));
    clock->advance(0.9);
    EXPECT_EQ(count->text(), QStringLiteral("stale"));
    clock->advance(0.1);
    EXPECT_EQ(count->text(), real);

    // Released with its tour, the slide refreshes no more.
    const QPointer<ScanResultInfoViewController> kept(copy);
    const int timers = clock->activeTimerCount();
    screen().showOverlayVC(nullptr, false);
    EXPECT_FALSE(kept) << "gone with its slide";
    // Exactly one timer less: the slide's refresh stops, and the other timers on the clock stay.
    EXPECT_EQ(clock->activeTimerCount(), timers - 1);
    // Two more periods pass, in which a timer left behind would fire for a slide that no longer
    // exists. The unchanged count shows that none was started again either.
    clock->advance(2.0);
    EXPECT_EQ(clock->activeTimerCount(), timers - 1);
}

} // namespace GuidedTourTestFile
