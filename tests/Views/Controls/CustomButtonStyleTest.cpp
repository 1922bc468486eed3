/*
 * Verifies how small edits build up a button style and how the finished style reaches the text of
 * a button. An edit, alone or grouped in a compound, changes fields of a CustomButtonStyle through
 * modify; apply then derives the paragraph style and hands font, colours and offsets to a normal
 * and an alternate text bridge. The table tests run each edit or named look on a fresh style and
 * compare it with a second fresh style filled in by hand, so a field changed by mistake fails as
 * surely as one left out. Calls on the same style add up, and the last write to a field wins.
 */
#include <gtest/gtest.h>

#include "Views/Controls/Styling/CompoundCustomButtonStyleModifier.h"
#include "Views/Controls/Styling/CustomButtonStyle.h"
#include "Views/Controls/Styling/MarkupTextBridge.h"
#include "Views/Controls/Styling/NSColorExtra.h"

#include <functional>

namespace CustomButtonStyleTestFile {

using M = CustomButtonStyleDefaultModifier;

namespace {

// Takes the digits without a leading "#", in either letter case: both "2c5889" and "4F6BB3" are
// passed below.
Platform::Color hex(const char* digits)
{
    return NSColorExtra::colorWithHexString(QString::fromLatin1(digits));
}

Platform::Image image(const char* name)
{
    // Two lookups of one name must compare equal, because the edit under test and the expected
    // style each fetch their own image. Null images compare equal as well, so a misspelt name on
    // both sides would match; the isNull checks after the edit table are there for that.
    return Platform::Image::named(QString::fromLatin1(name));
}

// Every field but the paragraph style, which only apply() fills.
bool sameFields(const CustomButtonStyle& a, const CustomButtonStyle& b)
{
    // A field added to CustomButtonStyle has to be added here too, otherwise an edit could change
    // it and the table tests would not notice. The paragraph style stays out because modify is not
    // what fills it.
    return a.font == b.font && a.textColor == b.textColor && a.alternateTextColor == b.alternateTextColor
        && a.fontBaselineOffset == b.fontBaselineOffset
        && a.horizontalContentSizeIncrease == b.horizontalContentSizeIncrease && a.minContentWidth == b.minContentWidth
        && a.headIndent == b.headIndent && a.tailIndent == b.tailIndent && a.alignment == b.alignment
        && a.lineBreakMode == b.lineBreakMode
        && a.allowsDefaultTighteningForTruncation == b.allowsDefaultTighteningForTruncation
        && a.alphaValueForDisabledState == b.alphaValueForDisabledState && a.image == b.image
        && a.alternateImage == b.alternateImage && a.backgroundStyle == b.backgroundStyle
        && a.underlineStyle == b.underlineStyle;
}

using Edit = std::function<void(CustomButtonStyle&)>;

// Both values are positive distances at this stage. The sign of the tail indent changes only in
// apply, where 20 becomes -20 in the paragraph style.
void margins(CustomButtonStyle& s, double head, double tail)
{
    s.headIndent = head;
    s.tailIndent = tail;
}

// The normal image comes first. Most pairs put the "_click" image second, but whiteBG1 has them
// swapped, with "CustomButtonWhiteBG1_click" as its normal image, so the order of the arguments
// has to be kept.
void images(CustomButtonStyle& s, const char* normal, const char* alternate)
{
    s.image = image(normal);
    s.alternateImage = image(alternate);
}

} // namespace

TEST(CustomButtonStyle, ANewStyleHasTheDefaults)
{
    // These defaults are the baseline of the table tests: any field an expected lambda leaves
    // alone must still hold its value from here.
    CustomButtonStyle style;
    EXPECT_FALSE(style.font.has_value());
    EXPECT_EQ(style.textColor, Platform::Color::black());
    // Unset differs from black: with no alternate colour, apply gives the alternate title the text
    // colour, whatever that is by then.
    EXPECT_FALSE(style.alternateTextColor.has_value());
    EXPECT_EQ(style.fontBaselineOffset, 0.0f);
    EXPECT_FALSE(style.minContentWidth.has_value());
    EXPECT_EQ(style.alignment, Platform::TextAlignment::Natural);
    EXPECT_EQ(style.lineBreakMode, Platform::LineBreakMode::Clipping);
    EXPECT_EQ(style.alphaValueForDisabledState, 0.5);
    EXPECT_TRUE(style.image.isNull());
    EXPECT_EQ(style.backgroundStyle, 0);
    EXPECT_EQ(style.underlineStyle, 0);
}

TEST(CustomButtonStyleDefaultModifier, EachEditSetsItsFieldsAndNoOthers)
{
    // Computed once and shared by the two unremovable cases, whose lambdas therefore capture by
    // reference. The table is used only within this test, so the reference stays valid.
    const Platform::Color unremovable = Platform::Color::fromFloats(106 / 255.0f, 112 / 255.0f, 133 / 255.0f, 1.0f);
    // Each row pairs an edit with a lambda that makes the same change by hand. The rows must stand
    // in the order of the enum, because the loop compares each case's number with its index. The
    // four openSans rows expect a baseline offset of 2 and no font, so an edit that set one would
    // fail.
    const struct {
        M::Case editCase;
        Edit expected;
    } cases[] = {
        { M::openSans13, [](auto& s) { s.fontBaselineOffset = 2.0f; } },
        { M::openSans14, [](auto& s) { s.fontBaselineOffset = 2.0f; } },
        { M::openSans15, [](auto& s) { s.fontBaselineOffset = 2.0f; } },
        { M::openSans16, [](auto& s) { s.fontBaselineOffset = 2.0f; } },
        { M::horizontalContentSizePlus4, [](auto& s) { s.horizontalContentSizeIncrease = 4; } },
        { M::textMargin40, [](auto& s) { margins(s, 40, 40); } },
        { M::textMargin20, [](auto& s) { margins(s, 20, 20); } },
        { M::textMargin15, [](auto& s) { margins(s, 15, 15); } },
        { M::textMargin10, [](auto& s) { margins(s, 10, 10); } },
        { M::textMargin20_10, [](auto& s) { margins(s, 20, 10); } },
        { M::minWidth80, [](auto& s) { s.minContentWidth = 80; } },
        { M::minWidth105, [](auto& s) { s.minContentWidth = 105; } },
        { M::minWidth135, [](auto& s) { s.minContentWidth = 135; } },
        { M::minWidth165, [](auto& s) { s.minContentWidth = 165; } },
        { M::minWidth320, [](auto& s) { s.minContentWidth = 320; } },
        { M::minWidth220, [](auto& s) { s.minContentWidth = 220; } },
        { M::whiteText, [](auto& s) { s.textColor = Platform::Color::white(); } },
        { M::blackText, [](auto& s) { s.textColor = Platform::Color::black(); } },
        { M::blueBG1, [](auto& s) { images(s, "CustomButtonBlueBG1", "CustomButtonBlueBG1_click"); } },
        { M::NSColorBlueText, [](auto& s) { s.textColor = Platform::Color::fromRgb(0, 0, 1); } },
        { M::blueText, [](auto& s) { s.textColor = Platform::Color::fromRgb255(0x2c, 0x58, 0x89); } },
        { M::textColor4F6BB3, [](auto& s) { s.textColor = Platform::Color::fromRgb255(0x4f, 0x6b, 0xb3); } },
        { M::textColor6B7086, [](auto& s) { s.textColor = Platform::Color::fromRgb255(0x6b, 0x70, 0x86); } },
        { M::textColorB2F1FF, [](auto& s) { s.textColor = Platform::Color::fromRgb255(0xb2, 0xf1, 0xff); } },
        { M::whiteBG1, [](auto& s) { images(s, "CustomButtonWhiteBG1_click", "CustomButtonWhiteBG1"); } },
        { M::lightGrayWithWhiteCklickedStateAndBlueBorderBG1,
            [](auto& s) { images(s, "CustomButtonWhiteBG1", "CustomButtonWhiteBG1_click"); } },
        { M::commonText, [](auto& s) { s.textColor = Platform::Color::fromRgb255(76, 78, 84); } },
        { M::darkGreyBG1, [](auto& s) { images(s, "CustomButtonDarkGreyBG1", "CustomButtonDarkGreyBG1_click"); } },
        { M::yellowText,
            [](auto& s) { s.textColor = Platform::Color::fromFloats(1.0f, 249 / 255.0f, 152 / 255.0f, 1.0f); } },
        { M::yellowBG1, [](auto& s) { images(s, "CustomButtonYellowBG1", "CustomButtonYellowBG1_click"); } },
        { M::unremovableAlertButtonTitle,
            [&](auto& s) {
                s.textColor = unremovable;
                margins(s, 13, 13);
            } },
        { M::unremovableAlertButtonTitleWithIcon,
            [&](auto& s) {
                s.textColor = unremovable;
                // Same colour and head margin as the case without an icon; only the tail margin
                // differs, 32 against 13.
                margins(s, 13, 32);
            } },
        { M::blueBG2, [](auto& s) { images(s, "CustomButtonBlueBG2", "CustomButtonBlueBG2_click"); } },
        { M::fontBaselineOffset1, [](auto& s) { s.fontBaselineOffset = 1.0f; } },
        { M::showAppButtonColor, [](auto& s) { s.textColor = Platform::Color::fromRgb255(0x38, 0x63, 0x93); } },
        { M::oneClickUninstallButton,
            [](auto& s) {
                // The only row that sets an alternate text colour. It changes six fields in one
                // edit, which is why the apply test further down starts from it.
                s.textColor = Platform::Color::fromRgb255(0x21, 0x4f, 0x80);
                s.alternateTextColor = Platform::Color::white();
                margins(s, 10, 10);
                s.horizontalContentSizeIncrease = 14;
                s.fontBaselineOffset = 3.0f;
            } },
        { M::newItemBadgeButton,
            [](auto& s) {
                s.textColor = Platform::Color::white();
                margins(s, 7, 7);
                s.backgroundStyle = 0;
            } },
        { M::checkboxLeadingSpacing, [](auto& s) { s.headIndent = 3; } },
        { M::checkboxLeadingSpacing5, [](auto& s) { s.headIndent = 5; } },
        { M::darkCellBackground, [](auto& s) { s.backgroundStyle = 1; } },
        { M::bg102, [](auto& s) { images(s, "CustomButtonBG102", "CustomButtonBG102_click"); } },
        { M::bg103, [](auto& s) { images(s, "CustomButtonBG103", "CustomButtonBG103_click"); } },
        { M::bg104, [](auto& s) { images(s, "CustomButtonBG104", "CustomButtonBG104_click"); } },
        { M::bg105, [](auto& s) { images(s, "CustomButtonBG105", "CustomButtonBG105_click"); } },
        { M::bg106, [](auto& s) { images(s, "CustomButtonBG106", "CustomButtonBG106_click"); } },
        { M::singleUnderline, [](auto& s) { s.underlineStyle = 1; } },
    };
    // Stops the test when the number of rows changes, so a new enum case needs a new row and a new
    // count together.
    ASSERT_EQ(std::size(cases), 46u);
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Pins the numeric value of each case: openSans13 must be 0 and singleUnderline, the last
        // row, 45. Inserting a case in the middle of the enum shifts the later numbers and fails
        // here.
        EXPECT_EQ(int(cases[i].editCase), int(i)) << "numbering";
        // Both styles are created anew for each row, so nothing an earlier edit wrote can hide a
        // missing change or cause a false difference.
        CustomButtonStyle edited;
        M(cases[i].editCase).modify(edited);
        CustomButtonStyle expected;
        cases[i].expected(expected);
        EXPECT_TRUE(sameFields(edited, expected)) << "case " << i;
    }
    // Every image an edit names is one of ours.
    for (const char* name : { "CustomButtonBlueBG1", "CustomButtonWhiteBG1_click", "CustomButtonBG105_click",
             "CustomButtonYellowBG1", "CustomButtonDarkGreyBG1_click", "CustomButtonBlueBG2" })
        EXPECT_FALSE(image(name).isNull()) << name;
}

