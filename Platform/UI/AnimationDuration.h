#pragma once

namespace Platform {

// One factor for every animation's duration: 1 normally, 0 in tests, so
// that animations end at once and tests need not wait for them.
class AnimationDuration {
public:
    static double factor();
    static void setFactor(double factor);
    // A duration in seconds, scaled, as Qt's animations take it (ms).
    static int milliseconds(double seconds);
};

} // namespace Platform
