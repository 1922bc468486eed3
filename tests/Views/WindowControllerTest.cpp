/*
 * Drives a shown WindowController through its handlers and through made-up pointer events, then
 * checks the window that results: title bar images, full screen, stacking, dragging, resizing, the
 * open panel and an error sheet. The fixture gives every test a fresh controller whose window is
 * exposed and whose queued work has run, with Option taken as up. Pointer events go through
 * sendEvent, which returns after delivery, so their effect is checked on the next line. Full
 * screen and the error sheet are instead waited for in the run loop with a time limit. The Option
 * state and the panel answerer are static hooks that outlive a controller, so they are put back
 * after use.
 */
#include <gtest/gtest.h>

#include "Core/AppNotification.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/Error.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/ModalRunner.h"
#include "Platform/UI/Widgets/AlertDialog.h"
#include "TestSupport.h"
#include "Views/Main/AppDelegate.h"
#include "Views/Main/ApplicationsVC.h"
#include "Views/Main/DragAndDropManager.h"
#include "Views/Main/OpenAppPanel.h"
#include "Views/Main/AppsListVC.h"
#include "Views/Main/BottomBarVC.h"
#include "Views/Main/MainDraggableWindow.h"
#include "Views/Main/ToolBarVC.h"
#include "Views/Main/HoverImageTracker.h"
#include "Views/Main/MainWindowContentView.h"
#include "Views/Main/WindowController.h"
#include "Views/Support/RunnerScope.h"
#include "Views/Support/Screenshot.h"

#include <QTest>
#include <QCoreApplication>
#include <QDir>
#include <QEnterEvent>
#include <QEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QToolButton>

