/*
 * Marks a view through a dynamic property and finds a press's answer by walking up the parents, as
 * far as the window itself.
 */
#include "Views/Controls/NSViewWindowDraggable.h"

NSViewWindowDraggable::NSViewWindowDraggable(QWidget* parent)
    : QWidget(parent)
{
    setProperty(Property, true);
}

bool NSViewWindowDraggable::mouseDownCanMoveWindow(const QWidget* view, bool background)
{
    for (const QWidget* current = view; current; current = current->parentWidget()) {
        const QVariant decision = current->property(Property);
        // An unset property reads as an invalid QVariant, so a stored false still decides.
        if (decision.isValid())
            return decision.toBool();
        if (current->isWindow())
            break;
    }
    return background;
}
