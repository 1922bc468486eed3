/*
 * Turns the style's fields into text attributes and writes them to both title bridges under the
 * default tag. The paragraph style is rebuilt first, because both bridges receive it at the end.
 * The two titles can differ in colour only.
 */
#include "Views/Controls/Styling/CustomButtonStyle.h"

#include "Views/Controls/Styling/MarkupTextBridge.h"

void CustomButtonStyle::apply(MarkupTextBridge& normal, MarkupTextBridge& alternate)
{
    // Nothing from an earlier apply survives.
    paragraphStyle = Platform::ParagraphStyle::defaultParagraphStyle();
    paragraphStyle.alignment = alignment;
    paragraphStyle.headIndent = headIndent;
    // The same indent for the first and the later lines keeps wrapped text aligned.
    paragraphStyle.firstLineHeadIndent = headIndent;
    paragraphStyle.tailIndent = -tailIndent;
    paragraphStyle.lineBreakMode = lineBreakMode;
    paragraphStyle.allowsDefaultTighteningForTruncation = allowsDefaultTighteningForTruncation;

    const QString tag = MarkupTextBridge::DefaultTag();
    if (font) {
        normal.setFont(*font, tag);
        alternate.setFont(*font, tag);
    }
    normal.setForegroundColor(textColor, tag);
    alternate.setForegroundColor(alternateTextColor.value_or(textColor), tag);
    normal.setBaselineOffset(fontBaselineOffset, tag);
    alternate.setBaselineOffset(fontBaselineOffset, tag);
    normal.setUnderlineStyle(underlineStyle, tag);
    alternate.setUnderlineStyle(underlineStyle, tag);
    normal.setParagraphStyle(paragraphStyle, tag);
    alternate.setParagraphStyle(paragraphStyle, tag);
}
