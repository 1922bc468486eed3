#pragma once

#include "Core/Log.h"
#include "Platform/Foundation/FileReference.h"

#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <vector>

class VQLogItem;

// The watched files of one application, keyed by their paths.
class VQLogGroup {
public:
    // identifier: the unique identifier of the application's domain.
    explicit VQLogGroup(const QString& identifier);
    // The place of the next item is kept into the items' table.
    VQLogGroup(const VQLogGroup&) = delete;
    VQLogGroup& operator=(const VQLogGroup&) = delete;

    const QString& getIdentifier() const { return m_identifier; }
    const std::map<QString, std::shared_ptr<VQLogItem>>& getItems() const { return m_items; }

    // Replaces an item of the same path; an item without path is ignored.
    void cacheItem(const std::shared_ptr<VQLogItem>& item);
    // The item of the path, added with the reference when there is none;
    // null for an empty path.
    VQLogItem* itemAtPathOrAdd(const QString& path, const Platform::FileReference& reference);
    // The items in the order of their paths, listed once after the last
    // change (walking thousands of map entries takes milliseconds: a log
    // lists them while the removal goes, for its closing).
    const std::vector<VQLogItem*>& itemsInOrder() const;
    bool hasRemovedItems() const;
    // Records each removed item: "moved to trash" when it is elsewhere now,
    // else "removed". Items in place write nothing.
    void writeToLog(Log& log) const;
    // The records writeToLog writes, in the order of the paths (made on
    // several threads for thousands of items).
    std::vector<Log::FileRecord> removedRecords() const;
    // The record of an item as it is now; none for an item in place.
    static std::optional<Log::FileRecord> recordOf(VQLogItem& item);
    void clearCache() const;

private:
    const QString m_identifier;
    std::map<QString, std::shared_ptr<VQLogItem>> m_items;
    // Where the item after the last one added would go: the files of a
    // removal come mostly in the order of their paths, each then put in
    // place without a search along the long common beginnings of paths.
    std::map<QString, std::shared_ptr<VQLogItem>>::iterator m_nextPlace = m_items.end();
    mutable std::vector<VQLogItem*> m_itemsInOrder;
    mutable bool m_itemsListed = false;
};
