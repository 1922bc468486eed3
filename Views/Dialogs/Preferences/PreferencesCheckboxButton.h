#pragma once

#include "Views/Controls/CustomButton.h"

// A check box of the preference tabs: its title in the common text colour,
// 5 points after the box, which shows "checkbox1" while on and "checkbox0"
// while off. A click turns it over before its action runs, as a check box
// does.
class PreferencesCheckboxButton : public CustomButton {
    Q_OBJECT
public:
    explicit PreferencesCheckboxButton(QWidget* parent = nullptr);

    std::shared_ptr<const CustomButtonStyleModifier> styleModifier() const override;

    bool isOn() const { return state() == StateOn; }
    void setOn(bool on);
};
