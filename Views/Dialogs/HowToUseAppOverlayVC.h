#pragma once

#include "Views/Dialogs/MultitabOverlayVC.h"

class ApplicationsVC;

// The guided tour of the main window: eight slides over the applications
// screen, from the category switch to dropping applications on the
// window. Putting it on screen (or trying to, while a sheet keeps it off)
// remembers in the user defaults that it was shown, so that it comes up by
// itself only once.
class HowToUseAppOverlayVC : public MultitabOverlayVC {
    Q_OBJECT
public:
    static QString hasEverBeenShownKey() { return QStringLiteral("HowToUseAppOverlayVC::hasEverBeenShownKey"); }

    // The slides take their inputs from the screen's list, category switch
    // and bottom bar; a part the screen lacks leaves its slides' highlights
    // where they are.
    explicit HowToUseAppOverlayVC(ApplicationsVC* controller);

    static bool hasEverBeenShown();
    static void setHasEverBeenShown(bool shown);

    // The tests' windows scan as the program does; the tour comes up by
    // itself there only where a test asks for it.
    static bool showsByItself();
    static void setShowsByItselfForTesting(bool shows);

    using MultitabOverlayVC::showOverlayOnView;
    void showOverlayOnView(QWidget* target, bool animated) override;

private:
    static QList<std::shared_ptr<OverlayVC>> makeSlides(ApplicationsVC* controller);
};
