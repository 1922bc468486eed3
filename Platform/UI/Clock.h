#pragma once

#include <functional>
#include <memory>

namespace Platform {

// A timer on the main run loop, as the views schedule them: it fires its
// block every interval (once when it does not repeat) until invalidated.
class Timer {
public:
    virtual ~Timer() = default;
    virtual void invalidate() = 0;
    virtual bool isValid() const = 0;
    // Fires now, outside its schedule; a timer that does not repeat is
    // invalidated afterwards.
    virtual void fire() = 0;
    virtual double interval() const = 0;
};

// The time the views' timers run on: the real one, or one that tests set
// and advance by hand (ManualClock), so that blinking, scrolling and
// progress can be checked tick by tick without waiting.
class Clock {
public:
    virtual ~Clock() = default;

    // Seconds from a fixed moment.
    virtual double now() const = 0;
    // A timer that fires on the main thread; the block runs on it only.
    virtual std::shared_ptr<Timer> scheduledTimer(double interval, bool repeats, std::function<void()> block) = 0;
    // A block once, after a delay; invalidate the answer to cancel it.
    std::shared_ptr<Timer> after(double delay, std::function<void()> block)
    {
        return scheduledTimer(delay, false, std::move(block));
    }

    // The clock views use: the real one unless a test set another.
    static std::shared_ptr<Clock> shared();
    // None puts the real clock back.
    static void setShared(std::shared_ptr<Clock> clock);
};

} // namespace Platform
