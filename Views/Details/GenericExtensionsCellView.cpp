/*
 * Ignores the requested background style and hands the base class Normal every time, selected or
 * not.
 */
#include "Views/Details/GenericExtensionsCellView.h"

GenericExtensionsCellView::GenericExtensionsCellView(QWidget* parent)
    : TableCellViewWithTracking(parent)
{
}

void GenericExtensionsCellView::setBackgroundStyle(Platform::TableRowView::BackgroundStyle)
{
    TableCellViewWithTracking::setBackgroundStyle(Platform::TableRowView::BackgroundStyle::Normal);
}
