/*
 * Paints a row's flat background and its selection, and draws nothing for the separator.
 */
#include "Views/Details/AppDependenceExtRowView.h"

#include "Views/Controls/Styling/NSColorExtra.h"

#include <QPainter>

AppDependenceExtRowView::AppDependenceExtRowView(QWidget* parent)
    : Platform::TableRowView(parent)
{
}

QColor AppDependenceExtRowView::backgroundColor()
{
    return NSColorExtra::properColorWithRed(234 / 255.f, 235 / 255.f, 241 / 255.f, 1).toQColor();
}

void AppDependenceExtRowView::drawBackgroundInRect(QPainter& painter, const QRectF& rect)
{
    painter.fillRect(rect, backgroundColor());
}

void AppDependenceExtRowView::drawSelectionInRect(QPainter& painter, const QRectF& rect)
{
    // The fill stops one pixel short of the rectangle's bottom.
    painter.fillRect(
        QRectF(0, 0, rect.width(), rect.height() - 1), NSColorExtra::dependenciesSelectedCellColor().toQColor());
    // The edge lines belong to the emphasized selection alone. They are measured from the row
    // itself, not from the rectangle passed in, so they lie on its first and last pixel lines.
    if (!isEmphasized())
        return;
    const QColor border = NSColorExtra::appsListExtensionSelectedBordersColor().toQColor();
    painter.fillRect(QRectF(0, 0, width(), 1), border);
    painter.fillRect(QRectF(0, height() - 1, width(), 1), border);
}

void AppDependenceExtRowView::drawSeparatorInRect(QPainter&, const QRectF&)
{
    // The band has no lines of its own.
}
