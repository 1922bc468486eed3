/*
 * Paints an ordinary row's bottom line, its colour chosen from the group-row flag and from the
 * selection of this row and the next. Changing the flag asks for a repaint, as it affects colours
 * only.
 */
#include "Views/Details/SelectedFilesRowView.h"

#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Details/DependenciesRowDrawing.h"

#include <QPainter>

SelectedFilesRowView::SelectedFilesRowView(QWidget* parent)
    : Platform::TableRowView(parent)
{
}

void SelectedFilesRowView::setRowBeforeGroupRow(bool value)
{
    m_rowBeforeGroupRow = value;
    update();
}

QColor SelectedFilesRowView::separatorColor() const
{
    // Selection wins over the flag: a selected row, or one just above a selected row, gets the
    // selected border colour even before a group row.
    if (isSelected() || isNextRowSelected())
        return NSColorExtra::appsListSelectedCellBordersColor().toQColor();
    if (m_rowBeforeGroupRow)
        return NSColorExtra::appsListTableHeaderTopSeparatorColor().toQColor();
    return NSColorExtra::dependenciesCellSeparatorColor().toQColor();
}

void SelectedFilesRowView::drawBackgroundInRect(QPainter& painter, const QRectF&)
{
    const QColor line
        = m_rowBeforeGroupRow ? NSColorExtra::selectedFilesSeparatorColor().toQColor() : QColor(246, 246, 246);
    DependenciesRowDrawing::drawBottomLine(painter, rect(), line);
}

void SelectedFilesRowView::drawSelectionInRect(QPainter& painter, const QRectF&)
{
    // Stops one point short of the bottom, leaving the line's place free.
    painter.fillRect(QRect(0, 0, width(), height() - 1), NSColorExtra::dependenciesSelectedCellColor().toQColor());
}

void SelectedFilesRowView::drawSeparatorInRect(QPainter& painter, const QRectF&)
{
    DependenciesRowDrawing::drawBottomLine(painter, rect(), separatorColor());
}
