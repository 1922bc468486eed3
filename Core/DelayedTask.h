#pragma once

#include <functional>
#include <memory>
#include <optional>

class QTimer;

// A coalesced delayed call. The first request of a quiet period fixes the
// due time `delay` seconds later; requests before that change nothing; at
// the due time the block runs once and the next request starts a new
// period. The timer runs on the event loop of the thread that makes the
// requests (the main thread in this program), and the block runs there.
class DelayedTask {
public:
    DelayedTask(double delay, std::function<void()> block);
    ~DelayedTask();
    DelayedTask(const DelayedTask&) = delete;
    DelayedTask& operator=(const DelayedTask&) = delete;

    void doTask();

    double delay() const { return m_delay; }
    bool isPending() const { return m_dueTime.has_value(); }

private:
    static double now();
    void armTimer(double seconds);

    double m_delay;
    // Due time of the pending run on a monotonic clock, so that a change of
    // the wall clock neither holds back nor hurries a run.
    std::optional<double> m_dueTime;
    std::function<void()> m_block;
    std::unique_ptr<QTimer> m_timer;
};
