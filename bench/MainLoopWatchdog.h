#pragma once

// What the benchmarks measure the main thread with: the calling thread's
// processor time, and a watchdog of the main loop.

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <time.h>

namespace {

// The processor time (user and system) of the calling thread.
inline double threadProcessorMilliseconds()
{
    timespec time {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return double(time.tv_sec) * 1e3 + double(time.tv_nsec) / 1e6;
}

// The main loop's watchdog: a precise 5 ms timer, and the longest time
// between two of its turns since the last reset, on the clock, with the
// main thread's processor time in that turn, and the longest processor time
// of a turn (the work, which the load of the machine does not stretch).
// `onTurn` hears each turn with the clock's time.
class MainLoopWatchdog {
public:
    explicit MainLoopWatchdog(std::function<void(qint64)> onTurn = {})
        : m_onTurn(std::move(onTurn))
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            const qint64 now = m_clock.elapsed();
            const double processor = threadProcessorMilliseconds();
            if (now - m_last > m_longest) {
                m_longest = now - m_last;
                m_processorOfLongest = processor - m_lastProcessor;
            }
            m_longestProcessor = std::max(m_longestProcessor, processor - m_lastProcessor);
            m_last = now;
            m_lastProcessor = processor;
            if (m_onTurn)
                m_onTurn(now);
        });
        m_clock.start();
        reset();
        m_timer.start(5);
    }
    void reset()
    {
        m_last = m_clock.elapsed();
        m_lastProcessor = threadProcessorMilliseconds();
        m_longest = 0;
        m_processorOfLongest = 0;
        m_longestProcessor = 0;
    }
    qint64 elapsed() const { return m_clock.elapsed(); }
    qint64 longest() const { return m_longest; }
    double processorOfLongest() const { return m_processorOfLongest; }
    double longestProcessor() const { return m_longestProcessor; }

private:
    std::function<void(qint64)> m_onTurn;
    QElapsedTimer m_clock;
    QTimer m_timer;
    qint64 m_last = 0;
    qint64 m_longest = 0;
    double m_lastProcessor = 0;
    double m_processorOfLongest = 0;
    double m_longestProcessor = 0;
};

} // namespace
