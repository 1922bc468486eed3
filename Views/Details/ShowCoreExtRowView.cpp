#include "Views/Details/ShowCoreExtRowView.h"

#include "Views/Controls/Styling/NSColorExtra.h"

#include <QPainter>

ShowCoreExtRowView::ShowCoreExtRowView(QWidget* parent)
    : Platform::TableRowView(parent)
{
}

void ShowCoreExtRowView::drawBackgroundInRect(QPainter& painter, const QRectF&)
{
    painter.fillRect(rect(), NSColorExtra::appsListCellColor().toQColor());
}

void ShowCoreExtRowView::drawSelectionInRect(QPainter&, const QRectF&)
{
    // The button's row is never shown selected.
}

void ShowCoreExtRowView::drawSeparatorInRect(QPainter&, const QRectF&)
{
    // It ends the list.
}
