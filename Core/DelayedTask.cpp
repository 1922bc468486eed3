#include "Core/DelayedTask.h"

#include <QTimer>

#include <chrono>
#include <cmath>

DelayedTask::DelayedTask(double delay, std::function<void()> block)
    : m_delay(delay)
    , m_block(std::move(block))
{
}

DelayedTask::~DelayedTask() = default;

double DelayedTask::now()
{
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

void DelayedTask::doTask()
{
    const double current = now();
    if (!m_dueTime)
        m_dueTime = current + m_delay;

    if (*m_dueTime > current) {
        // One timer per period: a request while it is armed leaves it alone.
        if (!m_timer || !m_timer->isActive())
            armTimer(*m_dueTime - current);
        return;
    }

    if (m_timer)
        m_timer->stop();
    // Cleared before the block runs, so that a request made by the block
    // itself starts the next period instead of being lost.
    m_dueTime.reset();
    if (m_block)
        m_block();
}

void DelayedTask::armTimer(double seconds)
{
    if (!m_timer) {
        m_timer = std::make_unique<QTimer>();
        m_timer->setSingleShot(true);
        m_timer->setTimerType(Qt::PreciseTimer);
        QObject::connect(m_timer.get(), &QTimer::timeout, [this] { doTask(); });
    }
    // Rounded up: a timer that fired a fraction early would only re-arm.
    m_timer->start(static_cast<int>(std::ceil(seconds * 1000.0)));
}
