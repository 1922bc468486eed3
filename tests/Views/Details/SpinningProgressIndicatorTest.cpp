// The spinning wheel turns only where it can be seen: a wheel scrolled out
// of its view rests, and turns again once it shows.

#include "Views/Details/SpinningProgressIndicator.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QScrollArea>
#include <QTest>
#include <QWidget>

namespace SpinningProgressIndicatorTestFile {

namespace {

// Counts the paints of a widget.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return false;
    }
    int count = 0;
};

} // namespace

TEST(SpinningProgressIndicator, TurnsOnlyWhileItCanBeSeen)
{
    QScrollArea area;
    area.resize(200, 100);
    auto* content = new QWidget;
    content->resize(180, 2000);
    auto* top = new SpinningProgressIndicator(content);
    top->move(10, 10);
    auto* far = new SpinningProgressIndicator(content);
    far->move(10, 1900);
    area.setWidget(content);
    area.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&area, 30000));

    top->startAnimation();
    far->startAnimation();
    EXPECT_TRUE(top->isAnimating() && far->isAnimating());
    // At its first tick the wheel out of sight stops its timer; the other
    // goes on painting its next spoke at each of its ticks.
    EXPECT_TRUE(QTest::qWaitFor([&] { return !far->isTurning(); }, 30000));
    PaintCounter painted(top);
    EXPECT_TRUE(QTest::qWaitFor([&] { return painted.count >= 2; }, 30000)) << "the wheel in sight turns";
    EXPECT_TRUE(top->isTurning());
    EXPECT_FALSE(far->isTurning());
    EXPECT_TRUE(far->isAnimating()) << "it still waits to turn";

    // Scrolled into sight, it paints and turns again.
    area.ensureWidgetVisible(far);
    EXPECT_TRUE(QTest::qWaitFor([&] { return far->isTurning(); }, 30000));
    far->stopAnimation();
    EXPECT_FALSE(far->isAnimating());
    EXPECT_FALSE(far->isTurning());
}

} // namespace SpinningProgressIndicatorTestFile
