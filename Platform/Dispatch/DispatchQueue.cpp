#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Dispatch/ConcurrentPool.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>
#include <cstdlib>
#include <condition_variable>
#include <deque>
#include <limits>
#include <map>
#include <mutex>
#include <sched.h>
#include <thread>
#include <vector>

namespace Platform {

namespace {

thread_local std::weak_ptr<DispatchQueue> t_currentQueue;

// The allocator gives each thread an arena of its own, and grows an arena's
// room a few pages at a time as its blocks need, one system call each time
// (the main thread's heap grows by larger steps): a thread that builds tens
// of megabytes of small objects made thousands of those calls the first
// time. A queue that keeps its thread for such work makes its arena's room
// at once, in blocks as large as the arena hands out, and frees them again:
// the pages go back to the system, and the room stays for the arena to grow
// into without a call.
void reserveArenaRoom()
{
#ifdef __GLIBC__
    // Below the size the allocator maps on its own instead of taking it from
    // the arena.
    constexpr std::size_t Block = 96 * 1024;
    constexpr std::size_t Room = 32 * 1024 * 1024;
    std::vector<void*> blocks;
    blocks.reserve(Room / Block);
    for (std::size_t made = 0; made < Room; made += Block) {
        void* block = std::malloc(Block);
        if (!block)
            break;
        // Written to, so that the pair of calls is not optimised away.
        static_cast<volatile char*>(block)[0] = 0;
        blocks.push_back(block);
    }
    // From the last one down, so that each joins the free room at the
    // arena's end, which is then given back.
    for (auto block = blocks.rbegin(); block != blocks.rend(); ++block)
        std::free(*block);
#endif
}

// Marks the running queue for current() while a block runs.
class CurrentQueueScope {
public:
    explicit CurrentQueueScope(const std::weak_ptr<DispatchQueue>& queue)
        : m_previous(t_currentQueue)
    {
        t_currentQueue = queue;
    }
    ~CurrentQueueScope() { t_currentQueue = m_previous; }

private:
    std::weak_ptr<DispatchQueue> m_previous;
};

class MainQueue final : public DispatchQueue {
public:
    MainQueue()
        : DispatchQueue(QStringLiteral("com.apple.main-thread"), Kind::Main)
    {
    }

    void async(Block block) override
    {
        QCoreApplication* app = QCoreApplication::instance();
        if (!app)
            return; // no event loop to run it; the process is starting or ending
        QMetaObject::invokeMethod(app, std::move(block), Qt::QueuedConnection);
    }

protected:
    bool isCurrent() const override
    {
        QCoreApplication* app = QCoreApplication::instance();
        return app && QThread::currentThread() == app->thread();
    }
};

// One serial queue: a deque of blocks drained by one thread at a time. The
// thread ends when the queue has been idle for a while and is started again by
// the next block, so idle queues cost no thread; a queue keeping its thread
// lets it end only with the queue.
class SerialQueue final : public DispatchQueue {
public:
    SerialQueue(const QString& label, bool keepsThread, Quality quality)
        : DispatchQueue(label, Kind::Serial)
        , m_state(std::make_shared<State>())
    {
        m_state->keepsThread = keepsThread;
        m_state->quality = quality;
    }

    ~SerialQueue() override
    {
        // Work already submitted still runs; the thread ends once drained.
        std::lock_guard lock(m_state->mutex);
        m_state->closed = true;
        m_state->cv.notify_all();
    }

    // Starts the worker with no block to run yet.
    void startThread()
    {
        std::lock_guard lock(m_state->mutex);
        startThreadLocked();
    }

    void async(Block block) override
    {
        bool wake = false;
        {
            std::lock_guard lock(m_state->mutex);
            m_state->blocks.push_back(std::move(block));
            if (!m_state->threadRunning) {
                startThreadLocked();
            } else {
                // A busy worker finds the block itself.
                wake = m_state->sleeping;
            }
        }
        // Woken without the lock held, so that the worker does not wake
        // only to wait for it.
        if (wake)
            m_state->cv.notify_one();
    }

protected:
    bool isCurrent() const override
    {
        std::lock_guard lock(m_state->mutex);
        return m_state->workerId == std::this_thread::get_id();
    }

private:
    void startThreadLocked()
    {
        m_state->threadRunning = true;
        std::thread(&SerialQueue::drain, m_state, std::weak_ptr<DispatchQueue>(shared_from_this())).detach();
    }

