#pragma once

#include "Model/Removal/UnifiedRemoveItem.h"

#include <memory>

class AppDependencyItem;

// A folder the removal left empty, removed through its related-file item.
// Its emptiness is checked once more just before: in the Trash mode the
// related-file item then moves it to the Trash; a permanent removal deletes
// only the files that let it count as empty and the folder itself, never
// anything that arrived meanwhile. It is no file item of the engine's, so
// the privileged retry never takes it up.
class EmptyFolderRemoveItem : public UnifiedRemoveItem {
    struct PassKey { };

public:
    static std::shared_ptr<EmptyFolderRemoveItem> initWithDependencyItem(std::shared_ptr<AppDependencyItem> item);
    EmptyFolderRemoveItem(PassKey, std::shared_ptr<AppDependencyItem> item);

    const std::shared_ptr<AppDependencyItem>& dependencyItem() const { return m_item; }

    void removeItemWithListener(const std::shared_ptr<UnifiedRemoveItemListener>& listener) override;
    void onUnifiedRemoveItemRemoveCompleted(bool success, const std::optional<Platform::Error>& error) override;

private:
    const std::shared_ptr<AppDependencyItem> m_item;
};
