#pragma once

#include <optional>

// The font codes the views ask the font factory for.
enum class FontName : int {
    lucidaGrande = 0,
    openSans = 1,
    openSansBold = 2,
    openSansSemibold = 3,
    helvetica = 4,
    helveticaBold = 5,
    helveticaNeue = 6,
    helveticaNeueBold = 7,
    helveticaNeueMedium = 8,
    helveticaNeueLight = 9,
    system = 10,
    boldSystem = 11,
};

// The code of a raw value; none outside 0 to 11.
inline std::optional<FontName> fontNameFromRawValue(int rawValue)
{
    if (rawValue < 0 || rawValue > 11)
        return std::nullopt;
    return FontName(rawValue);
}
