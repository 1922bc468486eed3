/*
 * Strokes a line centred on x 0.5, so that its width of 1 fills the column from 0 to 1.
 */
#include "Views/Details/DashedLeftBorderView.h"

#include <QPainter>

void DashedLeftBorderView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QPen pen(QColor(0, 0, 0, 51));
    pen.setWidthF(1);
    // Dash lengths are multiples of the pen width, so they equal points only while that width is
    // 1.
    pen.setDashPattern({ 6, 2 });
    pen.setDashOffset(0);
    painter.setPen(pen);
    painter.drawLine(QPointF(0.5, 1), QPointF(0.5, height() - 1));
}
