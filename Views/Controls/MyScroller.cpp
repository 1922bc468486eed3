/*
 * Paints a scroll bar as one rounded knob. paintEvent takes the rectangle from knobRect, which
 * derives it from the range, page step and value at that moment.
 */
#include "Views/Controls/MyScroller.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

MyScroller::MyScroller(Qt::Orientation orientation, QWidget* parent)
    : QScrollBar(orientation, parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

double MyScroller::scrollerWidthForControlSize(int)
{
    return 11;
}

QSize MyScroller::sizeHint() const
{
    const int width = int(scrollerWidthForControlSize());
    return orientation() == Qt::Vertical ? QSize(width, 100) : QSize(100, width);
}

QRectF MyScroller::knobRect() const
{
    const bool vertical = orientation() == Qt::Vertical;
    const double length = vertical ? height() : width();
    const double range = double(maximum() - minimum());
    const double page = std::max(1, pageStep());
    // The knob gets the page's share of the content, but at least 20. With length 200, range 300
    // and page 100 it is 200 × 100 / 400 = 50 long, and at value 150 it starts at 150 × 150 / 300
    // = 75. An empty range fills the length and avoids dividing by zero.
    const double knobLength = range <= 0 ? length : std::max(20.0, length * page / (range + page));
    const double offset = range <= 0 ? 0 : (length - knobLength) * double(value() - minimum()) / range;
    // The knob runs along the scroller's middle, scrollerWidth() thick.
    const double thickness = scrollerWidth();
    const double across = ((vertical ? width() : height()) - thickness) / 2;
    // Leaves 2 free at both ends: the knob above is painted from 77, 46 long.
    return vertical ? QRectF(across, offset + 2, thickness, knobLength - 4)
                    : QRectF(offset + 2, across, knobLength - 4, thickness);
}

void MyScroller::paintEvent(QPaintEvent*)
{
    if (maximum() <= minimum())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, isSliderDown() ? 130 : 90));
    const QRectF knob = knobRect();
    const double radius = std::min(knob.width(), knob.height()) / 2;
    painter.drawRoundedRect(knob, radius, radius);
}
