/*
 * Builds colour values tagged by kind and turns them into Qt colours and brushes when something is
 * drawn. The other component factories pass through fromRgb, and catalogColor adds its two names
 * to what that returns. Components are stored as given, without clamping.
 */
#include "Platform/UI/Color.h"

#include "Platform/UI/Image.h"

#include <QPixmap>

namespace Platform {

Color Color::fromRgb(double red, double green, double blue, double alpha)
{
    Color color;
    color.m_kind = Kind::Components;
    color.m_red = red;
    color.m_green = green;
    color.m_blue = blue;
    color.m_alpha = alpha;
    return color;
}

Color Color::fromFloats(float red, float green, float blue, float alpha)
{
    return fromRgb(double(red), double(green), double(blue), double(alpha));
}

Color Color::fromRgb255(int red, int green, int blue, double alpha)
{
    // Dividing by 255.0 keeps the fraction: 128 becomes about 0.502, where integer division would
    // give 0.
    return fromRgb(red / 255.0, green / 255.0, blue / 255.0, alpha);
}

Color Color::pattern(const QString& imageName)
{
    Color color;
    color.m_kind = Kind::Pattern;
    color.m_patternImageName = imageName;
    return color;
}

Color Color::catalogColor(const QString& listName, const QString& colorName)
{
    // The few catalogue colours the program names, in their light look.
    Color color = colorName == QLatin1String("disabledControlTextColor") ? fromRgb(0, 0, 0, 0.25)
        : colorName == QLatin1String("controlTextColor")                 ? fromRgb(0, 0, 0, 0.85)
                                                                         : fromRgb(0, 0, 0);
    // The names leave the drawn colour as it is but count in operator==, so a catalogue black is
    // not equal to black().
    color.m_catalogName = listName;
    color.m_colorName = colorName;
    return color;
}

QColor Color::toQColor() const
{
    switch (m_kind) {
    case Kind::None:
        return {};
    case Kind::Pattern:
        return QColor(Qt::transparent);
    case Kind::Components:
        break;
    }
    return QColor::fromRgbF(float(m_red), float(m_green), float(m_blue), float(m_alpha));
}

QBrush Color::toBrush() const
{
    if (m_kind != Kind::Pattern)
        return isValid() ? QBrush(toQColor()) : QBrush();
    // The image is looked up at each call. It tiles at its own size, one pixel to a point, since
    // pixmap gets no ratio here.
    const Image image = Image::named(m_patternImageName);
    if (image.isNull())
        return QBrush(Qt::transparent);
    return QBrush(image.pixmap(image.size()));
}

bool Color::operator==(const Color& other) const
{
    // Doubles are compared exactly, so 234/255 given as floats and the same value from fromRgb255
    // are unequal.
    return m_kind == other.m_kind && m_red == other.m_red && m_green == other.m_green && m_blue == other.m_blue
        && m_alpha == other.m_alpha && m_patternImageName == other.m_patternImageName
        && m_catalogName == other.m_catalogName && m_colorName == other.m_colorName;
}

} // namespace Platform