namespace WindowControllerTestFile {

namespace {

// Delivers the enter or leave straight to the button, so the result does not depend on where the
// real pointer is. sendEvent finishes before it returns, which is why the events can live on the
// stack.
void hover(QToolButton* button, bool inside)
{
    if (inside) {
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QCoreApplication::sendEvent(button, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(button, &leave);
    }
}

class WindowControllerTest : public testing::Test {
protected:
    // A failed ASSERT in here makes GoogleTest skip the test body, so the tests use the controller
    // and its window without checking them again.
    void SetUp() override
    {
        // Set before the controller is built, so that a key really held down on the machine cannot
        // affect the images it starts with.
        WindowController::setOptionKeyStateForTesting(false);
        controller = std::make_unique<WindowController>();
        controller->showWindow();
        // The window is on screen, and what showing it left to the main
        // queue has run.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(controller->window(), 30000));
        ASSERT_TRUE(TestSupport::drainMainQueue());
    }
    // An empty optional rather than false, since false would itself be a fixed state carried into
    // later tests. The controller is still alive here; it goes with the fixture object afterwards.
    void TearDown() override { WindowController::setOptionKeyStateForTesting(std::nullopt); }

    std::unique_ptr<WindowController> controller;
};

} // namespace

TEST_F(WindowControllerTest, TheTitleBarButtonsShowTheirImagesAndHoveredImages)
{
    struct Expected {
        HoverImageTracker* tracker;
        QToolButton* button;
        const char* main;
        const char* hovered;
    };
    // Each row ties a tracker to its button and to the image names expected at rest and under the
    // pointer; the loops below run the same checks over the three rows.
    const Expected buttons[] = {
        { controller->quitButtonTracking(), controller->quitButton(), "btn_red", "btn_red_select" },
        { controller->minimizeButtonTracking(), controller->minimizeButton(), "btn_yellow", "btn_yellow_select" },
        { controller->fullScreenButtonTracking(), controller->fullScreenButton(), "btn_green", "btn_green_select-1" },
    };
    for (const Expected& e : buttons) {
        EXPECT_TRUE(e.tracker->trackingEnabled()) << e.main;
        EXPECT_TRUE(e.button->isEnabled()) << e.main;
        EXPECT_EQ(e.tracker->image(), e.main);
        EXPECT_EQ(e.tracker->hoveredImage(), e.hovered);
        EXPECT_FALSE(e.button->icon().isNull()) << e.main;
    }
    ViewsTestSupport::saveScreenshot(*controller->window(), QStringLiteral("main-window-title-buttons"));

    // No leave is sent between the buttons, so the three are hovered together for one screenshot,
    // which a real pointer could not do.
    for (const Expected& e : buttons) {
        hover(e.button, true);
        EXPECT_TRUE(e.tracker->hovered());
        EXPECT_EQ(e.tracker->image(), e.hovered);
    }
    ViewsTestSupport::saveScreenshot(*controller->window(), QStringLiteral("main-window-title-buttons-hovered"));
    // The leave must bring back the resting image, not just clear the hovered flag.
    for (const Expected& e : buttons) {
        hover(e.button, false);
        EXPECT_FALSE(e.tracker->hovered());
        EXPECT_EQ(e.tracker->image(), e.main);
    }
}

// Holding Option turns the green button's hover into zoom, at once.
TEST_F(WindowControllerTest, OptionSwapsTheGreenButtonsHoverImage)
{
    HoverImageTracker* green = controller->fullScreenButtonTracking();
    // The pointer enters before Option goes down, so the checks below show that the image changes
    // under a resting pointer, without a new enter event.
    hover(controller->fullScreenButton(), true);
    EXPECT_EQ(green->image(), "btn_green_select-1");
    WindowController::setOptionKeyStateForTesting(true);
    // Stands in for the key event: the line above changes what the Option state reads as, and this
    // call tells the controller to look again.
    static_cast<MainWindowEvents*>(controller.get())->flagsChanged();
    EXPECT_EQ(green->hoveredImage(), "btn_green_select");
    EXPECT_EQ(green->image(), "btn_green_select");
    ViewsTestSupport::saveScreenshot(*controller->window(), QStringLiteral("main-window-green-zoom"));
    WindowController::setOptionKeyStateForTesting(false);
    static_cast<MainWindowEvents*>(controller.get())->flagsChanged();
    // The pointer never left, so letting go of Option returns to the full screen hover image and
    // not to the resting one.
    EXPECT_EQ(green->image(), "btn_green_select-1");
}

TEST_F(WindowControllerTest, InFullScreenTheYellowButtonIsOffAndGreenLeavesFullScreen)
{
    // With Option up this handler switches full screen on, and the same call further down switches
    // it off. The window may change state later than the call returns, hence the waits of up to 30
    // seconds.
    controller->zoomButtonHandler();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return controller->window()->isFullScreen(); }, 30));
    EXPECT_FALSE(controller->minimizeButton()->isEnabled());
    EXPECT_FALSE(controller->minimizeButtonTracking()->trackingEnabled());
    EXPECT_EQ(controller->fullScreenButtonTracking()->hoveredImage(), "btn_green_select-2");
    // Nothing hovers the button here, so its hover image has been exchanged while the resting
    // image stays on show.
    EXPECT_EQ(controller->fullScreenButtonTracking()->image(), "btn_green");
    controller->zoomButtonHandler();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !controller->window()->isFullScreen(); }, 30));
    EXPECT_TRUE(controller->minimizeButton()->isEnabled());
}

