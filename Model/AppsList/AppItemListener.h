/*
 * Receives callbacks about an application item's changed dependencies, changed selection and
 * removal; an implementer must supply all three, as none has a default body.
 */
#pragma once

#include <memory>

class AppsContainer;

// The applications list that holds an application item.
class AppItemListener {
public:
    virtual ~AppItemListener() = default;
    virtual void onAppItemDependenciesChanged(const std::shared_ptr<AppsContainer>& appItem) = 0;
    virtual void onAppItemSelectionChanged(const std::shared_ptr<AppsContainer>& appItem) = 0;
    virtual void onAppItemRemoved(const std::shared_ptr<AppsContainer>& appItem) = 0;
};
