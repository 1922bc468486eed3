/*
 * Checks what callers rely on in a queue: order and exclusion on serial queues, overlap on
 * concurrent ones, thread lifetime and priority, nested sync, delayed blocks and cancellation.
 * Blocks hand their results back through semaphores, atomics or plain variables that are read
 * after the block is known to have finished. The tests run on the main thread, so main-queue work
 * moves on while a test runs the loop and stands still while it sleeps or joins. Timeouts on waits
 * turn a deadlock or a lost block into a failed check.
 */
#include <gtest/gtest.h>

#include "Platform/Dispatch/DispatchGroup.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Dispatch/RunLoop.h"
#include "PlatformTestUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QSet>
#include <QFile>
#include <QThread>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <sched.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace DispatchQueueTestsFile {

using Platform::DispatchQueue;
using Platform::DispatchSemaphore;
using Platform::RunLoop;
using PlatformTestUtil::secondsSince;

namespace {

// Counts how many blocks run at the same time.
struct Overlap {
    // Blocks between begin and end at this moment.
    std::atomic<int> running { 0 };
    // The highest value running has reached; it is not lowered again.
    std::atomic<int> maximum { 0 };
    void begin()
    {
        const int now = ++running;
        int seen = maximum.load();
        // Raises the maximum unless another thread has stored a higher one. A failed exchange
        // reloads seen: with now = 2 and seen = 1, if another thread has just stored 3, seen
        // becomes 3 and the loop ends without overwriting it.
        while (now > seen && !maximum.compare_exchange_weak(seen, now)) { }
    }
    void end() { --running; }
};

} // namespace

TEST(DispatchQueue, SerialQueueRunsBlocksInOrderOneAtATime)
{
    auto queue = DispatchQueue::createSerial(QStringLiteral("com.oruvex.test.serial"));
    constexpr int kBlocks = 60;
    std::vector<int> order; // touched only by the queue's blocks
    Overlap overlap;
    auto done = DispatchSemaphore::create();
    // Submitted from several threads at once; each thread's blocks must keep
    // their relative order.
    std::vector<std::thread> submitters;
    for (int t = 0; t < 3; ++t) {
        submitters.emplace_back([&, t] {
            for (int i = 0; i < kBlocks / 3; ++i) {
                // The value packs submitter and position: t = 2 and i = 7 give 2007, which the
                // check below splits into 2007 / 1000 = 2 and 2007 % 1000 = 7. Positions stay
                // below 20, so the two parts cannot mix.
                queue->async([&, value = t * 1000 + i] {
                    overlap.begin();
                    order.push_back(value);
                    // Widens the window in which a second block would be caught running beside
                    // this one.
                    std::this_thread::sleep_for(std::chrono::microseconds(200));
                    overlap.end();
                    // Whichever submitter's block comes last sees the full count and signals, so
                    // the test waits once rather than 60 times.
                    if (order.size() == kBlocks)
                        done->signal();
                });
            }
        });
    }
    for (auto& thread : submitters)
        thread.join();
    ASSERT_TRUE(done->wait(10));
    EXPECT_EQ(overlap.maximum.load(), 1);
    ASSERT_EQ(order.size(), size_t(kBlocks));
    // Last position seen for each submitter; -1 lets position 0 pass as the first.
    std::vector<int> last(3, -1);
    for (int value : order) {
        const int t = value / 1000;
        EXPECT_GT(value % 1000, last[t]) << "blocks of one submitter ran out of order";
        last[t] = value % 1000;
    }
}

TEST(DispatchQueue, SerialQueueStartsAgainAfterItsThreadWentIdle)
{
    // The worker thread ends after a while without work; the next block must
    // start a new one.
    auto queue = DispatchQueue::createSerial(QStringLiteral("com.oruvex.test.idle"));
    auto ran = DispatchSemaphore::create();
    queue->async([&] { ran->signal(); });
    ASSERT_TRUE(ran->wait(5));
    std::this_thread::sleep_for(std::chrono::milliseconds(2300));
    // The first wait used up the first block's signal, so the wait below can succeed only if this
    // block runs.
    queue->async([&] { ran->signal(); });
    EXPECT_TRUE(ran->wait(5));
}

