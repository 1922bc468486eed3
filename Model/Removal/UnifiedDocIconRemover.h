#pragma once

#include <memory>

class UnifiedRemoveDocIconItem;
class UnifiedRemoveItemListener;

// Removes an application's Dock tile for a Dock-icon item.
class UnifiedDocIconRemover {
public:
    static UnifiedDocIconRemover& GetInstance();

    // Reports on the Dock's edit queue, always without an error: an
    // application without a path is done at once, and so is one whose tile
    // is no longer in the Dock; a Dock whose list cannot be read, or a
    // write that fails, leaves the icon not removed.
    void removeItem(const std::shared_ptr<UnifiedRemoveDocIconItem>& item,
        const std::shared_ptr<UnifiedRemoveItemListener>& listener);

private:
    UnifiedDocIconRemover() = default;
};
