/*
 * Covers small view helpers: geometry functions, key presses turned into notifications, coloured
 * backgrounds, click delegates and hover tracking in reused cells. Each test builds its own view
 * and sends it real Qt events or renders it to an image. Results are collected in lists or
 * counters, which show both what was reported and what was not.
 */
#include <gtest/gtest.h>

#include "Core/AppNotification.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Views/Controls/BackView.h"
#include "Views/Controls/ColoredView.h"
#include "Views/Controls/DashedBorderedView.h"
#include "Views/Controls/NSViewIsMouseOver.h"
#include "Views/Controls/Styling/GeometryFunctions.h"
#include "Views/Controls/TableCellViewWithTracking.h"
#include "Views/Controls/ViewWithClickHandler.h"

#include <QCursor>
#include <QKeyEvent>
#include <QScrollArea>
#include <QTest>

namespace HoverAndColouredViewsTestFile {

TEST(GeometryFunctions, AnchorsRelativePointsAndRounding)
{
    QRectF rect(0, 0, 20, 10);
    // Anchors run from the centre: (0, 0) puts the middle of the rectangle on the point, so x = 50
    // - 10 = 40 and y = 50 - 5 = 45. With (1, 1) the lower right corner lies on the point, which
    // leaves the top left at (30, 40).
    GeometryFunctions::placeAtAnchor(rect, { 0, 0 }, { 50, 50 });
    EXPECT_EQ(rect, QRectF(40, 45, 20, 10));
    QRectF corner(0, 0, 20, 10);
    GeometryFunctions::placeAtAnchor(corner, { 1, 1 }, { 50, 50 });
    EXPECT_EQ(corner.topLeft(), QPointF(30, 40));
    EXPECT_EQ(GeometryFunctions::pointAtRelativePosition(QRectF(0, 0, 20, 10), { 1, -1 }), QPointF(20, 0));
    // Position and size are rounded separately, with halves going away from zero: 0.5 to 1, -0.5
    // to -1 and 2.5 to 3, while 10.49 becomes 10.
    EXPECT_EQ(GeometryFunctions::roundedRect(QRectF(0.5, -0.5, 10.49, 2.5)), QRectF(1, -1, 10, 3));
    QPointF point(1, 2);
    EXPECT_EQ(GeometryFunctions::addOffset(point, { 3, 4 }), QPointF(4, 6));
    // addOffset changes the point it is given as well as returning it.
    EXPECT_EQ(point, QPointF(4, 6));
    EXPECT_EQ(GeometryFunctions::halfWidth(QRectF(0, 0, 20, 10)), 10);
    EXPECT_EQ(GeometryFunctions::halfHeight(QRectF(0, 0, 20, 10)), 5);
    EXPECT_EQ(GeometryFunctions::imageRect(Platform::Image::named("checkbox0")), QRectF(0, 0, 16, 16));
}

TEST(BackView, TurnsSpaceAndReturnIntoExtensionKeyCodes)
{
    QList<uint16_t> posted;
    auto observer = std::make_shared<int>(0);
    Platform::NotificationCenter::defaultCenter().addObserver(
        observer, AppNotification::ExtKeyPressedNotificationName(), [&](const Platform::Notification& notification) {
            posted << AppNotification::GetExtKeyCodeFromNotification(notification);
        });
    BackView view;
    view.show();
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_Space);
    QTest::keyClick(&view, Qt::Key_Return);
    QTest::keyClick(&view, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClick(&view, Qt::Key_A);
    // Five keys give four codes, as the letter A posts none. Control turns Return into 3600, while
    // Shift leaves it at 36.
    EXPECT_EQ(posted, QList<uint16_t>({ 49, 36, 3600, 36 }));
}

TEST(ColouredViews, DrawOnlyWhatTheyAreGiven)
{
    ColoredView plain;
    plain.resize(10, 10);
    QImage image(10, 10, QImage::Format_ARGB32);
    // A new QImage has undefined contents, so it must be cleared before an alpha of 0 can prove
    // that nothing was drawn.
    image.fill(Qt::transparent);
    // Empty flags leave out the window background that Qt would otherwise paint, so any pixel set
    // comes from the view itself.
    plain.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    EXPECT_EQ(image.pixelColor(5, 5).alpha(), 0);
    plain.setBackgoundColor(Platform::Color::fromRgb255(231, 243, 255));
    plain.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    EXPECT_EQ(image.pixelColor(5, 5), QColor(231, 243, 255));

    DashedBorderedView dashed;
    EXPECT_EQ(dashed.borderColor, Platform::Color::white());
    EXPECT_EQ(dashed.dashWidth, 2.0);
    EXPECT_EQ(dashed.dashLength, 8.0);
    EXPECT_EQ(dashed.spaceBetweenDashes, 4.0);
}

TEST(ViewWithClickHandler, TellsItsDelegate)
{
    struct Delegate : ViewWithClickHandlerProtocol {
        int clicks = 0;
        void viewClicked(ViewWithClickHandler*) override { ++clicks; }
    } delegate;
    ViewWithClickHandler view;
    view.resize(20, 20);
    // This click comes before there is a delegate and must pass without effect; the final count of
    // 1 belongs to the second click.
    QTest::mouseClick(&view, Qt::LeftButton);
    view.setDelegate(&delegate);
    QTest::mouseClick(&view, Qt::LeftButton);
    EXPECT_EQ(delegate.clicks, 1);
}

TEST(TableCellViewWithTracking, AReusedCellLearnsAtOnceWhetherThePointerIsOverIt)
{
    struct Cell : TableCellViewWithTracking {
        QList<bool> hovers; // true: entered; with no event
        void mouseEntered(QEvent* event) override
        {
            // A null event marks a call made by the cell itself and not by Qt. Real enter and
            // leave events caused by moving the pointer are ignored, which keeps the list
            // predictable.
            if (!event)
                hovers << true;
        }
        void mouseExited(QEvent* event) override
        {
            if (!event)
                hovers << false;
        }
    };
    QScrollArea scroll;
    scroll.resize(200, 100);
    auto* cell = new Cell;
    cell->resize(180, 40);
    scroll.setWidget(cell);
    scroll.show();
    // The window has to be on screen before positions can be compared with the pointer.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&scroll, 30000));
    // Drops whatever was reported while the window was being shown.
    cell->hovers.clear();
    QCursor::setPos(cell->mapToGlobal(QPoint(10, 10)));
    // Reuse must report the present state directly: first with the pointer inside the cell, then
    // with it far outside the scroll area.
    cell->prepareForReuse();
    QCursor::setPos(scroll.mapToGlobal(QPoint(500, 500)));
    cell->prepareForReuse();
    EXPECT_EQ(cell->hovers, QList<bool>({ true, false }));
    cell->hovers.clear();
    cell->hide();
    // Hiding reports an exit even though the pointer had already left.
    EXPECT_EQ(cell->hovers, QList<bool> { false });

    QWidget windowless;
    // A widget that was never shown counts as not under the pointer, wherever the pointer is.
    EXPECT_FALSE(NSViewIsMouseOver::isMouseOverView(windowless));
}

} // namespace HoverAndColouredViewsTestFile
