/*
 * Null items are refused on adding, so a null child means the index was out of range.
 */
#include "Model/AppsList/RootAppsListItem.h"

void RootAppsListItem::add(const std::shared_ptr<AppsListItem>& item)
{
    if (item)
        m_items.push_back(item);
}

std::shared_ptr<AppsListItem> RootAppsListItem::displayChildAtIndex(int64_t index) const
{
    if (index < 0 || index >= displayCountOfChildren())
        return nullptr;
    return m_items[size_t(index)];
}
