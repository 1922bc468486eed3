/*
 * Paints a file row's background, its selection and its bottom line. The line's colour depends on
 * the selection of this row and the next, and on whether a group row follows.
 */
#include "Views/Details/AppDependenceRowView.h"

#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Details/DependenciesRowDrawing.h"

#include <QPainter>

AppDependenceRowView::AppDependenceRowView(QWidget* parent)
    : Platform::TableRowView(parent)
{
}

void AppDependenceRowView::setRowBeforeGroupRow(bool value)
{
    // The line's colour depends on this flag, so a change asks for a repaint, while setting the
    // same value again costs none.
    if (m_rowBeforeGroupRow == value)
        return;
    m_rowBeforeGroupRow = value;
    update();
}

QColor AppDependenceRowView::separatorColor() const
{
    return DependenciesRowDrawing::separatorColor(isSelected() || isNextRowSelected(), m_rowBeforeGroupRow,
        NSColorExtra::dependenciesCellSeparatorColor().toQColor());
}

void AppDependenceRowView::drawBackgroundInRect(QPainter& painter, const QRectF& rect)
{
    // Uses the size of the rectangle but not its origin: the fill starts at the row's corner.
    painter.fillRect(QRectF(QPointF(0, 0), rect.size()), NSColorExtra::dependenciesCellColor().toQColor());
}

void AppDependenceRowView::drawSelectionInRect(QPainter& painter, const QRectF& rect)
{
    painter.fillRect(QRectF(QPointF(0, 0), rect.size()), NSColorExtra::dependenciesSelectedCellColor().toQColor());
}

void AppDependenceRowView::drawSeparatorInRect(QPainter& painter, const QRectF&)
{
    DependenciesRowDrawing::drawBottomLine(painter, rect(), separatorColor());
}
