#pragma once

#include <memory>

class BoolPreferenceItemBridge;

// The permission through which every change of an extension item's
// selection passes: letting go is always allowed; selecting needs the
// user's confirmation unless the user suppressed it.
class SelectionAccess {
public:
    static std::shared_ptr<SelectionAccess> initWithSelectedState(
        bool isSelected, const std::shared_ptr<BoolPreferenceItemBridge>& preferenceItem);
    SelectionAccess(bool isSelected, std::shared_ptr<BoolPreferenceItemBridge> preferenceItem);

    bool isSelected() const { return m_isSelected; }
    bool isAllowed() const { return m_isAllowed; }
    // The user confirmed.
    void allowToChangeSelection() { m_isAllowed = true; }
    // The user ticked the confirmation's suppression box.
    void allowFutureSelectionsWithoutAlerts();

    const std::shared_ptr<BoolPreferenceItemBridge>& preferenceItem() const { return m_preferenceItem; }
    void setPreferenceItem(const std::shared_ptr<BoolPreferenceItemBridge>& item) { m_preferenceItem = item; }

private:
    bool m_isSelected;
    bool m_isAllowed;
    std::shared_ptr<BoolPreferenceItemBridge> m_preferenceItem;
};
