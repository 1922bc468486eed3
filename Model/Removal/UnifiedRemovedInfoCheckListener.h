#pragma once

#include "Model/Removal/RemoveTypeIdentifier.h"
#include "Platform/Foundation/Error.h"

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
    // The retry of these failed items did not run, for that reason: it is
    // now why they stay (a listener that keeps no failures has nothing to
    // change).
    virtual void onUnifiedRemoveErrorInfosWereNotRetried(
        const std::vector<std::shared_ptr<UnifiedRemoveErrorInfo>>&, const Platform::Error&)
    {
    }
};