namespace {

// Marks the thread a block runs on: each thread counts once, and tells when
// it ends.
struct ThreadMark {
    // Null until a marked block runs on the thread, so the end of any other thread signals
    // nothing.
    std::shared_ptr<DispatchSemaphore> ended;
    // The object below is thread_local, so this destructor runs as its thread exits, and the
    // signal tells that the thread is ending.
    ~ThreadMark()
    {
        if (ended)
            ended->signal();
    }
};
thread_local ThreadMark t_threadMark;

} // namespace

TEST(DispatchQueue, AKeptThreadOutlivesIdlingAndEndsWithItsQueue)
{
    // Each queue has its own semaphores and counter, so the end of one queue's thread cannot be
    // taken for the other's.
    struct Case {
        std::shared_ptr<DispatchQueue> queue;
        std::atomic<int> threads { 0 };
        std::shared_ptr<DispatchSemaphore> ran = DispatchSemaphore::create();
        std::shared_ptr<DispatchSemaphore> ended = DispatchSemaphore::create();
    } kept, plain;
    kept.queue = DispatchQueue::createSerialKeepingThread(QStringLiteral("com.oruvex.test.kept"));
    plain.queue = DispatchQueue::createSerial(QStringLiteral("com.oruvex.test.plain"));
    // Runs one block on the queue and waits for it, so the counter is settled when the call
    // returns.
    const auto run = [](Case& c) {
        c.queue->async([&c] {
            // A thread that has run a block before already carries its mark and is not counted
            // again; a new thread starts with an empty one.
            if (!t_threadMark.ended) {
                t_threadMark.ended = c.ended;
                ++c.threads;
            }
            c.ran->signal();
        });
        return c.ran->wait(5);
    };
    ASSERT_TRUE(run(kept));
    ASSERT_TRUE(run(plain));
    // The plain queue's thread ends once it has idled a while; the kept one
    // idled as long.
    ASSERT_TRUE(plain.ended->wait(60));
    // By now the plain queue's first thread has ended. The kept queue should reuse its marked
    // thread and stay at 1, while the plain queue needs a fresh thread and goes to 2.
    ASSERT_TRUE(run(kept));
    ASSERT_TRUE(run(plain));
    EXPECT_EQ(kept.threads.load(), 1);
    EXPECT_EQ(plain.threads.load(), 2);
    // Its thread ends with the queue.
    kept.queue.reset();
    // The reset above dropped the test's reference to the queue; the signal comes from the mark's
    // destructor on the kept thread.
    EXPECT_TRUE(kept.ended->wait(5));
    plain.queue.reset();
    // This is the plain queue's second thread, whether it ended by idling or through the reset:
    // the signal of the first was taken by the long wait above.
    EXPECT_TRUE(plain.ended->wait(5));
}

