/*
 * Draws the popover's frame and turns a loss of activation into a close followed by a delayed call
 * to the delegate. A timer held by the window links the two steps.
 */
#include "Views/Dialogs/WatcherOfferWindow.h"

#include "Platform/UI/Clock.h"
#include "Views/Dialogs/WatcherOfferWindowDelegate.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

WatcherOfferWindow::WatcherOfferWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setObjectName(QStringLiteral("WatcherOfferWindow"));
}

WatcherOfferWindow::~WatcherOfferWindow()
{
    // The timer's callback captures this window, so it must not fire after the window is gone.
    if (m_visibilityChange)
        m_visibilityChange->invalidate();
}

QRect WatcherOfferWindow::bodyRect() const
{
    return QRect(0, 0, width(), height() - ArrowHeight);
}

void WatcherOfferWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Gaining activation, or losing it while hidden, does not count.
    if (event->type() == QEvent::ActivationChange && isVisible() && !isActiveWindow())
        windowDidResignKey();
}

void WatcherOfferWindow::windowDidResignKey()
{
    // A second loss within the delay restarts the wait, so the delegate is told once.
    if (m_visibilityChange)
        m_visibilityChange->invalidate();
    m_visibilityChange
        = Platform::Clock::shared()->after(DelayBeforeTellingTheDelegate, [this] { changeVisibility(); });
    close();
}

void WatcherOfferWindow::changeVisibility()
{
    if (m_delegate)
        m_delegate->watcherOfferWindowShouldBeClosedAutomatically(*this);
}

void WatcherOfferWindow::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body = QRectF(bodyRect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(body, 7, 7);
    // The arrow points down from the lower edge, towards the button.
    QPainterPath arrow;
    arrow.moveTo(ArrowTipX, height() - 0.5);
    // The base lies 1 inside the body so that the union has one outline: at height 160 the body
    // ends at 150.5, the base is at 149.5 and the tip at 159.5.
    arrow.lineTo(ArrowTipX - ArrowHalfWidth, body.bottom() - 1);
    arrow.lineTo(ArrowTipX + ArrowHalfWidth, body.bottom() - 1);
    arrow.closeSubpath();
    shape = shape.united(arrow);
    painter.setPen(QPen(QColor(0xd3, 0xd6, 0xde), 1));
    painter.setBrush(Qt::white);
    painter.drawPath(shape);
}
