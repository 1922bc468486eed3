/*
 * Follows a small tagged string on its way to styled text. The renderer turns markup into plain
 * text and a list of tag occurrences, and the bridge lays the style kept for each tag over a
 * default one at those places. The remaining tests cover escaping values before they are put into
 * markup, and how styles are stored, merged and copied. The name of the default tag is static and
 * so shared by every bridge, which obliges a test that changes it to set it back.
 */
#include <gtest/gtest.h>

#include "Platform/UI/MarkupRenderer.h"
#include "Views/Controls/Styling/MarkupTextBridge.h"

namespace MarkupTextBridgeTestFile {

namespace {

QFont fontOfSize(int size)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(size);
    return font;
}

} // namespace

// Broken markup is never an error. What can't be read as a tag or entity stays in the text: a "<"
// before a digit or space, an unfinished "<b", or "&amp" without its semicolon. A tag left open
// runs to the end of the text, and a closing tag that matches nothing open is dropped.
TEST(MarkupRenderer, ParsesTagsEntitiesAndMalformedInputTolerantly)
{
    using Occ = Platform::MarkupRenderer::Occurrence;
    const struct {
        const char* markup;
        const char* text;
        // Each occurrence is tag, start and length, counted in the output text and not in the
        // markup. For "<b>x<i>y</i></b>z" the text is "xyz", with b at 0 for 2 characters and i at
        // 1 for 1. The lists are compared in order, the outer tag before the inner.
        QList<Occ> occurrences;
    } cases[] = {
        { "A<b>B</b>", "AB", { { "b", 1, 1 } } },
        { "<b>x<i>y</i></b>z", "xyz", { { "b", 0, 2 }, { "i", 1, 1 } } },
        { "<a href=\"http://x\">link</a>", "link", { { "a", 0, 4 } } },
        { "&amp;&lt;&gt;&quot;&apos;", "&<>\"'", {} },
        { "&nbsp; & &amp", "&nbsp; & &amp", {} },
        { "a < b", "a < b", {} },
        { "1<2 and 3>2", "1<2 and 3>2", {} },
        { "<b>open to the end", "open to the end", { { "b", 0, 15 } } },
        { "stray</b> end", "stray end", {} },
        { "<b", "<b", {} },
        { "<b <i>x</i>", "<b x", { { "i", 3, 1 } } },
        { "<b>a</i>b</b>", "ab", { { "b", 0, 2 } } },
        { "<x/>y", "y", { { "x", 0, 0 } } },
        { "", "", {} },
    };
    for (const auto& c : cases) {
        const auto result = Platform::MarkupRenderer::render(QString::fromUtf8(c.markup));
        EXPECT_EQ(result.text, QString::fromUtf8(c.text)) << c.markup;
        EXPECT_EQ(result.occurrences, c.occurrences) << c.markup;
    }
}

TEST(MarkupTextBridge, ConvertsTagsWithTheirStylesOverTheDefault)
{
    MarkupTextBridge bridge;
    bridge.setFont(fontOfSize(12), MarkupTextBridge::DefaultTag());
    // No style for "b" exists yet, so the tag is removed and its letter looks like the rest.
    const Platform::AttributedString plain = bridge.convertString("A<b>B</b>");
    EXPECT_EQ(plain.string(), "AB");
    EXPECT_EQ(plain.attributesAt(0).font, fontOfSize(12));
    EXPECT_EQ(plain.attributesAt(1).font, fontOfSize(12));

    bridge.setForegroundColor(Platform::Color::fromRgb255(42, 89, 139), "");
    bridge.setFont(fontOfSize(16), "b");
    const Platform::AttributedString styled = bridge.convertString("A<b>B</b>C");
    EXPECT_EQ(styled.attributesAt(1).font, fontOfSize(16));
    // Keys the tag does not set keep the default's values.
    EXPECT_EQ(styled.attributesAt(1).foregroundColor, Platform::Color::fromRgb255(42, 89, 139));
    EXPECT_EQ(styled.attributesAt(2).font, fontOfSize(12));
    // A and C have equal attributes but B stands between them, so they remain separate runs, which
    // makes three.
    EXPECT_EQ(styled.runs().size(), 3);

    // A br becomes a line break without having a style, and needs no closing tag.
    EXPECT_EQ(bridge.convertString("x<br>y").string(), "x\ny");
    EXPECT_EQ(bridge.convertString("x<br/>y").string(), "x\ny");
    EXPECT_TRUE(bridge.convertString("").isEmpty());
    // A tag without a style is only removed.
    const Platform::AttributedString unknown = bridge.convertString("<link>here</link>");
    EXPECT_EQ(unknown.string(), "here");
    EXPECT_EQ(unknown.attributesAt(0).font, fontOfSize(12));
}

