#pragma once

#include "Model/Extensions/GenericExtItem.h"

#include <cstdint>

// The base of the items kept as bundles in a content folder (internet
// plug-ins, widgets, screen savers, preference panes); they are switched
// off by being moved to the folder's " Disabled" twin, which this program
// does not do.
class GenericExtItemWithDisableByMove : public GenericExtItem {
public:
    QString executablePath() const override { return GenericExtItem::executablePath(); }

protected:
    // The statistics record of a removed bundle of the kind: its name,
    // version and identifier.
    std::shared_ptr<RemovedItemDataCollected> removeDataOfType(int32_t type) const;
};
