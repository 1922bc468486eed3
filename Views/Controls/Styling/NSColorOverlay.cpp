/*
 * Makes one constant colour, dividing by 255.0 because integer division would give 0.
 */
#include "Views/Controls/Styling/NSColorOverlay.h"

Platform::Color NSColorOverlay::overlayBackgroundColor()
{
    return Platform::Color::fromRgb(28 / 255.0, 31 / 255.0, 37 / 255.0, 0.6);
}
