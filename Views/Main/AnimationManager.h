#pragma once

#include <QVariantAnimation>

#include <functional>

class QObject;

// Builders of the program's shared animations. Each returns a new animation,
// stopped, owned by the given parent; the caller starts it.
class AnimationManager {
public:
    // Where an endless bounce along x stands after `elapsedMs` of one
    // period: from `from` to `to` in `fallDuration` seconds, back in as long,
    // then at rest for `delay` seconds.
    static double bouncingOffset(double from, double to, double fallDuration, double delay, double elapsedMs);

    // An endless bounce along x that reports each new offset to `apply`, and
    // stays at its last state when stopped.
    static QVariantAnimation* bouncingAlongXAxisFrom(
        double from, double to, double fallDuration, double delay, std::function<void(double)> apply, QObject* parent);
    // The bounce with 0.5 s each way, and 0.5 s of rest unless none is asked.
    static QVariantAnimation* bouncingAlongXAxisFrom(
        double from, double to, bool withoutDelay, std::function<void(double)> apply, QObject* parent);
};
