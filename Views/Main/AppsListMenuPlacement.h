#pragma once

class QMenu;
class QWidget;

// Where the menus of the list's buttons open: under the button's lower left
// corner, 2 points to the left and 5 points lower.
class AppsListMenuPlacement {
public:
    static void popUpUnderButton(QMenu& menu, const QWidget* button);
};
