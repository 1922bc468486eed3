#pragma once

#include "Platform/Foundation/Error.h"

#include <QIcon>
#include <QString>
#include <QUrl>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

class UnifiedRemoveItem;

// The kind of a row of the review screen; the grouping by kind reads it.
enum RemoveDisplayItemType : int32_t {
    RemoveDisplayItemTypeApp = 0,
    RemoveDisplayItemTypeFile = 1,
    RemoveDisplayItemTypeExtension = 2,
};

// One row of the review-before-removal screen: something a removal job is
// about to remove, with a sub row for each of its parts. A row knows whether
// it was seen removed and the error of its last failed removal, caches what
// the screen shows, and tells the job which objects remove themselves for it
// (its remove pairs) and which files it stands for (its file URLs).
//
// A parent owns its sub rows; a sub row refers back to its parent without
// owning it. Every kind is made through a static initWith… function, never
// by make_shared alone, so that its sub rows can find it. Main thread only,
// except the remove error, which is read and written as one value.
class RemoveDisplayItem {
protected:
    struct PassKey { };

public:
    using Item = std::shared_ptr<RemoveDisplayItem>;
    using Items = std::vector<Item>;
    // Once per remove pair: the row that stands for the remove item, and the
    // remove item.
    using RemovePairBlock = std::function<void(const Item& displayItem, const std::shared_ptr<UnifiedRemoveItem>&)>;
    // Once per file: its URL, the removed mark of the row that reports it,
    // its size in bytes.
    using FileURLBlock = std::function<void(const QUrl& url, bool isMarkedAsRemoved, int64_t size)>;
    // The same, with the file's local path.
    using FilePathBlock = std::function<void(const QString& path, bool isMarkedAsRemoved, int64_t size)>;

    static Item initWithType(RemoveDisplayItemType type);
    RemoveDisplayItem(PassKey, RemoveDisplayItemType type);
    virtual ~RemoveDisplayItem();
    RemoveDisplayItem(const RemoveDisplayItem&) = delete;
    RemoveDisplayItem& operator=(const RemoveDisplayItem&) = delete;

    bool isMarkedAsRemoved() const { return m_isMarkedAsRemoved; }
    // Sets the mark, then has the parent follow its sub rows, and so on up.
    void setIsMarkedAsRemoved(bool marked);
    // Marked exactly when every sub row is; nothing without sub rows.
    void updateIsMarkedAsRemovedState();

    RemoveDisplayItemType type() const { return m_type; }
    bool hasSubItems() const { return !m_subItems.empty(); }
    // In the order added; empty for none.
    const Items& subItems() const { return m_subItems; }
    // Ignores none; no test for duplicates.
    void addSubItem(const Item& item);
    Item parentItem() const { return m_parentItem.lock(); }
    // The item is the parent, the parent's parent, and so on up; never the
    // receiver itself.
    bool isParent(const Item& item) const;
    // This row or any row below it carries an error.
    bool hasRemoveError() const;

    // A row with nothing to remove; the job does not take it.
    virtual bool isEmpty() const { return false; }
    // With sub rows: every sub row is marked removed.
    virtual bool isActuallyRemoved() const;
    // With sub rows: every sub row can be removed.
    virtual bool isCanRemove() const;
    virtual void updateCachedSize();
    virtual QIcon getCachedIcon() const { return {}; }
    virtual QString getCachedName() const { return {}; }
    virtual int64_t getCachedSize() const { return 0; }
    virtual QString getCachedDisplaySize() const;
    // Those of the sub rows, in order, depth first.
    virtual void enumerateRemovePairs(const RemovePairBlock& block);
    // 1 without sub rows, else the sum over the sub rows.
    int64_t calculateCountOfUnifiedRemoveItems() const;
    // Those of the sub rows, in order, depth first.
    virtual void enumerateFileURLs(const FileURLBlock& block) const;
    // The files of enumerateFileURLs by path, without making URLs.
    virtual void enumerateFilePaths(const FilePathBlock& block) const;

    std::optional<Platform::Error> removeError() const;
    void setRemoveError(std::optional<Platform::Error> error);

    // Counts the changes of what enumerateFilePaths reports (a mark, a
    // size, a sub row) in any row; a total summed over the rows holds while
    // it stays the same. Main thread only.
    static uint64_t filesChangeCount() { return s_filesChangeCount; }
    static void noteFilesChanged() { ++s_filesChangeCount; }

protected:
    // The row as its callers hold it.
    Item self() const { return m_self.lock(); }
    // The second step of every creation.
    template <class T> static std::shared_ptr<T> adopt(std::shared_ptr<T> item)
    {
        item->m_self = item;
        return item;
    }

private:
    const RemoveDisplayItemType m_type;
    std::weak_ptr<RemoveDisplayItem> m_self;
    std::weak_ptr<RemoveDisplayItem> m_parentItem;
    Items m_subItems;
    // How many of the sub-items are marked as removed.
    qsizetype m_markedSubItems = 0;
    bool m_isMarkedAsRemoved = false;
    mutable std::mutex m_errorLock;
    std::optional<Platform::Error> m_removeError;
    static inline uint64_t s_filesChangeCount = 0;
};
