/*
 * Keeps a button's title blue and underlined by writing both as attributes over the title text.
 * The styling belongs to the title, not the button, so awakeFromNib and setTitle both lay it on
 * again.
 */
#include "Views/Controls/DarkBlueUnderlineTitleButton.h"

#include "Views/Controls/Styling/NSColorExtra.h"

DarkBlueUnderlineTitleButton::DarkBlueUnderlineTitleButton(QWidget* parent)
    : Platform::Button(parent)
{
    // The cursor rectangle over the whole bounds.
    setCursor(Qt::PointingHandCursor);
}

Platform::Color DarkBlueUnderlineTitleButton::titleColor()
{
    return NSColorExtra::properColorWithRed(46 / 255.0f, 108 / 255.0f, 182 / 255.0f, 1.0f);
}

void DarkBlueUnderlineTitleButton::awakeFromNib()
{
    setSelfColor(titleColor());
}

void DarkBlueUnderlineTitleButton::setTitle(const QString& title)
{
    Platform::Button::setTitle(title);
    // Has to follow the base call: the attributes go onto whatever attributedTitle() returns,
    // which must be the new title by then.
    setSelfColor(titleColor());
}

void DarkBlueUnderlineTitleButton::setSelfColor(const Platform::Color& color)
{
    Platform::AttributedString title = attributedTitle();
    Platform::TextAttributes attributes;
    attributes.foregroundColor = color;
    attributes.underlineStyle = int(Platform::UnderlineStyle::Single);
    title.addAttributes(attributes);
    setAttributedTitle(title);
}
