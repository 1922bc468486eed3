#include "Model/Leftovers/RemoveFromNotificationItemsCollector.h"

#include "Model/Removal/FastRemoveItem.h"
#include "Model/Removal/RemoveDisplayAppDependencyItem.h"
#include "Model/Removal/RemoveDisplayFileItem.h"
#include "Model/Removal/RemoveDisplayItem.h"
#include "Model/Removal/RemoverDisplayInfo.h"

#include <algorithm>
#include <set>

void RemoveFromNotificationItemsCollector::addItem(const std::shared_ptr<FastRemoveItem>& item)
{
    if (item)
        m_itemsForRemove.push_back(item);
}

void RemoveFromNotificationItemsCollector::removeItems(const std::vector<std::shared_ptr<FastRemoveItem>>& items)
{
    const std::set<std::shared_ptr<FastRemoveItem>> taken(items.begin(), items.end());
    std::erase_if(m_itemsForRemove, [&taken](const auto& item) { return taken.contains(item); });
    std::erase_if(m_itemsByDisplayItem, [&taken](const auto& entry) { return taken.contains(entry.second); });
}

namespace {

// Rows that stand for the same thing: file rows of one path, or the rows
// of one related file. Each item makes a new row, so a path named twice
// would otherwise be listed (and removed) twice.
bool isSameRow(const RemoveDisplayItem& a, const RemoveDisplayItem& b)
{
    const auto* fileA = dynamic_cast<const RemoveDisplayFileItem*>(&a);
    const auto* fileB = dynamic_cast<const RemoveDisplayFileItem*>(&b);
    if (fileA && fileB)
        return !fileA->getCachedPath().isEmpty() && fileA->getCachedPath() == fileB->getCachedPath();
    const auto* relatedA = dynamic_cast<const RemoveDisplayAppDependencyItem*>(&a);
    const auto* relatedB = dynamic_cast<const RemoveDisplayAppDependencyItem*>(&b);
    return relatedA && relatedB && relatedA->item() == relatedB->item();
}

} // namespace

void RemoveFromNotificationItemsCollector::fillRemoveDisplayInfo(const std::shared_ptr<RemoverDisplayInfo>& info)
{
    if (!info)
        return;
    std::vector<std::shared_ptr<RemoveDisplayItem>> rows;
    for (const auto& item : m_itemsForRemove) {
        std::shared_ptr<RemoveDisplayItem> row = item->buildRemoveDisplayItem();
        if (!row)
            continue;
        // An equal row keeps its place and takes the item added last.
        const auto same = std::find_if(rows.begin(), rows.end(),
            [&row](const std::shared_ptr<RemoveDisplayItem>& earlier) { return isSameRow(*earlier, *row); });
        if (same != rows.end()) {
            m_itemsByDisplayItem[*same] = item;
            continue;
        }
        rows.push_back(row);
        m_itemsByDisplayItem[row] = item;
        info->addRemoveDisplayItem(row);
    }
}

std::shared_ptr<FastRemoveItem> RemoveFromNotificationItemsCollector::fastRemoveItemForDisplayItem(
    const std::shared_ptr<RemoveDisplayItem>& row) const
{
    const auto found = m_itemsByDisplayItem.find(row);
    return found == m_itemsByDisplayItem.end() ? nullptr : found->second;
}
