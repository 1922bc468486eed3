#pragma once

#include "Model/Leftovers/ItemsContentTrackingBehaviour.h"

// The extensions of every group, hidden groups included, by their
// identifiers in the extensions skip list. The new ones are flagged one by
// one and their groups sorted newest first; on a first start the groups
// count all their items as new.
class ExtensionsContentTrackingBehaviour : public ItemsContentTrackingBehaviour {
public:
    std::shared_ptr<TrackedItem> buildItemFromData(const QByteArray& data) const override;
    void collectInfoForUpdate() override;
    void updateInfo() override;
    // The marking step of updateInfo, posted to the main queue.
    void updateNewestItemsInfo();
};
