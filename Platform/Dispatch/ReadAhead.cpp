/*
 * Worker threads claim item indexes from one counter under a mutex and run the read with the mutex
 * released, while advance() moves the window they may claim from. The destructor raises the stop
 * flag, wakes the waiting threads and joins them.
 */
#include "Platform/Dispatch/ReadAhead.h"

#include <algorithm>

namespace Platform {

ReadAhead::ReadAhead(std::size_t count, std::size_t threads, std::size_t ahead, Read read)
    : m_read(std::move(read))
    , m_count(count)
    , m_ahead(ahead)
{
    const std::size_t wanted = count == 0 || ahead == 0 ? 0 : std::min(threads, count);
    m_threads.reserve(wanted);
    for (std::size_t thread = 0; thread < wanted; ++thread)
        m_threads.emplace_back([this] { readWhileWanted(); });
}

ReadAhead::~ReadAhead()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_changed.notify_all();
    for (std::thread& thread : m_threads)
        thread.join();
}

void ReadAhead::advance()
{
    {
        std::lock_guard lock(m_mutex);
        ++m_reached;
        // The item the caller is at is its own to read.
        m_nextToRead = std::max(m_nextToRead, m_reached + 1);
    }
    m_changed.notify_all();
}

void ReadAhead::readWhileWanted()
{
    std::unique_lock lock(m_mutex);
    while (true) {
        // With ten items, m_ahead 2 and the caller at item 0, indexes 1 and 2 are claimed; index 3
        // waits until advance() makes m_reached 1.
        m_changed.wait(
            lock, [this] { return m_stopping || m_nextToRead >= m_count || m_nextToRead <= m_reached + m_ahead; });
        if (m_stopping || m_nextToRead >= m_count)
            return;
        const std::size_t index = m_nextToRead++;
        lock.unlock();
        m_read(index);
        lock.lock();
    }
}

} // namespace Platform
