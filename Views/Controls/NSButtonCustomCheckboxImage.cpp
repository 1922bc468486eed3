/*
 * Turns a three-way state into a button's on or off state plus two named images. The state picks
 * the normal image, while the alternate is the on image in every accepted case.
 */
#include "Views/Controls/NSButtonCustomCheckboxImage.h"

#include "Platform/UI/Widgets/Button.h"

void NSButtonCustomCheckboxImage::setImageBasedOnState(
    Platform::Button& button, int state, const QString& onState, const QString& offState, const QString& mixedState)
{
    QString image;
    switch (state) {
    case Platform::Button::StateMixed:
        // Mixed is stored as off, so afterwards the button's state does not tell the two apart;
        // the normal image does.
        button.setState(Platform::Button::StateOff);
        image = mixedState;
        break;
    case Platform::Button::StateOff:
        button.setState(Platform::Button::StateOff);
        image = offState;
        break;
    case Platform::Button::StateOn:
        button.setState(Platform::Button::StateOn);
        image = offState;
        break;
    default:
        return;
    }
    button.setImage(Platform::Image::named(image));
    button.setAlternateImage(Platform::Image::named(onState));
}

void NSButtonCustomCheckboxImage::setCustomCheckboxImageBasedOnState(Platform::Button& button, int state)
{
    setImageBasedOnState(
        button, state, QStringLiteral("checkbox1"), QStringLiteral("checkbox0"), QStringLiteral("checkbox2"));
}
