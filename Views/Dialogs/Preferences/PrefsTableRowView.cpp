/*
 * Paints an entry row in three parts: cell colour, selection and a one-point bottom line. The
 * line's colour depends on this row, the next one and whether a section row follows, so the row
 * repaints when its neighbour's selection changes. The cell and selection fills both leave the
 * bottom point to the line.
 */
#include "Views/Dialogs/Preferences/PrefsTableRowView.h"

#include "Views/Controls/Styling/NSColorExtra.h"

#include <QPainter>

void PrefsTableRowView::drawBackgroundInRect(QPainter& painter, const QRectF&)
{
    const double w = width();
    const double h = height();
    painter.fillRect(QRectF(0, h - 1, w, 1), NSColorExtra::appsListCellSeparatorColor().toQColor());
    painter.fillRect(QRectF(0, 0, w, h - 1), NSColorExtra::appsListCellColor().toQColor());
}

void PrefsTableRowView::drawSelectionInRect(QPainter& painter, const QRectF& rect)
{
    // The same pale selection whether or not the table has the focus.
    painter.fillRect(
        QRectF(0, 0, rect.width(), rect.height() - 1), NSColorExtra::dependenciesSelectedCellColor().toQColor());
}

void PrefsTableRowView::drawSeparatorInRect(QPainter& painter, const QRectF&)
{
    // Selection wins over the section-row case: a selected row above a section gets the
    // selection's border colour.
    const Platform::Color color = isSelected() || isNextRowSelected() ? NSColorExtra::appsListSelectedCellBordersColor()
        : m_rowBeforeGroupRow ? NSColorExtra::appsListTableHeaderTopSeparatorColor()
                              : NSColorExtra::appsListCellSelectedSeparatorColor();
    painter.fillRect(QRectF(0, height() - 1, width(), 1), color.toQColor());
}

void PrefsTableRowView::setNextRowSelected(bool selected)
{
    Platform::TableRowView::setNextRowSelected(selected);
    update();
}
