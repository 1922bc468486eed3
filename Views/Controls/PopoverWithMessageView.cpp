/*
 * Accepts each key press, so that none travels on to a parent widget, and closes the linked
 * popover on Escape.
 */
#include "Views/Controls/PopoverWithMessageView.h"

#include "Platform/UI/KeyCodes.h"
#include "Platform/UI/Widgets/Popover.h"

#include <QKeyEvent>

PopoverWithMessageView::PopoverWithMessageView(QWidget* parent)
    : QWidget(parent)
{
    // Key presses arrive only with the focus, which this policy grants by click and by Tab.
    setFocusPolicy(Qt::StrongFocus);
}

Platform::Popover* PopoverWithMessageView::popover() const
{
    return m_popover;
}

void PopoverWithMessageView::setPopover(Platform::Popover* popover)
{
    m_popover = popover;
}

void PopoverWithMessageView::keyPressEvent(QKeyEvent* event)
{
    event->accept();
    // The QPointer turns null when the popover is destroyed first.
    if (Platform::KeyCodes::macKeyCode(*event) == Platform::KeyCodes::Escape && m_popover)
        m_popover->performClose();
}
