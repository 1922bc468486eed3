/*
 * Holds optional text attributes, lays one set over another and turns a set into a Qt character
 * format. An unset attribute means "not stated", which differs from a value that is set to
 * nothing: it lets the lower set show through in mergedWith. The paragraph style and the cursor
 * take no part in toCharFormat.
 */
#include "Platform/UI/TextAttributes.h"

#include <QFontMetricsF>
#include <QTextCharFormat>

namespace Platform {

namespace {

// An unset value never erases one already there, so in mergedWith the other set wins only where it
// states something. An underline set to None does replace an existing one.
template <class T> void take(std::optional<T>& into, const std::optional<T>& from)
{
    if (from)
        into = from;
}

} // namespace

bool TextAttributes::isEmpty() const
{
    return !font && !foregroundColor && !backgroundColor && !paragraphStyle && !baselineOffset && !underlineStyle
        && !link && !cursor;
}

TextAttributes TextAttributes::mergedWith(const TextAttributes& other) const
{
    TextAttributes result = *this;
    take(result.font, other.font);
    take(result.foregroundColor, other.foregroundColor);
    take(result.backgroundColor, other.backgroundColor);
    take(result.paragraphStyle, other.paragraphStyle);
    take(result.baselineOffset, other.baselineOffset);
    take(result.underlineStyle, other.underlineStyle);
    take(result.link, other.link);
    take(result.cursor, other.cursor);
    return result;
}

QTextCharFormat TextAttributes::toCharFormat() const
{
    QTextCharFormat format;
    // The font comes first because FontPropertiesAll writes its underline too, which would
    // overwrite the underline chosen below.
    if (font)
        format.setFont(*font, QTextCharFormat::FontPropertiesAll);
    if (foregroundColor && foregroundColor->isValid())
        format.setForeground(foregroundColor->toBrush());
    if (backgroundColor && backgroundColor->isValid())
        format.setBackground(backgroundColor->toBrush());
    if (underlineStyle && *underlineStyle != int(UnderlineStyle::None)) {
        // This call selects the single line, so another style has to be set after it.
        format.setFontUnderline(true);
        if (*underlineStyle == int(UnderlineStyle::Double))
            format.setUnderlineStyle(QTextCharFormat::DashUnderline);
    }
    if (link) {
        format.setAnchor(true);
        format.setAnchorHref(link->toString());
    }
    // A baseline offset lifts the text by that many points (negative lowers
    // it); Qt's layout takes it as a percentage of the font's height.
    if (baselineOffset && *baselineOffset != 0.0f) {
        // With a font height of 20, an offset of 5 becomes 25 percent. Without a font of its own
        // the set is measured with the default one, and the check on the height avoids a division
        // by zero.
        const QFontMetricsF metrics(font ? *font : QFont());
        if (metrics.height() > 0)
            format.setBaselineOffset(double(*baselineOffset) * 100.0 / metrics.height());
    }
    return format;
}

// Unset and set to nothing compare as different, even where both give the same format, such as no
// underline and an underline of None.
bool TextAttributes::operator==(const TextAttributes& other) const
{
    return font == other.font && foregroundColor == other.foregroundColor && backgroundColor == other.backgroundColor
        && paragraphStyle == other.paragraphStyle && baselineOffset == other.baselineOffset
        && underlineStyle == other.underlineStyle && link == other.link && cursor == other.cursor;
}

} // namespace Platform
