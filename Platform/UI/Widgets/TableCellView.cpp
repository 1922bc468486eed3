/*
 * Remembers the background style a cell is told of and repaints the cell when that style changes.
 */
#include "Platform/UI/Widgets/TableCellView.h"

namespace Platform {

TableCellView::TableCellView(QWidget* parent)
    : QWidget(parent)
{
}

void TableCellView::setBackgroundStyle(TableRowView::BackgroundStyle style)
{
    if (m_backgroundStyle == style)
        return;
    m_backgroundStyle = style;
    update();
}

} // namespace Platform
