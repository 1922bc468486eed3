/*
 * Reports hover to the parent with a made-up enter or leave event, once on construction and again
 * at each createTrackingArea() call; without a parent nothing is sent.
 */
#include "Views/Controls/ShowButton.h"

#include "Views/Controls/NSViewIsMouseOver.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEnterEvent>

ShowButton::ShowButton(QWidget* parent)
    : Platform::Button(parent)
{
    createTrackingArea();
}

void ShowButton::createTrackingArea()
{
    forwardHover(NSViewIsMouseOver::isMouseOverView(*this));
}

void ShowButton::forwardHover(bool entered)
{
    QWidget* next = parentWidget();
    if (!next)
        return;
    if (entered) {
        const QPointF global = QCursor::pos();
        // The event takes the pointer's place in the receiver's, its window's and the screen's
        // coordinates.
        QEnterEvent event(next->mapFromGlobal(global), next->window()->mapFromGlobal(global), global);
        // sendEvent() delivers before it returns, so an event on the stack will do.
        QCoreApplication::sendEvent(next, &event);
    } else {
        QEvent event(QEvent::Leave);
        QCoreApplication::sendEvent(next, &event);
    }
}
