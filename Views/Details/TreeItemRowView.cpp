/*
 * Paints the row's selection and bottom line, working out the line's colour at each paint from the
 * selection and the group flag.
 */
#include "Views/Details/TreeItemRowView.h"

#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Details/DependenciesRowDrawing.h"

#include <QPainter>

TreeItemRowView::TreeItemRowView(QWidget* parent)
    : Platform::TableRowView(parent)
{
}

void TreeItemRowView::setRowBeforeGroupRow(bool value)
{
    if (m_rowBeforeGroupRow == value)
        return;
    m_rowBeforeGroupRow = value;
    // The flag feeds separatorColor, so the row must be painted again.
    update();
}

QColor TreeItemRowView::separatorColor() const
{
    // The next row counts too, because the line lies on the border between both rows.
    return DependenciesRowDrawing::separatorColor(isSelected() || isNextRowSelected(), m_rowBeforeGroupRow,
        NSColorExtra::appsListCellSelectedSeparatorColor().toQColor());
}

void TreeItemRowView::drawSelectionInRect(QPainter& painter, const QRectF&)
{
    // Fills the whole row, not just the rectangle passed in.
    painter.fillRect(rect(), NSColorExtra::dependenciesSelectedCellColor().toQColor());
}

void TreeItemRowView::drawSeparatorInRect(QPainter& painter, const QRectF&)
{
    DependenciesRowDrawing::drawBottomLine(painter, rect(), separatorColor());
}
