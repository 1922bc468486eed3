/*
 * Flips a paused flag under a lock and tells a weakly held listener only when start or stop really
 * changes it; when the listener is gone, the state still changes.
 */
#include "Core/StartStopTrigger.h"

StartStopTrigger::StartStopTrigger(const std::shared_ptr<StartStopTriggerListener>& listener)
    : m_listener(listener)
{
}

void StartStopTrigger::setListener(const std::shared_ptr<StartStopTriggerListener>& listener)
{
    std::lock_guard lock(m_lock);
    m_listener = listener;
}

void StartStopTrigger::start()
{
    std::lock_guard lock(m_lock);
    if (!m_isPaused)
        return;
    m_isPaused = false;
    if (const auto listener = m_listener.lock())
        listener->onTriggerStarted(*this);
}

void StartStopTrigger::stop()
{
    std::lock_guard lock(m_lock);
    if (m_isPaused)
        return;
    m_isPaused = true;
    // Raised before the listener is told, so a listener that reads cycle() sees the new number:
    // from the initial 1, the first stop reports 2.
    ++m_cycle;
    if (const auto listener = m_listener.lock())
        listener->onTriggerStopped(*this);
}

uint32_t StartStopTrigger::cycle() const
{
    std::lock_guard lock(m_lock);
    return m_cycle;
}

void StartStopTrigger::setCycle(uint32_t cycle)
{
    std::lock_guard lock(m_lock);
    m_cycle = cycle;
}

bool StartStopTrigger::isPaused() const
{
    std::lock_guard lock(m_lock);
    return m_isPaused;
}

// Sets the flag alone: no listener is told and the cycle stays.
void StartStopTrigger::setIsPaused(bool isPaused)
{
    std::lock_guard lock(m_lock);
    m_isPaused = isPaused;
}
