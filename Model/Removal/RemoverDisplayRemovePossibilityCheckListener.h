#pragma once

#include <memory>

class RemoverDisplayInfo;

// Hears how the check that every row of a removal job can be removed goes;
// on the main queue. The job is none when it is gone.
class RemoverDisplayRemovePossibilityCheckListener {
public:
    virtual ~RemoverDisplayRemovePossibilityCheckListener() = default;
    // A pass found rows that cannot be removed yet; another pass follows.
    virtual void onRemoverDisplayInfoRemovePossibilityInProgress(const std::shared_ptr<RemoverDisplayInfo>& info) = 0;
    // Every row can be removed; no pass follows.
    virtual void onRemoverDisplayInfoRemovePossibilityCheckCompleted(const std::shared_ptr<RemoverDisplayInfo>& info)
        = 0;
};
