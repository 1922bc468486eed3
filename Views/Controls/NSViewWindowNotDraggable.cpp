/*
 * Stores false under the property NSViewWindowDraggable looks up, so its upward search ends here
 * with a no.
 */
#include "Views/Controls/NSViewWindowNotDraggable.h"

#include "Views/Controls/NSViewWindowDraggable.h"

NSViewWindowNotDraggable::NSViewWindowNotDraggable(QWidget* parent)
    : QWidget(parent)
{
    setProperty(NSViewWindowDraggable::Property, false);
}
