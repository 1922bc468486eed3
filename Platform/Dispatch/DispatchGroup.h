#pragma once

#include "Platform/Dispatch/DispatchQueue.h"

#include <condition_variable>
#include <mutex>
#include <vector>

namespace Platform {

// Tracks a set of outstanding pieces of work: enter/leave pairs, or blocks
// run through async(). notify() blocks run on their queue when the count
// falls to zero; wait() blocks the caller until then.
class DispatchGroup : public std::enable_shared_from_this<DispatchGroup> {
public:
    static std::shared_ptr<DispatchGroup> create() { return std::make_shared<DispatchGroup>(); }

    void enter();
    void leave();
    void async(const std::shared_ptr<DispatchQueue>& queue, DispatchQueue::Block block);
    void notify(const std::shared_ptr<DispatchQueue>& queue, DispatchQueue::Block block);
    // Waits until the group is empty; a negative timeout waits for ever.
    // Answers false when the time ran out first.
    bool wait(double timeoutSeconds = -1);

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    long m_count = 0;
    std::vector<std::pair<std::shared_ptr<DispatchQueue>, DispatchQueue::Block>> m_notifications;
};

// A counting semaphore.
class DispatchSemaphore {
public:
    explicit DispatchSemaphore(long value = 0) : m_value(value) {}
    static std::shared_ptr<DispatchSemaphore> create(long value = 0) { return std::make_shared<DispatchSemaphore>(value); }

    void signal();
    // Answers false when the time ran out first; a negative timeout waits
    // for ever.
    bool wait(double timeoutSeconds = -1);

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    long m_value;
};

} // namespace Platform
