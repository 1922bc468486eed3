#pragma once

#include "Model/Removal/UnifiedRemoveItemListener.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

class UnifiedRemoveItem;

// Lets an item made of several removable parts (a browser extension with its
// files) report once for all of them: success when every part succeeded,
// failure with the first failing part's error as soon as one fails. The
// parts are removed in the run's mode; the remaining parts are still asked
// after a failure, and their reports are ignored. Without parts, success is
// reported at once.
class UnifiedMultiItemRemover : public UnifiedRemoveItemListener,
                                public std::enable_shared_from_this<UnifiedMultiItemRemover> {
    struct PassKey { };

public:
    // Starts removing every part before it returns.
    static std::shared_ptr<UnifiedMultiItemRemover> initWithTargetListener(
        std::shared_ptr<UnifiedRemoveItemListener> targetListener, std::shared_ptr<UnifiedRemoveItem> removeItem,
        std::vector<std::shared_ptr<UnifiedRemoveItem>> itemsToBeRemoved);
    UnifiedMultiItemRemover(PassKey, std::shared_ptr<UnifiedRemoveItemListener> targetListener,
        std::shared_ptr<UnifiedRemoveItem> removeItem,
        std::vector<std::shared_ptr<UnifiedRemoveItem>> itemsToBeRemoved);

    bool isNeedRemoveToTrash() const override;
    void onUnifiedItem(const std::shared_ptr<UnifiedRemoveItem>& item, bool removeCompleted,
        const std::optional<Platform::Error>& error) override;

private:
    void removeItems();

    const std::shared_ptr<UnifiedRemoveItemListener> targetListener;
    const std::shared_ptr<UnifiedRemoveItem> removeItem;
    const std::vector<std::shared_ptr<UnifiedRemoveItem>> itemsToBeRemoved;
    // Parts may report from any thread.
    std::mutex m_lock;
    int64_t countOfItemsToBeRemoved;
    bool wasCalled = false;
};
