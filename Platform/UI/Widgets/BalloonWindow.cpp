/*
 * A frameless window that shows and hides by animating its opacity. Its own m_visible flag runs
 * apart from Qt's visibility: it clears before a fade out ends, but some time after a close by
 * lost focus. At most one fade and one flag timer count at a time, so each new transition stops
 * the one before it.
 */
#include "Platform/UI/Widgets/BalloonWindow.h"

#include "Platform/UI/AnimationDuration.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVariantAnimation>

#include <cmath>

namespace Platform {

namespace {

QRect mainScreenGeometry()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen ? screen->geometry() : QRect();
}

} // namespace

BalloonWindow::BalloonWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

BalloonWindow::~BalloonWindow()
{
    if (m_flagTimer)
        m_flagTimer->invalidate();
}

// Turns the y axis over: with a screen top of 0, a height of 1080 and a window 200 high, an origin
// y of 100 gives a top of 1080 - 100 - 200 = 780.
QPoint BalloonWindow::topLeftForFrameOrigin(const QPointF& origin, int windowHeight, int screenTop, int screenHeight)
{
    return { int(std::lround(origin.x())), int(std::lround(screenTop + screenHeight - origin.y() - windowHeight)) };
}

// Works from the present height, so the window has to be sized before it is placed.
void BalloonWindow::setFrameOrigin(const QPointF& point)
{
    const QRect screen = mainScreenGeometry();
    move(topLeftForFrameOrigin(point, height(), screen.top(), screen.height()));
}

QPointF BalloonWindow::frameOrigin() const
{
    const QRect screen = mainScreenGeometry();
    return { double(x()), double(screen.top() + screen.height() - y() - height()) };
}

void BalloonWindow::showAnimated()
{
    // A timer left from a close less than 0.1 s ago would otherwise clear the flag of the balloon
    // now being shown.
    if (m_flagTimer)
        m_flagTimer->invalidate();
    m_flagTimer.reset();
    m_visible = true;
    if (isVisible() && !m_fade) {
        raise();
        activateWindow();
        return;
    }
    // A hidden window starts fully transparent, so it does not flash up before the fade. One
    // caught while fading out keeps its opacity and fades back from there.
    if (!isVisible())
        setWindowOpacity(0);
    show();
    raise();
    activateWindow();
    fade(1, FadeInDuration, false);
}

void BalloonWindow::closeAnimated()
{
    m_visible = false;
    if (!isVisible())
        return;
    fade(0, FadeOutDuration, true);
}

// Stopping an animation midway emits no finished signal, so a fade out that is interrupted neither
// hides the window nor reports it closed. A duration of zero or less reaches the end state within
// the call.
void BalloonWindow::fade(double to, double seconds, bool hideAtEnd)
{
    if (m_fade)
        m_fade->stop();
    const int duration = AnimationDuration::milliseconds(seconds);
    auto finish = [this, to, hideAtEnd] {
        setWindowOpacity(to);
        if (hideAtEnd && isVisible()) {
            hide();
            emit balloonClosed();
        }
    };
    if (duration <= 0) {
        finish();
        return;
    }
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(windowOpacity());
    animation->setEndValue(to);
    animation->setDuration(duration);
    connect(animation, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { setWindowOpacity(value.toDouble()); });
    connect(animation, &QVariantAnimation::finished, this, finish);
    m_fade = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void BalloonWindow::closeOnLosingFocus()
{
    if (m_fade)
        m_fade->stop();
    hide();
    emit balloonClosed();
    if (m_flagTimer)
        m_flagTimer->invalidate();
    QPointer<BalloonWindow> self(this);
    m_flagTimer = Clock::shared()->after(VisibleFlagDelay, [self] {
        if (self)
            self->m_visible = false;
    });
}

bool BalloonWindow::event(QEvent* event)
{
    // Hiding the active window can itself bring a deactivation; the visibility check keeps that
    // from closing the balloon and emitting balloonClosed twice.
    if (event->type() == QEvent::WindowDeactivate && isVisible())
        closeOnLosingFocus();
    return QWidget::event(event);
}

} // namespace Platform