TEST(CustomButtonStyleDefaultModifier, ImageCasesCarryTheirImage)
{
    CustomButtonStyle style;
    // These two edits carry an image as a value of their own, so they are built by functions and
    // have no row in the numbered table.
    M::withCustomImage(image("checkbox0")).modify(style);
    M::withCustomAlternateImage(image("checkbox1")).modify(style);
    EXPECT_EQ(style.image, image("checkbox0"));
    EXPECT_EQ(style.alternateImage, image("checkbox1"));
    // A null image is still assigned: it replaces "checkbox0" from above and is not taken to mean
    // that the image should stay.
    M::withCustomImage({}).modify(style);
    EXPECT_TRUE(style.image.isNull());
}

TEST(CustomButtonStyleDefaultModifier, PredefinedLooksRunTheirEditsInOrder)
{
    const struct {
        const char* name;
        // A reference, not a copy, so the look has to outlive the table. It does, because the
        // accessors hand out one long-lived object, as the address comparison at the end of the
        // test shows.
        const CompoundCustomButtonStyleModifier& look;
        Edit expected;
    } cases[] = {
        { "blueButtonStyle", M::blueButtonStyle(),
            [](auto& s) {
                // The lambdas describe the finished style, not the steps. Each sets a field no
                // more than once, so the order of lines inside them has no effect on the result.
                s.fontBaselineOffset = 2;
                s.textColor = Platform::Color::white();
                images(s, "CustomButtonBlueBG1", "CustomButtonBlueBG1_click");
                margins(s, 20, 20);
            } },
        { "lightGrayButtonStyle", M::lightGrayButtonStyle(),
            [](auto& s) {
                s.fontBaselineOffset = 2;
                s.textColor = hex("2c5889");
                images(s, "CustomButtonWhiteBG1", "CustomButtonWhiteBG1_click");
                margins(s, 20, 20);
            } },
        { "largeBlueButtonStyle", M::largeBlueButtonStyle(),
            [](auto& s) {
                s.fontBaselineOffset = 2;
                s.textColor = Platform::Color::white();
                images(s, "CustomButtonBlueBG2", "CustomButtonBlueBG2_click");
                // Apart from using the BG2 images, this minimum width is what sets the large look
                // apart from blueButtonStyle; baseline offset, text colour and margins are the
                // same.
                s.minContentWidth = 165;
                margins(s, 20, 20);
            } },
        { "checkboxStyle", M::checkboxStyle(), [](auto& s) { s.headIndent = 3; } },
        { "supportDialogCheckboxStyle", M::supportDialogCheckboxStyle(),
            [](auto& s) {
                s.fontBaselineOffset = 2;
                s.headIndent = 3;
            } },
        { "coreExtensionsLinkStyle", M::coreExtensionsLinkStyle(),
            [](auto& s) {
                s.fontBaselineOffset = 2;
                s.textColor = hex("4F6BB3");
                margins(s, 20, 20);
                s.minContentWidth = 220;
            } },
        { "watcherOfferYesStyle", M::watcherOfferYesStyle(),
            [](auto& s) {
                s.fontBaselineOffset = 2;
                margins(s, 15, 15);
                images(s, "CustomButtonBG104", "CustomButtonBG104_click");
                s.textColor = hex("4F6BB3");
            } },
        { "linkStyle", M::linkStyle(),
            [](auto& s) {
                s.fontBaselineOffset = 2;
                // Must equal the colour that NSColorBlueText builds as RGB (0, 0, 1), not the
                // darker 2c5889 of blueText.
                s.textColor = Platform::Color::blue();
                s.underlineStyle = 1;
            } },
        { "preferencesToolBarButtonStyle", M::preferencesToolBarButtonStyle(),
            [](auto& s) {
                s.textColor = hex("4c4e54");
                s.horizontalContentSizeIncrease = 4;
                s.minContentWidth = 80;
            } },
        { "unremovableHintWithIconStyle", M::unremovableHintWithIconStyle(),
            [](auto& s) {
                s.textColor = Platform::Color::fromFloats(106 / 255.0f, 112 / 255.0f, 133 / 255.0f, 1.0f);
                margins(s, 13, 32);
            } },
    };
    for (const auto& c : cases) {
        CustomButtonStyle edited;
        c.look.modify(edited);
        CustomButtonStyle expected;
        c.expected(expected);
        EXPECT_TRUE(sameFields(edited, expected)) << c.name;
    }
    // Equal addresses mean that repeated calls return the same object and do not build the list of
    // edits again.
    EXPECT_EQ(&M::blueButtonStyle(), &M::blueButtonStyle());
    // Two edits for two changed fields: one brings the baseline offset of 2, the other the head
    // indent of 3.
    EXPECT_EQ(M::supportDialogCheckboxStyle().modifiers().size(), 2);
}

