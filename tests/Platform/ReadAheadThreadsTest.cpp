#include "Platform/Dispatch/ReadAheadThreads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace ReadAheadThreadsTestFile {

namespace {

// A gate a read waits at until the test opens it, telling when it got
// there.
class Gate {
public:
    void arriveAndWait()
    {
        std::unique_lock lock(m_mutex);
        m_arrived = true;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return m_open; });
    }
    void waitForArrival()
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this] { return m_arrived; });
    }
    void open()
    {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_arrived = false;
    bool m_open = false;
};

// The reads done, in the order done, and a wait for a count of them.
class Done {
public:
    void add(int read)
    {
        std::lock_guard lock(m_mutex);
        m_reads.push_back(read);
        m_changed.notify_all();
    }
    std::vector<int> waitFor(std::size_t count)
    {
        std::unique_lock lock(m_mutex);
        m_changed.wait(lock, [this, count] { return m_reads.size() >= count; });
        return m_reads;
    }
    std::vector<int> reads()
    {
        std::lock_guard lock(m_mutex);
        return m_reads;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<int> m_reads;
};

} // namespace

TEST(ReadAheadThreadsTest, OneThreadRunsTheReadsInTheOrderHandedOverWithThoseTheyHandOver)
{
    Done done;
    Gate handedOver;
    {
        Platform::ReadAheadThreads threads(1, 100);
        threads.add([&] {
            // The thread may take the first read before the test hands over
            // the next two: it waits for them.
            handedOver.arriveAndWait();
            done.add(1);
            // Handed over from a read: after those handed over before.
            threads.add([&] { done.add(4); });
        });
        threads.add([&] { done.add(2); });
        threads.add([&] { done.add(3); });
        handedOver.open();
        EXPECT_EQ(done.waitFor(4), (std::vector<int> { 1, 2, 3, 4 }));
    }
    // Several threads run every read once.
    std::atomic<int> count = 0;
    Done all;
    {
        Platform::ReadAheadThreads threads(4, 1000);
        for (int read = 0; read < 1000; ++read)
            threads.add([&, read] {
                ++count;
                all.add(read);
            });
        all.waitFor(1000);
    }
    EXPECT_EQ(count.load(), 1000);
}

TEST(ReadAheadThreadsTest, ReadsOfALowerRankComeFirstAndThoseOfOneRankInTheOrderHandedOver)
{
    Done done;
    Gate first;
    {
        Platform::ReadAheadThreads threads(1, 100);
        threads.add(
            [&] {
                first.arriveAndWait();
                done.add(0);
                // Handed over from a read: before those of a higher rank.
                threads.add([&] { done.add(5); }, 1);
            },
            3);
        first.waitForArrival();
        threads.add([&] { done.add(3); }, 2);
        threads.add([&] { done.add(4); }, 1);
        threads.add([&] { done.add(6); }, 2);
        threads.add([&] { done.add(1); }, 0);
        threads.add([&] { done.add(2); }, 0);
        first.open();
        EXPECT_EQ(done.waitFor(7), (std::vector<int> { 0, 1, 2, 4, 5, 3, 6 }));
    }
}

TEST(ReadAheadThreadsTest, ReadsBeyondThoseThatMayWaitAndAllReadsWithoutThreadsAreDropped)
{
    Done done;
    Gate first;
    {
        Platform::ReadAheadThreads threads(1, 2);
        threads.add([&] {
            first.arriveAndWait();
            done.add(1);
        });
        first.waitForArrival();
        // Two may wait while the first is read; the third is dropped.
        threads.add([&] { done.add(2); });
        threads.add([&] { done.add(3); });
        threads.add([&] { done.add(4); });
        first.open();
        EXPECT_EQ(done.waitFor(3), (std::vector<int> { 1, 2, 3 }));
        // Room again once they are taken.
        threads.add([&] { done.add(5); });
        EXPECT_EQ(done.waitFor(4), (std::vector<int> { 1, 2, 3, 5 }));
    }
    EXPECT_EQ(done.reads(), (std::vector<int> { 1, 2, 3, 5 }));

    bool ran = false;
    {
        Platform::ReadAheadThreads none(0, 100);
        none.add([&ran] { ran = true; });
    }
    EXPECT_FALSE(ran);
}

TEST(ReadAheadThreadsTest, TheEndWaitsForTheReadUnderWay)
{
    Gate reading;
    std::atomic<bool> ended = false;
    std::atomic<bool> endedBeforeTheReadWasDone = true;
    auto threads = std::make_unique<Platform::ReadAheadThreads>(1, 100);
    threads->add([&] {
        reading.arriveAndWait();
        endedBeforeTheReadWasDone = ended.load();
    });
    reading.waitForArrival();
    std::thread ender([&] {
        threads.reset();
        ended = true;
    });
    reading.open();
    ender.join();
    EXPECT_FALSE(endedBeforeTheReadWasDone.load());
}

} // namespace ReadAheadThreadsTestFile
