#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <thread>
#include <vector>

namespace Platform {

// A few threads of its own that run reads handed to them, those of the
// lowest rank first and each rank's in the order handed, for as long as the
// object lives: for work that only fills caches
// a caller would otherwise fill itself, so that nothing the caller does
// depends on how far the threads got. Nobody waits for a read to be done;
// the threads start with the first read handed over, and the object's end
// drops the reads not started and waits for those under way, so that no
// thread outlives it. A read may hand over more reads.
class ReadAheadThreads {
public:
    using Read = std::function<void()>;

    // No threads: every read handed over is dropped. At most `maximumPending`
    // reads wait for a thread; more are dropped.
    ReadAheadThreads(std::size_t threads, std::size_t maximumPending);
    ~ReadAheadThreads();
    ReadAheadThreads(const ReadAheadThreads&) = delete;
    ReadAheadThreads& operator=(const ReadAheadThreads&) = delete;

    // From any thread, those of the object too.
    void add(Read read, std::size_t rank = 0);

private:
    void runReads();

    const std::size_t m_threadCount;
    const std::size_t m_maximumPending;
    std::mutex m_mutex;
    std::condition_variable m_added;
    std::map<std::size_t, std::deque<Read>> m_pending; // by rank
    std::size_t m_pendingCount = 0;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

} // namespace Platform
