/*
 * Covers reading colours from hexadecimal strings, the cache behind that, and the fixed palettes.
 * A string loses its "#" signs, its length then picks the form, and a valid result is stored under
 * the spelling that was passed in. The cache is static, so each test that counts entries clears it
 * first. The palette tests compare components exactly, which makes the way a component is
 * calculated part of what is checked.
 */
#include <gtest/gtest.h>

#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Controls/Styling/NSColorExtraOld.h"
#include "Views/Controls/Styling/NSColorOverlay.h"

namespace NSColorExtraTestFile {

namespace {

struct Rgba {
    double red, green, blue, alpha;
};

// The ASSERT leaves only this helper, so a caller's loop goes on to its next colour after an
// invalid one. The text in what tells which colour failed.
void expectColor(const Platform::Color& color, Rgba expected, const std::string& what)
{
    ASSERT_TRUE(color.isValid()) << what;
    EXPECT_DOUBLE_EQ(color.redComponent(), expected.red) << what;
    EXPECT_DOUBLE_EQ(color.greenComponent(), expected.green) << what;
    EXPECT_DOUBLE_EQ(color.blueComponent(), expected.blue) << what;
    EXPECT_DOUBLE_EQ(color.alphaComponent(), expected.alpha) << what;
}

// Red, green and blue are given from 0 to 255, but alpha is already a fraction from 0 to 1. A
// hexadecimal alpha must therefore be divided by the caller, as in 136 / 255.0.
Rgba n255(int r, int g, int b, double a = 1.0)
{
    return { r / 255.0, g / 255.0, b / 255.0, a };
}

} // namespace

TEST(NSColorExtra, ReadsEveryHexadecimalForm)
{
    // Entries left by other tests would spoil the count at the end.
    NSColorExtra::clearHexCache();
    // With three or four digits each digit is doubled: in "#ABC", A becomes AA, which is 170. With
    // four or eight digits the alpha comes first, so "8000" is black with alpha 88, or 136 of 255.
    // A "#" is dropped wherever it stands, as "ABC#" and "#12#34#56" show.
    const struct {
        const char* hex;
        Rgba expected;
    } cases[] = {
        { "#ABC", n255(170, 187, 204) },
        { "ABC#", n255(170, 187, 204) },
        { "#FFF", n255(255, 255, 255) },
        { "8000", n255(0, 0, 0, 136 / 255.0) },
        { "8FFF", n255(255, 255, 255, 136 / 255.0) },
        { "80FFFFFF", n255(255, 255, 255, 128 / 255.0) },
        { "#2A598B", n255(42, 89, 139) },
        { "#cedcea", n255(206, 220, 234) },
        { "cedcea", n255(206, 220, 234) },
        { "CEDCEA", n255(206, 220, 234) },
        { "#12#34#56", n255(0x12, 0x34, 0x56) },
    };
    for (const auto& c : cases) {
        Platform::Error error;
        expectColor(NSColorExtra::colorWithHexString(QString::fromLatin1(c.hex), &error), c.expected, c.hex);
        EXPECT_TRUE(error.isNull()) << c.hex;
    }
    // Each spelling is an entry of its own.
    EXPECT_TRUE(NSColorExtra::isHexStringCached("#cedcea"));
    EXPECT_TRUE(NSColorExtra::isHexStringCached("cedcea"));
    EXPECT_TRUE(NSColorExtra::isHexStringCached("CEDCEA"));
    // Every row is spelled differently, so each adds one entry even where the colours are equal:
    // "#ABC" and "ABC#" count as two.
    EXPECT_EQ(NSColorExtra::hexCacheCount(), qsizetype(std::size(cases)));
}

TEST(NSColorExtra, RejectsOtherLengthsWithTheReasonAndCachesNothing)
{
    NSColorExtra::clearHexCache();
    // One valid entry is stored beforehand, so the count of 1 below shows that failures neither
    // add to the cache nor empty it.
    NSColorExtra::colorWithHexString("#fafafa");
    // What counts is the length without the "#": "#ABCDE" has five digits and "#" has none. Only
    // 3, 4, 6 and 8 are accepted.
    for (const char* hex : { "12345", "", "#", "12", "1234567", "123456789", "#ABCDE" }) {
        Platform::Error error;
        EXPECT_FALSE(NSColorExtra::colorWithHexString(QString::fromLatin1(hex), &error).isValid()) << hex;
        EXPECT_EQ(error.domain(), "Invalid color value") << hex;
        // The message quotes the string as it was passed in, with its "#".
        EXPECT_EQ(error.localizedDescription(),
            QStringLiteral("Color value %1 is invalid.  It should be a hex value of the form #RBG, #ARGB, #RRGGBB, "
                           "or #AARRGGBB")
                .arg(QString::fromLatin1(hex)))
            << hex;
    }
    EXPECT_EQ(NSColorExtra::hexCacheCount(), 1);
    EXPECT_FALSE(NSColorExtra::isHexStringCached("12345"));

    // A null string is none, without failing.
    Platform::Error error;
    // A null string differs from the empty one in the list above: both give an invalid colour, but
    // only the empty one reports an error.
    EXPECT_FALSE(NSColorExtra::colorWithHexString(QString(), &error).isValid());
    EXPECT_TRUE(error.isNull());
    EXPECT_EQ(NSColorExtra::hexCacheCount(), 1);
}

TEST(NSColorExtra, NotCacheableBuildsWithoutStoring)
{
    NSColorExtra::clearHexCache();
    expectColor(NSColorExtra::colorWithHexStringNotCacheable("#d7d7d7"), n255(215, 215, 215), "d7d7d7");
    EXPECT_EQ(NSColorExtra::hexCacheCount(), 0);
    // The numbers are a start and a length. A single digit is doubled, so "A" reads as AA, or 170,
    // while two digits from position 2 of "12AB" read as AB, or 171.
    EXPECT_DOUBLE_EQ(NSColorExtra::colorComponentFrom("A", 0, 1), 170 / 255.0);
    EXPECT_DOUBLE_EQ(NSColorExtra::colorComponentFrom("12AB", 2, 2), 171 / 255.0);
}

TEST(NSColorExtra, NamedColoursHaveTheirValues)
{
    using F = Platform::Color (*)();
    const struct {
        const char* name;
        // A pointer to the palette function, so that the loop calls each one and can name it when
        // it fails.
        F color;
        Rgba expected;
    } cases[] = {
        { "welcomeBackgroundColor", &NSColorExtra::welcomeBackgroundColor, n255(244, 245, 250) },
        { "commonTextColor", &NSColorExtra::commonTextColor, n255(76, 78, 84) },
        { "commonBackgroundColor", &NSColorExtra::commonBackgroundColor, n255(230, 230, 235) },
        { "bottomBarSeparatorColor", &NSColorExtra::bottomBarSeparatorColor, n255(219, 221, 229) },
        { "applicationsSeparatorColor", &NSColorExtra::applicationsSeparatorColor, n255(219, 221, 230) },
        { "appsListGroupItemCellColor", &NSColorExtra::appsListGroupItemCellColor, n255(250, 250, 250) },
        { "appsListSelectedCellBordersColor", &NSColorExtra::appsListSelectedCellBordersColor, n255(206, 220, 234) },
        { "dependenciesSelectedCellColor", &NSColorExtra::dependenciesSelectedCellColor, n255(231, 243, 255) },
        { "selectedFilesCellTextColor", &NSColorExtra::selectedFilesCellTextColor, n255(94, 97, 103) },
        { "appInfoBarBottomSeparatorColor", &NSColorExtra::appInfoBarBottomSeparatorColor, n255(235, 239, 241) },
        { "toolbarBottomBackgroundColor", &NSColorExtra::toolbarBottomBackgroundColor, n255(222, 222, 228) },
        { "preferencesTableViewBg", &NSColorExtra::preferencesTableViewBg, n255(255, 255, 255) },
        { "overlayBackgroundColor", &NSColorOverlay::overlayBackgroundColor, n255(28, 31, 37, 0.6) },
        { "old toolbarButtonsTextColor", &NSColorExtraOld::toolbarButtonsTextColor, n255(255, 255, 255) },
        // Names of both palettes answer the current palette's colour.
        { "old commonBackgroundColor", &NSColorExtraOld::commonBackgroundColor, n255(230, 230, 235) },
        { "old toolbarShadowSeparatorColor", &NSColorExtraOld::toolbarShadowSeparatorColor, n255(193, 199, 204) },
    };
    for (const auto& c : cases)
        expectColor(c.color(), c.expected, c.name);
    EXPECT_DOUBLE_EQ(NSColorExtraOld::phantomStickColor().alphaComponent(), 0.1);
    EXPECT_DOUBLE_EQ(NSColorExtraOld::hintBackgroundColor().alphaComponent(), 0.5);
}

TEST(NSColorExtra, SinglePrecisionColoursKeepTheirFloatComponents)
{
    const Platform::Color top = NSColorExtra::appsListTableHeaderTopSeparatorColor();
    const Platform::Color bottom = NSColorExtra::appsListTableHeaderBottomSeparatorColor();
    for (const Platform::Color& color : { top, bottom }) {
        // The division is done in float and only then widened to double. The exact comparison
        // fails if someone changes the constant to a double division, although the two differ by
        // less than 1e-7.
        EXPECT_EQ(color.redComponent(), double(234.0f / 255.0f));
        // Makes sure that the two ways of dividing really give different values here, without
        // which the line above would prove nothing.
        EXPECT_NE(color.redComponent(), 234 / 255.0);
        EXPECT_NEAR(color.redComponent(), 234 / 255.0, 1e-7);
        EXPECT_EQ(color.blueComponent(), double(241.0f / 255.0f));
    }
    EXPECT_EQ(NSColorExtra::selectedFilesHeaderCellTextColor().greenComponent(), double(138.0f / 255.0f));
}

TEST(NSColorExtra, PatternColoursTileTheirImage)
{
    EXPECT_TRUE(NSColorExtra::grayTextureColor().isPattern());
    EXPECT_EQ(NSColorExtra::grayTextureColor().patternImageName(), "site_bg");
    EXPECT_EQ(NSColorExtraOld::lockedFillColor().patternImageName(), "bg_lock");
    // The brush has to repeat an image instead of filling with one solid colour.
    EXPECT_EQ(NSColorExtra::grayTextureColor().toBrush().style(), Qt::TexturePattern);
}

} // namespace NSColorExtraTestFile
