#pragma once

#include <memory>

class RemoveDisplayItemsContainer;
class RemoverDisplayInfo;

// A grouping of a removal job's top-level rows under the headers of the
// review screen. Each time the outline is rebuilt: addItemsFrom, then addTo.
class SelectedFilesGroups {
public:
    virtual ~SelectedFilesGroups() = default;
    // Sorts the job's rows into the groups, replacing what was held before.
    virtual void addItemsFrom(const std::shared_ptr<RemoverDisplayInfo>& info) = 0;
    virtual void addTo(RemoveDisplayItemsContainer& container) const = 0;
};
