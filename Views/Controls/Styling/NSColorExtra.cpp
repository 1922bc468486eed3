/*
 * Builds the palette's colours by a few routes: whole components from 0 to 255, single-precision
 * fractions, hexadecimal strings, and ready-made platform colours. Only the hexadecimal route
 * keeps state. It looks in a process-wide cache under the exact string, parses on a miss, and
 * stores the result if it is valid. One mutex guards the cache in lookup, insertion, counting and
 * clearing, while parsing runs outside it. The named colours have no order of calls among them,
 * and clearing the cache only means that strings are parsed again.
 */
#include "Views/Controls/Styling/NSColorExtra.h"

#include <QHash>

#include <mutex>

namespace {

// Not recursive: code that holds it must not call another function here that locks it, or the
// thread would block on itself.
std::mutex g_hexCacheLock;
// The table is made on the first call, so it does not depend on the initialisation order of
// globals. It comes back by reference, so the caller must hold g_hexCacheLock for as long as it
// uses the table or an iterator into it.
QHash<QString, Platform::Color>& hexCache()
{
    static QHash<QString, Platform::Color> cache;
    return cache;
}

Platform::Color components(int red, int green, int blue)
{
    return Platform::Color::fromRgb255(red, green, blue);
}

// The division is done in float, so the quotient carries float rounding even after widening: 234 /
// 255.0f is about 0.9176 but not the same double as 234 / 255.0. Swapping this for components()
// can therefore change the low digits of a colour.
Platform::Color singlePrecision(int red, int green, int blue)
{
    return NSColorExtra::properColorWithRed(red / 255.0f, green / 255.0f, blue / 255.0f, 1.0f);
}

// Passes no error object, so a literal of a wrong length would yield no colour and no message.
// Keep the literals at 3, 4, 6 or 8 digits.
Platform::Color hex(const char* digits)
{
    return NSColorExtra::colorWithHexString(QString::fromLatin1(digits));
}

} // namespace

QColorSpace NSColorExtra::currentColorSpace()
{
    return QColorSpace(QColorSpace::SRgb);
}

Platform::Color NSColorExtra::properColorWithRed(float red, float green, float blue, float alpha)
{
    return Platform::Color::fromFloats(red, green, blue, alpha);
}

Platform::Color NSColorExtra::colorWithHexString(const QString& hex, Platform::Error* error)
{
    // Only a null string leaves here, with `error` untouched. An empty string that is not null
    // goes on to the parser and fails there for its length.
    if (hex.isNull())
        return {};
    {
        // The lock covers the lookup and the copy of the found colour, then is released before
        // parsing, so that the insertion below can take it again.
        std::lock_guard lock(g_hexCacheLock);
        auto found = hexCache().constFind(hex);
        if (found != hexCache().constEnd())
            return *found;
    }
    // Two threads that miss on the same string may both parse it. That does no harm: both get the
    // same colour, and the later insertion replaces an equal entry.
    const Platform::Color color = colorWithHexStringNotCacheable(hex, error);
    // Failures are not stored, so a bad string is parsed again on each call and fills `error` each
    // time.
    if (color.isValid()) {
        std::lock_guard lock(g_hexCacheLock);
        hexCache().insert(hex, color);
    }
    return color;
}

