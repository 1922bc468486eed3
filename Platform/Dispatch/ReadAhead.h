#pragma once

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Platform {

// Reads ahead of a caller that goes through a row of items in order, from
// the first: threads of its own run `read` for the items the caller has not
// reached yet, in index order, at most `ahead` items beyond the one it is at. The caller never waits for
// them: an item it reaches is no longer started, and one under way goes on
// beside it. What is read ahead can only be what the caller would read
// itself (a cache it then finds filled), so whatever the threads got to, the
// caller does the same. Its own threads, never a shared pool.
class ReadAhead {
public:
    using Read = std::function<void(std::size_t index)>;

    // No threads, or no items: nothing is read ahead.
    ReadAhead(std::size_t count, std::size_t threads, std::size_t ahead, Read read);
    // Starts no more reads and waits for those under way.
    ~ReadAhead();
    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    // The caller goes on to the next item.
    void advance();

private:
    void readWhileWanted();

    const Read m_read;
    const std::size_t m_count;
    const std::size_t m_ahead;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::size_t m_nextToRead = 1;
    std::size_t m_reached = 0; // the item the caller is at
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

} // namespace Platform
