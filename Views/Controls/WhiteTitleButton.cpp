/*
 * Lays its colour and a small raise over the title each time the text changes, and drops mouse
 * events while m_disabled is set. Both awakeFromNib and setTitle end in setColor, which rewrites
 * the attributes of the title then in place.
 */
#include "Views/Controls/WhiteTitleButton.h"

#include <QMouseEvent>

WhiteTitleButton::WhiteTitleButton(QWidget* parent)
    : Platform::Button(parent)
{
}

void WhiteTitleButton::awakeFromNib()
{
    setColor(m_color);
}

void WhiteTitleButton::setTitle(const QString& title)
{
    // The text goes in first, since setColor reads it back through attributedTitle().
    Platform::Button::setTitle(title);
    setColor(m_color);
}

void WhiteTitleButton::setColor(const Platform::Color& color)
{
    m_color = color;
    Platform::AttributedString title = attributedTitle();
    Platform::TextAttributes attributes;
    attributes.foregroundColor = color;
    attributes.baselineOffset = 2.0f;
    title.addAttributes(attributes);
    setAttributedTitle(title);
}

void WhiteTitleButton::mousePressEvent(QMouseEvent* event)
{
    if (m_disabled)
        return;
    Platform::Button::mousePressEvent(event);
}

void WhiteTitleButton::mouseMoveEvent(QMouseEvent* event)
{
    if (m_disabled)
        return;
    Platform::Button::mouseMoveEvent(event);
}

void WhiteTitleButton::mouseReleaseEvent(QMouseEvent* event)
{
    // A press that never reached the button must not end as a click.
    if (m_disabled && !isDown())
        return;
    Platform::Button::mouseReleaseEvent(event);
}
