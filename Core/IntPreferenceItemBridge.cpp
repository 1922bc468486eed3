/*
 * Forwards reads and writes to a preference item held weakly, so the bridge does not keep that
 * item alive itself.
 */
#include "Core/IntPreferenceItemBridge.h"

IntPreferenceItemBridge::IntPreferenceItemBridge(const std::shared_ptr<PreferenceItem<int64_t>>& source)
    : m_source(source)
{
}

int64_t IntPreferenceItemBridge::value() const
{
    const auto source = m_source.lock();
    return source ? source->value() : 0;
}

void IntPreferenceItemBridge::setValue(int64_t value)
{
    if (const auto source = m_source.lock())
        source->setValue(value);
}
