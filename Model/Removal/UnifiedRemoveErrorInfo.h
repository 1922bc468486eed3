#pragma once

#include "Platform/Foundation/Error.h"

#include <memory>
#include <optional>

class UnifiedRemoveItem;

// An item that could not be removed, with the reason (which may be none: a
// failure without an error is still a failure). Never changed after
// creation; two infos are the same only when they are the same object.
class UnifiedRemoveErrorInfo {
public:
    static std::shared_ptr<UnifiedRemoveErrorInfo> initWithItem(
        std::shared_ptr<UnifiedRemoveItem> item, std::optional<Platform::Error> error)
    {
        return std::make_shared<UnifiedRemoveErrorInfo>(std::move(item), std::move(error));
    }

    UnifiedRemoveErrorInfo(std::shared_ptr<UnifiedRemoveItem> item, std::optional<Platform::Error> error)
        : m_item(std::move(item))
        , m_error(std::move(error))
    {
    }

    const std::shared_ptr<UnifiedRemoveItem>& item() const { return m_item; }
    const std::optional<Platform::Error>& error() const { return m_error; }

private:
    const std::shared_ptr<UnifiedRemoveItem> m_item;
    const std::optional<Platform::Error> m_error;
};
