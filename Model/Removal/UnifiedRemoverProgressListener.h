#pragma once

#include <memory>
#include <vector>

class UnifiedRemoveItem;
class UnifiedRemover;

// Watches a removal run; always told on the main thread.
class UnifiedRemoverProgressListener {
public:
    virtual ~UnifiedRemoverProgressListener() = default;
    // The items removed since the last call.
    virtual void onUnifiedRemover(
        const std::shared_ptr<UnifiedRemover>& remover, const std::vector<std::shared_ptr<UnifiedRemoveItem>>& items)
        = 0;
};