    struct State {
        mutable std::mutex mutex;
        std::condition_variable cv;
        std::deque<Block> blocks;
        bool threadRunning = false;
        // The worker waits for the condition.
        bool sleeping = false;
        bool keepsThread = false;
        Quality quality = Quality::Default;
        // The queue is gone: an idle worker ends at once.
        bool closed = false;
        std::thread::id workerId;
    };

    static void drain(std::shared_ptr<State> state, std::weak_ptr<DispatchQueue> queue)
    {
        QThread::currentThread()->setObjectName(queue.lock() ? queue.lock()->label() : QString());
        // Each worker is a thread of its own, started for this queue alone.
        if (state->quality == Quality::Background) {
            const sched_param parameters {};
            ::sched_setscheduler(0, SCHED_IDLE, &parameters);
        }
        if (state->keepsThread)
            reserveArenaRoom();
        std::unique_lock lock(state->mutex);
        state->workerId = std::this_thread::get_id();
        for (;;) {
            if (state->blocks.empty()) {
                state->sleeping = true;
                const auto woken = [&] { return !state->blocks.empty() || state->closed; };
                if (state->keepsThread)
                    state->cv.wait(lock, woken);
                else
                    state->cv.wait_for(lock, std::chrono::seconds(2), woken);
                state->sleeping = false;
                if (state->blocks.empty()) {
                    state->threadRunning = false;
                    state->workerId = {};
                    return;
                }
            }
            Block block = std::move(state->blocks.front());
            state->blocks.pop_front();
            lock.unlock();
            {
                CurrentQueueScope scope(queue);
                block();
                block = nullptr; // release what the block holds before the next one
            }
            lock.lock();
        }
    }

    std::shared_ptr<State> m_state;
};

// Threads shared by every concurrent queue. The pool may grow well past the
// number of cores because blocks may wait (on semaphores, groups, processes).
QThreadPool& concurrentPool()
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(kConcurrentPoolThreads);
        p->setExpiryTimeout(5000);
        return p;
    }();
    return *pool;
}

class ConcurrentQueue final : public DispatchQueue {
public:
    explicit ConcurrentQueue(const QString& label)
        : DispatchQueue(label, Kind::Concurrent)
    {
    }

    void async(Block block) override
    {
        std::weak_ptr<DispatchQueue> self = shared_from_this();
        auto strong = shared_from_this(); // a queue lives while it has work
        concurrentPool().start([self, strong, block = std::move(block)]() mutable {
            CurrentQueueScope scope(self);
            block();
            block = nullptr;
            strong.reset();
        });
    }

protected:
    bool isCurrent() const override
    {
        auto current = t_currentQueue.lock();
        return current.get() == this;
    }
};

// Delayed blocks of the non-main queues, kept in due order by one thread.
class DelayedCalls {
public:
    static DelayedCalls& shared()
    {
        static DelayedCalls* instance = new DelayedCalls; // lives for the whole process
        return *instance;
    }

    void schedule(std::chrono::steady_clock::time_point due, std::shared_ptr<DispatchQueue> queue,
        std::shared_ptr<DispatchWorkItem> item)
    {
        std::lock_guard lock(m_mutex);
        m_calls.emplace(due, Call { std::move(queue), std::move(item) });
        if (!m_threadStarted) {
            m_threadStarted = true;
            std::thread([this] { run(); }).detach();
        }
        m_cv.notify_one();
    }

private:
    struct Call {
        std::shared_ptr<DispatchQueue> queue;
        std::shared_ptr<DispatchWorkItem> item;
    };

    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            if (m_calls.empty()) {
                m_cv.wait(lock);
                continue;
            }
            auto first = m_calls.begin();
            if (std::chrono::steady_clock::now() < first->first) {
                m_cv.wait_until(lock, first->first);
                continue;
            }
            Call call = std::move(first->second);
            m_calls.erase(first);
            lock.unlock();
            if (!call.item->isCancelled()) {
                auto item = call.item;
                call.queue->async([item] { item->perform(); });
            }
            lock.lock();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_cv;
    std::multimap<std::chrono::steady_clock::time_point, Call> m_calls;
    bool m_threadStarted = false;
};

} // namespace

