#pragma once

#include "Core/PreferenceItem.h"

#include <memory>

// A signed integer preference item seen as a plain object. Reads 0 and ignores
// writes once the item is gone.
class IntPreferenceItemBridge {
public:
    explicit IntPreferenceItemBridge(const std::shared_ptr<PreferenceItem<int64_t>>& source);

    int64_t value() const;
    void setValue(int64_t value);

private:
    std::weak_ptr<PreferenceItem<int64_t>> m_source;
};
