/*
 * Sets up a tab button that shows a named picture above its title and takes its look from a shared
 * style.
 */
#include "Views/Dialogs/Preferences/PreferencesToolBarButton.h"

#include "Views/Controls/Styling/CompoundCustomButtonStyleModifier.h"
#include "Views/Controls/Styling/CustomButtonStyleDefaultModifier.h"
#include "Views/Controls/Styling/NSFontOpenSans.h"

PreferencesToolBarButton::PreferencesToolBarButton(const QString& imageName, QWidget* parent)
    : CustomButton(parent)
{
    setFont(NSFontOpenSans::openSansWithSize(12));
    setImage(Platform::Image::named(imageName));
    setImagePosition(ImagePosition::ImageAbove);
    setFocusPolicy(Qt::NoFocus);
}

// The pointer has an empty owner, so it is not null, yet dropping its last copy deletes nothing.
std::shared_ptr<const CustomButtonStyleModifier> PreferencesToolBarButton::styleModifier() const
{
    // The look is process-wide and never changes: a reference to it.
    return { std::shared_ptr<void>(), &CustomButtonStyleDefaultModifier::preferencesToolBarButtonStyle() };
}
