/*
 * Fills only the area each paint event asks for, in the same colour that SpotlightWC gives its
 * table.
 */
#include "Views/Dialogs/SpotlightView.h"

#include "Views/Controls/Styling/NSColorExtra.h"

#include <QPaintEvent>
#include <QPainter>

SpotlightView::SpotlightView(QWidget* parent)
    : QWidget(parent)
{
}

void SpotlightView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    painter.fillRect(
        event->rect(), NSColorExtra::properColorWithRed(241 / 255.f, 243 / 255.f, 247 / 255.f, 1).toQColor());
}
