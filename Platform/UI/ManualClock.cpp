/*
 * Keeps a time that moves only through advance(), which runs the due timers' blocks in order of
 * due time on the calling thread. The clock holds its timers weakly, so a timer lasts only while
 * someone else owns it.
 */
#include "Platform/UI/ManualClock.h"

#include <algorithm>
#include <limits>

namespace Platform {

// A timer is valid as long as it has a block; clearing the block is what invalidates it.
class ManualClock::ManualTimer : public Timer, public std::enable_shared_from_this<ManualTimer> {
public:
    ManualTimer(double due, double interval, bool repeats, std::function<void()> block)
        : due(due)
        , m_interval(interval)
        , m_repeats(repeats)
        , m_block(std::move(block))
    {
    }
    void invalidate() override { m_block = nullptr; }
    bool isValid() const override { return bool(m_block); }
    void fire() override
    {
        // Keeps the timer alive if its block drops the last owner.
        const auto self = shared_from_this();
        if (!m_block)
            return;
        // A copy, so that a block invalidating its own timer does not destroy the function being
        // run.
        const std::function<void()> block = m_block;
        if (!m_repeats)
            invalidate();
        block();
    }
    double interval() const override { return m_interval; }
    // Fired at its due time; a repeating timer is due again an interval on.
    void fireOnSchedule()
    {
        // A zero interval would repeat without end within one moment.
        due += std::max(m_interval, 1e-4);
        // The due time has already moved on, counted from the previous due time, so ticks do not
        // drift.
        fire();
    }

    double due;

private:
    double m_interval;
    bool m_repeats;
    std::function<void()> m_block;
};

std::shared_ptr<Timer> ManualClock::scheduledTimer(double interval, bool repeats, std::function<void()> block)
{
    auto timer = std::make_shared<ManualTimer>(m_now + std::max(0.0, interval), interval, repeats, std::move(block));
    m_timers.push_back(timer);
    return timer;
}

void ManualClock::advance(double seconds)
{
    const double end = m_now + std::max(0.0, seconds);
    // Small tolerance, so that 40 ticks of 0.025 s fall within one second.
    const double epsilon = 1e-9;
    for (;;) {
        // Repeated each round, since the block just run may have invalidated or dropped timers.
        std::erase_if(m_timers, [](const std::weak_ptr<ManualTimer>& weak) {
            const auto timer = weak.lock();
            return !timer || !timer->isValid();
        });
        std::shared_ptr<ManualTimer> next;
        double due = std::numeric_limits<double>::infinity();
        for (const auto& weak : m_timers) {
            const auto timer = weak.lock();
            // Strictly less, so of timers due together the one scheduled first fires first.
            if (timer && timer->due < due) {
                due = timer->due;
                next = timer;
            }
        }
        // Advancing from 0 by 1 fires a repeating 0.4 timer at 0.4 and 0.8, and leaves it due at
        // 1.2.
        if (!next || due > end + epsilon)
            break;
        // Set before firing, so that now() within the block gives the tick's own time.
        m_now = std::max(m_now, due);
        next->fireOnSchedule();
    }
    m_now = end;
}

int ManualClock::activeTimerCount() const
{
    // Dead entries stay in the list until the next advance, so they are passed over here.
    return int(std::count_if(m_timers.begin(), m_timers.end(), [](const std::weak_ptr<ManualTimer>& weak) {
        const auto timer = weak.lock();
        return timer && timer->isValid();
    }));
}

} // namespace Platform
