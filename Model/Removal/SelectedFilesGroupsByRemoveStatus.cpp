/*
 * Splits a job's rows by whether they are marked as removed at that moment and hands both lists to
 * the container, the remaining rows first. A row marked later changes lists only at the next
 * addItemsFrom().
 */
#include "Model/Removal/SelectedFilesGroupsByRemoveStatus.h"

#include "Model/Removal/RemoveDisplayItem.h"
#include "Model/Removal/RemoveDisplayItemsContainer.h"
#include "Model/Removal/RemoverDisplayInfo.h"

void SelectedFilesGroupsByRemoveStatus::addItemsFrom(const std::shared_ptr<RemoverDisplayInfo>& info)
{
    Items removed;
    Items notRemoved;
    // Without a job both lists end up empty.
    if (info) {
        info->iterateItemsWithBlock([&](const std::shared_ptr<RemoveDisplayItem>& item) {
            (item->isMarkedAsRemoved() ? removed : notRemoved).push_back(item);
        });
    }
    m_removedItems = std::move(removed);
    m_notRemovedItems = std::move(notRemoved);
}

void SelectedFilesGroupsByRemoveStatus::addTo(RemoveDisplayItemsContainer& container) const
{
    container.addFileGroupWithName(m_notRemovedItemsGroupName, m_notRemovedItems);
    container.addFileGroupWithName(m_removedItemsGroupName, m_removedItems);
}
