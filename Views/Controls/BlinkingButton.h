#pragma once

#include "Platform/UI/Clock.h"
#include "Platform/UI/Widgets/Button.h"

#include <QPointer>

#include <memory>

class QVariantAnimation;

// A button that pulses while it is shown: from a setHidden(false) until a
// setHidden(true) its opacity changes every 2 seconds, between full and 0.3,
// each change animated over 1.5 seconds. A button that is only visible
// because its window is does not blink. The timer runs on the shared clock.
class BlinkingButton : public Platform::Button {
    Q_OBJECT
public:
    static constexpr double BlinkInterval = 2.0;
    static constexpr double BlinkDuration = 1.5;

    explicit BlinkingButton(QWidget* parent = nullptr);
    ~BlinkingButton() override;

    void setVisible(bool visible) override;
    void blink();
    // The opacity the button is moving to (its alpha once the change ends).
    double targetAlphaValue() const { return m_targetAlpha; }
    const std::shared_ptr<Platform::Timer>& timer() const { return m_timer; }

private:
    std::shared_ptr<Platform::Timer> m_timer;
    QPointer<QVariantAnimation> m_animation;
    double m_targetAlpha = 1.0;
};
