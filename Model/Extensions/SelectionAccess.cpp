/*
 * Decides once, at construction, whether a selection change may go ahead, and lets a confirmation
 * open it later.
 */
#include "Model/Extensions/SelectionAccess.h"

#include "Core/BoolPreferenceItemBridge.h"

std::shared_ptr<SelectionAccess> SelectionAccess::initWithSelectedState(
    bool isSelected, const std::shared_ptr<BoolPreferenceItemBridge>& preferenceItem)
{
    return std::make_shared<SelectionAccess>(isSelected, preferenceItem);
}

// Members are initialised in the order of their declaration, so m_isAllowed reads preferenceItem
// before the last line moves it away; keep that order. With isSelected true and the preference
// false or missing, the change waits for allowToChangeSelection.
SelectionAccess::SelectionAccess(bool isSelected, std::shared_ptr<BoolPreferenceItemBridge> preferenceItem)
    : m_isSelected(isSelected)
    , m_isAllowed(!isSelected || (preferenceItem && preferenceItem->value()))
    , m_preferenceItem(std::move(preferenceItem))
{
}

void SelectionAccess::allowFutureSelectionsWithoutAlerts()
{
    // Stores the preference for objects created later; this object's own m_isAllowed does not
    // change.
    if (m_preferenceItem)
        m_preferenceItem->setValue(true);
}
