#pragma once

#include "Model/Removal/UnifiedRemoveItem.h"

#include <QString>

#include <memory>

namespace Platform {
class ExaminedPlace;
} // namespace Platform

// A file or folder that removes itself through UnifiedFileRemover.
class UnifiedRemoveFileItem : public virtual UnifiedRemoveItem {
public:
    // The absolute path; a null string means there is nothing to remove.
    virtual QString getUnifiedRemoveFileItemPath() const = 0;
    // Where the entry was when it was found or shown for review: the file
    // remover acts only there. None where nobody examined it; its folder is
    // then looked for through the path as it reads now.
    virtual std::shared_ptr<const Platform::ExaminedPlace> examinedPlace() const { return nullptr; }
};