// A kept thread's allocator arena has its room made when the thread starts
// (the arena then grows into it without a system call for each few pages),
// and the blocks that made it are given back: the room holds no memory.
TEST(DispatchQueue, AKeptThreadStartsWithRoomInItsArenaAndNothingResidentThere)
{
#ifndef __GLIBC__
    GTEST_SKIP() << "the arenas are the GNU C library's";
#else
    struct Mapping {
        quintptr start = 0;
        // Stays 0 when no mapping holds the address, which the test checks first.
        quintptr end = 0;
        bool writable = false;
        // -1 means that no Rss line was read, as distinct from a mapping with 0 kB resident.
        qint64 residentKilobytes = -1;
    };
    // The mapping that holds the address, from /proc/self/smaps.
    const auto mappingOf = [](const void* address) {
        const auto wanted = reinterpret_cast<quintptr>(address);
        QFile smaps(QStringLiteral("/proc/self/smaps"));
        Mapping mapping;
        if (!smaps.open(QIODevice::ReadOnly))
            return mapping;
        // True from the header line of the wanted mapping until the next header, so the Rss line
        // that is picked up belongs to that mapping.
        bool inside = false;
        for (const QByteArray& line : smaps.readAll().split('\n')) {
            const qsizetype dash = line.indexOf('-');
            const qsizetype space = line.indexOf(' ');
            // Header lines look like "7f10-7f20 rw-p ...", with a dash before the first space. A
            // field line such as "Rss: 132 kB" has no dash and falls through to the check below.
            if (dash > 0 && space > dash) {
                bool okStart = false;
                bool okEnd = false;
                // The addresses are hexadecimal without a prefix, so the base has to be given.
                const quintptr start = line.left(dash).toULongLong(&okStart, 16);
                const quintptr end = line.mid(dash + 1, space - dash - 1).toULongLong(&okEnd, 16);
                if (okStart && okEnd) {
                    // The end address is exclusive: it is the first byte after the mapping.
                    inside = start <= wanted && wanted < end;
                    if (inside)
                        mapping = Mapping { start, end, line.mid(space + 1, 2) == "rw", -1 };
                    continue;
                }
            }
            if (inside && line.startsWith("Rss:"))
                mapping.residentKilobytes = line.mid(4).trimmed().split(' ').first().toLongLong();
        }
        return mapping;
    };
    const auto queue = DispatchQueue::createSerialKeepingThread(QStringLiteral("com.oruvex.test.kept.room"));
    Mapping mapping;
    // Runs on the kept thread, so the allocation is served by that thread's arena and not by the
    // caller's.
    queue->sync([&] {
        // A small block comes out of the arena; a very large one could get a mapping of its own
        // and say nothing about the arena. It is freed after the lookup, so the address is still
        // in use while it is searched for.
        void* small = std::calloc(1, 64);
        mapping = mappingOf(small);
        std::free(small);
    });
    ASSERT_NE(mapping.end, 0u) << "no mapping holds the thread's block";
    EXPECT_TRUE(mapping.writable);
    // At least 32 MiB. Address space that is reserved but not yet writable has other permissions
    // and so appears as a separate mapping; this size counts room the arena can use at once.
    EXPECT_GE(mapping.end - mapping.start, quintptr(32) * 1024 * 1024);
    ASSERT_GE(mapping.residentKilobytes, 0);
    // Under 8 MiB resident in a mapping of 32 MiB or more: the larger part of the room has no
    // memory behind it.
    EXPECT_LT(mapping.residentKilobytes, 8 * 1024);
#endif
}

