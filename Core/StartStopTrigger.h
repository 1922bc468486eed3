#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

class StartStopTrigger;

class StartStopTriggerListener {
public:
    virtual ~StartStopTriggerListener() = default;
    virtual void onTriggerStarted(StartStopTrigger& trigger) = 0;
    virtual void onTriggerStopped(StartStopTrigger& trigger) = 0;
};

// A thread-safe start and stop switch. Paused at creation; every stop of a
// running switch raises its cycle, which ends the work begun in the cycle
// before. The listener is told on the calling thread while the switch's
// lock is held, so it sees the changes in the order they happened.
class StartStopTrigger {
public:
    explicit StartStopTrigger(const std::shared_ptr<StartStopTriggerListener>& listener = nullptr);

    void setListener(const std::shared_ptr<StartStopTriggerListener>& listener);

    // Nothing happens for a switch that runs already.
    void start();
    // Nothing happens for a paused switch.
    void stop();

    uint32_t cycle() const;
    void setCycle(uint32_t cycle);
    bool isPaused() const;
    void setIsPaused(bool isPaused);

private:
    std::weak_ptr<StartStopTriggerListener> m_listener;
    // Recursive: a listener may read the switch while it is being told.
    mutable std::recursive_mutex m_lock;
    bool m_isPaused = true;
    uint32_t m_cycle = 1;
};
