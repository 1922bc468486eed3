#pragma once

#include "Model/Removal/RemoveTypeIdentifier.h"
#include "Platform/Foundation/Error.h"

#include <memory>
#include <optional>

class UnifiedRemoveItem;

// Hears the outcome of one item's removal, once per removeItemWithListener(),
// on any thread.
class UnifiedRemoveItemListener : public virtual RemoveTypeIdentifier {
public:
    virtual void onUnifiedItem(const std::shared_ptr<UnifiedRemoveItem>& item, bool removeCompleted,
        const std::optional<Platform::Error>& error)
        = 0;
};
