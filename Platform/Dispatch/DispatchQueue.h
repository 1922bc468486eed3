#pragma once

#include <QString>

#include <atomic>
#include <functional>
#include <memory>

namespace Platform {

class DispatchWorkItem;

// A labelled queue of work, in the manner of the Mac's dispatch queues.
//
// - The main queue is the Qt event loop of the process (QCoreApplication).
// - A serial queue runs one block at a time, in the order submitted, on a
//   thread of its own, which ends after a while idle (unless it is kept).
// - A concurrent queue runs blocks on a pool of threads, several at a time.
//
// Queues are shared objects; a queue lives while someone holds it or while it
// still has work.
class DispatchQueue : public std::enable_shared_from_this<DispatchQueue> {
public:
    using Block = std::function<void()>;
    enum class Kind { Main, Serial, Concurrent };
    // How the queue's thread competes for the processor. Background work
    // runs at the lowest priority, as on the Mac: here only where nothing
    // else wants the processor (SCHED_IDLE), for work that merely prepares
    // what other work will need, and would only get in its way on a busy
    // machine.
    enum class Quality { Default, Background };

    virtual ~DispatchQueue() = default;

    static std::shared_ptr<DispatchQueue> main();
    static std::shared_ptr<DispatchQueue> createSerial(const QString& label, Quality quality = Quality::Default);
    // A serial queue whose thread stays while the queue lives, however long
    // it idles, for work that comes back and allocates much: the allocator
    // gives threads arenas of their own, and what one run freed serves the
    // next without growing the process only when the same thread runs it.
    // The thread starts with the queue.
    static std::shared_ptr<DispatchQueue> createSerialKeepingThread(
        const QString& label, Quality quality = Quality::Default);
    static std::shared_ptr<DispatchQueue> createConcurrent(const QString& label);
    // A process-wide concurrent queue for work that belongs to no queue of
    // its own.
    static std::shared_ptr<DispatchQueue> global();

    // The queue whose block is running on the calling thread, or none.
    static std::shared_ptr<DispatchQueue> current();
    static bool isMainThread();

    const QString& label() const { return m_label; }
    Kind kind() const { return m_kind; }

    // Runs the block later, on the queue.
    virtual void async(Block block) = 0;

    // Runs the block on the queue and waits for it. Called from a block of
    // the same serial queue (or on the main thread for the main queue) it
    // runs the block at once instead of waiting for itself for ever.
    void sync(const Block& block);

    // Runs the block on the queue after the delay. The returned item can be
    // cancelled until the block has started.
    std::shared_ptr<DispatchWorkItem> after(double seconds, Block block);

protected:
    DispatchQueue(QString label, Kind kind)
        : m_label(std::move(label))
        , m_kind(kind)
    {
    }
    // True when a block of this queue runs on the calling thread.
    virtual bool isCurrent() const = 0;

private:
    QString m_label;
    Kind m_kind;
};

// A block that can be cancelled before it runs.
class DispatchWorkItem {
public:
    explicit DispatchWorkItem(DispatchQueue::Block block)
        : m_block(std::move(block))
    {
    }
    void cancel();
    bool isCancelled() const;
    // Runs the block unless it was cancelled; used by the queues.
    void perform();

private:
    DispatchQueue::Block m_block;
    std::atomic<bool> m_cancelled { false };
    std::atomic<bool> m_started { false };
};

// Shorthands for the most common calls.
inline void dispatchAsyncMain(DispatchQueue::Block block)
{
    DispatchQueue::main()->async(std::move(block));
}

} // namespace Platform
