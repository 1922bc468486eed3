#pragma once

#include <memory>

class AppDependencyGroup;
class AppDependencyItem;

// A holder of a related-file item: the group of one application that lists
// it.
class AppDependencyItemDelegate {
public:
    virtual ~AppDependencyItemDelegate() = default;
    virtual std::shared_ptr<AppDependencyGroup> getItemDependencyGroup() = 0;
    virtual void onDependencyItemDidCalculateSize(const std::shared_ptr<AppDependencyItem>& item) = 0;
    virtual void onDependencyItemSelectionChanged(const std::shared_ptr<AppDependencyItem>& item) = 0;
    virtual void onDependencyItemWasRemoved(const std::shared_ptr<AppDependencyItem>& item) = 0;
};
