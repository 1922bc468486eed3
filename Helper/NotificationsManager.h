#pragma once

#include <QString>

#include <memory>
#include <vector>

class PathForRemove;

namespace Helper {

// Hands the paths the user chose in the panel to the main program: they
// are written into a watcher message in the helper's private folder, and
// the message is opened with the main program (the one that holds this
// helper first), which starts when it does not run. The helper itself
// removes nothing. Main thread only.
class NotificationsManager {
public:
    static NotificationsManager& GetInstance();

    // Nothing for an empty list.
    void removeFilePaths(const std::vector<std::shared_ptr<PathForRemove>>& paths);

    // The main program to open the message with: the one whose bundle holds
    // this helper, else a running one, else the one the system knows; null
    // for none.
    static QString receiverAppPath();

    NotificationsManager(const NotificationsManager&) = delete;
    NotificationsManager& operator=(const NotificationsManager&) = delete;

private:
    NotificationsManager() = default;
};

} // namespace Helper
