/*
 * Plays a GIFAnimation by the clock, not by counting ticks: a 20 ms timer asks which frame is due
 * at the elapsed time and repaints only when it differs from the one shown. A late tick thus skips
 * frames instead of slowing the picture.
 */
#include "Views/Details/AnimatedPictureView.h"

#include <QPainter>

AnimatedPictureView::AnimatedPictureView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &AnimatedPictureView::advance);
}

void AnimatedPictureView::setAnimation(GIFAnimation animation)
{
    m_animation = std::move(animation);
    // With -1 paintEvent draws nothing.
    m_frame = m_animation.isEmpty() ? -1 : 0;
    m_timer.stop();
    if (m_animation.values.size() > 1 && m_animation.duration > 0) {
        m_clock.start();
        m_timer.start(20);
    }
    update();
}

void AnimatedPictureView::removeAllAnimations()
{
    setAnimation({});
}

void AnimatedPictureView::advance()
{
    const int frame = m_animation.frameIndexAtTime(m_clock.elapsed() / 1000.0);
    if (frame != m_frame) {
        m_frame = frame;
        update();
    }
}

void AnimatedPictureView::paintEvent(QPaintEvent*)
{
    if (m_frame < 0 || m_frame >= m_animation.values.size())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QImage& image = m_animation.values.at(m_frame);
    const qreal ratio = image.devicePixelRatio();
    QSizeF size = QSizeF(image.size()) / ratio;
    // Shrinks but doesn't enlarge: 200x100 in a 100x100 view is bounded to 100x100, then fitted as
    // 100x50.
    size.scale(size.boundedTo(QSizeF(this->size())), Qt::KeepAspectRatio);
    const QRectF target(QPointF((width() - size.width()) / 2, (height() - size.height()) / 2), size);
    painter.drawImage(target, image);
}