// A kept thread starts with its queue, so its first block does not wait for
// the thread to make its arena's room.
TEST(DispatchQueue, AKeptThreadStartsBeforeItsFirstBlock)
{
    // The directory has one entry for each thread of the process, named by its kernel thread id.
    const auto threads = [] {
        const QStringList tasks = QDir(QStringLiteral("/proc/self/task")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
        return QSet<QString>(tasks.begin(), tasks.end());
    };
    // Taken before the queue exists, so the difference below holds just the threads started since.
    const QSet<QString> before = threads();
    const auto queue = DispatchQueue::createSerialKeepingThread(QStringLiteral("com.oruvex.test.kept.early"));
    QSet<QString> started;
    // No block has been submitted yet, so the queue's thread has to show up here without one.
    EXPECT_TRUE(RunLoop::runUntil(
        [&] {
            started = threads() - before;
            return !started.isEmpty();
        },
        10.0));
    pid_t worker = 0;
    // gettid gives the same number that names the thread's entry in the task directory, so the two
    // can be compared.
    queue->sync([&worker] { worker = gettid(); });
    // Ties the thread that runs the first block to those seen before that block was submitted.
    EXPECT_TRUE(started.contains(QString::number(worker)));
}

// A background queue's work runs at the lowest priority, on every thread
// the queue starts (a plain queue starts another after idling), and only
// there: the other queues and the caller keep theirs.
TEST(DispatchQueue, ABackgroundQueueRunsItsWorkAtTheLowestPriority)
{
    using Quality = DispatchQueue::Quality;
    struct Case {
        const char* name;
        std::shared_ptr<DispatchQueue> queue;
        int policy;
    };
    // Both kinds of serial queue, each with and without the background quality. The vector keeps
    // the queues alive over both rounds, so the second round meets the same queues after their
    // idle time.
    const std::vector<Case> cases {
        { "plain", DispatchQueue::createSerial(QStringLiteral("com.oruvex.test.quality.plain")), SCHED_OTHER },
        { "plain, background",
            DispatchQueue::createSerial(QStringLiteral("com.oruvex.test.quality.plain-bg"), Quality::Background),
            SCHED_IDLE },
        { "kept", DispatchQueue::createSerialKeepingThread(QStringLiteral("com.oruvex.test.quality.kept")),
            SCHED_OTHER },
        { "kept, background",
            DispatchQueue::createSerialKeepingThread(
                QStringLiteral("com.oruvex.test.quality.kept-bg"), Quality::Background),
            SCHED_IDLE },
    };
    const auto policyOn = [](const std::shared_ptr<DispatchQueue>& queue) {
        int policy = -1;
        // A pid of 0 asks about the calling thread, so the question has to be put from inside a
        // block on the queue.
        queue->sync([&] { policy = ::sched_getscheduler(0); });
        return policy;
    };
    for (const Case& c : cases)
        EXPECT_EQ(policyOn(c.queue), c.policy) << c.name;
    // Longer than a plain queue's thread idles before it ends.
    std::this_thread::sleep_for(std::chrono::milliseconds(2300));
    // The plain queues now answer from new threads, which must have been given the policy again;
    // the kept ones answer from the threads they had.
    for (const Case& c : cases)
        EXPECT_EQ(policyOn(c.queue), c.policy) << c.name << ", again";
    EXPECT_EQ(::sched_getscheduler(0), SCHED_OTHER) << "the caller";
}

TEST(DispatchQueue, CurrentNamesTheRunningQueue)
{
    auto serial = DispatchQueue::createSerial(QStringLiteral("com.oruvex.test.current.serial"));
    auto concurrent = DispatchQueue::createConcurrent(QStringLiteral("com.oruvex.test.current.concurrent"));
    EXPECT_EQ(DispatchQueue::current(), DispatchQueue::main());
    EXPECT_TRUE(DispatchQueue::isMainThread());

    for (const auto& queue : { serial, concurrent }) {
        std::shared_ptr<DispatchQueue> seen;
        // Starts as true so that a block that did not run fails the check below.
        bool mainThread = true;
        queue->sync([&] {
            seen = DispatchQueue::current();
            mainThread = DispatchQueue::isMainThread();
        });
        // Compares pointers: current must give the very queue object, not another one with the
        // same label.
        EXPECT_EQ(seen, queue) << queue->label().toStdString();
        EXPECT_FALSE(mainThread);
    }

    // Starts as a real queue, so a null afterwards can only have come from the call on the other
    // thread.
    std::shared_ptr<DispatchQueue> onPlainThread = DispatchQueue::main();
    // A bare std::thread works for no queue, so it has no current one.
    std::thread([&] { onPlainThread = DispatchQueue::current(); }).join();
    EXPECT_EQ(onPlainThread, nullptr);
}

TEST(DispatchQueue, SyncFromAnotherThreadWaitsForEarlierWork)
{
    auto queue = DispatchQueue::createSerial(QStringLiteral("com.oruvex.test.sync"));
    std::atomic<bool> earlierFinished { false };
    // Taken before the earlier block can start, so its sleep lies wholly after.
    const auto start = std::chrono::steady_clock::now();
    queue->async([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(150));
        earlierFinished = true;
    });
    bool sawEarlier = false;
    bool ran = false;
    // The queue is serial, so this block has to line up behind the sleeping one. The plain
    // variables can be read afterwards because sync returns once the block has run.
    queue->sync([&] {
        sawEarlier = earlierFinished;
        ran = true;
    });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(sawEarlier);
    EXPECT_GE(secondsSince(start), 0.14);
}

TEST(DispatchQueue, SyncFromItsOwnQueueRunsInline)
{
    for (const auto& queue : { DispatchQueue::createSerial(QStringLiteral("com.oruvex.test.inline.serial")),
             DispatchQueue::createConcurrent(QStringLiteral("com.oruvex.test.inline.concurrent")) }) {
        auto finished = DispatchSemaphore::create();
        std::atomic<bool> inner { false };
        std::atomic<bool> sameThread { false };
        queue->async([&] {
            const auto outerThread = std::this_thread::get_id();
            // The outer block still occupies the queue. If sync queued its block and waited on a
            // serial queue, it would wait for a turn that comes only after the outer block ends.
            queue->sync([&] {
                inner = true;
                sameThread = std::this_thread::get_id() == outerThread;
            });
            finished->signal();
        });
        // The wait has a limit, so a deadlock shows up as a failure with the queue's label.
        ASSERT_TRUE(finished->wait(5)) << "sync on its own queue dead-locked: " << queue->label().toStdString();
        EXPECT_TRUE(inner);
        EXPECT_TRUE(sameThread);
    }
    // The main queue, on the main thread.
    bool ran = false;
    // Nothing is running the loop here, so a block that was merely queued would not run and the
    // call would not return.
    DispatchQueue::main()->sync([&] { ran = true; });
    EXPECT_TRUE(ran);
}

