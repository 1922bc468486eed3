#pragma once

#include "Model/Removal/UnifiedRemoveItem.h"

#include <QString>

// An application's tile in the Dock, removed through UnifiedDocIconRemover.
class UnifiedRemoveDocIconItem : public virtual UnifiedRemoveItem {
public:
    // The application whose tile is to go.
    virtual QString getUnifiedRemoveDocIconItemAppPath() const = 0;
};
