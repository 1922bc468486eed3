/*
 * Accepts a press of any mouse button and reports it to the delegate, if one is set.
 */
#include "Views/Controls/ViewWithClickHandler.h"

#include <QMouseEvent>

void ViewWithClickHandler::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (m_delegate)
        m_delegate->viewClicked(this);
}
