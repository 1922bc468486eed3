/*
 * Drives a scrolling text label and a progress bar tick by tick on a test clock, so that positions
 * and fill values can be checked exactly after each step. Every test with timers creates its clock
 * scope before its widgets; as locals are destroyed in reverse order, the widgets go first. The
 * sliding stripes are the exception, since they are awaited in real time through the event loop.
 * The last test samples pixels of a rendered bar to confirm that the fill ends where the progress
 * value says.
 */
#include <gtest/gtest.h>

#include "Views/Support/AnimationFrames.h"
#include "Views/Support/ClockScope.h"
#include "Views/Support/Screenshot.h"
#include "Views/Controls/CustomProgressBar.h"
#include "Views/Controls/UMTickerScrollView.h"

#include <QLabel>
#include <QTest>
#include <QWheelEvent>

namespace TickerAndProgressBarTestFile {

namespace {

const QString LongPath = QStringLiteral("/Users/brisko/Library/Application Support/Example/Caches/index.db");
// The interval passes through float on its way to double, so an advance equals the float value and
// not a more precise one.
const double Tick = double(float(UMTickerScrollView::TickInterval));
// Divided as floats and then widened, this is slightly more than 1/30 as a double.
const double FillTick = double(1.0f / 30.0f);

// A ticker whose text is exactly 30 points wider than it.
void makeThirtyPointsTooNarrow(UMTickerScrollView& ticker)
{
    // At 2000 points the text is expected to fit, so the label's width is that of the whole text.
    // Reading it after the ticker has been narrowed would give the width of the truncated label
    // instead.
    ticker.resize(2000, 20);
    ticker.setStringValue(LongPath);
    ticker.updateTextLabelSize();
    const int textWidth = ticker.textLabel()->width();
    ticker.resize(textWidth - 30, 20);
    ticker.show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(&ticker, 30000));
}

} // namespace

TEST(UMTickerScrollView, ScrollsBackAndForthHalfASecondAfterThePointerEnters)
{
    ViewsTestSupport::ClockScope scope;
    UMTickerScrollView ticker;
    makeThirtyPointsTooNarrow(ticker);
    ticker.mouseEntered(nullptr);
    // The two advances add up to the half second of delay, which places the start between 0.49 and
    // 0.5.
    scope.clock->advance(0.49);
    EXPECT_FALSE(ticker.isAnimating());
    scope.clock->advance(0.01);
    ASSERT_TRUE(ticker.isAnimating());
    EXPECT_EQ(ticker.scrollPosition(), 29) << "the first tick comes at once, from the text's end";

    // The position moves one point per tick. From 29 it takes 31 ticks down to -2, then 34 up to
    // 32, and the 15 ticks left of the 80 bring it back to 17. With 30 points hidden, the text
    // runs 2 points past each end before it turns.
    QList<double> positions { ticker.scrollPosition() };
    for (int i = 0; i < 80; ++i) {
        scope.clock->advance(Tick);
        positions << ticker.scrollPosition();
    }
    EXPECT_EQ(*std::min_element(positions.begin(), positions.end()), -2);
    EXPECT_EQ(*std::max_element(positions.begin(), positions.end()), 32);
    EXPECT_EQ(positions.indexOf(-2), 31);
    EXPECT_EQ(positions.indexOf(32), 31 + 34);
    EXPECT_EQ(positions.last(), 32 - 15) << "and down again";

    // Leaving must also cancel the timer, not just reset the position; a timer left behind would
    // show in the count.
    ticker.mouseExited(nullptr);
    EXPECT_FALSE(ticker.isAnimating());
    EXPECT_EQ(ticker.scrollPosition(), 0);
    EXPECT_EQ(scope.clock->activeTimerCount(), 0);
}

TEST(UMTickerScrollView, LeavingEarlyOrAFittingTextStartsNothing)
{
    ViewsTestSupport::ClockScope scope;
    UMTickerScrollView ticker;
    makeThirtyPointsTooNarrow(ticker);
    ticker.mouseEntered(nullptr);
    // Leaving at 0.3 seconds falls within the delay, so the pending start must be dropped. The 2
    // seconds that follow would reveal a late one.
    scope.clock->advance(0.3);
    ticker.mouseExited(nullptr);
    scope.clock->advance(2);
    EXPECT_FALSE(ticker.isAnimating());

    UMTickerScrollView fitting;
    fitting.resize(300, 20);
    fitting.setStringValue("/Applications");
    fitting.mouseEntered(nullptr);
    scope.clock->advance(2);
    EXPECT_FALSE(fitting.isAnimating());
    EXPECT_EQ(fitting.scrollPosition(), 0);
    // A fitting text has its label spread over the whole ticker.
    EXPECT_EQ(fitting.textLabel()->geometry(), fitting.rect());
}

