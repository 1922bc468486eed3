/*
 * Labels the removal data of a widget with the widget bundle type.
 */
#include "Model/Extensions/WidgetExtItem.h"

#include "Network/RemovedItemDataCollected.h"

std::shared_ptr<RemovedItemDataCollected> WidgetExtItem::generateRemoveDataForSending() const
{
    return removeDataOfType(RemovedItemDataCollected::DeletedBundleTypeWidget);
}
