/*
 * Covers window behaviour, scroller widths, resizing masks, a bordered scroll view and a view with
 * its own cursor. Much of it tests plain calculations with fixed rectangles or bit masks first,
 * then repeats the rule on a shown window, where resize events must lead to the same result. For
 * dragging, the answer comes from the nearest bar around a view, with a fallback passed by the
 * caller. The mask tests use a vertical axis that counts upwards, so the bit for the maximum y
 * margin stands for the top.
 */
#include <gtest/gtest.h>

#include "Views/Controls/CursorAssociatedColorView.h"
#include "Views/Controls/DraggableWindow.h"
#include "Views/Controls/MyScroller.h"
#include "Views/Controls/NSViewMasks.h"
#include "Views/Controls/NSViewWindowDraggable.h"
#include "Views/Controls/NSViewWindowNotDraggable.h"
#include "Views/Controls/NSWindowFullScreenMask.h"
#include "Views/Controls/NSWindowKeyMainAcceptable.h"
#include "Views/Controls/ScrollViewWithBorder.h"

#include <QLabel>
#include <QScreen>
#include <QTest>

namespace WindowsAndScrollersTestFile {

namespace {

// A scroller that draws otherwise.
class OtherScroller : public MyScroller {
    Q_OBJECT
};

} // namespace

TEST(DraggableWindow, ATallWindowIsCutToTheVisibleHeightOutsideFullScreen)
{
    DraggableWindow window;
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(window.isMovable() && window.isMovableByWindowBackground());
    EXPECT_TRUE(window.canBecomeKeyWindow() && window.canBecomeMainWindow());
    window.setInitialLocation(QPoint(30, 40));
    const QRect visible(0, 25, 1280, 800);
    // The height is cut from 900 to 800 and the top moves to the visible area's 25; x and width
    // are left alone, as only the height is limited.
    EXPECT_EQ(window.constrainFrameRect(QRect(100, 0, 1000, 900), visible), QRect(100, 25, 1000, 800));
    // Cutting the frame also resets the stored drag start, which was taken for the old frame. That
    // is why it is set again before the next case.
    EXPECT_EQ(window.initialLocation(), QPoint(0, 0));
    window.setInitialLocation(QPoint(30, 40));
    // From 60, a height of 697 ends at 757, well within the visible bottom at 825.
    EXPECT_EQ(window.constrainFrameRect(QRect(100, 60, 1000, 697), visible), QRect(100, 60, 1000, 697));
    EXPECT_EQ(window.initialLocation(), QPoint(30, 40)) << "a frame that fits is left alone";

    window.setWindowState(Qt::WindowFullScreen);
    EXPECT_TRUE(NSWindowFullScreenMask::hasFullScreenMask(window));
    // The same oversized frame as above passes unchanged in full screen.
    EXPECT_EQ(window.constrainFrameRect(QRect(100, 0, 1000, 900), visible), QRect(100, 0, 1000, 900));
    EXPECT_TRUE(NSWindowFullScreenMask::hasFullScreenMask(1u << 14 | 1u));
    // The mask has bit 13 and the lowest four bits set, so it proves that only bit 14 counts.
    EXPECT_FALSE(NSWindowFullScreenMask::hasFullScreenMask(1u << 13 | 15u));
}

// Not only when it shows: a resize or a move that leaves the window taller
// than the screen's visible area cuts it to that area.
TEST(DraggableWindow, ItStaysWithinTheVisibleHeightWhenResizedOrMoved)
{
    DraggableWindow window;
    window.setGeometry(40, 60, 400, 300);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window, 30000));
    const QRect visible = window.screen()->availableGeometry();
    ASSERT_GT(visible.height(), 300);

    // After the cut, y is the top of the visible area and no longer the requested 60, while x and
    // width are kept.
    window.setGeometry(40, 60, 400, visible.height() + 150);
    EXPECT_EQ(window.geometry(), QRect(40, visible.y(), 400, visible.height()));
    window.setGeometry(40, 60, 400, 300);
    window.move(70, 90);
    EXPECT_EQ(window.geometry(), QRect(70, 90, 400, 300)) << "a window that fits moves freely";
    // One point too tall is enough to trigger the cut, which pins down the limit itself.
    window.resize(500, visible.height() + 1);
    EXPECT_EQ(window.geometry(), QRect(70, visible.y(), 500, visible.height()));
}

