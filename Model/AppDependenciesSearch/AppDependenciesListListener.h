#pragma once

#include <memory>
#include <vector>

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
    // What one call of AppDependenciesList::addDependencyItems changed,
    // heard once instead of once a file.
    struct ItemsChange {
        // The items added, in order.
        std::vector<std::shared_ptr<AppDependencyItem>> added;
        // Some items left their groups on the way.
        bool removed = false;
        // The last change was a drop, not an addition.
        bool endsWithRemoval = false;
        // A group holding the bundles' facts gained or lost an item.
        bool touchedAppInfos = false;
    };
    virtual void onDependencyItemsChanged(const ItemsChange& change) = 0;
    // The set of items selected for removal changed.
    virtual void onDependencyRemoveListChangedIn(const std::shared_ptr<AppDependenciesList>& list) = 0;
    virtual void onDependenciesListChanged(const std::shared_ptr<AppDependenciesList>& list) = 0;
};
