/*
 * Opens a menu just below a button without waiting for a choice; a null button opens nothing.
 */
#include "Views/Main/AppsListMenuPlacement.h"

#include <QMenu>
#include <QWidget>

void AppsListMenuPlacement::popUpUnderButton(QMenu& menu, const QWidget* button)
{
    if (!button)
        return;
    menu.popup(button->mapToGlobal(button->rect().bottomLeft() + QPoint(1, 1)) + QPoint(-2, 5));
}
