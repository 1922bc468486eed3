#pragma once

#include "Core/Log.h"

#include <memory>
#include <mutex>

class WritableLogDelegate;

// A log that its delegate knows how to save.
class WritableLog : public Log {
public:
    explicit WritableLog(std::shared_ptr<WritableLogDelegate> delegate = nullptr);

    std::shared_ptr<WritableLogDelegate> getDelegate() const;
    void setDelegate(std::shared_ptr<WritableLogDelegate> delegate);

    // Queues the writing of the tree after every change queued so far. The
    // provider and the writer are asked for on the calling thread; the
    // root is prepared and written on the log's queue. Without a delegate,
    // provider or writer nothing is written. The log must be owned by a
    // shared pointer.
    void save();

private:
    mutable std::mutex m_mutex;
    std::shared_ptr<WritableLogDelegate> m_delegate;
};
