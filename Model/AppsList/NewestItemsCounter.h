#pragma once

#include <QString>

#include <cstdint>
#include <memory>

class DelayedTask;

// The number of items flagged new, kept by its owner. With a notification
// name, every burst of changes posts that notification once, 0.1 s after
// the burst's first change. In reset mode the visible value is a separate
// one the user can clear without touching the real count.
class NewestItemsCounter {
    struct PassKey { };

public:
    // A null or empty name: the counter never posts.
    static std::shared_ptr<NewestItemsCounter> initWithNotificationName(const QString& notificationName);
    NewestItemsCounter(PassKey, const QString& notificationName);
    ~NewestItemsCounter();

    const QString& notificationName() const { return m_notificationName; }

    int64_t actualValue() const { return m_actualValue; }
    // Only a different value counts as a change.
    void setActualValue(int64_t value);

    bool canReset() const { return m_canReset; }
    void setCanReset(bool canReset) { m_canReset = canReset; }
    int64_t valueForReset() const { return m_valueForReset; }
    void setValueForReset(int64_t value) { m_valueForReset = value; }

    int64_t visibleValue() const { return m_canReset ? m_valueForReset : m_actualValue; }
    // Clears the visible value in reset mode; nothing otherwise.
    void resetValue();

private:
    QString m_notificationName;
    std::unique_ptr<DelayedTask> m_updater;
    int64_t m_actualValue = 0;
    bool m_canReset = false;
    int64_t m_valueForReset = 0;
};
