/*
 * Checks the ready-made bridges that give labels their look. Each is fetched, fed a short string
 * with a bold part, and the attributes of a plain and a bold character are compared with the
 * expected fonts, colours and paragraph settings. The bridges are shared objects, so a change to
 * one is seen by every later caller, whereas the default paragraph is handed out fresh each time.
 */
#include <gtest/gtest.h>

#include "Views/Controls/Styling/FontsFactory.h"
#include "Views/Controls/Styling/MarkupTextStyles.h"
#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Controls/Styling/NSFontOpenSans.h"

namespace MarkupTextStylesTestFile {

using Platform::LineBreakMode;
using Platform::TextAlignment;

TEST(MarkupTextStyles, TheBottomBarLabelIsSharedAndStylesItsBoldWord)
{
    const auto bridge = MarkupTextStyles::bottomBarStatusLabel();
    // Comparing shared pointers compares addresses, so this demands the very same bridge on a
    // second call and not merely an equal one.
    EXPECT_EQ(bridge, MarkupTextStyles::bottomBarStatusLabel());
    const Platform::AttributedString text = bridge->convertString("<b>3 items</b> selected");
    const auto bold = text.attributesAt(0);
    // The last character lies outside the bold tag, so it shows the default style, while index 0
    // shows the bold one.
    const auto rest = text.attributesAt(text.length() - 1);
    EXPECT_EQ(bold.foregroundColor, Platform::Color::fromRgb255(42, 89, 139));
    EXPECT_EQ(bold.font, FontsFactory::fontWithName(FontName::helveticaNeueMedium, 18));
    EXPECT_EQ(rest.foregroundColor, NSColorExtra::commonTextColor());
    EXPECT_EQ(rest.font, FontsFactory::fontWithName(FontName::helveticaNeueLight, 18));
    // The bold word must agree with the rest on alignment and line breaking, or one line of text
    // would carry two different paragraph styles.
    for (const auto& attributes : { bold, rest }) {
        EXPECT_EQ(attributes.paragraphStyle->alignment, TextAlignment::Right);
        EXPECT_EQ(attributes.paragraphStyle->lineBreakMode, LineBreakMode::TruncatingTail);
    }
}

TEST(MarkupTextStyles, EveryBridgeHasItsLook)
{
    const struct {
        const char* name;
        std::shared_ptr<MarkupTextBridge> bridge;
        TextAlignment alignment;
        LineBreakMode lineBreak;
        // An empty value means that the bridge must leave the colour unset, not that the colour
        // goes unchecked.
        std::optional<Platform::Color> color;
        QFont font;
        // An empty value means that bold text is expected in the same font as the plain text.
        std::optional<QFont> bold;
    } cases[] = {
        { "grandAccess", MarkupTextStyles::grandAccessMarkupBridge(), TextAlignment::Center,
            LineBreakMode::TruncatingTail, NSColorExtra::welcomeTextColor(), NSFontOpenSans::openSansWithSize(18),
            NSFontOpenSans::openSansSemiboldWithSize(18) },
        { "rateRemindMeLater", MarkupTextStyles::rateDialogRemindMeLaterBridge(), TextAlignment::Center,
            LineBreakMode::TruncatingTail, Platform::Color::fromRgb255(77, 90, 184), FontsFactory::systemFontOfSize(16),
            std::nullopt },
        { "welcomeUnderTitle", MarkupTextStyles::welcomeScreenLabelUnderTitleStyle(), TextAlignment::Center,
            LineBreakMode::TruncatingTail, NSColorExtra::welcomeTextColor(), NSFontOpenSans::openSansWithSize(18),
            NSFontOpenSans::openSansSemiboldWithSize(18) },
        { "welcomeClickConfirm", MarkupTextStyles::welcomeScreenClickConfirmStyle(), TextAlignment::Center,
            LineBreakMode::WordWrapping, std::nullopt, NSFontOpenSans::openSansWithSize(14),
            NSFontOpenSans::openSansSemiboldWithSize(14) },
        { "supportedDocumentTypes", MarkupTextStyles::supportedDocumentTypesNameStyle(), TextAlignment::Left,
            LineBreakMode::TruncatingTail, NSColorExtra::commonTextColor(), NSFontOpenSans::openSansWithSize(13),
            NSFontOpenSans::openSansSemiboldWithSize(13) },
    };
    for (const auto& c : cases) {
        // Index 0 is the plain letter and index 1 the bold one, so this one string shows both
        // styles.
        const auto text = c.bridge->convertString("a<b>b</b>");
        const auto plain = text.attributesAt(0);
        EXPECT_EQ(plain.paragraphStyle->alignment, c.alignment) << c.name;
        EXPECT_EQ(plain.paragraphStyle->lineBreakMode, c.lineBreak) << c.name;
        EXPECT_FALSE(plain.paragraphStyle->allowsDefaultTighteningForTruncation) << c.name;
        EXPECT_EQ(plain.foregroundColor, c.color) << c.name;
        EXPECT_EQ(plain.font, c.font) << c.name;
        // For the row without a bold font this falls back to the plain one, which proves that the
        // tag changes nothing there.
        EXPECT_EQ(text.attributesAt(1).font, c.bold.value_or(c.font)) << c.name;
    }
}

TEST(MarkupTextStyles, ASetterReplacesTheSharedBridgeAndParagraphsAreFresh)
{
    // The original is kept so that it can be put back below. Otherwise later tests in this process
    // would get the empty replacement, and the look checked above would depend on the order of the
    // tests.
    const auto original = MarkupTextStyles::supportedDocumentTypesNameStyle();
    auto replacement = std::make_shared<MarkupTextBridge>();
    MarkupTextStyles::setSupportedDocumentTypesNameStyle(replacement);
    EXPECT_EQ(MarkupTextStyles::supportedDocumentTypesNameStyle(), replacement);
    MarkupTextStyles::setSupportedDocumentTypesNameStyle(original);

    Platform::ParagraphStyle first = MarkupTextStyles::defaultParagraph();
    first.alignment = TextAlignment::Right;
    // Editing the returned paragraph changes only this copy. Were it shared, the right alignment
    // would turn up in everything built from the default afterwards.
    EXPECT_NE(first, MarkupTextStyles::defaultParagraph());
    EXPECT_EQ(MarkupTextStyles::defaultParagraph().alignment, TextAlignment::Natural);
}

} // namespace MarkupTextStylesTestFile
