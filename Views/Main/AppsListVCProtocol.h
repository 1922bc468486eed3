#pragma once

#include <memory>

class AppsListEntry;
class AppsListVC;

// Told by the applications list which item is selected (none for an empty
// selection), with the list's filter and whether it shows leftovers.
class AppsListVCProtocol {
public:
    virtual ~AppsListVCProtocol() = default;
    virtual void appsListVCSelectedAppItem(
        AppsListVC* list, const std::shared_ptr<AppsListEntry>& item, int filterState, bool isLeftover)
        = 0;
};
