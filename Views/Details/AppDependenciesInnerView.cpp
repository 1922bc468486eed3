/*
 * Paints the inner view's background in the table header's colour with a one-pixel line across the
 * top.
 */
#include "Views/Details/AppDependenciesInnerView.h"

#include "Views/Controls/Styling/NSColorExtra.h"

#include <QPaintEvent>
#include <QPainter>

AppDependenciesInnerView::AppDependenciesInnerView(QWidget* parent)
    : QWidget(parent)
{
}

QColor AppDependenciesInnerView::headerLineColor()
{
    return NSColorExtra::properColorWithRed(0.8588f, 0.8667f, 0.9020f, 1).toQColor();
}

void AppDependenciesInnerView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect dirty = event->rect();
    // Filling just the exposed rectangle leaves the line alone when a repaint starts below y 0.
    painter.fillRect(dirty, NSColorExtra::dependenciesTableHeaderColor().toQColor());
    // The line of the unflipped original's top edge: y grows downwards here.
    if (dirty.top() == 0)
        painter.fillRect(QRect(dirty.left(), 0, dirty.width(), 1), headerLineColor());
}