TEST(DispatchQueue, SyncOnMainQueueFromWorkerRunsOnMainThread)
{
    std::atomic<bool> done { false };
    QThread* ranOn = nullptr;
    std::thread worker([&] {
        DispatchQueue::main()->sync([&] { ranOn = QThread::currentThread(); });
        done = true;
    });
    // Has to come before the join: the worker is blocked in sync until this thread runs the loop,
    // and joining first would leave each waiting for the other.
    EXPECT_TRUE(RunLoop::runUntil([&] { return done.load(); }, 10));
    worker.join();
    EXPECT_EQ(ranOn, QCoreApplication::instance()->thread());
}

TEST(DispatchQueue, ConcurrentQueueRunsBlocksInParallel)
{
    auto queue = DispatchQueue::createConcurrent(QStringLiteral("com.oruvex.test.concurrent"));
    // Each block waits for the other to start: only parallel blocks finish.
    auto firstStarted = DispatchSemaphore::create();
    auto secondStarted = DispatchSemaphore::create();
    std::atomic<int> metPartner { 0 };
    auto group = Platform::DispatchGroup::create();
    group->async(queue, [&] {
        // Signals before waiting; the other way round, both blocks would wait for a partner that
        // has not announced itself.
        firstStarted->signal();
        // If the blocks ran one after the other, the first would time out here and the second
        // would find firstStarted already signalled, so the count would be 1 instead of 2.
        if (secondStarted->wait(5))
            ++metPartner;
    });
    group->async(queue, [&] {
        secondStarted->signal();
        if (firstStarted->wait(5))
            ++metPartner;
    });
    // Longer than both 5 s waits in a row, so that even blocks run in turn would finish and reach
    // the count below.
    ASSERT_TRUE(group->wait(15));
    EXPECT_EQ(metPartner.load(), 2);
}

TEST(DispatchQueue, AfterOnSerialQueueRunsOnThatQueueNoSooner)
{
    auto queue = DispatchQueue::createSerial(QStringLiteral("com.oruvex.test.after"));
    auto ran = DispatchSemaphore::create();
    std::shared_ptr<DispatchQueue> runningOn;
    std::vector<int> order;
    std::mutex orderMutex;
    const auto start = std::chrono::steady_clock::now();
    double elapsed = 0;
    // The later block is submitted first, so the order 1, 2 can only come from the delays and not
    // from the order of submission.
    queue->after(0.25, [&] {
        std::lock_guard lock(orderMutex);
        order.push_back(2);
        ran->signal();
    });
    queue->after(0.1, [&] {
        std::lock_guard lock(orderMutex);
        elapsed = secondsSince(start);
        runningOn = DispatchQueue::current();
        order.push_back(1);
        ran->signal();
    });
    // One wait for each of the two blocks, in whichever order they signal.
    ASSERT_TRUE(ran->wait(5));
    ASSERT_TRUE(ran->wait(5));
    std::lock_guard lock(orderMutex);
    EXPECT_GE(elapsed, 0.099);
    EXPECT_EQ(runningOn, queue);
    EXPECT_EQ(order, (std::vector<int> { 1, 2 }));
}

TEST(DispatchQueue, CancelledAfterNeverRuns)
{
    auto queue = DispatchQueue::createSerial(QStringLiteral("com.oruvex.test.cancel"));
    std::atomic<bool> cancelledRan { false };
    auto kept = DispatchSemaphore::create();
    auto item = queue->after(0.1, [&] { cancelledRan = true; });
    // Due 0.2 s after the cancelled block on the same serial queue: once this one has run, the
    // other has had its chance.
    queue->after(0.3, [&] { kept->signal(); });
    item->cancel();
    EXPECT_TRUE(item->isCancelled());
    ASSERT_TRUE(kept->wait(5));
    EXPECT_FALSE(cancelledRan);
}

