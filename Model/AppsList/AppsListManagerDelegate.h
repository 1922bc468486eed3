#pragma once

class AppsListManager;

// Asked before a full scan starts; the main window refuses while the
// review-before-removal screen is shown.
class AppsListManagerDelegate {
public:
    virtual ~AppsListManagerDelegate() = default;
    virtual bool isPossibleToStartScanForAppsListManager(const AppsListManager& manager) = 0;
};
