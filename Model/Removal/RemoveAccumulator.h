#pragma once

#include <memory>

class AppDependencyItem;
class DepFileItem;

// What the preparation of a removal run collects from its items before
// anything is removed. The run's pre-removal close manager and locked-files
// manager stand behind it.
class RemoveAccumulator {
public:
    virtual ~RemoveAccumulator() = default;
    // An application bundle that may have to be closed first.
    virtual void addApplicationToRemove(const std::shared_ptr<DepFileItem>& bundle) = 0;
    // An item whose locked files must be unlocked first.
    virtual void addAppDependencyItem(const std::shared_ptr<AppDependencyItem>& item) = 0;
};
