/*
 * Checks where a balloon window is placed, how it closes and how it fades. Visibility on screen
 * and the balloon's own visible flag are tested apart, because they change at different moments
 * when the window loses its activation. The flag's delay runs on a clock moved by hand, the fades
 * in real time.
 */
#include <gtest/gtest.h>

#include "Platform/UI/Widgets/BalloonWindow.h"
#include "Views/Support/ClockScope.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

namespace BalloonWindowTestFile {

TEST(BalloonWindow, StandsOnAPointMeasuredFromTheBottomOfTheMainScreen)
{
    // The y axis is flipped and the balloon's height taken off: 800 - 200 - 80 = 520. The second
    // case adds the 10: 10 + 800 - 0 - 80 = 730.
    EXPECT_EQ(Platform::BalloonWindow::topLeftForFrameOrigin(QPointF(100, 200), 80, 0, 800), QPoint(100, 520));
    EXPECT_EQ(Platform::BalloonWindow::topLeftForFrameOrigin(QPointF(-20.4, 0), 80, 10, 800), QPoint(-20, 730));
    Platform::BalloonWindow balloon;
    balloon.resize(240, 80);
    balloon.setFrameOrigin(QPointF(100, 200));
    EXPECT_EQ(balloon.frameOrigin(), QPointF(100, 200));
    EXPECT_TRUE(balloon.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(balloon.testAttribute(Qt::WA_TranslucentBackground));
}

TEST(BalloonWindow, AClickElsewhereClosesItAtOnceAndClearsTheFlagALittleLater)
{
    ViewsTestSupport::ClockScope scope;
    Platform::BalloonWindow balloon;
    balloon.resize(240, 80);
    QSignalSpy closed(&balloon, &Platform::BalloonWindow::balloonClosed);
    balloon.showAnimated();
    EXPECT_TRUE(balloon.isVisible());
    EXPECT_TRUE(balloon.isBalloonVisible());
    EXPECT_EQ(balloon.windowOpacity(), 1.0);

    // Sent by hand, so the test needs no second window to take the activation.
    QEvent deactivate(QEvent::WindowDeactivate);
    QCoreApplication::sendEvent(&balloon, &deactivate);
    EXPECT_FALSE(balloon.isVisible());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_TRUE(balloon.isBalloonVisible()) << "the opening control's click still sees it open";
    // The flag holds for 0.1 s after the close: still set at 0.09, cleared by the next 0.01.
    scope.clock->advance(0.09);
    EXPECT_TRUE(balloon.isBalloonVisible());
    scope.clock->advance(0.01);
    EXPECT_FALSE(balloon.isBalloonVisible());

    // Shown again before the flag clears: it stays set.
    balloon.showAnimated();
    QCoreApplication::sendEvent(&balloon, &deactivate);
    balloon.showAnimated();
    scope.clock->advance(1);
    EXPECT_TRUE(balloon.isBalloonVisible());

    // Unlike a deactivation, this clears the flag without the clock moving.
    balloon.closeAnimated();
    EXPECT_FALSE(balloon.isVisible());
    EXPECT_FALSE(balloon.isBalloonVisible());
}

TEST(BalloonWindow, FadesInAndOutAndAShownOneDoesNotFadeAgain)
{
    ViewsTestSupport::ClockScope scope;
    Platform::AnimationDuration::setFactor(1);
    Platform::BalloonWindow balloon;
    balloon.resize(240, 80);
    balloon.showAnimated();
    EXPECT_LT(balloon.windowOpacity(), 1.0);
    // The fade must be over first, or the second show could not be told from one that restarts it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return balloon.windowOpacity() == 1.0; }, 30000));
    balloon.showAnimated();
    EXPECT_EQ(balloon.windowOpacity(), 1.0);
    balloon.closeAnimated();
    EXPECT_TRUE(balloon.isVisible()) << "fading out";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !balloon.isVisible(); }, 30000));
}

} // namespace BalloonWindowTestFile
