/*
 * Swaps the title's colour just before the base cell draws it, working on a copy.
 */
#include "Views/Controls/EnableButtonCell.h"

Platform::AttributedString EnableButtonCell::shownTitle(const Platform::AttributedString& title)
{
    // Reading the attributes at index 0 needs a first character, so an empty title goes back as it
    // is.
    if (title.isEmpty())
        return title;
    // The first character's attributes decide for the whole title.
    Platform::TextAttributes attributes = title.attributesAt(0);
    if (!attributes.foregroundColor || !attributes.foregroundColor->isSameObject(Platform::Color::controlTextColor()))
        return title;
    // One set of attributes over the whole title.
    attributes.foregroundColor = Platform::Color::disabledControlTextColor();
    return Platform::AttributedString(title.string(), attributes);
}

QRectF EnableButtonCell::drawTitle(
    QPainter& painter, const Platform::AttributedString& title, const QRectF& frame, QWidget* view)
{
    return Platform::ButtonCell::drawTitle(painter, shownTitle(title), frame, view);
}
