/*
 * Keeps the size, dates and counts of one file item, which it holds only weakly: once the item is
 * gone, its path is null and it adds nothing to the counts. The size is settled by one atomic
 * exchange and then announced to the listener. Dates are loaded on demand and merged under the
 * mutex, which is held neither while the disk is read nor while the listener runs.
 */
#include "Core/FileItemData.h"

#include "Core/FileItem.h"
#include "Core/FileItemSizeCalculationListener.h"
#include "Core/NSURLLastAccessDate.h"
#include "Core/SimpleFileTree.h"

FileItemData::FileItemData(const std::shared_ptr<FileItem>& item)
    : m_item(item)
{
}

void FileItemData::setListener(const std::shared_ptr<FileItemSizeCalculationListener>& listener)
{
    std::lock_guard lock(m_mutex);
    m_listener = listener;
}

void FileItemData::onSizeCalculated(uint64_t size)
{
    uint64_t expected = NotCalculatedSize;
    // Of two threads reporting at once, only the one that still finds NotCalculatedSize goes on to
    // notify.
    if (!m_size.compare_exchange_strong(expected, size))
        return;
    std::shared_ptr<FileItemSizeCalculationListener> listener;
    {
        // The lock ends before the call, since a listener that came back to setListener or a date
        // getter would deadlock on this mutex.
        std::lock_guard lock(m_mutex);
        listener = m_listener.lock();
    }
    if (listener)
        listener->onFileItemSizeCalculated();
}

QString FileItemData::itemPath() const
{
    const std::shared_ptr<FileItem> item = m_item.lock();
    return item ? item->buildFullPath() : QString();
}

QDateTime FileItemData::getCreationDate()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_creationDate.isValid())
            return m_creationDate;
    }
    loadDates();
    std::lock_guard lock(m_mutex);
    return m_creationDate;
}

QDateTime FileItemData::getLastAccessDate()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_lastAccessDate.isValid())
            return m_lastAccessDate;
    }
    loadDates();
    std::lock_guard lock(m_mutex);
    return m_lastAccessDate;
}

void FileItemData::loadDates()
{
    // Read outside the lock: it touches the disk. Both dates come from one
    // look, since whoever wants one of them (the lists) wants the other too.
    const NSURLLastAccessDate::Dates dates = NSURLLastAccessDate::filesDatesAtPath(itemPath());
    std::lock_guard lock(m_mutex);
    // Another thread may have filled the date meanwhile; the first valid one stays.
    if (!m_creationDate.isValid())
        m_creationDate = dates.creation;
    if (!m_lastAccessDate.isValid())
        m_lastAccessDate = dates.lastAccess;
}

int64_t FileItemData::countOfFolders() const
{
    const std::shared_ptr<SimpleFileTree> tree = subItems();
    const std::shared_ptr<FileItem> item = m_item.lock();
    return (tree ? tree->countOfFolders() : 0) + (item && item->isDir() ? 1 : 0);
}

int64_t FileItemData::countOfFiles() const
{
    const std::shared_ptr<SimpleFileTree> tree = subItems();
    const std::shared_ptr<FileItem> item = m_item.lock();
    return (tree ? tree->countOfFiles() : 0) + (item && !item->isDir() ? 1 : 0);
}
