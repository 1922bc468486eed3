/*
 * Reports a removed screen saver under the screen saver type, leaving the rest to
 * removeDataOfType.
 */
#include "Model/Extensions/ScreenSaverExtItem.h"

#include "Network/RemovedItemDataCollected.h"

std::shared_ptr<RemovedItemDataCollected> ScreenSaverExtItem::generateRemoveDataForSending() const
{
    return removeDataOfType(RemovedItemDataCollected::DeletedBundleTypeScreenSaver);
}