TEST(CompoundCustomButtonStyleModifier, LaterMembersOverwriteEarlierOnes)
{
    CustomButtonStyle style;
    // textMargin20 writes 20 and 20, then textMargin20_10 writes 20 and 10, so the tail ends at
    // 10. Running the pair the other way round on the same style below brings it back to 20. The
    // head is 20 either way, so only the tail shows which edit came last.
    CompoundCustomButtonStyleModifier { M::textMargin20, M::textMargin20_10 }.modify(style);
    EXPECT_EQ(style.headIndent, 20);
    EXPECT_EQ(style.tailIndent, 10);
    CompoundCustomButtonStyleModifier { M::textMargin20_10, M::textMargin20 }.modify(style);
    EXPECT_EQ(style.tailIndent, 20);

    CustomButtonStyle untouched;
    const CustomButtonStyle before = untouched;
    // An empty compound is valid and changes nothing, so the style must still match the copy taken
    // before the call.
    CompoundCustomButtonStyleModifier().modify(untouched);
    EXPECT_TRUE(sameFields(untouched, before));
}

TEST(CustomButtonStyle, ApplyFillsTheParagraphAndBothBridges)
{
    CustomButtonStyle style;
    QFont font(QStringLiteral("Open Sans"));
    font.setPixelSize(14);
    style.font = font;
    // Sets head and tail to 10, the baseline offset to 3 and the alternate colour to white. The
    // tail is then raised to 20 so that it differs from the head, and a mix-up of the two indents
    // in the paragraph style would show.
    M(M::oneClickUninstallButton).modify(style);
    style.tailIndent = 20;
    style.alignment = Platform::TextAlignment::Center;
    MarkupTextBridge normal;
    MarkupTextBridge alternate;
    style.apply(normal, alternate);
    // apply negates the tail indent, 20 becoming -20, and leaves style.tailIndent itself positive.
    // The head indent keeps its sign and goes to both the first line and the lines after it, so
    // wrapped text starts at the same 10.
    EXPECT_EQ(style.paragraphStyle.tailIndent, -20);
    EXPECT_EQ(style.paragraphStyle.headIndent, 10);
    EXPECT_EQ(style.paragraphStyle.firstLineHeadIndent, 10);
    EXPECT_EQ(style.paragraphStyle.alignment, Platform::TextAlignment::Center);
    const auto& n = normal.defaultStyle().attributes;
    const auto& a = alternate.defaultStyle().attributes;
    EXPECT_EQ(n.foregroundColor, hex("214f80"));
    EXPECT_EQ(a.foregroundColor, Platform::Color::white());
    EXPECT_EQ(n.font, font);
    EXPECT_EQ(a.font, font);
    EXPECT_EQ(n.baselineOffset, 3.0f);
    EXPECT_EQ(n.underlineStyle, 0);
    // Both bridges must get the paragraph style that apply has just filled, so it has to be
    // computed before it is handed on.
    EXPECT_EQ(n.paragraphStyle, style.paragraphStyle);
    EXPECT_EQ(a.paragraphStyle, style.paragraphStyle);

    // Without an alternate colour both titles take the text colour; without
    // a font the bridges keep the one they had.
    style.alternateTextColor.reset();
    style.font.reset();
    style.textColor = hex("4F6BB3");
    // Applied to the same two bridges on purpose. The alternate one still holds white from the
    // first call, so finding 4F6BB3 there proves the colour was overwritten, while the unset font
    // must leave the earlier Open Sans in place.
    style.apply(normal, alternate);
    // Reads defaultStyle() again and does not rely on the reference taken before the second apply,
    // so the check holds whether the bridge returns a reference or a copy.
    EXPECT_EQ(alternate.defaultStyle().attributes.foregroundColor, hex("4F6BB3"));
    EXPECT_EQ(alternate.defaultStyle().attributes.font, font);
}

} // namespace CustomButtonStyleTestFile
