#pragma once

#include "Platform/UI/Clock.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QVariantAnimation;

// The review screen's progress bar: a rounded bar whose stripes ("progress1")
// slide 40 points to the right every second while the candy animation is
// on, and whose fill ("progress2") grows to each new fraction in 30 ticks of
// 1/30 s, never backwards. The ticks run on the shared clock.
class CustomProgressBar : public QWidget {
    Q_OBJECT
public:
    static constexpr int TicksPerChange = 30;
    static constexpr double CornerRadius = 7;
    static constexpr double StripePeriod = 40;

    explicit CustomProgressBar(QWidget* parent = nullptr);
    ~CustomProgressBar() override;

    virtual void awakeFromNib();
    // A fraction below the final one is ignored. A forced value jumps there
    // at once (backwards too) and stops the fill's ticks.
    void setProgress(float fraction, bool forced = false);
    void tick();
    void stopForced();
    void turnOnCandyAnimation(bool on);
    void startCandyAnimation();

    float progressValueCurrent() const { return m_progressValueCurrent; }
    float progressValueStep() const { return m_progressValueStep; }
    float progressValueFinal() const { return m_progressValueFinal; }
    bool isTicking() const { return bool(m_progressTimer); }
    bool candyAnimatable() const { return m_candyAnimatable; }
    // The fill's frame as the bar lays it: (0, 0, current × width, 2 × height).
    QRectF fillFrame() const { return m_fillFrame; }
    // Where the stripes stand now: -40 to 0 points.
    double stripeOffset() const { return m_stripeOffset; }
    int stripeLayerCount() const { return m_stripeLayers; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void startAnimationForStripes();

    float m_progressValueCurrent = 0;
    float m_progressValueStep = 0;
    float m_progressValueFinal = 0;
    std::shared_ptr<Platform::Timer> m_progressTimer;
    bool m_candyAnimatable = false;
    bool m_awake = false;
    QRectF m_fillFrame;
    double m_stripeOffset = 0;
    int m_stripeLayers = 0;
    QPointer<QVariantAnimation> m_stripeAnimation;
};
