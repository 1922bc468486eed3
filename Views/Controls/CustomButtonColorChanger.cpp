/*
 * Changes the text colour alone and goes through applyModifier, so earlier style edits stay and a
 * loaded button is redrawn.
 */
#include "Views/Controls/CustomButtonColorChanger.h"

#include "Views/Controls/CustomButton.h"
#include "Views/Controls/Styling/CustomButtonStyle.h"

void CustomButtonColorChanger::modify(CustomButtonStyle& style) const
{
    style.textColor = color();
}

void CustomButtonColorChanger::changeButton(CustomButton* button) const
{
    if (button)
        button->applyModifier(*this);
}
