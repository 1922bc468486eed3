#pragma once

#include "Model/Removal/RemoveDisplayFileItemDelegate.h"

#include <memory>

class DomainIdentifier;

// A path named by the helper's removal request, or a listed related file,
// as the review screen shows and removes it.
class FastRemoveItem : public RemoveDisplayFileItemDelegate {
public:
    // The identifier of the application the path belongs to; none when it
    // belongs to none.
    virtual std::shared_ptr<DomainIdentifier> getDomainIdentifier() const = 0;
};
