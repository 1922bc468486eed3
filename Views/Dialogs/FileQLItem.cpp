#include "Views/Dialogs/FileQLItem.h"

#include "Platform/Foundation/FileManager.h"

namespace {

// The name the file manager shows: the last path component, without ".app"
// for an application bundle, whose extension it hides; "/" for the root.
QString displayNameAtPath(const QString& path)
{
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith(QLatin1Char('/')))
        trimmed.chop(1);
    const QString name = trimmed.section(QLatin1Char('/'), -1);
    if (name.isEmpty())
        return trimmed;
    static const QString appExtension = QStringLiteral(".app");
    bool isDirectory = false;
    if (name.size() > appExtension.size() && name.endsWith(appExtension, Qt::CaseInsensitive)
        && Platform::FileManager::defaultManager().fileExistsAtPath(trimmed, &isDirectory) && isDirectory)
        return name.chopped(appExtension.size());
    return name;
}

} // namespace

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
    return displayNameAtPath(m_filePath);
}
