#pragma once

#include <memory>

class AppDependenciesList;
class AppDependencyGroup;
class AppDependencyItem;

// The owner of a group: the application's dependencies list. Every change
// of a group's contents or totals comes as a will-change / did-change pair
// so that the list can keep its own totals.
class AppDependencyGroupListener {
public:
    using Item = std::shared_ptr<AppDependencyItem>;
    using Group = std::shared_ptr<AppDependencyGroup>;

    virtual ~AppDependencyGroupListener() = default;
    virtual std::shared_ptr<AppDependenciesList> getGroupDependenciesList() = 0;
    virtual void onDependencyGroupWillChange(const Group& group) = 0;
    virtual void onDependencyGroupDidChanged(const Group& group) = 0;
    virtual void onDependencyItemSelectionDidChanged(const Item& item, const Group& group) = 0;
    virtual void onDependencyItemDidCalculateSize(const Item& item, const Group& group) = 0;
    virtual void onDependencyItemDidAddedToGroup(const Item& item, const Group& group) = 0;
    virtual void onDependencyItemWillRemovedFromGroup(const Item& item, const Group& group) = 0;
    virtual void onDependencyItemDidRemovedFromGroup(const Item& item, const Group& group) = 0;
};
