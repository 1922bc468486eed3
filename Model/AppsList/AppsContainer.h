#pragma once

#include <QString>

#include <memory>
#include <vector>

class AppDependenciesList;
class AppDependencyItem;
class DependenciesContainer;
class DomainIdentifier;

// What every application item (an installed application, a leftover or an
// application group) offers to models and views.
class AppsContainer {
public:
    virtual ~AppsContainer() = default;
    virtual std::shared_ptr<DomainIdentifier> domainIdentifier() const = 0;
    virtual QString displayName() const = 0;
    // An application-group item, as opposed to a single application or
    // leftover.
    virtual bool isGroupContainer() const = 0;
    // An entry of the leftovers list.
    virtual bool isLeftover() const = 0;
    virtual std::shared_ptr<DependenciesContainer> dependenciesContainer() const = 0;
    virtual std::shared_ptr<AppDependenciesList> getDependencies() const = 0;
    // A leftover recomputes its name, icon and dates from its related files.
    virtual void updateLeftoverInfoBecauseItemsChanged() = 0;
    // The same after one related file was added: a container that can fold
    // the one file into what it knows need not look at every file again.
    virtual void updateLeftoverInfoBecauseItemAdded(const std::shared_ptr<AppDependencyItem>& item)
    {
        (void)item;
        updateLeftoverInfoBecauseItemsChanged();
    }
    // The same after several files were added, in order.
    virtual void updateLeftoverInfoBecauseItemsAdded(const std::vector<std::shared_ptr<AppDependencyItem>>& items)
    {
        for (const auto& item : items)
            updateLeftoverInfoBecauseItemAdded(item);
    }
    // An application recomputes its main bundle and display data from the
    // bundles among its related files.
    virtual void updateInfoBecausePathsChanged() = 0;
};
