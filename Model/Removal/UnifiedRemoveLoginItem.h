#pragma once

#include "Model/Removal/UnifiedRemoveItem.h"

#include <QString>

#include <memory>

class SessionLoginItemRecord;

// One of the user's session login items, removed through
// UnifiedLoginItemRemover.
class UnifiedRemoveLoginItem : public virtual UnifiedRemoveItem {
public:
    virtual std::shared_ptr<SessionLoginItemRecord> getSessionLoginItemRecord() const = 0;
    // The name used when the list entry cannot be removed; a null string
    // when the item has none to offer.
    virtual QString getUnifiedRemoveLoginItemName() const { return {}; }
};
