/*
 * Stores an entry as its name and its folder's URL, and joins the two only when the full URL is
 * asked for.
 */
#include "Core/SimpleFileTreeItem.h"

SimpleFileTreeItem::SimpleFileTreeItem(bool isDir, bool isAlias, const QString& fileName, const QUrl& parentURL)
    : m_isDir(isDir)
    , m_isAlias(isAlias)
    , m_fileName(fileName)
    , m_parentURL(parentURL)
{
}

QUrl SimpleFileTreeItem::buildURL() const
{
    QUrl url = m_parentURL;
    QString path = url.path();
    // Without this slash the name would run into the last folder: "/A" and "b" would give "/Ab".
    if (!path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    url.setPath(path + m_fileName);
    return url;
}
