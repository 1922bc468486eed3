/*
 * Shows one frame at a time and keeps at most one timer pending for the next. Setting an image
 * goes through showFrame, which stores the index, asks for a repaint and schedules its own next
 * call; paintEvent only draws the stored frame.
 */
#include "Platform/UI/Widgets/AnimatedImageView.h"

#include <QPainter>
#include <QPointer>

namespace Platform {

AnimatedImageView::AnimatedImageView(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

AnimatedImageView::~AnimatedImageView()
{
    if (m_next)
        m_next->invalidate();
}

void AnimatedImageView::setAnimatedImage(const AnimatedImage& image)
{
    m_image = image;
    showFrame(image.isEmpty() ? -1 : 0);
}

// The pending step is cancelled first, so a timer of an earlier image cannot advance the new one.
// With three frames the index runs 0, 1, 2, 0; each frame needs an entry in delays.
void AnimatedImageView::showFrame(int index)
{
    if (m_next)
        m_next->invalidate();
    m_next.reset();
    m_frame = index;
    update();
    // One frame is a still picture.
    if (index < 0 || m_image.images().size() < 2)
        return;
    QPointer<AnimatedImageView> self(this);
    const int next = int((index + 1) % m_image.images().size());
    m_next = Clock::shared()->after(m_image.delays()[index], [self, next] {
        if (self)
            self->showFrame(next);
    });
}

void AnimatedImageView::paintEvent(QPaintEvent*)
{
    if (m_frame < 0 || m_frame >= m_image.images().size())
        return;
    const QImage& frame = m_image.images()[m_frame];
    QSizeF size = frame.deviceIndependentSize();
    // Scales up as well as down: a 100 by 50 frame in a 300 by 300 view becomes 300 by 150, with
    // 75 left above and below.
    size.scale(QSizeF(this->size()), Qt::KeepAspectRatio);
    const QRectF target((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(), size.height());
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, frame);
}

} // namespace Platform
