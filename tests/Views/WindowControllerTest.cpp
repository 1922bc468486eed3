#include <gtest/gtest.h>

#include "Platform/Dispatch/RunLoop.h"
#include "Views/Main/ApplicationsVC.h"
#include "Views/Main/HoverImageTracker.h"
#include "Views/Main/MainWindowContentView.h"
#include "Views/Main/WindowController.h"
#include "Views/Support/Screenshot.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QEvent>
#include <QToolButton>

namespace {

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
    void SetUp() override
    {
        WindowController::setOptionKeyStateForTesting(false);
        controller = std::make_unique<WindowController>();
        controller->showWindow();
        Platform::RunLoop::runFor(0.1);
    }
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

    for (const Expected& e : buttons) {
        hover(e.button, true);
        EXPECT_TRUE(e.tracker->hovered());
        EXPECT_EQ(e.tracker->image(), e.hovered);
    }
    ViewsTestSupport::saveScreenshot(*controller->window(), QStringLiteral("main-window-title-buttons-hovered"));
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
    hover(controller->fullScreenButton(), true);
    EXPECT_EQ(green->image(), "btn_green_select-1");
    WindowController::setOptionKeyStateForTesting(true);
    static_cast<MainWindowEvents*>(controller.get())->flagsChanged();
    EXPECT_EQ(green->hoveredImage(), "btn_green_select");
    EXPECT_EQ(green->image(), "btn_green_select");
    ViewsTestSupport::saveScreenshot(*controller->window(), QStringLiteral("main-window-green-zoom"));
    WindowController::setOptionKeyStateForTesting(false);
    static_cast<MainWindowEvents*>(controller.get())->flagsChanged();
    EXPECT_EQ(green->image(), "btn_green_select-1");
}

TEST_F(WindowControllerTest, InFullScreenTheYellowButtonIsOffAndGreenLeavesFullScreen)
{
    controller->zoomButtonHandler();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return controller->window()->isFullScreen(); }, 5));
    EXPECT_FALSE(controller->minimizeButton()->isEnabled());
    EXPECT_FALSE(controller->minimizeButtonTracking()->trackingEnabled());
    EXPECT_EQ(controller->fullScreenButtonTracking()->hoveredImage(), "btn_green_select-2");
    EXPECT_EQ(controller->fullScreenButtonTracking()->image(), "btn_green");
    controller->zoomButtonHandler();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !controller->window()->isFullScreen(); }, 5));
    EXPECT_TRUE(controller->minimizeButton()->isEnabled());
}

TEST_F(WindowControllerTest, TheButtonsStayAboveTheScreenAndTheScreenFillsTheWindow)
{
    ASSERT_NE(controller->getApplicationsVC(), nullptr);
    const QObjectList& children = controller->contentView()->children();
    const qsizetype count = children.size();
    ASSERT_GE(count, 4);
    EXPECT_EQ(children.at(count - 3), controller->quitButton());
    EXPECT_EQ(children.at(count - 2), controller->minimizeButton());
    EXPECT_EQ(children.at(count - 1), controller->fullScreenButton());
    EXPECT_EQ(controller->getApplicationsVC()->geometry(), controller->contentView()->rect());
    const QRect red = controller->quitButton()->geometry();
    EXPECT_NEAR(red.center().y(), ApplicationsVC::kToolBarHeight / 2, 1);
    EXPECT_LT(controller->quitButton()->x(), controller->minimizeButton()->x());
    EXPECT_LT(controller->minimizeButton()->x(), controller->fullScreenButton()->x());
    EXPECT_TRUE(controller->isPossibleToStartScan());
}
