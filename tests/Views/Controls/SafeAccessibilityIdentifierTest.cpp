/*
 * Checks the identifiers by which interface elements can be found, and the helper that attaches
 * them. The helper writes an identifier into the object name of a widget or action and reads it
 * back as an optional, and it leaves other kinds of objects alone. The second test holds the
 * complete text of the listed identifiers, so changing one in the code means changing its row here
 * too.
 */
#include <gtest/gtest.h>

#include "Views/Controls/SafeAccessibilityIdentifier.h"
#include "Views/Controls/Styling/UIAccessibilityID.h"

#include <QAction>
#include <QPushButton>
#include <QTimer>

namespace SafeAccessibilityIdentifierTestFile {

// Goes through a button, a button with an accessible name, a menu action and a timer. The first
// three accept an identifier, and the timer stands for objects that are no part of the interface.
TEST(SafeAccessibilityIdentifier, OnlyAccessibleObjectsTakeIt)
{
    QPushButton button("Remove");
    SafeAccessibilityIdentifier::setSafeAccessibilityIdentifier(&button, UIAccessibilityID::buttonShowSelectedItems());
    EXPECT_EQ(SafeAccessibilityIdentifier::safeAccessibilityIdentifier(&button), "uaid:RemoveSelectedItemsButton");
    // The identifier is also the object name, so code that looks up this button by another object
    // name would no longer find it once the identifier is set.
    EXPECT_EQ(button.objectName(), "uaid:RemoveSelectedItemsButton");
    // Passing no value takes the identifier away again, and reading then gives no value instead of
    // an empty string.
    SafeAccessibilityIdentifier::setSafeAccessibilityIdentifier(&button, std::nullopt);
    EXPECT_EQ(SafeAccessibilityIdentifier::safeAccessibilityIdentifier(&button), std::nullopt);
    // After clearing, nothing of the identifier may remain in the accessible name, which assistive
    // tools read out to the user.
    EXPECT_TRUE(button.accessibleName().isEmpty());

    // A widget's own accessible name stays.
    QPushButton named("Go");
    // The name is set before the identifier, so that the call gets the chance to overwrite it.
    named.setAccessibleName("Go");
    SafeAccessibilityIdentifier::setSafeAccessibilityIdentifier(&named, UIAccessibilityID::buttonSelectAll());
    EXPECT_EQ(named.accessibleName(), "Go");

    // An action is no QWidget, so this covers a separate kind of object that must accept
    // identifiers too.
    QAction item("About Brisko");
    SafeAccessibilityIdentifier::setSafeAccessibilityIdentifier(&item, UIAccessibilityID::menuItemAboutApp());
    EXPECT_EQ(SafeAccessibilityIdentifier::safeAccessibilityIdentifier(&item), "uaid:MenuBar-AboutAppMenuItem");

    QTimer notAccessible;
    // Given a name beforehand so that the test can tell an untouched object from one whose name
    // was overwritten or cleared.
    notAccessible.setObjectName("timer");
    SafeAccessibilityIdentifier::setSafeAccessibilityIdentifier(&notAccessible, UIAccessibilityID::windowMain());
    EXPECT_EQ(notAccessible.objectName(), "timer");
    // The timer does have an object name, yet none is reported. Reading must check the kind of
    // object as well and not simply return its name.
    EXPECT_EQ(SafeAccessibilityIdentifier::safeAccessibilityIdentifier(&notAccessible), std::nullopt);
}

TEST(UIAccessibilityID, EveryValueIsTheFixedOne)
{
    // The property name serves only to label a failure. The value is a pointer to the function, so
    // the loop can call it more than once.
    struct Entry {
        const char* property;
        QString (*value)();
        const char* expected;
    };
    // The expected texts are written out in full and not built from the property names, because
    // the two don't always agree: buttonShowSelectedItems gives "uaid:RemoveSelectedItemsButton",
    // and indicatorSizeCalculion gives "uaid:ScanCalculationIndicator". A new identifier needs a
    // row here to be covered.
    const Entry table[] = {
        { "windowMain", &UIAccessibilityID::windowMain, "uaid:MainWindow" },
        { "windowPreferences", &UIAccessibilityID::windowPreferences, "uaid:PreferencesWindow" },
        { "windowAbout", &UIAccessibilityID::windowAbout, "uaid:AboutWindow" },
        { "windowOpenDialog", &UIAccessibilityID::windowOpenDialog, "uaid:OpenDialogWindow" },
        { "windowRate", &UIAccessibilityID::windowRate, "uaid:RateWindow" },
        { "windowRateComplaint", &UIAccessibilityID::windowRateComplaint, "uaid:RateComplaintWindow" },
        { "windowRateFeedback", &UIAccessibilityID::windowRateFeedback, "uaid:RateFeedbackWindow" },
        { "windowRateProposition", &UIAccessibilityID::windowRateProposition, "uaid:RatePropositionWindow" },
        { "labelScanning", &UIAccessibilityID::labelScanning, "uaid:ScanningLabel" },
        { "labelScanCompleted", &UIAccessibilityID::labelScanCompleted, "uaid:ScanCompletedLabel" },
        { "indicatorSizeCalculion", &UIAccessibilityID::indicatorSizeCalculion, "uaid:ScanCalculationIndicator" },
        { "textFieldSearch", &UIAccessibilityID::textFieldSearch, "uaid:SearchTextField" },
        { "buttonClearSearch", &UIAccessibilityID::buttonClearSearch, "uaid:ClearSearchButton" },
        { "tableViewAppsList", &UIAccessibilityID::tableViewAppsList, "uaid:AppsListTableView" },
        { "switchElementApplications", &UIAccessibilityID::switchElementApplications,
            "uaid:ApplicationsSwitchElement" },
        { "switchElementExtensions", &UIAccessibilityID::switchElementExtensions, "uaid:ExtensionsSwitchElement" },
        { "switchElementRemains", &UIAccessibilityID::switchElementRemains, "uaid:RemainsSwitchElement" },
        { "buttonSelectAll", &UIAccessibilityID::buttonSelectAll, "uaid:SelectAllButton" },
        { "buttonShowScanResults", &UIAccessibilityID::buttonShowScanResults, "uaid:ShowScanResultsButton" },
        { "buttonShowSelectedItems", &UIAccessibilityID::buttonShowSelectedItems, "uaid:RemoveSelectedItemsButton" },
        { "buttonRemoveDialogFirstButton", &UIAccessibilityID::buttonRemoveDialogFirstButton,
            "uaid:RemoveDialogFirstButton" },
        { "buttonRemoveDialogSecondButton", &UIAccessibilityID::buttonRemoveDialogSecondButton,
            "uaid:RemoveDialogSecondButton" },
        { "labelRemoveDialogSuccessfullyFinished", &UIAccessibilityID::labelRemoveDialogSuccessfullyFinished,
            "uaid:RemoveDialogSuccessfullyFinishedLabel" },
        { "buttonCloseOverlay", &UIAccessibilityID::buttonCloseOverlay, "uaid:CloseOverlayButton" },
        { "labelConfirmGrantAccessToApplications", &UIAccessibilityID::labelConfirmGrantAccessToApplications,
            "uaid:ConfirmGrantAccessToApplicationsLabel" },
        { "labelConfirmGrantAccessToHome", &UIAccessibilityID::labelConfirmGrantAccessToHome,
            "uaid:ConfirmGrantAccessToHomeLabel" },
        { "buttonAcceptExtensionSelection", &UIAccessibilityID::buttonAcceptExtensionSelection,
            "uaid:AcceptExtensionSelectionButton" },
        { "buttonPrefsGeneralTab", &UIAccessibilityID::buttonPrefsGeneralTab, "uaid:PrefsGeneralTabButton" },
        { "buttonPrefsLocationsTab", &UIAccessibilityID::buttonPrefsLocationsTab, "uaid:PrefsLocationsTabButton" },
        { "buttonPrefsSkipListTab", &UIAccessibilityID::buttonPrefsSkipListTab, "uaid:PrefsSkipListTabButton" },
        { "buttonPrefsRemoveTab", &UIAccessibilityID::buttonPrefsRemoveTab, "uaid:PrefsRemoveTabButton" },
        { "menuItemApp", &UIAccessibilityID::menuItemApp, "uaid:MenuBar-AppMenuItem" },
        { "menuItemAboutApp", &UIAccessibilityID::menuItemAboutApp, "uaid:MenuBar-AboutAppMenuItem" },
        { "menuItemRate", &UIAccessibilityID::menuItemRate, "uaid:MenuBar-RateMenuItem" },
        { "buttonRateLike", &UIAccessibilityID::buttonRateLike, "uaid:RateLikeButton" },
        { "buttonRateDislike", &UIAccessibilityID::buttonRateDislike, "uaid:RateDislikeButton" },
        { "buttonRateComplaint", &UIAccessibilityID::buttonRateComplaint, "uaid:RateComplaintButton" },
    };
    // Gathers the values actually returned, so that duplicates can be found after the loop.
    QSet<QString> seen;
    for (const Entry& entry : table) {
        // Adds the property name to every failure in this pass, which would otherwise show only
        // the two differing strings.
        SCOPED_TRACE(entry.property);
        EXPECT_EQ(entry.value(), QString::fromLatin1(entry.expected));
        // Calls the function twice, since an identifier has to stay the same from one call to the
        // next.
        EXPECT_EQ(entry.value(), entry.value());
        seen.insert(entry.value());
    }
    // A set keeps equal strings once, so two properties sharing an identifier make it smaller than
    // the table. With such a pair, a search by identifier could find the wrong element.
    EXPECT_EQ(seen.size(), qsizetype(std::size(table)));
}

} // namespace SafeAccessibilityIdentifierTestFile
