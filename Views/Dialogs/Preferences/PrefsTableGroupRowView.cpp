/*
 * Paints a section row's band and the one-point line at its bottom edge, whose colour follows the
 * selection of this row and the next.
 */
#include "Views/Dialogs/Preferences/PrefsTableGroupRowView.h"

#include "Views/Controls/Styling/NSColorExtra.h"

#include <QPainter>

void PrefsTableGroupRowView::drawBackgroundInRect(QPainter& painter, const QRectF&)
{
    painter.fillRect(rect(), NSColorExtra::appsListGroupColor().toQColor());
}

void PrefsTableGroupRowView::drawSeparatorInRect(QPainter& painter, const QRectF&)
{
    const Platform::Color color = isSelected() || isNextRowSelected()
        ? NSColorExtra::appsListSelectedCellBordersColor()
        : NSColorExtra::appsListTableHeaderBottomSeparatorColor();
    painter.fillRect(QRectF(0, height() - 1, width(), 1), color.toQColor());
}

void PrefsTableGroupRowView::setNextRowSelected(bool selected)
{
    Platform::TableRowView::setNextRowSelected(selected);
    // The line's colour depends on the next row, so this row has to repaint too.
    update();
}
