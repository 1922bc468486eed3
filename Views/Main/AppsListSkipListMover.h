#pragma once

#include <memory>

class AppsListEntry;

// Puts an item of the applications list on a skip list: a leftover on the
// skipped leftovers (it leaves the list), a group with a common folder that
// folder on the user's skip list, any other application the application
// bundles among its related files; the lists follow.
class AppsListSkipListMover {
public:
    static void moveToSkipList(const std::shared_ptr<AppsListEntry>& item);
    // The application bundles among the item's related files, as files.
    static void moveBundlesToSkipList(const std::shared_ptr<AppsListEntry>& item);
};