TEST(DispatchQueue, MainQueueAsyncRunsOnlyWhenTheLoopRuns)
{
    std::vector<int> order;
    QThread* ranOn = nullptr;
    std::thread worker([&] {
        for (int i = 0; i < 5; ++i) {
            DispatchQueue::main()->async([&, i] {
                order.push_back(i);
                ranOn = QThread::currentThread();
            });
        }
    });
    // With the worker joined, all five blocks have been submitted before the sleep, so an empty
    // list means that they are waiting and not that they are late.
    worker.join();
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_TRUE(order.empty()) << "main-queue work ran without the loop";
    // The blocks run on this thread inside runUntil, so the vector needs no lock.
    ASSERT_TRUE(RunLoop::runUntil([&] { return order.size() == 5; }, 30));
    EXPECT_EQ(order, (std::vector<int> { 0, 1, 2, 3, 4 }));
    EXPECT_EQ(ranOn, QCoreApplication::instance()->thread());
}

TEST(DispatchQueue, MainQueueAfterIsACancellableTimer)
{
    bool fired = false;
    bool cancelledFired = false;
    const auto start = std::chrono::steady_clock::now();
    double elapsed = 0;
    DispatchQueue::main()->after(0.1, [&] {
        fired = true;
        elapsed = secondsSince(start);
    });
    auto cancelled = DispatchQueue::main()->after(0.05, [&] { cancelledFired = true; });
    cancelled->cancel();
    // Set from a worker thread: the timer still belongs to the main loop.
    std::atomic<bool> fromWorker { false };
    QThread* workerTimerThread = nullptr;
    // The thread ends right after setting the timer, so the timer must not depend on it to fire.
    std::thread([&] {
        DispatchQueue::main()->after(0.05, [&] {
            workerTimerThread = QThread::currentThread();
            fromWorker = true;
        });
    }).join();

    // Longer than the longest delay of 0.1 s: the timers are all due before the loop first runs.
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    EXPECT_FALSE(fired) << "main-queue timer fired without the loop";
    // The cancelled timer fell due before the first: it would have fired
    // by now.
    ASSERT_TRUE(RunLoop::runUntil([&] { return fired && fromWorker; }, 30));
    // Measured inside the block. It shows that the timer did not fire early; the sleep above
    // already makes it late.
    EXPECT_GE(elapsed, 0.099);
    EXPECT_FALSE(cancelledFired);
    EXPECT_EQ(workerTimerThread, QCoreApplication::instance()->thread());
}

TEST(DispatchQueue, ReleasedQueueStillRunsItsWork)
{
    for (bool serial : { true, false }) {
        auto gate = DispatchSemaphore::create();
        auto finished = DispatchSemaphore::create();
        std::atomic<int> ran { 0 };
        {
            // This is the test's only reference to the queue and it goes at the end of the scope,
            // while the first block is still held at the gate.
            auto queue = serial ? DispatchQueue::createSerial(QStringLiteral("com.oruvex.test.released"))
                                : DispatchQueue::createConcurrent(QStringLiteral("com.oruvex.test.released"));
            // The gate is captured by value, so the block shares ownership of it.
            queue->async([gate] { gate->wait(5); });
            for (int i = 0; i < 3; ++i) {
                queue->async([&ran, finished] {
                    ++ran;
                    finished->signal();
                });
            }
            // The delayed block has to survive the release as well, although it may not even be
            // due when the reference goes.
            queue->after(0.05, [&ran, finished] {
                ++ran;
                finished->signal();
            });
        }
        // Opened after the reference is gone. On the serial queue the blocks behind the gate can
        // run only from here on; on the concurrent one they may have run already.
        gate->signal();
        // Three plain blocks and the delayed one each signal once.
        for (int i = 0; i < 4; ++i)
            ASSERT_TRUE(finished->wait(5)) << (serial ? "serial" : "concurrent");
        EXPECT_EQ(ran.load(), 4);
    }
}

} // namespace DispatchQueueTestsFile
