/*
 * Paints a row's background, selection and bottom line in colours that follow the entry shown in
 * its cell and two flags about the row below. The row keeps no entry of its own but looks it up
 * through the cell at each background paint. Setting a flag repaints only when its value changes.
 */
#include "Views/Main/AppicationRowView.h"

#include "Model/AppsList/BaseAppItem.h"
#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Main/AppicationCellView.h"

#include <QPainter>

AppicationRowView::AppicationRowView(QWidget* parent)
    : Platform::TableRowView(parent)
{
}

void AppicationRowView::setRowBeforeGroupRow(bool before)
{
    if (m_rowBeforeGroupRow == before)
        return;
    m_rowBeforeGroupRow = before;
    update();
}

void AppicationRowView::setRowBeforeSelectedRow(bool before)
{
    if (m_rowBeforeSelectedRow == before)
        return;
    m_rowBeforeSelectedRow = before;
    update();
}

AppicationCellView* AppicationRowView::cellView() const
{
    // Child cells that are not visible are passed over. The result is null when no cell is
    // visible, so callers have to test it.
    for (QObject* child : children()) {
        auto* cell = qobject_cast<AppicationCellView*>(child);
        if (cell && cell->isVisible())
            return cell;
    }
    return nullptr;
}

void AppicationRowView::drawBackgroundInRect(QPainter& painter, const QRectF& rect)
{
    const AppicationCellView* cell = cellView();
    const auto item = cell ? std::dynamic_pointer_cast<BaseAppItem>(cell->appItem()) : nullptr;
    // Without a visible cell, or with an entry that is gone or no BaseAppItem, the ordinary cell
    // colour is used.
    const bool ofGroup = item && (item->isGroupContainerItem() || item->isGroupContainer());
    painter.fillRect(rect, ofGroup ? NSColorExtra::appsListGroupItemCellColor() : NSColorExtra::appsListCellColor());
}

void AppicationRowView::drawSelectionInRect(QPainter& painter, const QRectF& rect)
{
    painter.fillRect(rect, NSColorExtra::dependenciesSelectedCellColor().toQColor());
}

void AppicationRowView::drawSeparatorInRect(QPainter& painter, const QRectF& rect)
{
    QColor color;
    // The line at a row's bottom is also the upper border of the row below, so a row above the
    // selected one takes the selection's border colour. This goes before the group colour when
    // both flags are set.
    if (isSelected() || m_rowBeforeSelectedRow)
        color = NSColorExtra::appsListSelectedCellBordersColor();
    else if (m_rowBeforeGroupRow)
        color = NSColorExtra::appsListTableHeaderTopSeparatorColor();
    else
        color = NSColorExtra::appsListCellSelectedSeparatorColor();
    painter.fillRect(QRectF(rect.left(), rect.height() - 1, rect.width(), 1), color);
}
