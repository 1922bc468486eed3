#pragma once

#include "Platform/UI/AnimationDuration.h"
#include "Platform/UI/ManualClock.h"

#include <memory>

namespace ViewsTestSupport {

// Gives the views a clock that moves only when the test advances it, and
// animations that end at once; puts the real ones back afterwards.
class ClockScope {
public:
    ClockScope()
        : clock(std::make_shared<Platform::ManualClock>())
        , m_factor(Platform::AnimationDuration::factor())
    {
        Platform::Clock::setShared(clock);
        Platform::AnimationDuration::setFactor(0);
    }
    ~ClockScope()
    {
        Platform::Clock::setShared(nullptr);
        Platform::AnimationDuration::setFactor(m_factor);
    }
    ClockScope(const ClockScope&) = delete;
    ClockScope& operator=(const ClockScope&) = delete;

    std::shared_ptr<Platform::ManualClock> clock;

private:
    double m_factor;
};

} // namespace ViewsTestSupport
