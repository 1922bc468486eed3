#pragma once

#include <QDateTime>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

class FileItem;
class FileItemSizeCalculationListener;
class SimpleFileTree;

// The size, dates and counts of files and folders of one file item.
//
// The size goes once from "not calculated" to its value; the size
// calculation sets it on the main thread and may set the sub-items from its
// own queue, while views and searches read from theirs, so every field is
// safe to read from any thread.
class FileItemData {
public:
    // All bits set: the size is not calculated yet.
    static constexpr uint64_t NotCalculatedSize = UINT64_MAX;

    explicit FileItemData(const std::shared_ptr<FileItem>& item);

    std::shared_ptr<FileItem> getFileItem() const { return m_item.lock(); }
    void setListener(const std::shared_ptr<FileItemSizeCalculationListener>& listener);

    uint64_t getSize() const { return m_size.load(); }
    bool isNeedCalculateSize() const { return getSize() == NotCalculatedSize; }
    bool isSizeCalculating() const { return isNeedCalculateSize(); }
    // Stores the first size given and tells the listener, on the caller's
    // thread; later calls change nothing and tell nobody.
    void onSizeCalculated(uint64_t size);

    // Read from the file on the first request and kept once found.
    QDateTime getCreationDate();
    QDateTime getLastAccessDate();

    // Counts inside the item, the item itself included.
    int64_t countOfFolders() const;
    int64_t countOfFiles() const;

    std::shared_ptr<SimpleFileTree> subItems() const { return m_subItems.load(); }
    void setSubItems(const std::shared_ptr<SimpleFileTree>& subItems) { m_subItems.store(subItems); }

private:
    QString itemPath() const;
    // Fills whichever date is not found yet.
    void loadDates();

    std::atomic<uint64_t> m_size { NotCalculatedSize };
    mutable std::mutex m_mutex; // guards the dates and the listener
    QDateTime m_creationDate;
    QDateTime m_lastAccessDate;
    const std::weak_ptr<FileItem> m_item;
    std::weak_ptr<FileItemSizeCalculationListener> m_listener;
    std::atomic<std::shared_ptr<SimpleFileTree>> m_subItems;
};