TEST_F(WindowControllerTest, TheButtonsStayAboveTheScreenAndTheScreenFillsTheWindow)
{
    ASSERT_NE(controller->getApplicationsVC(), nullptr);
    // Qt keeps sibling widgets in stacking order in this list, the last one on top. The buttons
    // must therefore be the last three children; with four children they would be at 1, 2 and 3,
    // above the screen at 0. Any child object added after them, widget or not, would shift these
    // places.
    const QObjectList& children = controller->contentView()->children();
    const qsizetype count = children.size();
    ASSERT_GE(count, 4);
    EXPECT_EQ(children.at(count - 3), controller->quitButton());
    EXPECT_EQ(children.at(count - 2), controller->minimizeButton());
    EXPECT_EQ(children.at(count - 1), controller->fullScreenButton());
    EXPECT_EQ(controller->getApplicationsVC()->geometry(), controller->contentView()->rect());
    const QRect red = controller->quitButton()->geometry();
    // One pixel of slack covers the rounding of integer centres and of the halved height.
    EXPECT_NEAR(red.center().y(), ApplicationsVC::kToolBarHeight / 2, 1);
    EXPECT_LT(controller->quitButton()->x(), controller->minimizeButton()->x());
    EXPECT_LT(controller->minimizeButton()->x(), controller->fullScreenButton()->x());
    EXPECT_TRUE(controller->isPossibleToStartScan());
}

// Dragging the tool bar moves the window (by hand where the window system
// does not move it); the bottom bar is no handle, nor is a window in full
// screen.
TEST_F(WindowControllerTest, TheToolBarMovesTheWindowAndTheBottomBarDoesNot)
{
    MainDraggableWindow* window = controller->window();
    EXPECT_EQ(window->customStyleMask(), 0x8005u);
    EXPECT_TRUE(window->windowFlags() & Qt::FramelessWindowHint);
    ApplicationsVC* screen = controller->getApplicationsVC();
    // Presses at the middle height of the given view, moves by (30, 20), releases, and returns how
    // far the window went. The events are sent to the window itself, so it has to tell from the
    // position which view was pressed.
    auto drag = [&](QWidget* handle) {
        const QPoint local = handle->mapTo(window, QPoint(300, handle->height() / 2));
        const QPoint global = window->mapToGlobal(local);
        const QPoint before = window->pos();
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &press);
        // A move reports no button of its own; the held left button is in the set that follows,
        // and that is what marks it as a drag.
        QMouseEvent move(QEvent::MouseMove, local + QPoint(30, 20), global + QPoint(30, 20), Qt::NoButton,
            Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, local + QPoint(30, 20), global + QPoint(30, 20), Qt::LeftButton,
            Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(window, &release);
        return window->pos() - before;
    };
    EXPECT_EQ(drag(screen->toolBarVC()), QPoint(30, 20));
    EXPECT_EQ(drag(screen->bottomBarVC()), QPoint(0, 0));
    window->showFullScreen();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return window->isFullScreen(); }, 30));
    EXPECT_FALSE(window->isMovable());
    EXPECT_EQ(drag(screen->toolBarVC()), QPoint(0, 0));
}

