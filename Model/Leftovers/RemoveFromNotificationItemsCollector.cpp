#include "Model/Leftovers/RemoveFromNotificationItemsCollector.h"

#include "Model/Removal/FastRemoveItem.h"
#include "Model/Removal/RemoveDisplayItem.h"
#include "Model/Removal/RemoverDisplayInfo.h"

void RemoveFromNotificationItemsCollector::addItem(const std::shared_ptr<FastRemoveItem>& item)
{
    if (item)
        m_itemsForRemove.push_back(item);
}

void RemoveFromNotificationItemsCollector::fillRemoveDisplayInfo(const std::shared_ptr<RemoverDisplayInfo>& info)
{
    if (!info)
        return;
    for (const auto& item : m_itemsForRemove) {
        const std::shared_ptr<RemoveDisplayItem> row = item->buildRemoveDisplayItem();
        if (!row)
            continue;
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
