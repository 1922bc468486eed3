/*
 * Paints one flat colour and nothing else, so any part can be redrawn alone.
 */
#include "Helper/UI/RichNotificationView.h"

#include "Views/Controls/Styling/NSColorExtra.h"

#include <QPaintEvent>
#include <QPainter>

namespace Helper {

RichNotificationView::RichNotificationView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("RichNotificationView"));
}

QColor RichNotificationView::backgroundColor()
{
    return NSColorExtra::properColorWithRed(234 / 255.f, 235 / 255.f, 240 / 255.f, 1).toQColor();
}

void RichNotificationView::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    // Only the area asked for is filled; with a single colour it joins the rest without a seam.
    painter.fillRect(event->rect(), backgroundColor());
}

} // namespace Helper