// The window follows the pointer only from a press of the left button to
// its release, however short the press; a move without the button (its
// release went elsewhere) lets go of the pointer too. The same for a resize
// from the edge.
TEST_F(WindowControllerTest, AMoveOrResizeLastsFromThePressToTheRelease)
{
    MainDraggableWindow* window = controller->window();
    window->resize(1000, 697);
    ToolBarVC* toolBar = controller->getApplicationsVC()->toolBarVC();
    // MoveHeld and MoveFree differ in whether the left button is reported as held, which is how
    // the window can notice a release it never received.
    enum Step { Press, MoveHeld, MoveFree, Release };
    struct Gesture {
        const char* name;
        bool fromTheEdge;
        std::vector<Step> steps;
        // Both are differences from the geometry before the gesture: how far the top left corner
        // went and how much the size grew.
        QPoint moved;
        QSize resized;
    };
    // In the third row the held move takes the pointer to (30, 20) and the free move on to (75,
    // 55). The window must stay at (30, 20), so following the pointer after the release would show
    // up in the numbers.
    const Gesture gestures[] = {
        { "a short click, then the pointer moves", false, { Press, Release, MoveFree, MoveFree }, {}, QSize(0, 0) },
        { "a press whose release went elsewhere", false, { Press, MoveFree, MoveFree }, {}, QSize(0, 0) },
        { "a drag, then the pointer moves on", false, { Press, MoveHeld, Release, MoveFree }, QPoint(30, 20),
            QSize(0, 0) },
        { "a resize, then the pointer moves on", true, { Press, MoveHeld, Release, MoveFree }, {}, QSize(30, 20) },
        { "a click at the edge, then the pointer moves", true, { Press, Release, MoveFree }, {}, QSize(0, 0) },
    };
    for (const Gesture& gesture : gestures) {
        SCOPED_TRACE(gesture.name);
        // The edge point is two pixels in from the bottom right corner, (998, 695) for a window of
        // 1000 by 697, so a drag from it changes width and height while the top left corner stays.
        const QPoint local = gesture.fromTheEdge ? QPoint(window->width() - 2, window->height() - 2)
                                                 : toolBar->mapTo(window, QPoint(300, toolBar->height() / 2));
        const QPoint global = window->mapToGlobal(local);
        const QRect before = window->geometry();
        // Adds up over the steps of one gesture and starts again at zero for the next. The global
        // position is counted from the starting point, so the pointer's path does not depend on
        // the window moving under it.
        QPoint offset;
        auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held) {
            QMouseEvent event(type, local + offset, global + offset, button, held, Qt::NoModifier);
            // The edges are watched for every view; the rest reaches the window.
            QWidget* receiver = gesture.fromTheEdge ? window->childAt(local) : window;
            // childAt gives null where no child covers the point; the window then takes the event
            // itself.
            QCoreApplication::sendEvent(receiver ? receiver : window, &event);
        };
        for (const Step step : gesture.steps) {
            switch (step) {
            case Press:
                send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton);
                break;
            case MoveHeld:
                offset += QPoint(30, 20);
                send(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton);
                break;
            case MoveFree:
                offset += QPoint(45, 35);
                send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton);
                break;
            case Release:
                // Qt reports the buttons still down after the event, so a release of the left
                // button carries an empty set.
                send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton);
                break;
            }
        }
        EXPECT_EQ(window->geometry().topLeft() - before.topLeft(), gesture.moved);
        EXPECT_EQ(window->geometry().size() - before.size(), gesture.resized);
        // Puts the window back so that the next gesture starts from the same place and size.
        window->setGeometry(before);
    }
}

// The review screen hides the category switch through the tool bar.
TEST_F(WindowControllerTest, TheToolBarKnowsTheCategorySwitch)
{
    ApplicationsVC* screen = controller->getApplicationsVC();
    // Without this check two null pointers would pass the comparison below.
    ASSERT_NE(screen->appsListVC()->activeSwitch(), nullptr);
    EXPECT_EQ(screen->toolBarVC()->switchVC(), screen->appsListVC()->activeSwitch());
}

