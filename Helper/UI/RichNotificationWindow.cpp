/*
 * Paints a one pixel translucent border, keeps the content view inside it on each resize, and
 * passes a loss of activation on to the callback set by the owner, if there is one.
 */
#include "Helper/UI/RichNotificationWindow.h"

#include "Helper/UI/RichNotificationView.h"

#include <QEvent>
#include <QPainter>

namespace Helper {

namespace {

// The frame's width around the content view.
constexpr int kFrame = 1;

} // namespace

RichNotificationWindow::RichNotificationWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_contentView(new RichNotificationView(this))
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
    painter.setPen(QColor(0, 0, 0, 38));
    // With this pen drawRect covers one pixel more than the given size, so the rectangle is shrunk
    // to keep its right and bottom edges inside the window.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
}

void RichNotificationWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_contentView->setGeometry(rect().adjusted(kFrame, kFrame, -kFrame, -kFrame));
}

void RichNotificationWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Qt sends this event for gaining activation too; a hidden panel reports nothing.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow())
        windowDidResignKey();
}

} // namespace Helper
