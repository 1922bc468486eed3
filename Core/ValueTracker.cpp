/*
 * Holds a number that changes only when the decision function accepts the new value. updateValue
 * stores it atomically on the calling thread, then queues notifyListeners on the main queue.
 * Listeners get the value that is current when they are told, so after two quick updates both
 * rounds may carry the second value.
 */
#include "Core/ValueTracker.h"

#include "Platform/Dispatch/DispatchQueue.h"

ValueTracker::ValueTracker(PassKey, DecisionMaker decisionMaker)
    : m_decisionMaker(std::move(decisionMaker))
{
}

std::shared_ptr<ValueTracker> ValueTracker::createMaxValueTracker()
{
    return std::make_shared<ValueTracker>(
        PassKey {}, [](double oldValue, double newValue) { return oldValue < newValue; });
}

std::shared_ptr<ValueTracker> ValueTracker::createNewValueTracker()
{
    return std::make_shared<ValueTracker>(
        PassKey {}, [](double oldValue, double newValue) { return oldValue != newValue; });
}

void ValueTracker::registerListener(const std::shared_ptr<ValueTrackerListener>& listener)
{
    if (!listener)
        return;
    m_listeners.push_back(listener);
    listener->onValueTracker(*this, currentValue());
}

void ValueTracker::updateValue(double value)
{
    // Decide and store as one step, so that two threads updating at once
    // cannot let a refused value overwrite an accepted one.
    double current = m_currentValue.load();
    // A failed exchange reloads current and the decision is asked again. With the max tracker at
    // 3, an update to 5 that loses to another thread's 7 is retried as 7 < 5 and refused.
    do {
        if (!m_decisionMaker(current, value))
            return;
    } while (!m_currentValue.compare_exchange_weak(current, value));

    // The captured self keeps the tracker alive until the queued round has run.
    Platform::dispatchAsyncMain([self = shared_from_this()] { self->notifyListeners(); });
}

void ValueTracker::notifyListeners()
{
    std::vector<std::shared_ptr<ValueTrackerListener>> live;
    // Walking backwards makes erasing simple: erase returns the position after the gap, and the
    // next step back lands on the entry before it.
    for (auto it = m_listeners.end(); it != m_listeners.begin();) {
        --it;
        if (std::shared_ptr<ValueTrackerListener> listener = it->lock())
            live.push_back(std::move(listener));
        else
            it = m_listeners.erase(it);
    }
    // Telling from a separate list of strong pointers lets a listener register others meanwhile
    // without invalidating this loop.
    for (const auto& listener : live)
        listener->onValueTracker(*this, currentValue());
}
