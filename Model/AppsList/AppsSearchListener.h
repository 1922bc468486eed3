#pragma once

#include <memory>

// The requester of a search of the applications and their related files.
class AppsSearchListener {
public:
    virtual ~AppsSearchListener() = default;

    // Discovery, separation, Dock icons and login items are done. Called on
    // the search's background queue; the argument is always none.
    virtual void onFoundAppsAndDependencies(const std::shared_ptr<void>& unused) = 0;
};
