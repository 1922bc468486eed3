/*
 * Makes fonts by pairing a fixed face name with the caller's size and handing both to
 * FontsFactory, which alone decides what font comes back.
 */
#include "Views/Controls/Styling/NSFontBrisko.h"

#include "Views/Controls/Styling/FontsFactory.h"

QFont NSFontBrisko::helveticaNeueOfSize(double size)
{
    return FontsFactory::fontWithName(FontName::helveticaNeue, size);
}

QFont NSFontBrisko::helveticaNeueLightOfSize(double size)
{
    return FontsFactory::fontWithName(FontName::helveticaNeueLight, size);
}

QFont NSFontBrisko::helveticaNeueMediumOfSize(double size)
{
    return FontsFactory::fontWithName(FontName::helveticaNeueMedium, size);
}
