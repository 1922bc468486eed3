/*
 * Strokes the widget's bounds with a dashed pen, built from the public fields at each paint.
 */
#include "Views/Controls/DashedBorderedView.h"

#include <QPainter>

DashedBorderedView::DashedBorderedView(QWidget* parent)
    : QWidget(parent)
{
}

void DashedBorderedView::initValues()
{
    borderColor = Platform::Color::white();
    dashWidth = 2.0;
    dashLength = 8.0;
    spaceBetweenDashes = 4.0;
}

void DashedBorderedView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    QPen pen(borderColor.toQColor(), dashWidth);
    // Qt's dash pattern counts in line widths.
    pen.setDashPattern({ dashLength / dashWidth, spaceBetweenDashes / dashWidth });
    pen.setDashOffset(0);
    // Square or round caps would lengthen a dash by half the pen width at both ends, cutting the
    // default gap from 4 to 2.
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(QRectF(rect()));
}