TEST_F(WindowControllerTest, TheChosenApplicationsGoToTheCoordinatorInOneCall)
{
    // The controller is not handed this delegate, yet the requests are read back from its manager,
    // so it has to exist before the handlers run.
    AppDelegate delegate;
    int panels = 0;
    Platform::ModalRunner::setPanelAnswererForTesting([&](const Platform::SavePanel& panel) {
        ++panels;
        EXPECT_TRUE(panel.isOpenPanel());
        EXPECT_EQ(panel.title, "Select application");
        EXPECT_EQ(panel.prompt, "Select");
        // B comes before A so that the checks below can tell the order of choosing from a sorted
        // one.
        return Platform::ModalRunner::PanelAnswer::choosing(
            { QStringLiteral("/Applications/B.app"), QStringLiteral("/Applications/A.app") });
    });
    // With both flags set, or neither, no panel opens; the two button handlers below open one
    // each, taking the count from 0 to 2.
    controller->openApplicationDialogAndSelectApplicationsUninstall(true, true);
    controller->openApplicationDialogAndSelectApplicationsUninstall(false, false);
    EXPECT_EQ(panels, 0);
    // One session takes both calls; of two requests for one bundle the
    // first is kept.
    controller->resetApplicationPressed();
    controller->uninstallApplicationPressed();
    // The answerer refers to the local counter, so it is removed before that goes out of scope.
    Platform::ModalRunner::setPanelAnswererForTesting({});
    EXPECT_EQ(panels, 2);
    // Four choices come in: B and A to reset, then B and A to uninstall. The second pair names
    // bundles already held, so two requests remain, both of type reset.
    const auto& requests = delegate.dragAndDropManager().sessionState()->selectedRequests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].url, QUrl::fromLocalFile("/Applications/B.app"));
    EXPECT_EQ(requests[1].url, QUrl::fromLocalFile("/Applications/A.app"));
    EXPECT_EQ(requests[0].type, AppRemoveRequestType::reset);
    EXPECT_EQ(requests[1].type, AppRemoveRequestType::reset);
    EXPECT_EQ(delegate.dragAndDropManager().currentSelectedAppNames(), (QStringList { "B", "A" }));

    OpenAppPanel panel;
    // The folder is created so that the first path exists when the panel is asked about it.
    QDir().mkpath(QStringLiteral("/Applications/A.app"));
    EXPECT_TRUE(panel.shouldEnablePath(QStringLiteral("/Applications/A.app")));
    EXPECT_FALSE(panel.shouldEnablePath(QStringLiteral("/Applications/missing.txt")));
    // The suffix is given with a dot and in capitals, and still has to match Tool.app, a path this
    // test does not create.
    panel.setAllowedSuffixes(QStringList { QStringLiteral(".APP") });
    EXPECT_TRUE(panel.shouldEnablePath(QStringLiteral("/Volumes/x/Tool.app")));
}

// A script that may not control another application: the error's own alert,
// as a sheet on the main window; a notification without an error shows none.
TEST_F(WindowControllerTest, AScriptsPermissionErrorIsShownAsItsAlertOnTheMainWindow)
{
    ViewsTestSupport::RunnerScope runner;
    QStringList shown;
    QWidget* hungFrom = nullptr;
    // Runs when the alert appears: it notes the parent and the button texts, takes the picture
    // while the sheet is still up, and then clicks the first button to end it.
    runner.whenShown<Platform::AlertDialog>([&](Platform::AlertDialog& sheet) {
        hungFrom = sheet.parentWidget();
        for (QPushButton* button : sheet.buttons())
            shown << button->text();
        ViewsTestSupport::saveScreenshot(*controller->window(), { &sheet }, QStringLiteral("script-permission-error"));
        sheet.buttons().first()->click();
    });
    Platform::NotificationCenter::defaultCenter().post(
        AppNotification::ShowGrantAccessToControlAppErrorNotificationName());
    // The window begins its sheet as it is told: without an error, none.
    EXPECT_FALSE(Platform::ModalRunner::shared()->isShowingSheet(controller->window()));
    EXPECT_TRUE(shown.isEmpty());

    const Platform::Error error(QStringLiteral("NSOSStatusErrorDomain"), -1743,
        { { Platform::Error::LocalizedDescriptionKey,
              QStringLiteral("Brisko is not allowed to send keystrokes to System Events.") },
            { QStringLiteral("NSLocalizedRecoverySuggestion"),
                QStringLiteral("Allow it in the Automation part of the privacy settings.") } });
    AppNotification::CreateShowGrantAccessToControlAppErrorNotificationWithError(error);
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !shown.isEmpty(); }, 30.0));
    // The list is appended to at every showing, so a single OK also means that the alert came up
    // once.
    EXPECT_EQ(shown, QStringList { "OK" });
    EXPECT_EQ(hungFrom, controller->window());
    // Waits for the sheet to be gone before the locals that the callback refers to are destroyed.
    ASSERT_TRUE(Platform::RunLoop::runUntil(
        [&] { return !Platform::ModalRunner::shared()->isShowingSheet(controller->window()); }, 30.0));
}

} // namespace WindowControllerTestFile
