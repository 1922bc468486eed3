#pragma once

#include "Core/SimpleFileTreeItem.h"

#include <QHash>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <memory>
#include <vector>

// The flat list of everything found inside a folder while its size was
// calculated, with counts of folders and files. Filled by one thread and
// handed over complete.
class SimpleFileTree {
public:
    SimpleFileTree() = default;

    // The name is the URL's last path component; the parent is the shared
    // URL of the enclosing folder.
    void addItemWithURL(const QUrl& url, bool isDir, bool isAlias);
    // The URL without its last component, the same object for every entry
    // of one folder.
    QUrl cachedParentOf(const QUrl& url);
    // Ignored for none. An alias counts as a file unless marked as a folder.
    void addItem(const std::shared_ptr<SimpleFileTreeItem>& item);

    int64_t countOfItems() const { return int64_t(m_items.size()); }
    int64_t countOfFolders() const { return m_countOfFolders; }
    int64_t countOfFiles() const { return m_countOfFiles; }
    // None for an index outside 0 to count-1.
    std::shared_ptr<SimpleFileTreeItem> itemAtIndex(int64_t index) const;

private:
    std::vector<std::shared_ptr<SimpleFileTreeItem>> m_items;
    int64_t m_countOfFolders = 0;
    int64_t m_countOfFiles = 0;
    QHash<QString, QUrl> m_cachedURLs;
};
