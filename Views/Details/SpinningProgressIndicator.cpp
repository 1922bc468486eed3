/*
 * Draws the wheel from two separate states: m_animating records what the caller asked for, while
 * the timer runs only as long as the wheel can be seen. Each tick advances m_step and asks for a
 * repaint. Hiding or scrolling away stops the timer but keeps the request, and the next show or
 * paint resumes it.
 */
#include "Views/Details/SpinningProgressIndicator.h"

#include <QPainter>

namespace {

constexpr int kSpokes = 12;

} // namespace

SpinningProgressIndicator::SpinningProgressIndicator(QWidget* parent, int diameter)
    : QWidget(parent)
    , m_diameter(diameter)
{
    setFixedSize(diameter, diameter);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // 1000 / 12 gives 83 ms a step, so a full turn takes about one second.
    m_timer.setInterval(1000 / kSpokes);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        // Nothing of it shows: the next paint starts the timer again.
        if (visibleRegion().isEmpty()) {
            m_timer.stop();
            return;
        }
        m_step = (m_step + 1) % kSpokes;
        update();
    });
}

void SpinningProgressIndicator::startAnimation()
{
    m_animating = true;
    if (!m_timer.isActive())
        m_timer.start();
}

void SpinningProgressIndicator::stopAnimation()
{
    // The flag falls before the repaint, which then draws all spokes equally pale and does not
    // restart the timer.
    m_animating = false;
    m_timer.stop();
    update();
}

void SpinningProgressIndicator::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_animating && !m_timer.isActive())
        m_timer.start();
}

void SpinningProgressIndicator::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // m_animating stays as it is, so that showEvent knows whether to go on.
    m_timer.stop();
}

void SpinningProgressIndicator::setColor(const QColor& color)
{
    m_color = color;
    update();
}

void SpinningProgressIndicator::paintEvent(QPaintEvent*)
{
    if (m_animating && !m_timer.isActive())
        m_timer.start();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = m_diameter / 2.0;
    painter.translate(width() / 2.0, height() / 2.0);
    QPen pen(m_color);
    // A diameter of 16 gives strokes about 1.8 wide; the minimum of 1.5 takes over below 13.5.
    pen.setWidthF(qMax<qreal>(1.5, m_diameter / 9.0));
    pen.setCapStyle(Qt::RoundCap);
    for (int i = 0; i < kSpokes; ++i) {
        // The spoke at the current step is the brightest; the others fade
        // behind it.
        const int age = (m_step - i + kSpokes) % kSpokes;
        QColor color = m_color;
        // At step 3, spoke 3 has age 0 and is opaque, spoke 2 has age 1 and alpha 0.93, and spoke
        // 4 has age 11 and alpha 0.27.
        color.setAlphaF(isAnimating() ? 1.0 - 0.8 * age / kSpokes : 0.35);
        pen.setColor(color);
        painter.setPen(pen);
        painter.save();
        painter.rotate(360.0 * i / kSpokes);
        painter.drawLine(QPointF(0, -radius * 0.45), QPointF(0, -radius * 0.9));
        painter.restore();
    }
}
