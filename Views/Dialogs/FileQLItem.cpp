/*
 * Presents a file path as a preview item: the URL is derived once at construction, the title is
 * looked up at each call.
 */
#include "Views/Dialogs/FileQLItem.h"

#include "Platform/Foundation/FileManager.h"

std::shared_ptr<FileQLItem> FileQLItem::initWithFilePath(const QString& path)
{
    return std::shared_ptr<FileQLItem>(new FileQLItem(path));
}

FileQLItem::FileQLItem(const QString& path)
    : m_fileURL(QUrl::fromLocalFile(path))
    , m_filePath(path)
{
}

QString FileQLItem::previewItemTitle() const
{
    return Platform::FileManager::defaultManager().displayNameAtPath(m_filePath);
}
