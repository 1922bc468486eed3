#include "Model/Leftovers/RemoveFromNotificationItemsCollector.h"

#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/Removal/FastRemoveItem.h"
#include "Model/Removal/RemoveDisplayAppDependencyItem.h"
#include "Model/Removal/RemoveDisplayFileItem.h"
#include "Model/Removal/RemoveDisplayInfoRemoveTree.h"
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

// The file a row removes, spelled as the job's total spells it; empty for a
// row of no file (a Dock icon, a login item).
QString fileKeyOf(const RemoveDisplayItem& row)
{
    if (const auto* file = dynamic_cast<const RemoveDisplayFileItem*>(&row))
        return file->getCachedPath().isEmpty() ? QString()
                                               : RemoveDisplayInfoRemoveTree::keyOfPath(file->getCachedPath());
    const auto* related = dynamic_cast<const RemoveDisplayAppDependencyItem*>(&row);
    if (!related || related->cachedDepItemType() != AppDependencyItem::TypeFile || related->cachedPath().isEmpty())
        return QString();
    return RemoveDisplayInfoRemoveTree::keyOfPath(related->cachedPath());
}

// Rows that stand for the same thing: rows of one file, whether the
// message named it or the scan listed it, or the rows of one related file.
// Each item makes a new row, so a file named twice would otherwise be
// listed, counted and removed twice.
bool isSameRow(const RemoveDisplayItem& a, const RemoveDisplayItem& b)
{
    const auto* relatedA = dynamic_cast<const RemoveDisplayAppDependencyItem*>(&a);
    const auto* relatedB = dynamic_cast<const RemoveDisplayAppDependencyItem*>(&b);
    if (relatedA && relatedB && relatedA->item() == relatedB->item())
        return true;
    const QString key = fileKeyOf(a);
    return !key.isEmpty() && key == fileKeyOf(b);
}

bool isRelatedFileRow(const std::shared_ptr<RemoveDisplayItem>& row)
{
    return std::dynamic_pointer_cast<RemoveDisplayAppDependencyItem>(row) != nullptr;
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
        if (same == rows.end()) {
            rows.push_back(row);
            m_itemsByDisplayItem[row] = item;
            continue;
        }
        if (!isRelatedFileRow(*same) && isRelatedFileRow(row)) {
            // The listed file's row stands for both: it removes the file as
            // the scan's item, which tells the lists that hold it.
            m_itemsByDisplayItem.erase(*same);
            *same = row;
        }
        m_itemsByDisplayItem[*same] = item;
    }
    for (const auto& row : rows)
        info->addRemoveDisplayItem(row);
}

std::shared_ptr<FastRemoveItem> RemoveFromNotificationItemsCollector::fastRemoveItemForDisplayItem(
    const std::shared_ptr<RemoveDisplayItem>& row) const
{
    const auto found = m_itemsByDisplayItem.find(row);
    return found == m_itemsByDisplayItem.end() ? nullptr : found->second;
}
