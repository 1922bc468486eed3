#pragma once

#include "Platform/UI/Color.h"
#include "Platform/UI/ParagraphStyle.h"

#include <QFont>
#include <QUrl>

#include <optional>

class QTextCharFormat;

namespace Platform {

// The Mac's underline style values used by the program.
enum class UnderlineStyle : int { None = 0, Single = 1, Thick = 2, Double = 9 };

// The attributes of a run of text, each one set or not. Adding attributes
// over others replaces the values of the keys the added set has and keeps
// the rest.
struct TextAttributes {
    std::optional<QFont> font;
    std::optional<Color> foregroundColor;
    std::optional<Color> backgroundColor;
    std::optional<ParagraphStyle> paragraphStyle;
    std::optional<float> baselineOffset;
    std::optional<int> underlineStyle;
    std::optional<QUrl> link;
    std::optional<Qt::CursorShape> cursor;

    bool isEmpty() const;
    // These attributes with every key that `other` sets taken from it.
    TextAttributes mergedWith(const TextAttributes& other) const;

    // The character format that draws these attributes with Qt's text layout
    // (a baseline offset raises the text; a link is an anchor).
    QTextCharFormat toCharFormat() const;

    bool operator==(const TextAttributes& other) const;
    bool operator!=(const TextAttributes& other) const { return !(*this == other); }
};

} // namespace Platform
