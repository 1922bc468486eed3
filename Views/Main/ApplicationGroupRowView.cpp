/*
 * Paints a section title's row with two plain fills, the band and, over its bottom edge, a one
 * pixel line in one of two colours.
 */
#include "Views/Main/ApplicationGroupRowView.h"

#include "Views/Controls/Styling/NSColorExtra.h"

#include <QPainter>

ApplicationGroupRowView::ApplicationGroupRowView(QWidget* parent)
    : Platform::TableRowView(parent)
{
}

void ApplicationGroupRowView::drawBackgroundInRect(QPainter& painter, const QRectF& rect)
{
    painter.fillRect(rect, NSColorExtra::appsListGroupColor().toQColor());
}

void ApplicationGroupRowView::drawSeparatorInRect(QPainter& painter, const QRectF& rect)
{
    // The row below owns the selection, so the line they share takes its border colour.
    const QColor color = isNextRowSelected() ? NSColorExtra::appsListSelectedCellBordersColor()
                                             : NSColorExtra::appsListTableHeaderBottomSeparatorColor();
    painter.fillRect(QRectF(rect.left(), rect.height() - 1, rect.width(), 1), color);
}
