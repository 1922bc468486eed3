#include "Platform/UI/Clock.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>

#include <cmath>
#include <mutex>

namespace Platform {

namespace {

// A QTimer on the main thread. Blocks may drop their timer while it fires,
// so the QTimer is deleted later, never inside its own timeout. The last
// owner of a timer may let go of it on another thread (a transfer's
// completion on a pooled queue holding the object that owns the timer):
// the QTimer is then stopped on its own thread, since no other thread may
// stop it, and the block is dropped at once, so that it never runs again.
class RunLoopTimer : public Timer, public std::enable_shared_from_this<RunLoopTimer> {
public:
    RunLoopTimer(double interval, bool repeats, std::function<void()> block)
        : m_interval(interval)
        , m_repeats(repeats)
        , m_block(std::move(block))
        , m_timer(new QTimer)
    {
        if (QCoreApplication::instance())
            m_timer->moveToThread(QCoreApplication::instance()->thread());
        m_timer->setTimerType(Qt::PreciseTimer);
        m_timer->setSingleShot(!repeats);
        m_timer->setInterval(int(std::lround(std::max(0.0, interval) * 1000)));
    }
    ~RunLoopTimer() override
    {
        // Deleting stops it, on its own thread.
        if (isOnTimersThread())
            m_timer->stop();
        m_timer->deleteLater();
    }
    void start()
    {
        std::weak_ptr<RunLoopTimer> weak = shared_from_this();
        QObject::connect(m_timer, &QTimer::timeout, m_timer, [weak] {
            if (auto self = weak.lock())
                self->fired();
        });
        m_timer->start();
    }
    void invalidate() override
    {
        std::function<void()> dropped;
        {
            std::lock_guard lock(m_lock);
            dropped.swap(m_block);
        }
        if (isOnTimersThread())
            m_timer->stop();
        else
            QMetaObject::invokeMethod(m_timer, &QTimer::stop, Qt::QueuedConnection);
    }
    bool isValid() const override
    {
        std::lock_guard lock(m_lock);
        return bool(m_block);
    }
    void fire() override
    {
        const auto self = shared_from_this();
        std::function<void()> block;
        {
            std::lock_guard lock(m_lock);
            block = m_block;
        }
        if (!block)
            return;
        if (!m_repeats)
            invalidate();
        block();
    }
    double interval() const override { return m_interval; }

private:
    void fired() { fire(); }
    bool isOnTimersThread() const { return m_timer->thread() == QThread::currentThread(); }

    double m_interval;
    bool m_repeats;
    mutable std::mutex m_lock; // guards m_block
    std::function<void()> m_block;
    QTimer* m_timer;
};

class RunLoopClock : public Clock {
public:
    RunLoopClock() { m_elapsed.start(); }
    double now() const override { return double(m_elapsed.nsecsElapsed()) / 1e9; }
    std::shared_ptr<Timer> scheduledTimer(double interval, bool repeats, std::function<void()> block) override
    {
        auto timer = std::make_shared<RunLoopTimer>(interval, repeats, std::move(block));
        timer->start();
        return timer;
    }

private:
    QElapsedTimer m_elapsed;
};

std::mutex g_clockLock;
std::shared_ptr<Clock>& sharedClock()
{
    static std::shared_ptr<Clock> clock;
    return clock;
}

} // namespace

std::shared_ptr<Clock> Clock::shared()
{
    std::lock_guard lock(g_clockLock);
    if (!sharedClock())
        sharedClock() = std::make_shared<RunLoopClock>();
    return sharedClock();
}

void Clock::setShared(std::shared_ptr<Clock> clock)
{
    std::lock_guard lock(g_clockLock);
    sharedClock() = std::move(clock);
}

} // namespace Platform
