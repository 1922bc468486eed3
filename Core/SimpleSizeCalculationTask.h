#pragma once

#include <QString>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

class SimpleSizeCalculationTaskListener;

// One path to measure. Every field may be read and written from any thread.
class SimpleSizeCalculationTask {
public:
    std::shared_ptr<SimpleSizeCalculationTaskListener> listener() const;
    // Held strongly until the task is released.
    void setListener(const std::shared_ptr<SimpleSizeCalculationTaskListener>& listener);

    QString itemPath() const;
    void setItemPath(const QString& path);

    // 0 until the calculation has set it.
    uint64_t itemSize() const { return m_itemSize.load(); }
    void setItemSize(uint64_t size) { m_itemSize.store(size); }

private:
    mutable std::mutex m_lock; // guards the listener and the path
    std::shared_ptr<SimpleSizeCalculationTaskListener> m_listener;
    QString m_itemPath;
    std::atomic<uint64_t> m_itemSize { 0 };
};
