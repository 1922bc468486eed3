/*
 * Keeps the tree of rows and answers for a row with sub rows by asking them in turn. Marks travel
 * the other way: a change in a sub row adjusts its parent's count, and the parent then marks or
 * unmarks itself and passes this on to its own parent. Changes to marks and sub rows also raise
 * the shared change count by which a job knows its cached totals are old.
 */
#include "Model/Removal/RemoveDisplayItem.h"

#include "Core/NSStringFileSize.h"

#include <algorithm>

RemoveDisplayItem::Item RemoveDisplayItem::initWithType(RemoveDisplayItemType type)
{
    return adopt(std::make_shared<RemoveDisplayItem>(PassKey {}, type));
}

RemoveDisplayItem::RemoveDisplayItem(PassKey, RemoveDisplayItemType type)
    : m_type(type)
{
}

RemoveDisplayItem::~RemoveDisplayItem() = default;

void RemoveDisplayItem::setIsMarkedAsRemoved(bool marked)
{
    const bool changed = m_isMarkedAsRemoved != marked;
    m_isMarkedAsRemoved = marked;
    if (changed)
        noteFilesChanged();
    // With 3 sub rows and 2 marked, marking the last makes the count 3 and marks the parent;
    // unmarking it makes 2 and unmarks the parent. Setting the same mark twice must not count
    // twice.
    if (const Item parent = parentItem()) {
        if (changed)
            parent->m_markedSubItems += marked ? 1 : -1;
        parent->updateIsMarkedAsRemovedState();
    }
}

void RemoveDisplayItem::updateIsMarkedAsRemovedState()
{
    // A row without sub rows would compare 0 with 0 and mark itself removed.
    if (!hasSubItems())
        return;
    // Counted as the sub-items change: a removal marks thousands of them,
    // one after the other.
    setIsMarkedAsRemoved(m_markedSubItems == qsizetype(m_subItems.size()));
}

void RemoveDisplayItem::addSubItem(const Item& item)
{
    if (!item)
        return;
    item->m_parentItem = m_self;
    m_subItems.push_back(item);
    noteFilesChanged();
    // Counted now, or unmarking it later would take the count below the true number.
    if (item->isMarkedAsRemoved())
        ++m_markedSubItems;
}

bool RemoveDisplayItem::isParent(const Item& item) const
{
    if (!item)
        return false;
    for (Item ancestor = parentItem(); ancestor; ancestor = ancestor->parentItem()) {
        if (ancestor == item)
            return true;
    }
    return false;
}

bool RemoveDisplayItem::hasRemoveError() const
{
    if (removeError())
        return true;
    return std::any_of(m_subItems.begin(), m_subItems.end(), [](const Item& item) { return item->hasRemoveError(); });
}

// Goes by the marks, without a look at the disk. The hasSubItems test is needed because all_of is
// true for an empty range.
bool RemoveDisplayItem::isActuallyRemoved() const
{
    return hasSubItems() && std::all_of(m_subItems.begin(), m_subItems.end(), [](const Item& item) {
        return item->isMarkedAsRemoved();
    });
}

bool RemoveDisplayItem::isCanRemove() const
{
    return hasSubItems()
        && std::all_of(m_subItems.begin(), m_subItems.end(), [](const Item& item) { return item->isCanRemove(); });
}

void RemoveDisplayItem::updateCachedSize()
{
    for (const Item& item : m_subItems)
        item->updateCachedSize();
}

QString RemoveDisplayItem::getCachedDisplaySize() const
{
    // A negative size shows as 0; cast as it is, -1 would become the largest uint64_t.
    return NSStringFileSize::convertToStringFromFileSize(static_cast<uint64_t>(std::max<int64_t>(getCachedSize(), 0)));
}

void RemoveDisplayItem::enumerateRemovePairs(const RemovePairBlock& block)
{
    for (const Item& item : m_subItems)
        item->enumerateRemovePairs(block);
}

// A row with 2 plain sub rows and a group of 3 gives 5: groups themselves add nothing.
int64_t RemoveDisplayItem::calculateCountOfUnifiedRemoveItems() const
{
    if (!hasSubItems())
        return 1;
    int64_t count = 0;
    for (const Item& item : m_subItems)
        count += item->calculateCountOfUnifiedRemoveItems();
    return count;
}

void RemoveDisplayItem::enumerateFileURLs(const FileURLBlock& block) const
{
    for (const Item& item : m_subItems)
        item->enumerateFileURLs(block);
}

void RemoveDisplayItem::enumerateFilePaths(const FilePathBlock& block) const
{
    for (const Item& item : m_subItems)
        item->enumerateFilePaths(block);
}

std::optional<Platform::Error> RemoveDisplayItem::removeError() const
{
    std::lock_guard lock(m_errorLock);
    return m_removeError;
}

void RemoveDisplayItem::setRemoveError(std::optional<Platform::Error> error)
{
    std::lock_guard lock(m_errorLock);
    m_removeError = std::move(error);
}