TEST(DraggableWindow, OnlyDraggableViewsAndTheBackgroundMoveTheWindow)
{
    DraggableWindow window;
    auto* toolbar = new NSViewWindowDraggable(&window);
    auto* bottomBar = new NSViewWindowNotDraggable(&window);
    auto* label = new QLabel("in the bottom bar", bottomBar);
    auto* plain = new QWidget(&window);
    // The second argument is the answer for a view that lies in neither kind of bar. The toolbar
    // therefore says yes despite false, the label says no despite true, and the plain widget
    // returns whatever was passed.
    EXPECT_TRUE(NSViewWindowDraggable::mouseDownCanMoveWindow(toolbar, false));
    EXPECT_FALSE(NSViewWindowDraggable::mouseDownCanMoveWindow(label, true)) << "decided by the bar it lies in";
    EXPECT_TRUE(NSViewWindowDraggable::mouseDownCanMoveWindow(plain, true));
    EXPECT_FALSE(NSViewWindowDraggable::mouseDownCanMoveWindow(plain, false));
    EXPECT_FALSE(bottomBar->mouseDownCanMoveWindow());

    // The flag that refuses focus is passed on purpose: the constructor must remove it, or the
    // window could not become key.
    NSWindowKeyMainAcceptable panel(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus);
    EXPECT_FALSE(panel.windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    EXPECT_TRUE(panel.canBecomeKeyWindow() && panel.canBecomeMainWindow());
}

TEST(MyScroller, IsSlimAndOnlyItselfWorksWithOverlayScrolling)
{
    EXPECT_TRUE(MyScroller::isCompatibleWithOverlayScrollers());
    // The subclass is told apart by its meta-object. It has one of its own only through Q_OBJECT;
    // without that macro the name would refer to the one inherited from MyScroller, and the check
    // would fail.
    EXPECT_FALSE(MyScroller::isCompatibleWithOverlayScrollers(OtherScroller::staticMetaObject));
    EXPECT_EQ(MyScroller::scrollerWidth(), 5);
    // The width for a control size is 11 whichever size is given, and the size hint follows it,
    // not the slim 5.
    EXPECT_EQ(MyScroller::scrollerWidthForControlSize(0), 11);
    EXPECT_EQ(MyScroller::scrollerWidthForControlSize(2), 11);
    MyScroller scroller;
    EXPECT_TRUE(scroller.compatibleWithOverlayScrollers());
    EXPECT_EQ(scroller.sizeHint().width(), 11);
}

TEST(NSViewMasks, BitsAndTheirEffectOnResizing)
{
    QWidget parent;
    auto* view = new QWidget(&parent);
    NSViewMasks::applyAllMasks(*view);
    // 18 is 2 + 16, the bits that let width and height stretch.
    EXPECT_EQ(NSViewMasks::autoresizingMask(*view), 18u);
    // Cleared first, so that the 45 below comes from the call alone: 1 + 4 + 8 + 32, the four
    // flexible margins.
    NSViewMasks::setAutoresizingMask(*view, 0);
    NSViewMasks::removeAllMasks(*view);
    EXPECT_EQ(NSViewMasks::autoresizingMask(*view), 45u);
    NSViewMasks::fixLeftEdge(*view, true);
    NSViewMasks::fixHeight(*view, false);
    // Fixing the left edge clears bit 1, and a height that is not fixed sets bit 16, which gives
    // 60.
    EXPECT_EQ(NSViewMasks::autoresizingMask(*view), 45u - 1 + 16);
    // The two margins are bits 4 and 32, so 60 drops to 24.
    NSViewMasks::setAutoresizingBit(*view, NSViewMasks::MaxXMargin | NSViewMasks::MaxYMargin, false);
    EXPECT_EQ(NSViewMasks::autoresizingMask(*view), 8u + 16);

    // A parent 200 × 100 grows to 300 × 160; the view sits at (20, 10), 100 × 50.
    const struct {
        unsigned mask;
        QRect frame;
    } cases[] = {
        { 0, QRect(20, 10, 100, 50) }, { 18, QRect(20, 10, 200, 110) }, // margins kept, size stretched
        { 1 | 32, QRect(120, 70, 100, 50) }, // left and top margins take it all
        { 4 | 8, QRect(20, 10, 100, 50) }, // right and bottom margins take it all
        { 1 | 4, QRect(40, 10, 100, 50) }, // shared by the two margins, 20 : 80
    };
    // The parent gains 100 in width and 60 in height. With both side margins flexible, the left
    // one gets 100 × 20 / (20 + 80) = 20, so x goes from 20 to 40.
    for (const auto& c : cases)
        EXPECT_EQ(NSViewMasks::resizedFrame(QRect(20, 10, 100, 50), c.mask, QSize(200, 100), QSize(300, 160)), c.frame)
            << c.mask;

    parent.resize(200, 100);
    view->setGeometry(20, 10, 100, 50);
    NSViewMasks::setAutoresizingMask(*view, 18);
    parent.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent, 30000));
    EXPECT_EQ(view->geometry(), QRect(20, 10, 100, 50)) << "showing moves nothing";
    parent.resize(300, 160);
    EXPECT_EQ(view->geometry(), QRect(20, 10, 200, 110));
    // Shrinking back must restore the first frame exactly, so no rounding or drift may build up
    // over a round trip.
    parent.resize(200, 100);
    EXPECT_EQ(view->geometry(), QRect(20, 10, 100, 50));
}

