/*
 * Fills only the area being repainted, with the colour from the virtual getter, so a subclass can
 * supply its own.
 */
#include "Views/Controls/ColoredView.h"

#include <QPaintEvent>
#include <QPainter>

ColoredView::ColoredView(QWidget* parent)
    : QWidget(parent)
{
}

void ColoredView::paintEvent(QPaintEvent* event)
{
    const std::optional<Platform::Color> color = backgoundColor();
    if (!color || !color->isValid())
        return;
    QPainter painter(this);
    painter.fillRect(event->rect(), color->toBrush());
}
