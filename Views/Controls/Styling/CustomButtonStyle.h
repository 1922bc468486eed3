#pragma once

#include "Platform/UI/Color.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ParagraphStyle.h"

#include <QFont>

#include <optional>

class MarkupTextBridge;

// The look of a styled push button: font, title colours, indents, minimum
// width, alignment, line breaking, images, background and underline. A
// button owns one; every modifier applied to it edits the same object
// (held through std::shared_ptr), and apply() pushes it into the two markup
// bridges that render the normal and the alternate title.
class CustomButtonStyle {
public:
    // Background styles of a button's cell.
    static constexpr int BackgroundStyleNormal = 0;
    static constexpr int BackgroundStyleEmphasized = 1;

    CustomButtonStyle() = default;
    virtual ~CustomButtonStyle() = default;

    // None leaves the bridges' font as it was.
    std::optional<QFont> font;
    Platform::Color textColor = Platform::Color::black();
    // None: the alternate title takes textColor.
    std::optional<Platform::Color> alternateTextColor;
    float fontBaselineOffset = 0;
    double horizontalContentSizeIncrease = 0;
    std::optional<double> minContentWidth;
    double headIndent = 0;
    // Space after the title, a positive number of points.
    double tailIndent = 0;
    Platform::TextAlignment alignment = Platform::TextAlignment::Natural;
    Platform::LineBreakMode lineBreakMode = Platform::LineBreakMode::Clipping;
    bool allowsDefaultTighteningForTruncation = false;
    double alphaValueForDisabledState = 0.5;
    Platform::Image image;
    Platform::Image alternateImage;
    int backgroundStyle = BackgroundStyleNormal;
    int underlineStyle = 0;
    Platform::ParagraphStyle paragraphStyle;

    // Fills paragraphStyle afresh and gives both bridges the whole-text
    // attributes: font (when set), colours, baseline offset, underline and
    // the paragraph style.
    virtual void apply(MarkupTextBridge& normal, MarkupTextBridge& alternate);
};
