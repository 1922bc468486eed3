// The overlay over a window: where its holes are cut and how they look,
// when it shows and closes, and what its keys do.

#include <gtest/gtest.h>

#include "Platform/Dispatch/RunLoop.h"
#include "Platform/UI/AnimationDuration.h"
#include "Platform/UI/ModalRunner.h"
#include "TestSupport.h"
#include "Views/Dialogs/OverlayVC.h"
#include "Views/Support/RunnerScope.h"
#include "Views/Support/Screenshot.h"

#include <QGraphicsOpacityEffect>
#include <QKeyEvent>
#include <QPainter>
#include <QTest>

#include <memory>
#include <vector>

namespace OverlayTestFile {

namespace {

// A window of one colour with a small view in it that keeps 100 points
// from the right and bottom edges, as a control of the main window follows
// the window's size.
class Window : public QWidget {
public:
    Window()
    {
        // Both children have to exist before the window is resized and shown, since resizeEvent
        // uses them without a check.
        content = new QWidget(this);
        target = new QWidget(content);
        target->setGeometry(0, 0, 0, 0);
        resize(600, 400);
        show();
    }
    void resizeEvent(QResizeEvent*) override
    {
        content->setGeometry(rect());
        // The offsets are the 100-point gap plus the view's own size: 160 = 100 + 60 across and
        // 140 = 100 + 40 down. A window of 600 by 400 puts it at (440, 260), one of 800 by 500 at
        // (640, 360); the tests below count on these places.
        target->setGeometry(width() - 160, height() - 140, 60, 40);
    }
    // The dimming test repeats this colour as `under`, so the two have to change together.
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), QColor(200, 120, 40)); }

    QWidget* content;
    QWidget* target;
};

// Keeps the window's small view as its hole, counting its resets.
class HoleOverlay : public OverlayVC {
public:
    // The widget is only pointed to, not owned, and is read again at each reset, so it has to
    // outlive the overlay's use of it.
    explicit HoleOverlay(QWidget* hole)
        : m_hole(hole)
    {
    }
    int resets = 0;

protected:
    // The rectangle is taken from the widget's present place, so a reset after a resize gives the
    // right hole only if the widget has already been moved.
    void resetOverlayKeyFrames() override
    {
        OverlayVC::resetOverlayKeyFrames();
        ++resets;
        setViewRect(m_hole, QStringLiteral("hole"));
    }

private:
    QWidget* m_hole;
};

// Keeps the calls in the order they come. The two flags are taken inside the callbacks, because
// the state of the view at that very moment can't be recovered once the call has returned.
struct Events : OverlayVCDelegate {
    void overlayVCWillBeShown(OverlayVC* overlay) override
    {
        log.push_back("will be shown");
        // Told once the view is in place and has the keyboard.
        inPlaceWhenTold
            = overlay->view()->parentWidget() && overlay->view()->window()->focusWidget() == overlay->view();
    }
    void overlayVCWasClosed(OverlayVC* overlay) override
    {
        log.push_back("closed");
        goneWhenTold = !overlay->view()->parentWidget();
    }
    std::vector<std::string> log;
    bool inPlaceWhenTold = false;
    bool goneWhenTold = false;
};

// What the key types, as the keyboard gives it.
QString typed(int key)
{
    switch (key) {
    case Qt::Key_Return:
        return QStringLiteral("\r");
    case Qt::Key_Escape:
        return QStringLiteral("\x1b");
    case Qt::Key_Space:
        return QStringLiteral(" ");
    case Qt::Key_A:
        return QStringLiteral("a");
    // Arrow keys type no text, so their events carry an empty string.
    default:
        return {};
    }
}

class OverlayTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The factor is shared by the whole process, which is why TearDown puts it back to 1. Even
        // at 0 a fade starts on a later turn of the run loop, so tests that look at its outcome
        // have to wait for it.
        Platform::AnimationDuration::setFactor(0);
        overlay.setDelegate(&events);
    }
    void TearDown() override { Platform::AnimationDuration::setFactor(1); }

    // Goes straight to the overlay's view, whatever has the focus, and is delivered before the
    // call returns, so a test can check the outcome on the next line.
    void press(int key, bool autoRepeat = false)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, typed(key), autoRepeat);
        QCoreApplication::sendEvent(overlay.view(), &event);
    }

    // Members are built in this order: the overlay takes `window.target` in its initializer, so
    // the window has to be declared before it.
    ViewsTestSupport::RunnerScope runner;
    Window window;
    HoleOverlay overlay { window.target };
    Events events;
};

