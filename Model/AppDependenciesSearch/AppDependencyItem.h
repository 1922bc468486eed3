#pragma once

#include "Model/Removal/UnifiedRemoveItem.h"

#include <QString>

#include <memory>
#include <set>

class AppsContainer;

// One related file, shared by every application whose groups hold it.
class AppDependencyItem : public UnifiedRemoveItem {
public:
    // The path the removal acts on.
    virtual QString getUnifiedRemoveFileItemPath() const = 0;
    // Adds every application item that holds this file; nothing when none does.
    virtual void addAppItemsToSet(std::set<std::shared_ptr<AppsContainer>>& appItems) const = 0;
};
