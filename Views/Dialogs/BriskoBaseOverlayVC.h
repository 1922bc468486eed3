#pragma once

#include "Views/Dialogs/OverlayVC.h"

// The base of the guided tour's pages: a page supplies its view, made the
// first time it is needed, and sets it up when it is made.
class BriskoBaseOverlayVC : public OverlayVC {
    Q_OBJECT
protected:
    BriskoBaseOverlayVC() = default;
};
