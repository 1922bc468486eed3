/*
 * Paints a row in three layers: background, selection and a one-point bottom line. The line's
 * colour is worked out from the row's state at each painting, so nothing but the section flag is
 * stored here.
 */
#include "Views/Details/GenericExtensionsRowView.h"

#include "Views/Controls/Styling/NSColorExtra.h"

#include <QPainter>

namespace {

// A line one point high across the bottom of the row.
void fillBottomLine(QPainter& painter, const QRectF& bounds, const QColor& color)
{
    painter.fillRect(QRectF(0, bounds.height() - 1, bounds.width(), 1), color);
}

} // namespace

GenericExtensionsRowView::GenericExtensionsRowView(QWidget* parent)
    : Platform::TableRowView(parent)
{
}

void GenericExtensionsRowView::setIsLastInSection(bool last)
{
    // An unchanged value causes no repaint.
    if (m_isLastInSection == last)
        return;
    m_isLastInSection = last;
    update();
}

QColor GenericExtensionsRowView::separatorLineColor() const
{
    // Selection is tested first, so a selected row that also ends its section gets the selection's
    // border colour, not the section's.
    if (isSelected() || isNextRowSelected())
        return NSColorExtra::appsListSelectedCellBordersColor().toQColor();
    if (m_isLastInSection)
        return NSColorExtra::appsListTableHeaderTopSeparatorColor().toQColor();
    return NSColorExtra::appsListCellSeparatorColor().toQColor();
}

void GenericExtensionsRowView::drawBackgroundInRect(QPainter& painter, const QRectF&)
{
    // Fills the whole row, not just the rectangle passed in.
    painter.fillRect(rect(), NSColorExtra::appsListCellColor().toQColor());
}

void GenericExtensionsRowView::drawSelectionInRect(QPainter& painter, const QRectF&)
{
    painter.fillRect(rect(), NSColorExtra::dependenciesSelectedCellColor().toQColor());
    // Without emphasis the selection draws its own bottom line in the ordinary separator colour.
    if (!isEmphasized())
        fillBottomLine(painter, rect(), NSColorExtra::appsListCellSeparatorColor().toQColor());
}

void GenericExtensionsRowView::drawSeparatorInRect(QPainter& painter, const QRectF&)
{
    fillBottomLine(painter, rect(), separatorLineColor());
}
