/*
 * Counts unfinished work under a mutex, and when the count returns to zero wakes the waiters and
 * submits the stored notifications. The semaphore uses the same lock and condition, but a
 * successful wait takes one from its count.
 */
#include "Platform/Dispatch/DispatchGroup.h"

#include <chrono>

namespace Platform {

void DispatchGroup::enter()
{
    std::lock_guard lock(m_mutex);
    ++m_count;
}

void DispatchGroup::leave()
{
    std::vector<std::pair<std::shared_ptr<DispatchQueue>, DispatchQueue::Block>> ready;
    {
        std::lock_guard lock(m_mutex);
        if (m_count == 0)
            return; // an unbalanced leave is ignored rather than corrupting the count
        if (--m_count > 0)
            return;
        // Emptying the list here makes a notification fire once, even if the group fills and
        // drains again.
        ready.swap(m_notifications);
        m_cv.notify_all();
    }
    for (auto& [queue, block] : ready)
        queue->async(std::move(block));
}

void DispatchGroup::async(const std::shared_ptr<DispatchQueue>& queue, DispatchQueue::Block block)
{
    // Entered before queueing, so a notify or wait right after this call already counts the block.
    enter();
    // Keeps the group alive until the block has left it; the group must be owned by a shared_ptr.
    auto self = shared_from_this();
    queue->async([self, block = std::move(block)] {
        block();
        self->leave();
    });
}

void DispatchGroup::notify(const std::shared_ptr<DispatchQueue>& queue, DispatchQueue::Block block)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_count > 0) {
            m_notifications.emplace_back(queue, std::move(block));
            return;
        }
    }
    queue->async(std::move(block));
}

bool DispatchGroup::wait(double timeoutSeconds)
{
    std::unique_lock lock(m_mutex);
    if (timeoutSeconds < 0) {
        m_cv.wait(lock, [this] { return m_count == 0; });
        return true;
    }
    return m_cv.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), [this] { return m_count == 0; });
}

void DispatchSemaphore::signal()
{
    std::lock_guard lock(m_mutex);
    ++m_value;
    m_cv.notify_one();
}

bool DispatchSemaphore::wait(double timeoutSeconds)
{
    std::unique_lock lock(m_mutex);
    auto ready = [this] { return m_value > 0; };
    if (timeoutSeconds < 0)
        m_cv.wait(lock, ready);
    else if (!m_cv.wait_for(lock, std::chrono::duration<double>(timeoutSeconds), ready))
        return false;
    // With a value of 2, two waits pass at once and a third blocks until a signal.
    --m_value;
    return true;
}

} // namespace Platform
