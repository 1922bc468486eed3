#include "Model/KnowledgeBase/KnowledgeBaseReadAhead.h"

#include "Platform/Dispatch/DispatchQueue.h"

#include <atomic>

namespace {

std::atomic<bool> s_running { false };
thread_local bool t_reading = false;

} // namespace

void KnowledgeBaseReadAhead::start(std::function<void()> read)
{
    bool expected = false;
    if (!s_running.compare_exchange_strong(expected, true, std::memory_order_acq_rel))
        return;
    // A queue of its own at the default priority: the first list waits for
    // this read, so it must not wait behind other work for a thread.
    Platform::DispatchQueue::createSerial(QStringLiteral("com.oruvex.knowledgebase.read"))
        ->async([read = std::move(read)] {
            {
                const Reading reading;
                if (read)
                    read();
            }
            s_running.store(false, std::memory_order_release);
            s_running.notify_all();
        });
}

void KnowledgeBaseReadAhead::waitUntilRead()
{
    if (t_reading)
        return;
    // Woken by the read's end; a spurious wake looks again.
    while (s_running.load(std::memory_order_acquire))
        s_running.wait(true, std::memory_order_acquire);
}

KnowledgeBaseReadAhead::Reading::Reading()
    : m_wasReading(t_reading)
{
    t_reading = true;
}

KnowledgeBaseReadAhead::Reading::~Reading()
{
    t_reading = m_wasReading;
}
