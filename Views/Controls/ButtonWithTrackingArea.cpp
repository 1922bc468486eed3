/*
 * Swaps a button's image as the pointer enters and leaves, and drops clicks while the button is
 * marked disabled. Qt's enter and leave events go to the base class first, then to mouseEntered
 * and mouseExited, which do nothing unless tracking is enabled. The image setters only store, so a
 * new image shows at the next enter or leave, or after a call to createTrackingArea.
 */
#include "Views/Controls/ButtonWithTrackingArea.h"

#include "Views/Controls/NSViewIsMouseOver.h"
#include "Views/Controls/Styling/FontsFactory.h"
#include "Views/Controls/Styling/NSColorExtraOld.h"

#include <QMouseEvent>

ButtonWithTrackingArea::ButtonWithTrackingArea(QWidget* parent)
    : Platform::Button(parent)
{
    createTrackingArea();
    m_hovered = false;
}

void ButtonWithTrackingArea::createTrackingArea()
{
    if (NSViewIsMouseOver::isMouseOverView(*this))
        mouseEntered(nullptr);
    else
        mouseExited(nullptr);
}

void ButtonWithTrackingArea::mouseEntered(QEvent*)
{
    // With tracking off neither the image nor m_hovered changes, so switching it off in mid-hover
    // leaves both as they were.
    if (!m_trackingEnabled)
        return;
    setImage(m_hoveredImage);
    m_hovered = true;
}

void ButtonWithTrackingArea::mouseExited(QEvent*)
{
    if (!m_trackingEnabled)
        return;
    setImage(m_mainImage);
    m_hovered = false;
}

void ButtonWithTrackingArea::awakeFromNib()
{
    setSelfColor(NSColorExtraOld::toolbarButtonsTextColor());
}

void ButtonWithTrackingArea::setTitle(const QString& title)
{
    Platform::Button::setTitle(title);
    setSelfColor(NSColorExtraOld::toolbarButtonsTextColor());
}

void ButtonWithTrackingArea::setSelfColor(const Platform::Color& color)
{
    Platform::AttributedString title = attributedTitle();
    Platform::TextAttributes attributes;
    attributes.foregroundColor = color;
    // QFont gives a pixel size of -1 when it was set in points; a 13-point font then yields 13
    // from pointSizeF.
    const double size = font().pixelSize() > 0 ? font().pixelSize() : font().pointSizeF();
    attributes.font = FontsFactory::fontWithName(FontName::helveticaNeue, size);
    title.addAttributes(attributes);
    setAttributedTitle(title);
}

void ButtonWithTrackingArea::enterEvent(QEnterEvent* event)
{
    Platform::Button::enterEvent(event);
    mouseEntered(event);
}

void ButtonWithTrackingArea::leaveEvent(QEvent* event)
{
    Platform::Button::leaveEvent(event);
    mouseExited(event);
}

void ButtonWithTrackingArea::mousePressEvent(QMouseEvent* event)
{
    if (m_disabled)
        return;
    Platform::Button::mousePressEvent(event);
}

void ButtonWithTrackingArea::mouseMoveEvent(QMouseEvent*)
{
    // Dragging does nothing at all.
}

void ButtonWithTrackingArea::mouseReleaseEvent(QMouseEvent* event)
{
    // A press that began before the button was disabled still gets its release, so the button does
    // not stay down.
    if (m_disabled && !isDown())
        return;
    Platform::Button::mouseReleaseEvent(event);
}
