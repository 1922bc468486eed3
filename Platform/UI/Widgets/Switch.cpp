/*
 * Paints a two-state button from the state QAbstractButton keeps: checked, enabled and pressed. It
 * stores nothing of its own, and its shapes follow from the widget's current size.
 */
#include "Platform/UI/Widgets/Switch.h"

#include <QPainter>
#include <QPainterPath>

namespace Platform {

Switch::Switch(QWidget* parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    // A click leaves the keyboard focus where it was.
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    resize(Width, Height);
}

void Switch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1-wide border on whole pixels, which keeps it sharp.
    const QRectF track = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = track.height() / 2;
    const bool on = isChecked();
    QColor fill = on ? QColor(0x2f, 0x7c, 0xf6) : QColor(0xdc, 0xdd, 0xe1);
    if (!isEnabled())
        fill.setAlphaF(0.5);
    painter.setPen(QPen(on ? fill.darker(115) : QColor(0xc4, 0xc6, 0xcc), 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(track, radius, radius);

    const double knobSide = track.height() - 2;
    // At 32 by 16 the track runs from 0.5 to 31.5 and the knob is 13 wide, so its left edge is at
    // 1.5 when off and 17.5 when on.
    const double knobX = on ? track.right() - 1 - knobSide : track.left() + 1;
    const QRectF knob(knobX, track.top() + 1, knobSide, knobSide);
    painter.setPen(QPen(QColor(0, 0, 0, 40), 0.5));
    painter.setBrush(isDown() ? QColor(0xee, 0xee, 0xf0) : QColor(Qt::white));
    painter.drawEllipse(knob);
}

} // namespace Platform
