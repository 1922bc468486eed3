#pragma once

#include "Platform/UI/Clock.h"

#include <vector>

namespace Platform {

// A clock that moves only when told: advance() fires every timer that falls
// due on the way, in time order, each at its own moment, so that a test sees
// exactly the ticks a person would see in that time.
class ManualClock : public Clock, public std::enable_shared_from_this<ManualClock> {
public:
    double now() const override { return m_now; }
    std::shared_ptr<Timer> scheduledTimer(double interval, bool repeats, std::function<void()> block) override;

    void advance(double seconds);
    // Timers scheduled and not yet invalidated.
    int activeTimerCount() const;

private:
    class ManualTimer;
    std::vector<std::weak_ptr<ManualTimer>> m_timers;
    double m_now = 0;
};

} // namespace Platform
