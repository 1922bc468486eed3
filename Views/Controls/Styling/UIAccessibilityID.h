/*
 * Declares static getters that take no arguments and give back an identifier as a QString, so
 * nobody needs an object of the class. Code that labels a widget and code that looks for it can
 * call the same getter, so that neither has to spell the string itself. With no argument to tell
 * instances apart, a getter cannot by itself distinguish several widgets of the same kind, such as
 * the rows of a table.
 */
#pragma once

#include <QString>

// The fixed accessibility identifiers that user-interface automation finds
// the program's windows, buttons, labels, fields, tables and menu items by.
class UIAccessibilityID {
public:
    static QString windowMain();
    static QString windowPreferences();
    static QString windowAbout();
    static QString windowOpenDialog();
    static QString windowRate();
    static QString windowRateComplaint();
    static QString windowRateFeedback();
    static QString windowRateProposition();
    static QString labelScanning();
    static QString labelScanCompleted();
    static QString indicatorSizeCalculion();
    static QString textFieldSearch();
    static QString buttonClearSearch();
    static QString tableViewAppsList();
    static QString switchElementApplications();
    static QString switchElementExtensions();
    static QString switchElementRemains();
    static QString buttonSelectAll();
    static QString buttonShowScanResults();
    static QString buttonShowSelectedItems();
    static QString buttonRemoveDialogFirstButton();
    static QString buttonRemoveDialogSecondButton();
    static QString labelRemoveDialogSuccessfullyFinished();
    static QString buttonCloseOverlay();
    static QString labelConfirmGrantAccessToApplications();
    static QString labelConfirmGrantAccessToHome();
    static QString buttonAcceptExtensionSelection();
    static QString buttonPrefsGeneralTab();
    static QString buttonPrefsLocationsTab();
    static QString buttonPrefsSkipListTab();
    static QString buttonPrefsRemoveTab();
    static QString menuItemApp();
    static QString menuItemAboutApp();
    static QString menuItemRate();
    static QString buttonRateLike();
    static QString buttonRateDislike();
    static QString buttonRateComplaint();
};