TEST(ScrollViewWithBorder, DrawsAOnePointBorderInsideItsEdges)
{
    ScrollViewWithBorder scroll;
    auto* content = new QWidget;
    content->setAutoFillBackground(true);
    QPalette palette;
    palette.setColor(QPalette::Window, Qt::white);
    content->setPalette(palette);
    // The content is larger than the view in both directions, so white would reach every edge if
    // the border did not cover it.
    content->resize(400, 400);
    scroll.setWidget(content);
    scroll.resize(120, 80);
    const QImage image = scroll.grab().toImage();
    EXPECT_EQ(image.pixelColor(0, 40), QColor(219, 221, 229));
    EXPECT_EQ(image.pixelColor(60, 79), QColor(219, 221, 229));
    // One pixel further in, the content already shows, so the border is exactly one point wide.
    EXPECT_EQ(image.pixelColor(1, 40), QColor(Qt::white));
}

TEST(CursorAssociatedColorView, ShowsItsOwnCursorWhileTrackingAndOnlyWhenItHasOne)
{
    CursorAssociatedColorView view;
    EXPECT_TRUE(view.cursorTrackingEnabled()) << "tracking from creation";
    // Switching on twice must change nothing, and the same goes for switching off twice at the
    // end.
    view.setCursorTrackingEnabled(true);
    EXPECT_TRUE(view.cursorTrackingEnabled());
    // The base class is named explicitly to read the cursor the widget really shows, whatever the
    // view declares itself.
    const Qt::CursorShape before = view.QWidget::cursor().shape();
    view.cursorUpdate();
    EXPECT_EQ(view.QWidget::cursor().shape(), before) << "no cursor of its own: the current one stays";
    view.setCursor(QCursor(Qt::PointingHandCursor));
    view.cursorUpdate();
    EXPECT_EQ(view.QWidget::cursor().shape(), Qt::PointingHandCursor);
    view.setCursorTrackingEnabled(false);
    EXPECT_FALSE(view.cursorTrackingEnabled());
    // Ending the tracking must also take the view's own cursor off the widget.
    EXPECT_NE(view.QWidget::cursor().shape(), Qt::PointingHandCursor);
    view.setCursorTrackingEnabled(false);
    EXPECT_FALSE(view.cursorTrackingEnabled());
}

} // namespace WindowsAndScrollersTestFile

#include "WindowsAndScrollersTest.moc"
