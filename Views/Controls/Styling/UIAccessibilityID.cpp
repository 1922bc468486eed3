/*
 * Gives windows, labels, controls and menu items fixed identifier strings by which they can be
 * found from outside. Each string is "uaid:" followed by a name that ends in the kind of element,
 * while the method names put the kind first: windowMain returns "uaid:MainWindow". The strings
 * must stay distinct and stable, since a lookup compares the text and not the method name. Nothing
 * here is translated or stored, and the methods are independent of one another.
 */
#include "Views/Controls/Styling/UIAccessibilityID.h"

QString UIAccessibilityID::windowMain()
{
    return QStringLiteral("uaid:MainWindow");
}

QString UIAccessibilityID::windowPreferences()
{
    return QStringLiteral("uaid:PreferencesWindow");
}

QString UIAccessibilityID::windowAbout()
{
    return QStringLiteral("uaid:AboutWindow");
}

QString UIAccessibilityID::windowOpenDialog()
{
    return QStringLiteral("uaid:OpenDialogWindow");
}

QString UIAccessibilityID::windowRate()
{
    return QStringLiteral("uaid:RateWindow");
}

// Differs from buttonRateComplaint's string only in the ending, "Window" against "Button", so the
// ending is what keeps the two apart.
QString UIAccessibilityID::windowRateComplaint()
{
    return QStringLiteral("uaid:RateComplaintWindow");
}

QString UIAccessibilityID::windowRateFeedback()
{
    return QStringLiteral("uaid:RateFeedbackWindow");
}

QString UIAccessibilityID::windowRateProposition()
{
    return QStringLiteral("uaid:RatePropositionWindow");
}

QString UIAccessibilityID::labelScanning()
{
    return QStringLiteral("uaid:ScanningLabel");
}

QString UIAccessibilityID::labelScanCompleted()
{
    return QStringLiteral("uaid:ScanCompletedLabel");
}

// The text says "ScanCalculation", so search for that and not for the method's name.
QString UIAccessibilityID::indicatorSizeCalculion()
{
    return QStringLiteral("uaid:ScanCalculationIndicator");
}

QString UIAccessibilityID::textFieldSearch()
{
    return QStringLiteral("uaid:SearchTextField");
}

QString UIAccessibilityID::buttonClearSearch()
{
    return QStringLiteral("uaid:ClearSearchButton");
}

QString UIAccessibilityID::tableViewAppsList()
{
    return QStringLiteral("uaid:AppsListTableView");
}

QString UIAccessibilityID::switchElementApplications()
{
    return QStringLiteral("uaid:ApplicationsSwitchElement");
}

QString UIAccessibilityID::switchElementExtensions()
{
    return QStringLiteral("uaid:ExtensionsSwitchElement");
}

QString UIAccessibilityID::switchElementRemains()
{
    return QStringLiteral("uaid:RemainsSwitchElement");
}

QString UIAccessibilityID::buttonSelectAll()
{
    return QStringLiteral("uaid:SelectAllButton");
}

QString UIAccessibilityID::buttonShowScanResults()
{
    return QStringLiteral("uaid:ShowScanResultsButton");
}

// The text says "RemoveSelectedItems"; a lookup has to use that wording.
QString UIAccessibilityID::buttonShowSelectedItems()
{
    return QStringLiteral("uaid:RemoveSelectedItemsButton");
}

// Named by position and not by action, so the identifier stays the same whatever caption the
// button shows.
QString UIAccessibilityID::buttonRemoveDialogFirstButton()
{
    return QStringLiteral("uaid:RemoveDialogFirstButton");
}

QString UIAccessibilityID::buttonRemoveDialogSecondButton()
{
    return QStringLiteral("uaid:RemoveDialogSecondButton");
}

QString UIAccessibilityID::labelRemoveDialogSuccessfullyFinished()
{
    return QStringLiteral("uaid:RemoveDialogSuccessfullyFinishedLabel");
}

QString UIAccessibilityID::buttonCloseOverlay()
{
    return QStringLiteral("uaid:CloseOverlayButton");
}

// Shares its beginning with the Home label below, so a lookup must match the whole string to tell
// them apart.
QString UIAccessibilityID::labelConfirmGrantAccessToApplications()
{
    return QStringLiteral("uaid:ConfirmGrantAccessToApplicationsLabel");
}

QString UIAccessibilityID::labelConfirmGrantAccessToHome()
{
    return QStringLiteral("uaid:ConfirmGrantAccessToHomeLabel");
}

QString UIAccessibilityID::buttonAcceptExtensionSelection()
{
    return QStringLiteral("uaid:AcceptExtensionSelectionButton");
}

QString UIAccessibilityID::buttonPrefsGeneralTab()
{
    return QStringLiteral("uaid:PrefsGeneralTabButton");
}

QString UIAccessibilityID::buttonPrefsLocationsTab()
{
    return QStringLiteral("uaid:PrefsLocationsTabButton");
}

QString UIAccessibilityID::buttonPrefsSkipListTab()
{
    return QStringLiteral("uaid:PrefsSkipListTabButton");
}

QString UIAccessibilityID::buttonPrefsRemoveTab()
{
    return QStringLiteral("uaid:PrefsRemoveTabButton");
}

// Menu items carry a further "MenuBar-" after the common prefix, which sets them apart from
// elements inside windows.
QString UIAccessibilityID::menuItemApp()
{
    return QStringLiteral("uaid:MenuBar-AppMenuItem");
}

QString UIAccessibilityID::menuItemAboutApp()
{
    return QStringLiteral("uaid:MenuBar-AboutAppMenuItem");
}

QString UIAccessibilityID::menuItemRate()
{
    return QStringLiteral("uaid:MenuBar-RateMenuItem");
}

QString UIAccessibilityID::buttonRateLike()
{
    return QStringLiteral("uaid:RateLikeButton");
}

QString UIAccessibilityID::buttonRateDislike()
{
    return QStringLiteral("uaid:RateDislikeButton");
}

QString UIAccessibilityID::buttonRateComplaint()
{
    return QStringLiteral("uaid:RateComplaintButton");
}
