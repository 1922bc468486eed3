#pragma once

#include <Qt>

namespace Platform {

// The Mac's text alignment values.
enum class TextAlignment : int { Left = 0, Right = 1, Center = 2, Justified = 3, Natural = 4 };

// The Mac's line-break modes.
enum class LineBreakMode : int {
    WordWrapping = 0,
    CharWrapping = 1,
    Clipping = 2,
    TruncatingHead = 3,
    TruncatingTail = 4,
    TruncatingMiddle = 5,
};

// A paragraph style, a value (the default one is the platform's default
// paragraph style). Indents are in points; a negative tail indent is
// measured from the trailing edge, a positive one from the leading edge.
struct ParagraphStyle {
    TextAlignment alignment = TextAlignment::Natural;
    LineBreakMode lineBreakMode = LineBreakMode::WordWrapping;
    double headIndent = 0;
    double firstLineHeadIndent = 0;
    double tailIndent = 0;
    // Extra space between the lines of a paragraph, in points.
    double lineSpacing = 0;
    bool allowsDefaultTighteningForTruncation = false;

    static ParagraphStyle defaultParagraphStyle() { return {}; }

    bool wraps() const
    {
        return lineBreakMode == LineBreakMode::WordWrapping || lineBreakMode == LineBreakMode::CharWrapping;
    }
    // Left-to-right text: natural is left.
    Qt::Alignment qtAlignment() const
    {
        switch (alignment) {
        case TextAlignment::Right:
            return Qt::AlignRight;
        case TextAlignment::Center:
            return Qt::AlignHCenter;
        case TextAlignment::Justified:
            return Qt::AlignJustify;
        case TextAlignment::Left:
        case TextAlignment::Natural:
            break;
        }
        return Qt::AlignLeft;
    }
    Qt::TextElideMode elideMode() const
    {
        switch (lineBreakMode) {
        case LineBreakMode::TruncatingHead:
            return Qt::ElideLeft;
        case LineBreakMode::TruncatingTail:
            return Qt::ElideRight;
        case LineBreakMode::TruncatingMiddle:
            return Qt::ElideMiddle;
        default:
            return Qt::ElideNone;
        }
    }

    bool operator==(const ParagraphStyle&) const = default;
};

} // namespace Platform
