#pragma once

#include "Platform/Foundation/Error.h"

#include <QString>

#include <functional>
#include <memory>
#include <mutex>
#include <optional>

class UnifiedRemoveItemListener;
class UnifiedRemoveLoginItem;

// Removes one of the user's session login items: from the session list
// first, by name through the extension services when that fails.
class UnifiedLoginItemRemover {
public:
    static inline const QString kErrorDomain = QStringLiteral("com.oruvex.orthane");

    using Completion = std::function<void(bool success, const std::optional<Platform::Error>& error)>;
    // Removal of a login item by its name; calls the completion once, on any
    // thread. Without one set, System Events removes it
    // (EnableItemManager::removeNonSandboxedLoginItemWithName).
    using RemoveByName = std::function<void(const QString& name, Completion completion)>;

    static UnifiedLoginItemRemover& GetInstance();

    // Works and reports on the main queue. Without an item or a listener
    // nothing happens.
    void removeItem(const std::shared_ptr<UnifiedRemoveLoginItem>& item,
        const std::shared_ptr<UnifiedRemoveItemListener>& listener);

    // None gives back the removal through System Events.
    void setRemoveByName(RemoveByName removeByName);

private:
    UnifiedLoginItemRemover() = default;

    RemoveByName removeByName() const;

    mutable std::mutex m_lock;
    RemoveByName m_removeByName;
};
