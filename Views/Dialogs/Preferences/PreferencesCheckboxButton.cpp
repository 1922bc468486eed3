#include "Views/Dialogs/Preferences/PreferencesCheckboxButton.h"

#include "Views/Controls/NSButtonCustomCheckboxImage.h"
#include "Views/Controls/Styling/CompoundCustomButtonStyleModifier.h"
#include "Views/Controls/Styling/CustomButtonStyleDefaultModifier.h"
#include "Views/Controls/Styling/NSFontOpenSans.h"

PreferencesCheckboxButton::PreferencesCheckboxButton(QWidget* parent)
    : CustomButton(parent)
{
    setFont(NSFontOpenSans::openSansWithSize(13));
    setImagePosition(ImagePosition::ImageLeft);
    setAlignment(Platform::TextAlignment::Left);
    setFocusPolicy(Qt::TabFocus);
    setOn(false);
    // Connected first, so it turns over before the action reads the state.
    connect(this, &QAbstractButton::clicked, this, [this] { setOn(!isOn()); });
}

std::shared_ptr<const CustomButtonStyleModifier> PreferencesCheckboxButton::styleModifier() const
{
    // The look is process-wide and never changes: a reference to it.
    return { std::shared_ptr<void>(), &CustomButtonStyleDefaultModifier::preferencesCheckboxButtonStyle() };
}

void PreferencesCheckboxButton::setOn(bool on)
{
    NSButtonCustomCheckboxImage::setCustomCheckboxImageBasedOnState(*this, on ? StateOn : StateOff);
}