// The colour expected where the dimming lies over `under`: each channel is over * alpha + below *
// (1 - alpha), rounded. At an alpha of 0.5, for example, 0 over 200 would give 100.
QColor dimmed(const QColor& under)
{
    const QColor dim = OverlayView::dimmingColor();
    const auto blend
        = [&](int over, int below) { return int(std::lround(over * dim.alphaF() + below * (1 - dim.alphaF()))); };
    return QColor(blend(dim.red(), under.red()), blend(dim.green(), under.green()), blend(dim.blue(), under.blue()));
}

// Compares channel by channel. The default tolerance of 2 forgives rounding in the painting; a
// larger one makes a negated check stricter, as the colours must then differ by more than that in
// at least one channel.
bool near(const QColor& a, const QColor& b, int tolerance = 2)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance
        && std::abs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

TEST(OverlayViewGeometry, AHoleIsGrownBySixPointsAndKeptFivePointsInsideTheView)
{
    struct Case {
        const char* what;
        QRectF rect;
        QRectF hole;
    };
    // In a view of 600 by 400 the holes are kept between 5 and 595 across and between 5 and 395
    // down. The second case grows to (-26, -4, 62, 32), which ends at 36 and 28; cut at 5 on the
    // left and top it leaves 31 by 23. The last two start beyond the far limit: they keep their
    // origin and get a size of 0, not a negative one.
    const Case cases[] = {
        { "inside", { 100, 100, 50, 20 }, { 94, 94, 62, 32 } },
        { "over the left and top edges", { -20, 2, 50, 20 }, { 5, 5, 31, 23 } },
        { "over the right and bottom edges", { 560, 380, 100, 100 }, { 554, 374, 41, 21 } },
        { "wholly outside", { 700, 100, 50, 20 }, { 694, 94, 0, 32 } },
        { "below the view", { 100, 500, 50, 20 }, { 94, 494, 62, 0 } },
    };
    OverlayView view;
    view.resize(600, 400);
    for (const Case& c : cases) {
        // Cleared for each case, so that the single hole counted below can only come from this
        // case's rectangle.
        view.removeAllRectValues();
        view.setRect(c.rect, QStringLiteral("key"));
        ASSERT_EQ(view.holeRects().size(), 1) << c.what;
        EXPECT_EQ(view.holeRects().first(), c.hole) << c.what;
    }
    // A view of no size leaves the rectangle as it is.
    EXPECT_EQ(OverlayView::safeRectWithRect({ -3, -3, 10, 10 }, { 0, 0 }, 5), QRectF(-3, -3, 10, 10));
}

TEST_F(OverlayTest, TheDimmingLetsTheWindowShowThroughSoftEdgedHolesInsideAWhiteFrame)
{
    const QColor under(200, 120, 40);
    overlay.showOverlayOnView(window.content, false);
    overlay.setRect({ 100, 100, 120, 80 }, QStringLiteral("second"));
    // An empty rectangle keeps what the key holds; a zero-height one stored
    // in the view cuts nothing.
    overlay.setRect({ 300, 100, 0, 80 }, QStringLiteral("second"));
    overlay.view()->setRect({ 300, 200, 80, 0 }, QStringLiteral("flat"));
    EXPECT_EQ(overlay.view()->rectForKey(QStringLiteral("second")), QRectF(100, 100, 120, 80));
    // The two are "second" and the window's small view, set by the reset on showing. "flat" is
    // stored but left out, unlike a rectangle with a size of its own that clipping brings down to
    // 0, which stays in the list.
    EXPECT_EQ(overlay.view()->holeRects().size(), 2);
    const QImage image = window.grab().toImage();
    ViewsTestSupport::saveScreenshot(window, QStringLiteral("overlay-holes"));
    const qreal ratio = image.devicePixelRatio();
    // The grabbed image is in device pixels while the tests think in points, so coordinates are
    // scaled by the ratio before a pixel is read.
    const auto at = [&](double x, double y) { return image.pixelColor(QPoint(int(x * ratio), int(y * ratio))); };

    EXPECT_TRUE(near(at(160, 140), under)) << "the middle of a hole";
    EXPECT_TRUE(near(at(window.width() - 130, window.height() - 120), under)) << "the window's view";
    EXPECT_TRUE(near(at(50, 300), dimmed(under))) << "the dimmed window";
    // This point lies on the flat rectangle's own line. Had it been grown by 6 points like the
    // others, a hole from 194 to 206 would show the plain colour here.
    EXPECT_TRUE(near(at(340, 200), dimmed(under))) << "the flat rectangle";
    EXPECT_TRUE(near(at(1, 200), Qt::white)) << "the frame line";
    EXPECT_TRUE(near(at(300, window.height() - 2), Qt::white)) << "the frame line";
    // The edge of the hole, grown to 94, fades over the blur.
    const QColor edge = at(94, 140);
    // Neither fully clear nor fully dimmed: a hard edge would match one of the two colours. The
    // point is at half the hole's height, away from the corners, so only the left edge counts.
    EXPECT_FALSE(near(edge, under, 6)) << "a soft edge";
    EXPECT_FALSE(near(edge, dimmed(under), 6)) << "a soft edge";
}