TEST(UMTickerScrollView, AResizeOrANewTextShowsTheTextTruncatedAtItsHeadAgain)
{
    ViewsTestSupport::ClockScope scope;
    UMTickerScrollView ticker;
    makeThirtyPointsTooNarrow(ticker);
    // Black is set only to be overruled: the label's palette is later expected to hold the class's
    // own text colour.
    ticker.setTextColor(Platform::Color::black());
    ticker.mouseEntered(nullptr);
    scope.clock->advance(1);
    ASSERT_TRUE(ticker.isAnimating());
    ticker.resize(ticker.width() - 10, 20);
    EXPECT_FALSE(ticker.isAnimating());
    EXPECT_EQ(ticker.scrollPosition(), 0);
    EXPECT_EQ(ticker.textLabel()->geometry(), ticker.rect());
    // U+2026 is the ellipsis. At the start of the text it shows that the head was cut, which keeps
    // the file name at the end readable.
    EXPECT_TRUE(ticker.textLabel()->text().startsWith(QChar(0x2026))) << ticker.textLabel()->text().toStdString();
    EXPECT_TRUE(ticker.textLabel()->text().endsWith("index.db"));
    EXPECT_EQ(ticker.textLabel()->palette().color(QPalette::WindowText), UMTickerScrollView::textColor().toQColor())
        << "the text's own colour wins";

    ticker.mouseEntered(nullptr);
    scope.clock->advance(1);
    ASSERT_TRUE(ticker.isAnimating());
    // The same text is set again, so the reset must not depend on the value having changed.
    ticker.setStringValue(LongPath);
    EXPECT_FALSE(ticker.isAnimating());
    EXPECT_TRUE(ticker.textLabel()->text().startsWith(QChar(0x2026)));
}

TEST(UMTickerScrollView, TheWheelScrollsWhatHoldsIt)
{
    UMTickerScrollView ticker;
    ticker.resize(100, 20);
    // An angle delta of -120 is one ordinary wheel notch downwards; the pixel delta is left empty.
    QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
        Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&ticker, &wheel);
    EXPECT_FALSE(wheel.isAccepted()) << "left for the list that holds the label";
}

TEST(CustomProgressBar, TheFillGrowsInThirtyTicksAndNeverGoesBack)
{
    ViewsTestSupport::ClockScope scope;
    CustomProgressBar bar;
    bar.resize(300, 14);
    bar.awakeFromNib();
    EXPECT_TRUE(bar.candyAnimatable());
    EXPECT_EQ(bar.fillFrame().width(), 0);
    EXPECT_TRUE(bar.isTicking());
    // Waking starts the timer even though progress is 0. The first tick finds the current value
    // equal to the final one and stops.
    scope.clock->advance(FillTick);
    EXPECT_FALSE(bar.isTicking()) << "the first tick finds it there";
    EXPECT_EQ(bar.fillFrame(), QRectF(0, 0, 0, 28));

    bar.setProgress(0.6f);
    // The distance is split into 30 steps, here 0.02 each. After 29 ticks the value is near 0.58,
    // and the thirtieth must land on 0.6 exactly, without leftover rounding error.
    for (int i = 0; i < 29; ++i)
        scope.clock->advance(FillTick);
    EXPECT_TRUE(bar.isTicking());
    EXPECT_LT(bar.progressValueCurrent(), 0.6f);
    scope.clock->advance(FillTick);
    EXPECT_FALSE(bar.isTicking());
    EXPECT_EQ(bar.progressValueCurrent(), 0.6f);
    // The float 0.6f is not exactly 0.6, so the expected width is computed from the same float.
    EXPECT_DOUBLE_EQ(bar.fillFrame().width(), double(0.6f) * 300);

    // A lower value without force is ignored: the target stays and no timer starts.
    bar.setProgress(0.5f);
    EXPECT_EQ(bar.progressValueFinal(), 0.6f);
    EXPECT_FALSE(bar.isTicking());

    bar.setProgress(0.8f);
    // The step comes from the distance still to go, 0.2 here, so a short run also takes 30 ticks.
    EXPECT_FLOAT_EQ(bar.progressValueStep(), (0.8f - 0.6f) / 30);
    scope.clock->advance(FillTick);
    EXPECT_FLOAT_EQ(bar.progressValueCurrent(), 0.6f + (0.8f - 0.6f) / 30);
    scope.clock->advance(2);
    EXPECT_EQ(bar.progressValueCurrent(), 0.8f);
    EXPECT_FALSE(bar.isTicking());
}

