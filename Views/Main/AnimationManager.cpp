/*
 * Computes and drives an endless back-and-forth motion. The animation itself only counts the
 * milliseconds of one period, over and over; each change is passed to bouncingOffset, which keeps
 * no state between calls, and its result goes to the caller's function.
 */
#include "Views/Main/AnimationManager.h"

#include <QEasingCurve>
#include <QPointF>

#include <cmath>

namespace {

constexpr double kFallDuration = 0.5;
constexpr double kRestDuration = 0.5;

// The bounce's timing: a slow start and a quick end of each fall.
const QEasingCurve& bouncingCurve()
{
    static const QEasingCurve curve = [] {
        QEasingCurve bezier(QEasingCurve::BezierSpline);
        bezier.addCubicBezierSegment(QPointF(0.4, 0.0), QPointF(0.75, 0.42), QPointF(1.0, 1.0));
        return bezier;
    }();
    return curve;
}

} // namespace

double AnimationManager::bouncingOffset(double from, double to, double fallDuration, double delay, double elapsedMs)
{
    const double fall = fallDuration * 1000.0;
    // Also keeps the period above zero, without which fmod would give NaN.
    if (fall <= 0.0)
        return from;
    // With falls of 0.5 s and a rest of 0.5 s, fall is 500 and period 1500: at 750 ms progress is
    // (1000 - 750) / 500 = 0.5 on the way back, and from 1000 ms on it stays 0, the starting
    // place.
    const double period = 2.0 * fall + qMax(0.0, delay) * 1000.0;
    const double t = std::fmod(qMax(0.0, elapsedMs), period);
    double progress = 0.0;
    if (t < fall)
        progress = t / fall;
    else if (t < 2.0 * fall)
        progress = (2.0 * fall - t) / fall;
    return from + (to - from) * bouncingCurve().valueForProgress(progress);
}

QVariantAnimation* AnimationManager::bouncingAlongXAxisFrom(
    double from, double to, double fallDuration, double delay, std::function<void(double)> apply, QObject* parent)
{
    auto* animation = new QVariantAnimation(parent);
    const double period = 2.0 * fallDuration + qMax(0.0, delay);
    // Duration and end value both span the period in milliseconds, so under the default linear
    // easing the value is the elapsed time. The floor of 1 covers a zero period.
    animation->setDuration(qMax(1, int(period * 1000.0)));
    animation->setStartValue(0.0);
    animation->setEndValue(period * 1000.0);
    animation->setLoopCount(-1);
    QObject::connect(animation, &QVariantAnimation::valueChanged, animation,
        [from, to, fallDuration, delay, apply = std::move(apply)](const QVariant& elapsed) {
            if (apply)
                apply(bouncingOffset(from, to, fallDuration, delay, elapsed.toDouble()));
        });
    return animation;
}

QVariantAnimation* AnimationManager::bouncingAlongXAxisFrom(
    double from, double to, bool withoutDelay, std::function<void(double)> apply, QObject* parent)
{
    return bouncingAlongXAxisFrom(
        from, to, kFallDuration, withoutDelay ? 0.0 : kRestDuration, std::move(apply), parent);
}
