/*
 * Makes fonts in three weights of one family through FontsFactory; the weight lies in the face
 * name, and the size passes through unchanged.
 */
#include "Views/Controls/Styling/NSFontOpenSans.h"

#include "Views/Controls/Styling/FontsFactory.h"

QFont NSFontOpenSans::openSansWithSize(double size)
{
    return FontsFactory::fontWithName(FontName::openSans, size);
}

QFont NSFontOpenSans::openSansSemiboldWithSize(double size)
{
    return FontsFactory::fontWithName(FontName::openSansSemibold, size);
}

QFont NSFontOpenSans::openSansBoldWithSize(double size)
{
    return FontsFactory::fontWithName(FontName::openSansBold, size);
}
