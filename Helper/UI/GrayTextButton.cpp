/*
 * Keeps a button's title in one gray by styling the attributed title again each time the text is
 * set.
 */
#include "Helper/UI/GrayTextButton.h"

#include "Platform/UI/AttributedString.h"
#include "Views/Controls/Styling/NSColorExtra.h"

namespace Helper {

GrayTextButton::GrayTextButton(QWidget* parent)
    : Platform::Button(parent)
{
}

Platform::Color GrayTextButton::grayColor()
{
    return NSColorExtra::properColorWithRed(76 / 255.f, 78 / 255.f, 84 / 255.f, 1);
}

void GrayTextButton::setColor(const Platform::Color& color)
{
    Platform::AttributedString title = attributedTitle();
    Platform::TextAttributes attributes;
    attributes.foregroundColor = color;
    attributes.baselineOffset = 2.0;
    title.addAttributes(attributes, 0, title.length());
    setAttributedTitle(title);
}

void GrayTextButton::setTitle(const QString& title)
{
    Platform::Button::setTitle(title);
    // Comes after the base class has taken the text, since setColor works on the title as it then
    // stands. A colour set earlier gives way to gray.
    setColor(grayColor());
}

} // namespace Helper
