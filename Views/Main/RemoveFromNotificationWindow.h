#pragma once

#include <functional>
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
    // Before the program ends: a review that is removing goes through its
    // own close question, whose answer says whether it closed and so
    // whether the program may end; anything else may end at once. No
    // answer comes while a question the window shows already waits.
    virtual void closeBeforeTermination(std::function<void(bool mayEnd)> answer) { answer(true); }
};
