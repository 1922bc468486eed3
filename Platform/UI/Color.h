#pragma once

#include <QBrush>
#include <QColor>
#include <QString>

namespace Platform {

// A colour as the Mac's colour objects hold it: four double-precision sRGB
// components from 0 to 1, or a pattern that tiles a named image. QColor
// keeps only 16 bits a component, so the exact values live here and a
// QColor (or a brush, for a pattern) is made where something is drawn.
// A default-constructed colour is "none".
class Color {
public:
    Color() = default;

    // Components in sRGB, each 0 to 1.
    static Color fromRgb(double red, double green, double blue, double alpha = 1.0);
    // Single-precision components, widened as they are (234/255 as a float
    // is not 234/255.0).
    static Color fromFloats(float red, float green, float blue, float alpha);
    // Components n/255 as doubles.
    static Color fromRgb255(int red, int green, int blue, double alpha = 1.0);
    // A colour that tiles the named image of the application's resources.
    static Color pattern(const QString& imageName);

    // The platform's own named colours.
    static Color white() { return fromRgb(1, 1, 1); }
    static Color black() { return fromRgb(0, 0, 0); }
    static Color blue() { return fromRgb(0, 0, 1); }
    static Color clear() { return fromRgb(0, 0, 0, 0); }
    // Colours of a named catalogue ("System"): each name is one shared
    // colour, so two of them are the same object exactly when list and name
    // agree; a colour of equal components is another colour.
    static Color catalogColor(const QString& listName, const QString& colorName);
    static Color controlTextColor()
    {
        return catalogColor(QStringLiteral("System"), QStringLiteral("controlTextColor"));
    }
    static Color disabledControlTextColor()
    {
        return catalogColor(QStringLiteral("System"), QStringLiteral("disabledControlTextColor"));
    }

    bool isValid() const { return m_kind != Kind::None; }
    bool isPattern() const { return m_kind == Kind::Pattern; }

    double redComponent() const { return m_red; }
    double greenComponent() const { return m_green; }
    double blueComponent() const { return m_blue; }
    double alphaComponent() const { return m_alpha; }
    const QString& patternImageName() const { return m_patternImageName; }
    // The catalogue's names; empty for other colours.
    const QString& catalogNameComponent() const { return m_catalogName; }
    const QString& colorNameComponent() const { return m_colorName; }
    bool isSameObject(const Color& other) const
    {
        return !m_colorName.isEmpty() && m_catalogName == other.m_catalogName && m_colorName == other.m_colorName;
    }

    // The colour to draw with; a pattern draws as its image (toBrush), and
    // as a QColor it is transparent; "none" is an invalid QColor.
    QColor toQColor() const;
    QBrush toBrush() const;
    operator QColor() const { return toQColor(); }

    bool operator==(const Color& other) const;
    bool operator!=(const Color& other) const { return !(*this == other); }

private:
    enum class Kind { None, Components, Pattern };

    Kind m_kind = Kind::None;
    double m_red = 0;
    double m_green = 0;
    double m_blue = 0;
    double m_alpha = 0;
    QString m_patternImageName;
    QString m_catalogName;
    QString m_colorName;
};

} // namespace Platform
