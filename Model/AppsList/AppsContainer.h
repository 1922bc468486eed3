#pragma once

#include <QString>

#include <memory>

class AppDependenciesList;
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
    // An application recomputes its main bundle and display data from the
    // bundles among its related files.
    virtual void updateInfoBecausePathsChanged() = 0;
};