TEST_F(OverlayTest, ItFadesInOverItsTargetAndTellsItsDelegateAroundShowingAndClosing)
{
    // Asks for no fade and names a view deep in the window, to show that this entry point goes by
    // neither.
    overlay.showOverlayOnWindowContainedView(window.target, false);
    // The window's content view, whatever view of it was given, and
    // always faded in.
    EXPECT_EQ(overlay.view()->parentWidget(), window.content);
    EXPECT_EQ(overlay.view()->geometry(), window.content->rect());
    EXPECT_TRUE(overlay.isVisibleForUser());
    EXPECT_EQ(window.focusWidget(), overlay.view()) << "it takes the keyboard";
    EXPECT_TRUE(events.log.empty()) << "the fade starts on a later turn";
    ASSERT_TRUE(qobject_cast<QGraphicsOpacityEffect*>(overlay.view()->graphicsEffect()));
    EXPECT_EQ(qobject_cast<QGraphicsOpacityEffect*>(overlay.view()->graphicsEffect())->opacity(), 0.0);
    // The opacity effect is taken off when the fade ends, so its absence serves as the sign that
    // the showing is complete.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !overlay.view()->graphicsEffect(); }, 30.0));
    EXPECT_EQ(events.log, std::vector<std::string> { "will be shown" });
    EXPECT_TRUE(events.inPlaceWhenTold);

    overlay.removeOverlayViewFromSuperview();
    EXPECT_FALSE(overlay.isVisibleForUser());
    EXPECT_EQ(events.log.back(), "closed");
    EXPECT_TRUE(events.goneWhenTold);

    // Shown without the fade, nobody hears of the showing.
    events.log.clear();
    overlay.showOverlayOnView(window.content, false);
    // Gives a late notification its chance to arrive; without this the empty log would prove
    // nothing.
    ASSERT_TRUE(TestSupport::drainMainQueue());
    EXPECT_TRUE(events.log.empty());
    EXPECT_FALSE(overlay.view()->graphicsEffect());
    EXPECT_TRUE(overlay.isVisibleForUser());
}

TEST_F(OverlayTest, NothingShowsWhileASheetHangsFromTheWindowAndItShowsOnceTheSheetHasGone)
{
    QWidget sheet;
    bool ended = false;
    Platform::ModalRunner::shared()->beginSheetWindow(&sheet, &window, [&](long) { ended = true; });
    ASSERT_TRUE(Platform::ModalRunner::shared()->isShowingSheet(&window));
    overlay.showOverlayOnView(window.content, true);
    // Work put off to the main queue is run first, so that a showing merely delayed by the sheet
    // would be noticed.
    ASSERT_TRUE(TestSupport::drainMainQueue());
    EXPECT_FALSE(overlay.isVisibleForUser());
    EXPECT_FALSE(overlay.view()->parentWidget());
    EXPECT_TRUE(events.log.empty());

    Platform::ModalRunner::shared()->endSheet(&sheet, 0);
    // The sheet counts as gone when its completion handler has run, which need not be before
    // endSheet returns. The overlay is then asked for again.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return ended; }, 30.0));
    overlay.showOverlayOnView(window.content, true);
    EXPECT_TRUE(overlay.isVisibleForUser());
    EXPECT_EQ(overlay.view()->parentWidget(), window.content);
}

