#include "Views/Dialogs/Preferences/PreferencesCheckboxButton.h"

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
    setState(on ? StateOn : StateOff);
    // The box's own image shows its state, pressed or not. The style keeps
    // it too: a later title or enabled state lays the button out again from
    // the style, which would otherwise bring back the image it was loaded
    // with.
    const Platform::Image image
        = Platform::Image::named(on ? QStringLiteral("checkbox1") : QStringLiteral("checkbox0"));
    style()->image = image;
    style()->alternateImage = image;
    setImage(image);
    setAlternateImage(image);
}
