#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

class ValueTracker;

class ValueTrackerListener {
public:
    virtual ~ValueTrackerListener() = default;
    virtual void onValueTracker(ValueTracker& tracker, double value) = 0;
};

// A tracked number. Accepted changes are told to weakly held listeners on
// the main queue, the last registered first. The value may be updated from
// any thread; registration and telling happen on the main thread.
class ValueTracker : public std::enable_shared_from_this<ValueTracker> {
public:
    // Accepts a value only when it is greater than the current one.
    static std::shared_ptr<ValueTracker> createMaxValueTracker();
    // Accepts any value different from the current one.
    static std::shared_ptr<ValueTracker> createNewValueTracker();

    // Also tells the listener the current value at once.
    void registerListener(const std::shared_ptr<ValueTrackerListener>& listener);
    void updateValue(double value);

    double currentValue() const { return m_currentValue.load(); }

private:
    using DecisionMaker = std::function<bool(double oldValue, double newValue)>;
    struct PassKey { };

public:
    ValueTracker(PassKey, DecisionMaker decisionMaker);

private:
    void notifyListeners();

    std::atomic<double> m_currentValue { 0.0 };
    std::vector<std::weak_ptr<ValueTrackerListener>> m_listeners;
    DecisionMaker m_decisionMaker;
};
