/*
 * Turns an item's current name, version and identifier into a removal record, the calling kind
 * supplying only the type.
 */
#include "Model/Extensions/GenericExtItemWithDisableByMove.h"

#include "Network/RemovedItemDataCollected.h"

std::shared_ptr<RemovedItemDataCollected> GenericExtItemWithDisableByMove::removeDataOfType(int32_t type) const
{
    return RemovedItemDataCollected::CreateWithName(
        name(), getVersion(), bundleID(), type, RemovedItemDataCollected::GenerateSourceKeyUsingObject(this));
}
