#pragma once

#include "Model/Removal/UnifiedRemoveItem.h"

#include <QString>

// A file or folder that removes itself through UnifiedFileRemover.
class UnifiedRemoveFileItem : public virtual UnifiedRemoveItem {
public:
    // The absolute path; a null string means there is nothing to remove.
    virtual QString getUnifiedRemoveFileItemPath() const = 0;
};
