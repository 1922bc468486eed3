/*
 * Splits each URL into a name and a parent folder URL, and appends the entry to a flat list while
 * counting it as a folder or a file. Parent URLs come from a cache keyed by path, so entries of
 * one folder share one URL.
 */
#include "Core/SimpleFileTree.h"

namespace {

// The path without trailing "/" (a folder URL may end with one), except the
// root itself.
QString trimmedPath(const QUrl& url)
{
    QString path = url.path();
    while (path.size() > 1 && path.endsWith(QLatin1Char('/')))
        path.chop(1);
    return path;
}

} // namespace

void SimpleFileTree::addItemWithURL(const QUrl& url, bool isDir, bool isAlias)
{
    const QString path = trimmedPath(url);
    // "/A/B/" is trimmed to "/A/B" and gives the name "B" with the parent "/A/".
    const QString name = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    addItem(std::make_shared<SimpleFileTreeItem>(isDir, isAlias, name, cachedParentOf(url)));
}

QUrl SimpleFileTree::cachedParentOf(const QUrl& url)
{
    const QString path = trimmedPath(url);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // Starting from a copy keeps the scheme and the other parts of the URL; only the path is
    // replaced.
    QUrl parent = url;
    parent.setPath(slash <= 0 ? QStringLiteral("/") : path.left(slash + 1));
    const QString key = parent.path();
    const auto found = m_cachedURLs.constFind(key);
    if (found != m_cachedURLs.constEnd())
        return found.value();
    m_cachedURLs.insert(key, parent);
    return parent;
}

void SimpleFileTree::addItem(const std::shared_ptr<SimpleFileTreeItem>& item)
{
    if (!item)
        return;
    m_items.push_back(item);
    if (item->isDir())
        ++m_countOfFolders;
    else
        ++m_countOfFiles;
}

std::shared_ptr<SimpleFileTreeItem> SimpleFileTree::itemAtIndex(int64_t index) const
{
    // The check comes before the cast, which would turn a negative index into a huge one.
    if (index < 0 || index >= countOfItems())
        return nullptr;
    return m_items[size_t(index)];
}
