#pragma once

#include <memory>

class RemovedItemDataCollected;

// Something whose removal counts in the removed-items statistics. The record
// is built before the removal, while the files can still be read.
class UnifiedRemoveItemInfoGenerator {
public:
    virtual ~UnifiedRemoveItemInfoGenerator() = default;
    // None when the item has nothing to report.
    virtual std::shared_ptr<RemovedItemDataCollected> generateRemoveDataForSending() const = 0;
};