TEST_F(OverlayTest, ReturnEscapeSpaceAndRightArrowCloseItOnceAndHeldKeysAndOthersDoNothing)
{
    for (const int key : { int(Qt::Key_Return), int(Qt::Key_Escape), int(Qt::Key_Space), int(Qt::Key_Right) }) {
        // Shown anew for each key, as the key before has closed it, and without a fade, so that no
        // "will be shown" gets into the log.
        overlay.showOverlayOnView(window.content, false);
        press(key, true);
        EXPECT_TRUE(overlay.isVisibleForUser()) << "a repeat of " << key;
        press(Qt::Key_Left);
        press(Qt::Key_A);
        EXPECT_TRUE(overlay.isVisibleForUser());
        // Emptied just before the real press, so the exact comparison below also catches a second
        // "closed" from the same key.
        events.log.clear();
        press(key);
        EXPECT_FALSE(overlay.isVisibleForUser()) << key;
        EXPECT_EQ(events.log, std::vector<std::string> { "closed" }) << key;
    }

    // A view that does not handle keys passes them to its parent.
    overlay.showOverlayOnView(window.content, false);
    overlay.view()->setShouldKeyEventsBeHandled(false);
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier, QStringLiteral("\x1b"));
    QCoreApplication::sendEvent(overlay.view(), &escape);
    // Qt offers an ignored key press to each parent in turn. The plain widgets above the overlay
    // ignore it too, so it comes back unaccepted.
    EXPECT_FALSE(escape.isAccepted());
    EXPECT_TRUE(overlay.isVisibleForUser());
}

TEST_F(OverlayTest, ResizingItsWindowRecomputesTheHolesAndResizingAnotherWindowDoesNot)
{
    overlay.showOverlayOnView(window.content, false);
    // Showing resets the key frames as well, so the later counts are measured from here and not
    // from 0.
    const int shown = overlay.resets;
    EXPECT_EQ(overlay.view()->rectForKey(QStringLiteral("hole")), QRectF(440, 260, 60, 40));
    Window other;
    other.resize(700, 500);
    // Once the other window has its new size, it has been told.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return other.content->size() == QSize(700, 500); }, 30.0));
    ASSERT_TRUE(TestSupport::drainMainQueue());
    EXPECT_EQ(overlay.resets, shown);

    window.resize(800, 500);
    // Waits for both signs, as the reset and the new geometry need not come in the same turn. The
    // outcome is not asserted here; the expectations below tell which of the two is missing.
    Platform::RunLoop::runUntil(
        [&] { return overlay.resets > shown && overlay.view()->geometry() == window.content->rect(); }, 30.0);
    // Lets a surplus reset come in before the count, since exactly one is expected for one resize.
    ASSERT_TRUE(TestSupport::drainMainQueue());
    EXPECT_EQ(overlay.resets, shown + 1);
    EXPECT_EQ(overlay.view()->geometry(), window.content->rect());
    EXPECT_EQ(overlay.view()->rectForKey(QStringLiteral("hole")), QRectF(640, 360, 60, 40));
}

TEST_F(OverlayTest, TheCloseNotificationClosesEveryOverlayEachTellingItsOwnDelegate)
{
    Window second;
    HoleOverlay another(second.target);
    Events otherEvents;
    another.setDelegate(&otherEvents);
    overlay.showOverlayOnView(window.content, false);
    another.showOverlayOnView(second.content, false);
    // Takes no overlay and is checked without running the loop: both have to be closed by the time
    // it returns. With a separate log for each delegate, a closing told to the wrong one would
    // show up as a missing or doubled entry.
    OverlayVC::postCloseOverlayNotification();
    EXPECT_FALSE(overlay.isVisibleForUser());
    EXPECT_FALSE(another.isVisibleForUser());
    EXPECT_EQ(events.log, std::vector<std::string> { "closed" });
    EXPECT_EQ(otherEvents.log, std::vector<std::string> { "closed" });
    EXPECT_EQ(OverlayVC::closeOverlayNotification(), QStringLiteral("OVL:closeOverlayNotification"));
}

} // namespace OverlayTestFile