TEST(MarkupTextBridge, PreparedValuesShowLiterally)
{
    // Only "&" and "<" are escaped, since a lone ">" or quote is plain text to the renderer. The
    // result also pins the order: replacing "<" before "&" would escape the new ampersand again
    // and give "&amp;&amp;lt;".
    EXPECT_EQ(MarkupTextBridge::prepareString("&<"), "&amp;&lt;");
    EXPECT_EQ(MarkupTextBridge::prepareString("&lt;"), "&amp;lt;");
    EXPECT_EQ(MarkupTextBridge::prepareString("a > \"b\""), "a > \"b\"");
    MarkupTextBridge bridge;
    for (const char* value : { "&<", "<b>A", "Tom & Jerry <3>.app", "&amp;", "%@ 100%" }) {
        const QString text = QString::fromUtf8(value);
        // Escaping and converting must cancel out even inside a real tag: "<b>A" goes in as
        // "&lt;b>A" and comes out as "<b>A", with no second bold occurrence.
        EXPECT_EQ(bridge.convertString("<b>" + MarkupTextBridge::prepareString(text) + "</b>").string(), text) << value;
    }
}

TEST(MarkupTextBridge, TheEmptyTagSetsTheDefaultAndAStyleUnderTheEmptyName)
{
    MarkupTextBridge bridge;
    bridge.setFont(fontOfSize(11), "");
    EXPECT_EQ(bridge.defaultStyle().attributes.font, fontOfSize(11));
    ASSERT_TRUE(bridge.styles().contains(""));
    EXPECT_EQ(bridge.styles().value("").attributes.font, fontOfSize(11));
    EXPECT_EQ(bridge.convertString("plain").attributesAt(0).font, fontOfSize(11));

    // Attributes accumulate; the same attribute set twice keeps the last.
    bridge.setForegroundColor(Platform::Color::white(), "b");
    bridge.setFont(fontOfSize(13), "b");
    bridge.setFont(fontOfSize(14), "b");
    EXPECT_EQ(bridge.styles().value("b").attributes.foregroundColor, Platform::Color::white());
    EXPECT_EQ(bridge.styles().value("b").attributes.font, fontOfSize(14));
    // The colour was set for "b" alone and must not leak into the default.
    EXPECT_FALSE(bridge.defaultStyle().attributes.foregroundColor.has_value());

    // A changed default tag does not redirect the empty one.
    MarkupTextBridge::setDefaultTag("whole");
    bridge.setUnderlineStyle(1, "whole");
    EXPECT_FALSE(bridge.defaultStyle().attributes.underlineStyle.has_value());
    MarkupTextBridge::setDefaultTag("");

    bridge.setDefaultParagraphStyleWithAlignment(Platform::TextAlignment::Center, "");
    // The paragraph style is read without a check, so this relies on the call above having filled
    // it in.
    EXPECT_EQ(bridge.defaultStyle().attributes.paragraphStyle->alignment, Platform::TextAlignment::Center);

    const auto copy = bridge.copyBridge();
    EXPECT_EQ(copy->defaultStyle(), bridge.defaultStyle());
    // The copy starts out equal but holds its own styles: size 20 here must leave the original at
    // 11.
    copy->setFont(fontOfSize(20), "");
    EXPECT_EQ(bridge.defaultStyle().attributes.font, fontOfSize(11));
}

} // namespace MarkupTextBridgeTestFile
