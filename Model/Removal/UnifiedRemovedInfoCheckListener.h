#pragma once

#include "Model/Removal/RemoveTypeIdentifier.h"

#include <functional>
#include <memory>
#include <vector>

class UnifiedRemoveErrorInfo;

// Decides whether failed files may be retried with privileges, and hears
// which of them the retry removed.
class UnifiedRemovedInfoCheckListener : public virtual RemoveTypeIdentifier {
public:
    // The completion is called once, on any thread, true when the retry may
    // run. onlyApps is true when every failed item is an application.
    virtual void askAboutAbilityToRemoveWithTextAboutRemovingOnlyApps(
        bool onlyApps, std::function<void(bool)> completion)
        = 0;
    virtual void onUnifiedRemoveErrorInfosWasResolvedAndRemoved(
        const std::vector<std::shared_ptr<UnifiedRemoveErrorInfo>>& infos)
        = 0;
};
