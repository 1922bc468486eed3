#include <gtest/gtest.h>

#include "Platform/Dispatch/ReadAhead.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>

using Platform::ReadAhead;

namespace {

// Reads that hold until they are let go, recording what was started.
class HeldReads {
public:
    void read(std::size_t index)
    {
        std::unique_lock lock(m_mutex);
        m_started.insert(index);
        ++m_startCounts[index];
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_released; });
        ++m_finished;
    }
    void release()
    {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }
    // Waits a while for that many reads to have started.
    bool waitForStarted(std::size_t count)
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(10), [&] { return m_started.size() >= count; });
    }
    std::set<std::size_t> started()
    {
        std::lock_guard lock(m_mutex);
        return m_started;
    }
    int startCount(std::size_t index)
    {
        std::lock_guard lock(m_mutex);
        return m_startCounts[index];
    }
    int finished()
    {
        std::lock_guard lock(m_mutex);
        return m_finished;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::set<std::size_t> m_started;
    std::map<std::size_t, int> m_startCounts;
    int m_finished = 0;
    bool m_released = false;
};

} // namespace

TEST(ReadAheadTest, ReadsOnlyItemsTheCallerHasNotReachedAndNoFurtherThanAsked)
{
    HeldReads reads;
    {
        // Three threads: once items 1 to 3 hold them, none is free while the
        // caller goes on, so what the caller passes is never started.
        ReadAhead ahead(10, 3, 2, [&reads](std::size_t index) { reads.read(index); });
        // The caller is at the first item: the two after it are read, and
        // no more, though a thread is free.
        ASSERT_TRUE(reads.waitForStarted(2));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(reads.started(), (std::set<std::size_t> { 1, 2 }));

        // One step on: one more may be read.
        ahead.advance();
        ASSERT_TRUE(reads.waitForStarted(3));
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_EQ(reads.started(), (std::set<std::size_t> { 1, 2, 3 }));

        // The caller goes past items nobody started: they are its own.
        for (int step = 0; step < 5; ++step)
            ahead.advance();
        // Let go: the threads go on beyond the caller, at item 7.
        reads.release();
        ASSERT_TRUE(reads.waitForStarted(4));
    }
    // Whatever ran ended before the reading ahead was let go of.
    const std::set<std::size_t> started = reads.started();
    EXPECT_EQ(reads.finished(), int(started.size()));
    EXPECT_FALSE(started.contains(0));
    for (std::size_t index : { std::size_t(4), std::size_t(5), std::size_t(6) })
        EXPECT_FALSE(started.contains(index)) << index;
    for (std::size_t index : started)
        EXPECT_EQ(reads.startCount(index), 1) << index;
}

TEST(ReadAheadTest, ReadsEveryLaterItemOnceWhileTheCallerGoesThrough)
{
    std::mutex mutex;
    std::multiset<std::size_t> read;
    {
        ReadAhead ahead(200, 3, 8, [&](std::size_t index) {
            std::lock_guard lock(mutex);
            read.insert(index);
        });
        for (int item = 1; item < 200; ++item) {
            // Slower than the threads, so that they keep ahead.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            ahead.advance();
        }
    }
    for (std::size_t index : read)
        EXPECT_EQ(read.count(index), 1u) << index;
    EXPECT_FALSE(read.contains(0));
    EXPECT_GT(read.size(), 100u);
}

TEST(ReadAheadTest, WithoutThreadsNothingIsRead)
{
    std::atomic<int> reads = 0;
    {
        ReadAhead ahead(5, 0, 4, [&reads](std::size_t) { ++reads; });
        for (int item = 1; item < 5; ++item)
            ahead.advance();
    }
    {
        ReadAhead ahead(0, 4, 4, [&reads](std::size_t) { ++reads; });
    }
    EXPECT_EQ(reads.load(), 0);
}
