#pragma once

#include <memory>

class AppsContainer;

// The view that shows one application's related files.
class AppItemUserListener {
public:
    virtual ~AppItemUserListener() = default;
    virtual void onAppItemDependenciesChanged(const std::shared_ptr<AppsContainer>& appItem) = 0;
};
