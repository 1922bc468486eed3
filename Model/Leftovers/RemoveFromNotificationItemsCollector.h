#pragma once

#include <map>
#include <memory>
#include <vector>

class FastRemoveItem;
class RemoveDisplayItem;
class RemoverDisplayInfo;

// What a removal requested from the helper's panel covers: the paths of its
// messages and the related files of the applications behind them, in the
// order added (repeats included). Fills a removal job with their rows and
// remembers which item made which row. Main thread only.
class RemoveFromNotificationItemsCollector {
public:
    // None is ignored.
    void addItem(const std::shared_ptr<FastRemoveItem>& item);
    // Takes the items out of the request, however often they were added.
    void removeItems(const std::vector<std::shared_ptr<FastRemoveItem>>& items);
    const std::vector<std::shared_ptr<FastRemoveItem>>& itemsForRemove() const { return m_itemsForRemove; }

    // One row per file: a path the message names and the scan lists too is
    // the listed file's row, under the kind of the item added last. The job
    // drops empty rows.
    void fillRemoveDisplayInfo(const std::shared_ptr<RemoverDisplayInfo>& info);
    // The item that made the row; none for a row it did not make.
    std::shared_ptr<FastRemoveItem> fastRemoveItemForDisplayItem(const std::shared_ptr<RemoveDisplayItem>& row) const;

private:
    std::vector<std::shared_ptr<FastRemoveItem>> m_itemsForRemove;
    std::map<std::shared_ptr<RemoveDisplayItem>, std::shared_ptr<FastRemoveItem>> m_itemsByDisplayItem;
};
