#pragma once

#include "Core/PreferenceItem.h"

#include <memory>

// A double preference item seen as a plain object. Reads 0.0 and ignores
// writes once the item is gone.
class DoublePreferenceItemBridge {
public:
    explicit DoublePreferenceItemBridge(const std::shared_ptr<PreferenceItem<double>>& source);

    double value() const;
    void setValue(double value);

private:
    std::weak_ptr<PreferenceItem<double>> m_source;
};
