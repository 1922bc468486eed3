/*
 * Forwards reads and writes to a preference item it does not own; locking the weak pointer keeps
 * the item alive during each call.
 */
#include "Core/DoublePreferenceItemBridge.h"

DoublePreferenceItemBridge::DoublePreferenceItemBridge(const std::shared_ptr<PreferenceItem<double>>& source)
    : m_source(source)
{
}

double DoublePreferenceItemBridge::value() const
{
    const auto source = m_source.lock();
    return source ? source->value() : 0.0;
}

void DoublePreferenceItemBridge::setValue(double value)
{
    if (const auto source = m_source.lock())
        source->setValue(value);
}
