#pragma once

#include "Core/PreferenceItem.h"

#include <memory>

// A boolean preference item seen as a plain object. Reads false and ignores
// writes once the item is gone.
class BoolPreferenceItemBridge {
public:
    explicit BoolPreferenceItemBridge(const std::shared_ptr<PreferenceItem<bool>>& source);

    bool value() const;
    void setValue(bool value);

private:
    std::weak_ptr<PreferenceItem<bool>> m_source;
};
