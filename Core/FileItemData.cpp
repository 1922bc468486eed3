#include "Core/FileItemData.h"

#include "Core/FileItem.h"
#include "Core/FileItemSizeCalculationListener.h"
#include "Core/NSURLLastAccessDate.h"
#include "Core/SimpleFileTree.h"

#include <QUrl>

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
    if (!m_size.compare_exchange_strong(expected, size))
        return;
    std::shared_ptr<FileItemSizeCalculationListener> listener;
    {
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
    // Read outside the lock: it touches the disk.
    const QString path = itemPath();
    const QDateTime date
        = path.isEmpty() ? QDateTime() : NSURLLastAccessDate::filesCreationDate(QUrl::fromLocalFile(path));
    std::lock_guard lock(m_mutex);
    if (!m_creationDate.isValid())
        m_creationDate = date;
    return m_creationDate;
}

QDateTime FileItemData::getLastAccessDate()
{
    {
        std::lock_guard lock(m_mutex);
        if (m_lastAccessDate.isValid())
            return m_lastAccessDate;
    }
    const QString path = itemPath();
    const QDateTime date
        = path.isEmpty() ? QDateTime() : NSURLLastAccessDate::filesLastAccessDate(QUrl::fromLocalFile(path));
    std::lock_guard lock(m_mutex);
    if (!m_lastAccessDate.isValid())
        m_lastAccessDate = date;
    return m_lastAccessDate;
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
