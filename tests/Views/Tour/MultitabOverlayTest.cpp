// A multi-page overlay with its page dots, and the slide base under it:
// where the dots stand, how keys and clicks move between the slides, and
// what a slide lets show through.

#include <gtest/gtest.h>

#include "Platform/Dispatch/RunLoop.h"
#include "Platform/UI/AnimationDuration.h"
#include "TestSupport.h"
#include "Views/Controls/ButtonWithTrackingArea.h"
#include "Views/Controls/SafeAccessibilityIdentifier.h"
#include "Views/Details/AttributedTextField.h"
#include "Views/Dialogs/BriskoBaseOverlayVC.h"
#include "Views/Dialogs/BriskoBaseOverlayView.h"
#include "Views/Dialogs/HightlightRectangleOverlayView.h"
#include "Views/Dialogs/MultitabOverlayVC.h"
#include "Views/Support/RunnerScope.h"

#include <QKeyEvent>
#include <QTest>

#include <memory>

namespace MultitabOverlayTestFile {

namespace {

// A slide with one highlight over a view of the window.
class Slide : public BriskoBaseOverlayVC {
public:
    explicit Slide(QWidget* source)
        : m_source(source)
        , m_view(new BriskoBaseOverlayView())
        , m_highlight(new HightlightRectangleOverlayView(m_view))
    {
        m_highlight->setConstraints(0, 0, 0, 0);
        view();
    }
    HightlightRectangleOverlayView* highlight() const { return m_highlight; }
    int resets = 0;

protected:
    OverlayView* viewFactoryMethod() override { return m_view; }
    void resetOverlayKeyFrames() override
    {
        BriskoBaseOverlayVC::resetOverlayKeyFrames();
        ++resets;
        m_highlight->setConstrainedFrameToView(m_source);
    }

private:
    QWidget* m_source;
    BriskoBaseOverlayView* m_view;
    HightlightRectangleOverlayView* m_highlight;
};

struct Closings : OverlayVCDelegate {
    void overlayVCWasClosed(OverlayVC*) override { ++count; }
    int count = 0;
};

// The main window's size, with a view in its lower right corner that
// keeps its distance from the corner.
class Window : public QWidget {
public:
    Window()
    {
        content = new QWidget(this);
        corner = new QWidget(content);
        resize(1000, 697);
        show();
    }
    void resizeEvent(QResizeEvent*) override
    {
        content->setGeometry(rect());
        corner->setGeometry(width() - 200, height() - 100, 120, 40);
    }
    QWidget* content;
    QWidget* corner;
};

class MultitabOverlayTest : public testing::Test {
protected:
    void SetUp() override
    {
        Platform::AnimationDuration::setFactor(0);
        QList<std::shared_ptr<OverlayVC>> list;
        for (int i = 0; i < 8; ++i) {
            slides.push_back(std::make_shared<Slide>(window.corner));
            list.append(slides.back());
        }
        overlay = std::make_unique<MultitabOverlayVC>(list);
        overlay->setDelegate(&closings);
        overlay->showOverlayOnWindowContainedView(window.content);
        ASSERT_TRUE(TestSupport::drainMainQueue());
    }
    void TearDown() override { Platform::AnimationDuration::setFactor(1); }

    DotsSwitcherControl& dots() const { return *overlay->multitabView()->dotsSwitcher(); }
    int page() const { return dots().selectedIndex(); }
    // A key press as the focused slide receives it (slides pass keys on).
    void press(int key, const QString& text = {}, bool autoRepeat = false)
    {
        QWidget* focused = window.focusWidget();
        ASSERT_TRUE(focused);
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text, autoRepeat);
        QCoreApplication::sendEvent(focused, &event);
    }
    void click(const QPointF& point, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(&dots(), button, {}, point.toPoint());
    }
    QPointF dotCentre(int index) const { return dots().dotsPathsRectsArray()->at(index).center(); }

