#include "Helper/UI/RichNotificationWindow.h"

#include "Views/Controls/Styling/NSColorExtra.h"

#include <QEvent>
#include <QPainter>

namespace Helper {

RichNotificationWindow::RichNotificationWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("RichNotificationWC"));
    setAttribute(Qt::WA_ShowWithoutActivating, false);
    setFocusPolicy(Qt::StrongFocus);
}

void RichNotificationWindow::windowDidResignKey()
{
    if (m_onResignKey)
        m_onResignKey();
}

void RichNotificationWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), NSColorExtra::properColorWithRed(234 / 255.f, 235 / 255.f, 240 / 255.f, 1).toQColor());
    painter.setPen(QColor(0, 0, 0, 38));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void RichNotificationWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow())
        windowDidResignKey();
}

} // namespace Helper
