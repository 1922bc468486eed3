#include "Views/Controls/BlinkingButton.h"

#include "Platform/UI/AnimationDuration.h"

#include <QVariantAnimation>

BlinkingButton::BlinkingButton(QWidget* parent)
    : Platform::Button(parent)
{
    // Shown with its window, as a view of an interface file is: Qt then
    // shows it without calling setVisible, so only the program's own
    // setHidden(false) starts the blinking.
    setAttribute(Qt::WA_WState_ExplicitShowHide);
    setAttribute(Qt::WA_WState_Hidden, false);
}

BlinkingButton::~BlinkingButton()
{
    if (m_timer)
        m_timer->invalidate();
}

void BlinkingButton::setVisible(bool visible)
{
    // Not hidden yet never shown (its window was visible before it came):
    // Qt would take the call for one with nothing to do.
    if (visible && !isVisible() && !isHidden())
        setAttribute(Qt::WA_WState_Hidden, true);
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
    // Interpolation ends a rounding step off; the change ends on its value.
    const double target = m_targetAlpha;
    connect(animation, &QVariantAnimation::finished, this, [this, target] { setAlphaValue(target); });
    m_animation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}