Platform::Color NSColorExtra::colorWithHexStringNotCacheable(const QString& hex, Platform::Error* error)
{
    const QString digits = QString(hex).remove(QLatin1Char('#')).toUpper();
    // Stays fully opaque for the 3-digit and 6-digit forms, which carry no alpha.
    double alpha = 1.0;
    double red = 0;
    double green = 0;
    double blue = 0;
    switch (digits.size()) {
    case 3:
        red = colorComponentFrom(digits, 0, 1);
        green = colorComponentFrom(digits, 1, 1);
        blue = colorComponentFrom(digits, 2, 1);
        break;
    // Alpha comes first, not last: "8F00" gives alpha 136/255 (about 0.53), red 1, green 0 and
    // blue 0.
    case 4:
        alpha = colorComponentFrom(digits, 0, 1);
        red = colorComponentFrom(digits, 1, 1);
        green = colorComponentFrom(digits, 2, 1);
        blue = colorComponentFrom(digits, 3, 1);
        break;
    case 6:
        red = colorComponentFrom(digits, 0, 2);
        green = colorComponentFrom(digits, 2, 2);
        blue = colorComponentFrom(digits, 4, 2);
        break;
    // Alpha leads here too: "80FF0000" is red at alpha 128/255, about 0.5.
    case 8:
        alpha = colorComponentFrom(digits, 0, 2);
        red = colorComponentFrom(digits, 2, 2);
        green = colorComponentFrom(digits, 4, 2);
        blue = colorComponentFrom(digits, 6, 2);
        break;
    default:
        // `error` is written only on this path and is not reset on success, so callers should
        // judge by the returned colour.
        if (error) {
            const QString reason = QStringLiteral("Color value %1 is invalid.  It should be a hex value of the form "
                                                  "#RBG, #ARGB, #RRGGBB, or #AARRGGBB")
                                       .arg(hex);
            *error
                = Platform::Error(InvalidColorValueName, 0, { { Platform::Error::LocalizedDescriptionKey, reason } });
        }
        return {};
    }
    return Platform::Color::fromRgb(red, green, blue, alpha);
}

double NSColorExtra::colorComponentFrom(const QString& string, int start, int length)
{
    QString piece = string.mid(start, length);
    // Doubling suits a piece of one character, as "8" becomes "88", which is 136/255. The callers
    // here pass a length of 1 or 2 only.
    if (length != 2)
        piece += piece;
    // A piece that is no hexadecimal number reads as 0.
    return piece.toUInt(nullptr, 16) / 255.0;
}

bool NSColorExtra::isHexStringCached(const QString& hex)
{
    std::lock_guard lock(g_hexCacheLock);
    return hexCache().contains(hex);
}

// Counts spellings, not distinct colours: "fff", "#fff" and "FFF" make three entries.
qsizetype NSColorExtra::hexCacheCount()
{
    std::lock_guard lock(g_hexCacheLock);
    return hexCache().size();
}

// Colours already handed out are copies and stay as they are.
void NSColorExtra::clearHexCache()
{
    std::lock_guard lock(g_hexCacheLock);
    hexCache().clear();
}

Platform::Color NSColorExtra::welcomeBackgroundColor()
{
    return components(244, 245, 250);
}

Platform::Color NSColorExtra::welcomeTextColor()
{
    return components(76, 78, 84);
}

Platform::Color NSColorExtra::welcomeButtonTextColor()
{
    return components(70, 141, 214);
}

Platform::Color NSColorExtra::commonTextColor()
{
    return components(76, 78, 84);
}

Platform::Color NSColorExtra::commonBackgroundColor()
{
    return components(230, 230, 235);
}

Platform::Color NSColorExtra::commonTableviewBackgroundColor()
{
    return components(255, 255, 255);
}

Platform::Color NSColorExtra::bottomBarColor()
{
    return components(244, 245, 250);
}

Platform::Color NSColorExtra::bottomBarSeparatorColor()
{
    return components(219, 221, 229);
}

Platform::Color NSColorExtra::toolbarBackgroundColor()
{
    return components(244, 245, 250);
}

Platform::Color NSColorExtra::toolbarTitleTextColor()
{
    return components(129, 135, 149);
}

// A pattern given by name, so there are no component values to adjust here.
Platform::Color NSColorExtra::grayTextureColor()
{
    return Platform::Color::pattern(QStringLiteral("site_bg"));
}

// Parses to 219, 221, 230, one step of blue away from bottomBarSeparatorColor (219, 221, 229).
Platform::Color NSColorExtra::applicationsSeparatorColor()
{
    return hex("dbdde6");
}

Platform::Color NSColorExtra::appsListTableHeaderColor()
{
    return components(140, 145, 158);
}

