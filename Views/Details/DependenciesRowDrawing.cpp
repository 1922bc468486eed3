/*
 * Fills a row's bottom line and picks its colour, where a selection outranks a following group
 * row.
 */
#include "Views/Details/DependenciesRowDrawing.h"

#include "Views/Controls/Styling/NSColorExtra.h"

#include <QPainter>

namespace DependenciesRowDrawing {

void drawBottomLine(QPainter& painter, const QRect& bounds, const QColor& color)
{
    // Only the size of bounds counts: a height of 24 puts the line at y 23.
    painter.fillRect(QRectF(0, bounds.height() - 1, bounds.width(), 1), color);
}

QColor separatorColor(bool selectedOrNextSelected, bool beforeGroupRow, const QColor& ownColor)
{
    if (selectedOrNextSelected)
        return NSColorExtra::appsListSelectedCellBordersColor().toQColor();
    if (beforeGroupRow)
        return NSColorExtra::appsListTableHeaderTopSeparatorColor().toQColor();
    return ownColor;
}

} // namespace DependenciesRowDrawing