void DispatchWorkItem::cancel()
{
    m_cancelled = true;
}

bool DispatchWorkItem::isCancelled() const
{
    return m_cancelled;
}

void DispatchWorkItem::perform()
{
    if (m_cancelled || m_started.exchange(true))
        return;
    auto block = std::move(m_block);
    m_block = nullptr;
    if (block)
        block();
}

// The process-wide queues are never destroyed: pool and queue threads may
// still hand work to them while the process exits and its statics go away.
std::shared_ptr<DispatchQueue> DispatchQueue::main()
{
    static const auto* queue = new std::shared_ptr<DispatchQueue>(std::make_shared<MainQueue>());
    return *queue;
}

std::shared_ptr<DispatchQueue> DispatchQueue::createSerial(const QString& label, Quality quality)
{
    return std::make_shared<SerialQueue>(label, false, quality);
}

std::shared_ptr<DispatchQueue> DispatchQueue::createSerialKeepingThread(const QString& label, Quality quality)
{
    // Its thread starts at once and makes its arena's room, which the first
    // block would wait for otherwise (a few milliseconds).
    auto queue = std::make_shared<SerialQueue>(label, true, quality);
    queue->startThread();
    return queue;
}

std::shared_ptr<DispatchQueue> DispatchQueue::createConcurrent(const QString& label)
{
    return std::make_shared<ConcurrentQueue>(label);
}

std::shared_ptr<DispatchQueue> DispatchQueue::global()
{
    static const auto* queue
        = new std::shared_ptr<DispatchQueue>(createConcurrent(QStringLiteral("com.apple.root.default-qos")));
    return *queue;
}

std::shared_ptr<DispatchQueue> DispatchQueue::current()
{
    if (isMainThread())
        return main();
    return t_currentQueue.lock();
}

bool DispatchQueue::isMainThread()
{
    QCoreApplication* app = QCoreApplication::instance();
    return app && QThread::currentThread() == app->thread();
}

void DispatchQueue::sync(const Block& block)
{
    if (isCurrent()) {
        block();
        return;
    }
    // Shared with the block, so that the waiter's return cannot pull the
    // state from under a queue thread still signalling it.
    struct Completion {
        std::mutex mutex;
        std::condition_variable cv;
        bool done = false;
    };
    auto completion = std::make_shared<Completion>();
    async([&block, completion] {
        block();
        std::lock_guard lock(completion->mutex);
        completion->done = true;
        completion->cv.notify_one();
    });
    std::unique_lock lock(completion->mutex);
    completion->cv.wait(lock, [&] { return completion->done; });
}

std::shared_ptr<DispatchWorkItem> DispatchQueue::after(double seconds, Block block)
{
    auto item = std::make_shared<DispatchWorkItem>(std::move(block));
    const auto delay = std::chrono::duration<double>(seconds < 0 ? 0 : seconds);
    if (kind() == Kind::Main) {
        // A single-shot timer of the main loop; started on the main thread.
        // Qt timers take an int of milliseconds; a longer delay would wrap
        // round and fire at once.
        const auto wanted = std::chrono::duration_cast<std::chrono::milliseconds>(delay).count();
        const int ms = int(std::min<decltype(wanted)>(wanted, std::numeric_limits<int>::max()));
        auto start = [item, ms] { QTimer::singleShot(ms, QCoreApplication::instance(), [item] { item->perform(); }); };
        if (isMainThread())
            start();
        else
            async(start);
        return item;
    }
    DelayedCalls::shared().schedule(
        std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(delay),
        shared_from_this(), item);
    return item;
}

} // namespace Platform