Platform::Color NSColorExtra::appsListGroupColor()
{
    return components(244, 245, 250);
}

Platform::Color NSColorExtra::appsListCellColor()
{
    return components(255, 255, 255);
}

Platform::Color NSColorExtra::appsListGroupItemCellColor()
{
    return hex("fafafa");
}

Platform::Color NSColorExtra::appsListCellSeparatorColor()
{
    return components(246, 246, 246);
}

// Equal to appsListCellSeparatorColor but written out separately, so a change to one does not
// reach the other.
Platform::Color NSColorExtra::appsListCellSelectedSeparatorColor()
{
    return components(246, 246, 246);
}

Platform::Color NSColorExtra::appsListTableFooterColor()
{
    return components(186, 188, 198);
}

Platform::Color NSColorExtra::appsListTableHeaderBottomSeparatorColor()
{
    return singlePrecision(234, 235, 241);
}

Platform::Color NSColorExtra::appsListTableHeaderTopSeparatorColor()
{
    return singlePrecision(234, 235, 241);
}

// In whole components: 206, 220, 234.
Platform::Color NSColorExtra::appsListSelectedCellBordersColor()
{
    return hex("cedcea");
}

Platform::Color NSColorExtra::appsListExtensionSelectedBordersColor()
{
    return hex("d7d7d7");
}

Platform::Color NSColorExtra::dependenciesBackgroundColor()
{
    return components(255, 255, 255);
}

Platform::Color NSColorExtra::dependenciesTableHeaderColor()
{
    return components(255, 255, 255);
}

Platform::Color NSColorExtra::dependenciesGroupCellColor()
{
    return components(244, 245, 250);
}

Platform::Color NSColorExtra::dependenciesCellColor()
{
    return components(255, 255, 255);
}

Platform::Color NSColorExtra::dependenciesCellSeparatorColor()
{
    return components(246, 246, 246);
}

Platform::Color NSColorExtra::dependenciesSelectedCellColor()
{
    return components(231, 243, 255);
}

Platform::Color NSColorExtra::dragAndDropHintBackgroundColor()
{
    return hex("ffffff");
}

Platform::Color NSColorExtra::selectedFilesBackgroundColor()
{
    return components(255, 255, 255);
}

Platform::Color NSColorExtra::selectedFilesBottomBarColor()
{
    return components(244, 245, 250);
}

Platform::Color NSColorExtra::selectedFilesSeparatorColor()
{
    return components(219, 221, 229);
}

// In whole components: 94, 97, 103.
Platform::Color NSColorExtra::selectedFilesCellTextColor()
{
    return hex("5e6167");
}

Platform::Color NSColorExtra::selectedFilesHeaderCellTextColor()
{
    return singlePrecision(131, 138, 145);
}

Platform::Color NSColorExtra::categoryBackgroundColor()
{
    return components(236, 239, 244);
}

Platform::Color NSColorExtra::toolbarTopBackgroundColor()
{
    return components(245, 245, 245);
}

Platform::Color NSColorExtra::toolbarTopShadowColor()
{
    return components(196, 203, 207);
}

Platform::Color NSColorExtra::toolbarShadowSeparatorColor()
{
    return components(193, 199, 204);
}

Platform::Color NSColorExtra::toolbarBottomBackgroundColor()
{
    return components(222, 222, 228);
}

Platform::Color NSColorExtra::toolbarBottomShadowColor()
{
    return components(242, 242, 242);
}

// In whole components: 211, 218, 222, darker than the bottom separator's 235, 239, 241.
Platform::Color NSColorExtra::appInfoBarTopSeparatorColor()
{
    return hex("d3dade");
}

Platform::Color NSColorExtra::appInfoBarBackgroundColor()
{
    return hex("f9f9f9");
}

Platform::Color NSColorExtra::appInfoBarBottomSeparatorColor()
{
    return hex("ebeff1");
}

Platform::Color NSColorExtra::preferencesTableViewBg()
{
    return Platform::Color::white();
}