TEST(CustomProgressBar, AForcedValueJumpsAtOnce)
{
    ViewsTestSupport::ClockScope scope;
    CustomProgressBar bar;
    bar.resize(200, 14);
    bar.awakeFromNib();
    bar.setProgress(0.7f);
    scope.clock->advance(0.1);
    // Force allows a lower value even in the middle of a run: it sets the current and final values
    // together and stops the timer.
    bar.setProgress(0.01f, true);
    EXPECT_FALSE(bar.isTicking());
    EXPECT_EQ(bar.progressValueCurrent(), 0.01f);
    EXPECT_EQ(bar.progressValueFinal(), 0.01f);
    bar.setProgress(0.3f);
    scope.clock->advance(2);
    EXPECT_EQ(bar.progressValueCurrent(), 0.3f) << "a new run grows again from there";
}

TEST(CustomProgressBar, StripesSlideWhileTheCandyAnimationIsOn)
{
    ViewsTestSupport::ClockScope scope;
    Platform::AnimationDuration::setFactor(1);
    CustomProgressBar bar;
    bar.resize(300, 14);
    bar.awakeFromNib();
    EXPECT_EQ(bar.stripeLayerCount(), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return bar.stripeOffset() < 0; }, 30000)) << "sliding from -40 towards 0";
    EXPECT_GE(bar.stripeOffset(), -40);
    // Switching the animation off adds a second stripe layer, and the offset read afterwards is
    // that of the new, still one.
    bar.turnOnCandyAnimation(false);
    EXPECT_FALSE(bar.candyAnimatable());
    EXPECT_EQ(bar.stripeLayerCount(), 2);
    ASSERT_TRUE(ViewsTestSupport::waitForAnimationFrames());
    EXPECT_EQ(bar.stripeOffset(), 0) << "the new stripes stand still";
}

TEST(CustomProgressBar, Screenshot)
{
    ViewsTestSupport::ClockScope scope;
    QWidget sheet;
    sheet.setStyleSheet("background: #FFFFFF");
    sheet.resize(360, 80);
    auto* empty = new CustomProgressBar(&sheet);
    empty->setGeometry(20, 16, 320, 14);
    empty->awakeFromNib();
    auto* filled = new CustomProgressBar(&sheet);
    filled->setGeometry(20, 48, 320, 14);
    filled->awakeFromNib();
    filled->setProgress(0.45f);
    // Two seconds is more than the 30 ticks of a run, so the fill has come to rest before the
    // picture is taken.
    scope.clock->advance(2);
    EXPECT_FALSE(ViewsTestSupport::saveScreenshot(sheet, "controls-progress-bar").isEmpty());

    // The fill reaches 45 % of the bar and no further; the empty bar is all
    // track.
    const QImage image = sheet.grab().toImage();
    // The grabbed image is in device pixels while widget positions are logical, so the point is
    // scaled by the pixel ratio.
    const auto colourAt = [&](const CustomProgressBar* bar, double fraction) {
        const QPoint point = bar->mapTo(&sheet, QPoint(int(bar->width() * fraction), bar->height() / 2));
        return image.pixelColor(point * image.devicePixelRatio());
    };
    // Fill counts as clearly blue and not too light. White fails at once, as its blue and red are
    // equal.
    const auto isFill = [](const QColor& c) { return c.blue() > c.red() + 80 && c.lightness() < 180; };
    // At 320 points wide the fill should end at 144. The samples on either side, 0.42 at 134 and
    // 0.48 at 153, leave room for a soft edge.
    for (const double fraction : { 0.05, 0.25, 0.42 })
        EXPECT_TRUE(isFill(colourAt(filled, fraction))) << fraction << colourAt(filled, fraction).name().toStdString();
    for (const double fraction : { 0.48, 0.7, 0.95 }) {
        EXPECT_FALSE(isFill(colourAt(filled, fraction))) << fraction;
        EXPECT_FALSE(isFill(colourAt(empty, fraction))) << fraction;
    }
    EXPECT_FALSE(isFill(colourAt(empty, 0.05)));
}

} // namespace TickerAndProgressBarTestFile
