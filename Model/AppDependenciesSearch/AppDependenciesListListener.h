#pragma once

#include <memory>

class AppDependenciesList;
class AppDependencyGroup;
class AppDependencyItem;

// The model listener of a dependencies list: its container.
class AppDependenciesListListener {
public:
    virtual ~AppDependenciesListListener() = default;
    virtual void onDepencyItemAdded(
        const std::shared_ptr<AppDependencyItem>& item, const std::shared_ptr<AppDependencyGroup>& group)
        = 0;
    virtual void onDepencyItemRemoved(
        const std::shared_ptr<AppDependencyItem>& item, const std::shared_ptr<AppDependencyGroup>& group)
        = 0;
    // The set of items selected for removal changed.
    virtual void onDependencyRemoveListChangedIn(const std::shared_ptr<AppDependenciesList>& list) = 0;
    virtual void onDependenciesListChanged(const std::shared_ptr<AppDependenciesList>& list) = 0;
};
