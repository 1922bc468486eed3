#pragma once

#include "Model/Removal/UnifiedRemoveItem.h"

#include <memory>

class DomainIdentifier;

// The object that removes one related file.
class FastRemoveItem : public UnifiedRemoveItem {
public:
    // The identifier of the application the file belongs to; none when it
    // belongs to none.
    virtual std::shared_ptr<DomainIdentifier> getDomainIdentifier() const = 0;
};
