/*
 * Paints the tile's white ground and its border, and keeps the mouse cursor in step with a flag
 * that starts out on.
 */
#include "Views/Details/SummaryScanInfoForGroupView.h"

#include <QPainter>

SummaryScanInfoForGroupView::SummaryScanInfoForGroupView(QWidget* parent)
    : QWidget(parent)
{
    setCursor(Qt::PointingHandCursor);
}

void SummaryScanInfoForGroupView::setCursorTrackingEnabled(bool enabled)
{
    m_cursorTrackingEnabled = enabled;
    if (enabled)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

void SummaryScanInfoForGroupView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    painter.setPen(QPen(QColor(0, 0, 0, 51), 1));
    // The half-pixel inset puts the 1-wide pen on pixel centres, so the whole line falls inside
    // the widget.
    painter.drawRect(QRectF(0.5, 0.5, width() - 1, height() - 1));
}
