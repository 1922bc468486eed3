/*
 * Holds the real count and the clearable one side by side and announces changes of the real one
 * through a delayed notification.
 */
#include "Model/AppsList/NewestItemsCounter.h"

#include "Core/DelayedTask.h"
#include "Platform/Foundation/NotificationCenter.h"

namespace {
constexpr double kNotificationDelay = 0.1;
}

std::shared_ptr<NewestItemsCounter> NewestItemsCounter::initWithNotificationName(const QString& notificationName)
{
    return std::make_shared<NewestItemsCounter>(PassKey {}, notificationName);
}

NewestItemsCounter::NewestItemsCounter(PassKey, const QString& notificationName)
    : m_notificationName(notificationName)
{
    if (!m_notificationName.isEmpty()) {
        // The name is captured by value, so the task does not reach back into the counter.
        m_updater = std::make_unique<DelayedTask>(kNotificationDelay,
            [name = m_notificationName] { Platform::NotificationCenter::defaultCenter().post(name); });
    }
}

// Defined here because unique_ptr needs the complete DelayedTask to destroy it.
NewestItemsCounter::~NewestItemsCounter() = default;

void NewestItemsCounter::setActualValue(int64_t value)
{
    if (value == m_actualValue)
        return;
    m_actualValue = value;
    if (m_updater)
        m_updater->doTask();
}

// Posts nothing and leaves m_actualValue as it was.
void NewestItemsCounter::resetValue()
{
    if (m_canReset)
        m_valueForReset = 0;
}
