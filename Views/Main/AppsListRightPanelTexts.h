#pragma once

#include <QString>

// The text of the right-hand pane while nothing is selected in the
// applications list: why the list shows nothing, or what to do next.
class AppsListRightPanelTexts {
public:
    static QString descriptionLabel(bool leftoversOnScreen, bool outlineIsEmpty, bool listIsEmpty, int filterState);
};
