/*
 * Paints the border in a child widget laid over the whole scroll area, so that scrolled content
 * cannot cover it. The child lets the mouse through and has no background of its own. Each resize
 * fits it to the new bounds.
 */
#include "Views/Controls/ScrollViewWithBorder.h"

#include "Views/Controls/Styling/NSColorExtra.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// The ring between the bounds grown and shrunk by a point: inside the
// view, its inner point.
class BorderRing : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QRectF bounds = rect();
        QPainterPath ring;
        // Odd-even filling leaves out the inner rectangle, which lies in both. In a 100 x 50 view
        // the outer one is 102 x 52 and the inner 98 x 48; clipping to the view leaves a band 1
        // point wide.
        ring.setFillRule(Qt::OddEvenFill);
        ring.addRect(bounds.adjusted(-1, -1, 1, 1));
        ring.addRect(bounds.adjusted(1, 1, -1, -1));
        painter.fillPath(ring, NSColorExtra::selectedFilesSeparatorColor().toQColor());
    }
};

} // namespace

ScrollViewWithBorder::ScrollViewWithBorder(QWidget* parent)
    : QScrollArea(parent)
    , m_border(new BorderRing(this))
{
    setFrameShape(QFrame::NoFrame);
    // Without this the overlay would take the clicks and wheel turns meant for the content.
    m_border->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_border->setAttribute(Qt::WA_TranslucentBackground);
}

void ScrollViewWithBorder::resizeEvent(QResizeEvent* event)
{
    QScrollArea::resizeEvent(event);
    m_border->setGeometry(rect());
    // Puts the ring back above its siblings, the viewport among them.
    m_border->raise();
}
