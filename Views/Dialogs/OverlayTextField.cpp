/*
 * Turns a plain string into the attributed text a slide shows, using the font, alignment and
 * colour kept in the field. Setting a string builds the whole attributed value anew, so a line
 * spacing belongs after the text and must be applied again after the next one. A colour change
 * likewise reaches the screen with the next string set.
 */
#include "Views/Dialogs/OverlayTextField.h"

#include <QGraphicsDropShadowEffect>

#include <cmath>

OverlayTextField::OverlayTextField(const QFont& font, Platform::TextAlignment alignment, QWidget* parent)
    : AttributedTextField(parent)
    , m_font(font)
    , m_alignment(alignment)
{
    // A soft dark edge keeps white words readable over light parts of the
    // dimmed window.
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(10);
    shadow->setOffset(0, 1);
    shadow->setColor(QColor(0, 0, 0, 170));
    setGraphicsEffect(shadow);
}

void OverlayTextField::setTextColor(const Platform::Color& color)
{
    m_color = color;
    // Qt deletes the shadow here, and nothing installs it again, even if white is set later.
    setGraphicsEffect(nullptr);
}

void OverlayTextField::setStringValue(const QString& text)
{
    Platform::TextAttributes attributes;
    attributes.font = m_font;
    attributes.foregroundColor = m_color;
    Platform::ParagraphStyle paragraph;
    paragraph.alignment = m_alignment;
    attributes.paragraphStyle = paragraph;
    setAttributedStringValue(Platform::AttributedString(text, attributes));
}

void OverlayTextField::applyLineSpacing(double spacing)
{
    Platform::AttributedString text = attributedStringValue();
    Platform::ParagraphStyle paragraph;
    paragraph.lineSpacing = spacing;
    Platform::TextAttributes attributes;
    attributes.paragraphStyle = paragraph;
    // The range covers the whole text, so every paragraph gets the same spacing; font and colour
    // are not set here.
    text.addAttributes(attributes, 0, text.length());
    setAttributedStringValue(text);
}

void OverlayTextField::applyLineSpacing(double spacing, Platform::TextAlignment alignment)
{
    Platform::AttributedString text = attributedStringValue();
    Platform::ParagraphStyle paragraph;
    paragraph.lineSpacing = spacing;
    paragraph.alignment = alignment;
    Platform::TextAttributes attributes;
    attributes.paragraphStyle = paragraph;
    text.addAttributes(attributes, 0, text.length());
    setAttributedStringValue(text);
}

QSize OverlayTextField::textSize() const
{
    const QSizeF size = attributedStringValue().size();
    // Rounded up, so that a text of 120.2 by 18.5 gets 121 by 19 and its last pixels are not cut
    // off.
    return { int(std::ceil(size.width())), int(std::ceil(size.height())) };
}
