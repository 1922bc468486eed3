#pragma once

#include <memory>
#include <vector>

class AppsListEntry;
class PathForRemove;

// The window that reviews removals requested from the helper, as the
// application delegate hands it work.
class RemoveFromNotificationWindow {
public:
    virtual ~RemoveFromNotificationWindow() = default;
    virtual void addPathsForRemove(const std::vector<std::shared_ptr<PathForRemove>>& paths) = 0;
    virtual void addAppItemsForRemove(const std::vector<std::shared_ptr<AppsListEntry>>& items) = 0;
};
