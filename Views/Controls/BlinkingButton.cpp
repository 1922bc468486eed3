#include "Views/Controls/BlinkingButton.h"

#include "Platform/UI/AnimationDuration.h"

#include <QVariantAnimation>

BlinkingButton::BlinkingButton(QWidget* parent)
    : Platform::Button(parent)
{
}

BlinkingButton::~BlinkingButton()
{
    if (m_timer)
        m_timer->invalidate();
}

void BlinkingButton::setVisible(bool visible)
{
    Platform::Button::setVisible(visible);
    if (m_timer)
        m_timer->invalidate();
    m_timer.reset();
    if (!visible)
        return;
    QPointer<BlinkingButton> self(this);
    m_timer = Platform::Clock::shared()->scheduledTimer(BlinkInterval, true, [self] {
        if (self)
            self->blink();
    });
    m_timer->fire();
}

void BlinkingButton::blink()
{
    // The animator's value is the one it moves to, as soon as it starts.
    m_targetAlpha = m_targetAlpha > 0.5 ? 0.3 : 1.0;
    if (m_animation)
        m_animation->stop();
    const int duration = Platform::AnimationDuration::milliseconds(BlinkDuration);
    if (duration <= 0) {
        setAlphaValue(m_targetAlpha);
        return;
    }
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(alphaValue());
    animation->setEndValue(m_targetAlpha);
    animation->setDuration(duration);
    connect(animation, &QVariantAnimation::valueChanged, this,
        [this](const QVariant& value) { setAlphaValue(value.toDouble()); });
    m_animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
