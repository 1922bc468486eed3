#pragma once

#include <QColor>
#include <QRect>

class QPainter;

// What the row views of the related-files outline draw alike.
namespace DependenciesRowDrawing {

// The separator of a row: one point along the bottom of its bounds.
void drawBottomLine(QPainter& painter, const QRect& bounds, const QColor& color);
// The separator colour of a file row or an entry row: blue beside a
// selected row, the header's line before a group row, else the row's own.
QColor separatorColor(bool selectedOrNextSelected, bool beforeGroupRow, const QColor& ownColor);

} // namespace DependenciesRowDrawing