    ViewsTestSupport::RunnerScope runner;
    Window window;
    std::vector<std::shared_ptr<Slide>> slides;
    std::unique_ptr<MultitabOverlayVC> overlay;
    Closings closings;
};

} // namespace

TEST_F(MultitabOverlayTest, TheDotStripOfEightSlidesInAWindow1000PointsWideStandsCentredOnTheBottomEdge)
{
    ASSERT_TRUE(dots().progressRect());
    EXPECT_EQ(dots().geometry(), overlay->view()->rect());
    EXPECT_EQ(*dots().progressRect(), QRectF(414, 697 - 32, 172, 32));
    ASSERT_EQ(dots().dotsPathsRectsArray()->size(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(dots().dotsPathsRectsArray()->at(i), QRectF(424 + 20 * i, 697 - 10 - 12, 12, 12)) << i;
    // The close button 10 points inside the top right corner; the hint at
    // the bottom left, no wider than the room left of the strip.
    EXPECT_EQ(dots().closeButton()->geometry().topRight(), QPoint(1000 - 10 - 1, 10));
    EXPECT_EQ(SafeAccessibilityIdentifier::safeAccessibilityIdentifier(dots().closeButton()),
        QStringLiteral("uaid:CloseOverlayButton"));
    EXPECT_EQ(dots().hintLabel()->stringValue(), QStringLiteral("Use arrow keys or mouse clicks to switch slides"));
    EXPECT_EQ(dots().hintLabel()->x(), 10);
    EXPECT_EQ(dots().hintLabel()->geometry().bottom() + 1, 697 - 10);
    EXPECT_LE(dots().hintLabel()->width(), 1000 * 0.5 - (172 * 0.5 + 20));

    // A wider window keeps them in their places and moves the holes along.
    window.resize(1200, 800);
    // The window system resizes the window, and the overlay follows.
    Platform::RunLoop::runUntil(
        [&] {
            return *dots().progressRect() == QRectF(514, 800 - 32, 172, 32)
                && slides.front()->highlight()->geometry() == QRect(1000, 700, 120, 40);
        },
        30.0);
    EXPECT_EQ(*dots().progressRect(), QRectF(514, 800 - 32, 172, 32));
    EXPECT_EQ(dots().closeButton()->geometry().topRight(), QPoint(1200 - 10 - 1, 10));
    EXPECT_EQ(dots().hintLabel()->geometry().bottom() + 1, 800 - 10);
    EXPECT_EQ(slides.front()->highlight()->geometry(), QRect(1000, 700, 120, 40));
}

TEST_F(MultitabOverlayTest, KeysGoForwardAndBackOnePageAPressAndPastTheLastSlideClose)
{
    EXPECT_EQ(page(), 0);
    press(Qt::Key_Left);
    EXPECT_EQ(page(), 0) << "nothing before the first";
    press(Qt::Key_Right);
    press(Qt::Key_Space, QStringLiteral(" "));
    press(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_EQ(page(), 3);
    press(Qt::Key_Right, {}, true);
    press(Qt::Key_Right, {}, true);
    EXPECT_EQ(page(), 3) << "a held key moves once";
    press(Qt::Key_Left);
    EXPECT_EQ(page(), 2);
    // Only the page shown is on the overlay, above it the dots.
    EXPECT_TRUE(slides[2]->isVisibleForUser());
    EXPECT_FALSE(slides[3]->isVisibleForUser());
    EXPECT_EQ(overlay->view()->children().last(), &dots());

    for (int i = 2; i < 7; ++i)
        press(Qt::Key_Right);
    EXPECT_EQ(page(), 7);
    EXPECT_EQ(closings.count, 0);
    press(Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_FALSE(overlay->isVisibleForUser());
    EXPECT_EQ(closings.count, 1);
}

TEST_F(MultitabOverlayTest, EscapeTheCloseButtonAndGoingPastTheLastSlideEachCloseItOnce)
{
    press(Qt::Key_Escape, QStringLiteral("\x1b"));
    EXPECT_FALSE(overlay->isVisibleForUser());
    EXPECT_EQ(closings.count, 1);

    overlay->showOverlayOnWindowContainedView(window.content);
    EXPECT_EQ(page(), 0) << "the page stays";
    dots().closeButton()->click();
    EXPECT_FALSE(overlay->isVisibleForUser());
    EXPECT_EQ(closings.count, 2);

    overlay->showOverlayOnWindowContainedView(window.content);
    for (int i = 0; i < 8; ++i)
        click(QPointF(200, 300));
    EXPECT_FALSE(overlay->isVisibleForUser());
    EXPECT_EQ(closings.count, 3);
}

TEST_F(MultitabOverlayTest, AClickOffTheStripGoesOnAndAClickOnItSelectsTheDotWhoseBandHoldsIt)
{
    click(QPointF(100, 100));
    EXPECT_EQ(page(), 1);
    click(QPointF(900, 680), Qt::RightButton);
    EXPECT_EQ(page(), 1) << "right clicks are swallowed";
    // The hint label takes its clicks for itself.
    click(QPointF(dots().hintLabel()->geometry().center()));
    EXPECT_EQ(page(), 1);

    // Dot i takes x0 + 6 + 20i up to x0 + 26 + 20i, x0 = 414.
    struct Case {
        double x;
        int page;
    };
    for (const Case c : { Case { 414 + 26 + 20 * 4 - 1, 4 }, Case { 414 + 26 + 20 * 4, 5 }, Case { 414 + 1, 0 },
             Case { 414 + 171, 7 } }) {
        click(QPointF(c.x, 697 - 16));
        EXPECT_EQ(page(), c.page) << c.x;
    }
    const int resets = slides[7]->resets;
    click(dotCentre(7));
    EXPECT_EQ(slides[7]->resets, resets) << "the dot shown does nothing";
    EXPECT_TRUE(overlay->isVisibleForUser());
}

TEST(BriskoBaseOverlayView, TheShortcutHintStandsBesideTheApplicationsListWhichGetsNoHole)
{
    BriskoBaseOverlayView view;
    view.resize(1000, 1000);
    EXPECT_FALSE(view.shortcutTextField()->isVisibleTo(&view)) << "hidden until the list is known";
    EXPECT_EQ(view.shortcutTextField()->stringValue(), QStringLiteral("Use CMD+/ shortcut to view the panel"));
    // The list at (20, 60, 300, 500) measured from the bottom.
    view.setRect(QRectF(20, 1000 - 60 - 500, 300, 500), BriskoBaseOverlayView::appsListViewKey());
    EXPECT_EQ(view.shortcutLabelTopConstraint(), 437);
    EXPECT_EQ(view.shortcutLabelLeadingConstraint(), 365);
    EXPECT_TRUE(view.shortcutTextField()->isVisibleTo(&view));
    EXPECT_EQ(view.shortcutTextField()->pos(), QPoint(365, 437));
    EXPECT_EQ(view.shortcutTextField()->geometry().right() + 1, 1000 - 100);
    EXPECT_TRUE(view.holeRects().isEmpty());

    // Highlights cut holes while they highlight, kept 5 points inside.
    auto* highlight = new HightlightRectangleOverlayView(&view);
    highlight->setConstraints(0, 0, 0, 0);
    highlight->setConstrainedFrame(QRectF(980, 100, 100, 50));
    EXPECT_EQ(view.holeRects(), QList<QRectF> { QRectF(974, 94, 21, 62) });
    highlight->setHighlight(false);
    EXPECT_TRUE(view.holeRects().isEmpty());

    // A placeholder outside any view is not placed.
    HightlightRectangleOverlayView loose;
    loose.setConstraints(0, 0, 0, 0);
    QWidget source;
    source.resize(50, 50);
    loose.setConstrainedFrameToView(&source);
    EXPECT_EQ(loose.size(), QSize(0, 0));
}

} // namespace MultitabOverlayTestFile
