/*
 * Forwards reads and writes to a preference item held by weak pointer; each call locks it, so the
 * item cannot vanish midway.
 */
#include "Core/BoolPreferenceItemBridge.h"

BoolPreferenceItemBridge::BoolPreferenceItemBridge(const std::shared_ptr<PreferenceItem<bool>>& source)
    : m_source(source)
{
}

bool BoolPreferenceItemBridge::value() const
{
    const auto source = m_source.lock();
    return source ? source->value() : false;
}

void BoolPreferenceItemBridge::setValue(bool value)
{
    if (const auto source = m_source.lock())
        source->setValue(value);
}
