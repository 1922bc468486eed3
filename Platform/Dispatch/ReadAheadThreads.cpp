/*
 * Keeps handed-over reads in queues by rank and lets threads, started on demand up to a limit,
 * take them one by one. The queues, their total count and the stop flag change only under the
 * mutex, which is released while a read runs so that the read can call add() itself.
 */
#include "Platform/Dispatch/ReadAheadThreads.h"

namespace Platform {

ReadAheadThreads::ReadAheadThreads(std::size_t threads, std::size_t maximumPending)
    : m_threadCount(threads)
    , m_maximumPending(maximumPending)
{
}

ReadAheadThreads::~ReadAheadThreads()
{
    std::vector<std::thread> threads;
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_pending.clear();
        m_pendingCount = 0;
        // Moved out so that the joins run without the mutex, which a read under way may still need
        // for add().
        threads.swap(m_threads);
    }
    m_added.notify_all();
    for (std::thread& thread : threads)
        thread.join();
}

void ReadAheadThreads::add(Read read, std::size_t rank)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping || m_threadCount == 0 || m_pendingCount >= m_maximumPending)
            return;
        m_pending[rank].push_back(std::move(read));
        ++m_pendingCount;
        // The threads start as reads come, so that a walk finding little to
        // read ahead starts few.
        if (m_threads.size() < m_threadCount)
            m_threads.emplace_back([this] { runReads(); });
    }
    m_added.notify_one();
}

void ReadAheadThreads::runReads()
{
    std::unique_lock lock(m_mutex);
    while (true) {
        m_added.wait(lock, [this] { return m_stopping || m_pendingCount > 0; });
        if (m_stopping)
            return;
        // The map sorts by rank, so the first entry is the lowest; emptied ranks are erased, so
        // its queue holds at least one read.
        const auto lowest = m_pending.begin();
        Read read = std::move(lowest->second.front());
        lowest->second.pop_front();
        if (lowest->second.empty())
            m_pending.erase(lowest);
        --m_pendingCount;
        lock.unlock();
        read();
        // What the read held goes before the next is taken.
        read = nullptr;
        lock.lock();
    }
}

} // namespace Platform
