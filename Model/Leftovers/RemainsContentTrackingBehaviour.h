#pragma once

#include "Model/Leftovers/ItemsContentTrackingBehaviour.h"

// The leftovers of the leftovers list (skipped ones are not in it), by the
// unique identifiers of their domains. The new ones are flagged one by one
// and sorted first; on a first start the list counts all its items as new.
class RemainsContentTrackingBehaviour : public ItemsContentTrackingBehaviour {
public:
    std::shared_ptr<TrackedItem> buildItemFromData(const QByteArray& data) const override;
    void collectInfoForUpdate() override;
    void updateInfo() override;
};
