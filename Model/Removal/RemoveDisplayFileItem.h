#pragma once

#include "Model/Removal/UnifiedRemoveItem.h"

#include <QString>

#include <memory>

// One file row of the review screen.
class RemoveDisplayFileItem : public UnifiedRemoveItem {
public:
    // The object that removes the row's file (the removal log follows only
    // a FastRemoveItem).
    virtual std::shared_ptr<UnifiedRemoveItem> delegate() const = 0;
    virtual QString getCachedPath() const = 0;
};
