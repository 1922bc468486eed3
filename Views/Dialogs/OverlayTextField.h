#pragma once

#include "Views/Details/AttributedTextField.h"

#include "Platform/UI/Color.h"
#include "Platform/UI/ParagraphStyle.h"

#include <QColor>
#include <QFont>

// A text of a guided-tour slide: white by default, in the font and
// alignment its slide gives it, set as a plain string; a line spacing may
// follow, as the slides add one over the text already set.
class OverlayTextField : public AttributedTextField {
    Q_OBJECT
public:
    OverlayTextField(const QFont& font, Platform::TextAlignment alignment, QWidget* parent = nullptr);

    // White unless changed; applies to texts set afterwards. Words in
    // another colour stand on a picture of their own and lose the shadow
    // that keeps white words readable over the dimming.
    void setTextColor(const Platform::Color& color);

    QString stringValue() const { return attributedStringValue().string(); }
    void setStringValue(const QString& text);
    // A paragraph style of that line spacing (its other settings at their
    // defaults) over the whole text; with the alignment when one is given.
    void applyLineSpacing(double spacing);
    void applyLineSpacing(double spacing, Platform::TextAlignment alignment);
    // The text's size, also of several lines.
    QSize textSize() const;

private:
    QFont m_font;
    Platform::TextAlignment m_alignment;
    Platform::Color m_color = Platform::Color::white();
};
