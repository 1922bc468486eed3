/*
 * Paints a rounded bar with moving stripes and a fill laid over them. Progress either jumps to a
 * value or runs there in equal steps on a repeating timer, and both ways end in m_fillFrame, which
 * paintEvent draws. The stripes run on a separate looping animation that changes only their
 * offset, so either can stop without the other.
 */
#include "Views/Controls/CustomProgressBar.h"

#include "Platform/UI/AnimationDuration.h"
#include "Platform/UI/Color.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

CustomProgressBar::CustomProgressBar(QWidget* parent)
    : QWidget(parent)
{
}

CustomProgressBar::~CustomProgressBar()
{
    if (m_progressTimer)
        m_progressTimer->invalidate();
}

void CustomProgressBar::awakeFromNib()
{
    m_awake = true;
    m_candyAnimatable = true;
    startCandyAnimation();
    setProgress(0, false);
}

void CustomProgressBar::setProgress(float fraction, bool forced)
{
    // A forced value may also move the bar back, which the animated path below refuses.
    if (forced) {
        // Said to be where it is now: no fill animation to get there.
        stopForced();
        m_progressValueFinal = fraction;
        m_progressValueCurrent = fraction;
        m_progressValueStep = 0;
        m_fillFrame = QRectF(0, 0, double(m_progressValueCurrent) * width(), 2.0 * height());
        update();
        return;
    }
    // A value below the current target is ignored: with a target of 0.6, a call with 0.4 changes
    // nothing.
    if (fraction < m_progressValueFinal)
        return;
    m_progressValueFinal = fraction;
    if (fraction < m_progressValueCurrent)
        m_progressValueCurrent = fraction;
    // The run starts from what is shown now, even in the middle of an earlier run: from 0.25 to
    // 0.75 each tick adds 0.5 / TicksPerChange.
    m_progressValueStep = (m_progressValueFinal - m_progressValueCurrent) / float(TicksPerChange);
    // Two live timers would both call tick() and move the bar too fast.
    if (m_progressTimer)
        m_progressTimer->invalidate();
    // The guarded pointer turns null when the widget is destroyed, so a late tick does nothing.
    QPointer<CustomProgressBar> self(this);
    m_progressTimer = Platform::Clock::shared()->scheduledTimer(double(1.0f / 30.0f), true, [self] {
        if (self)
            self->tick();
    });
}

void CustomProgressBar::tick()
{
    m_progressValueCurrent += m_progressValueStep;
    // Steps are rounded floats and may overshoot, so the value is set to the target exactly before
    // the timer stops.
    if (m_progressValueCurrent >= m_progressValueFinal) {
        m_progressValueCurrent = m_progressValueFinal;
        stopForced();
    }
    m_fillFrame = QRectF(0, 0, double(m_progressValueCurrent) * width(), 2.0 * height());
    update();
}

void CustomProgressBar::stopForced()
{
    if (m_progressTimer)
        m_progressTimer->invalidate();
    m_progressTimer.reset();
}

void CustomProgressBar::turnOnCandyAnimation(bool on)
{
    m_candyAnimatable = on;
    startCandyAnimation();
}

void CustomProgressBar::startCandyAnimation()
{
    // A new stripe layer covers the earlier ones; only the newest shows.
    ++m_stripeLayers;
    // Stopping also deletes the old animation, since it was started with DeleteWhenStopped.
    if (m_stripeAnimation)
        m_stripeAnimation->stop();
    m_stripeOffset = 0;
    if (m_candyAnimatable)
        startAnimationForStripes();
    update();
}

void CustomProgressBar::startAnimationForStripes()
{
    // With no duration there is nothing to run, and the stripes stay still at offset 0.
    const int duration = Platform::AnimationDuration::milliseconds(1.0);
    if (duration <= 0)
        return;
    auto* animation = new QVariantAnimation(this);
    // Each loop shifts the stripes right by StripePeriod and then starts over; the jump back stays
    // unseen as long as the pattern repeats over that distance.
    animation->setStartValue(-StripePeriod);
    animation->setEndValue(0.0);
    animation->setDuration(duration);
    animation->setLoopCount(-1);
    connect(animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_stripeOffset = value.toDouble();
        update();
    });
    m_stripeAnimation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void CustomProgressBar::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), CornerRadius, CornerRadius);
    painter.setClipPath(shape);
    if (m_stripeLayers > 0) {
        const QBrush stripes = Platform::Color::pattern(QStringLiteral("progress1")).toBrush();
        painter.save();
        painter.translate(m_stripeOffset, 0);
        // The extra StripePeriod keeps the right edge covered when the offset is at its lowest,
        // -StripePeriod.
        painter.fillRect(QRectF(0, 0, width() + StripePeriod, height()), stripes);
        painter.restore();
    }
    if (m_awake && m_fillFrame.width() > 0) {
        const QBrush fill = Platform::Color::pattern(QStringLiteral("progress2")).toBrush();
        // The fill frame is twice the bar's height, so it is cut to the widget here.
        painter.fillRect(m_fillFrame.intersected(QRectF(rect())), fill);
    }
}
