#include <gtest/gtest.h>

#include "Views/Controls/SafeAccessibilityIdentifier.h"
#include "Views/Controls/Styling/UIAccessibilityID.h"

#include <QAction>
#include <QPushButton>
#include <QTimer>

TEST(SafeAccessibilityIdentifier, OnlyAccessibleObjectsTakeIt)
{
    QPushButton button("Remove");
    SafeAccessibilityIdentifier::setSafeAccessibilityIdentifier(&button, UIAccessibilityID::buttonShowSelectedItems());
    EXPECT_EQ(SafeAccessibilityIdentifier::safeAccessibilityIdentifier(&button), "uaid:RemoveSelectedItemsButton");
    EXPECT_EQ(button.objectName(), "uaid:RemoveSelectedItemsButton");
    SafeAccessibilityIdentifier::setSafeAccessibilityIdentifier(&button, std::nullopt);
    EXPECT_EQ(SafeAccessibilityIdentifier::safeAccessibilityIdentifier(&button), std::nullopt);
    EXPECT_TRUE(button.accessibleName().isEmpty());

    // A widget's own accessible name stays.
    QPushButton named("Go");
    named.setAccessibleName("Go");
    SafeAccessibilityIdentifier::setSafeAccessibilityIdentifier(&named, UIAccessibilityID::buttonSelectAll());
    EXPECT_EQ(named.accessibleName(), "Go");

    QAction item("About Brisko");
    SafeAccessibilityIdentifier::setSafeAccessibilityIdentifier(&item, UIAccessibilityID::menuItemAboutApp());
    EXPECT_EQ(SafeAccessibilityIdentifier::safeAccessibilityIdentifier(&item), "uaid:MenuBar-AboutAppMenuItem");

    QTimer notAccessible;
    notAccessible.setObjectName("timer");
    SafeAccessibilityIdentifier::setSafeAccessibilityIdentifier(&notAccessible, UIAccessibilityID::windowMain());
    EXPECT_EQ(notAccessible.objectName(), "timer");
    EXPECT_EQ(SafeAccessibilityIdentifier::safeAccessibilityIdentifier(&notAccessible), std::nullopt);
}

TEST(UIAccessibilityID, EveryValueIsFixedAndBeginsWithTheMark)
{
    using F = QString (*)();
    const F all[] = { &UIAccessibilityID::windowMain, &UIAccessibilityID::windowPreferences,
        &UIAccessibilityID::windowAbout, &UIAccessibilityID::windowOpenDialog, &UIAccessibilityID::windowRate,
        &UIAccessibilityID::windowRateComplaint, &UIAccessibilityID::windowRateFeedback,
        &UIAccessibilityID::windowRateProposition, &UIAccessibilityID::labelScanning,
        &UIAccessibilityID::labelScanCompleted, &UIAccessibilityID::indicatorSizeCalculion,
        &UIAccessibilityID::textFieldSearch, &UIAccessibilityID::buttonClearSearch,
        &UIAccessibilityID::tableViewAppsList, &UIAccessibilityID::switchElementApplications,
        &UIAccessibilityID::switchElementExtensions, &UIAccessibilityID::switchElementRemains,
        &UIAccessibilityID::buttonSelectAll, &UIAccessibilityID::buttonShowScanResults,
        &UIAccessibilityID::buttonShowSelectedItems, &UIAccessibilityID::buttonRemoveDialogFirstButton,
        &UIAccessibilityID::buttonRemoveDialogSecondButton, &UIAccessibilityID::labelRemoveDialogSuccessfullyFinished,
        &UIAccessibilityID::buttonCloseOverlay, &UIAccessibilityID::labelConfirmGrantAccessToApplications,
        &UIAccessibilityID::labelConfirmGrantAccessToHome, &UIAccessibilityID::buttonAcceptExtensionSelection,
        &UIAccessibilityID::buttonPrefsGeneralTab, &UIAccessibilityID::buttonPrefsLocationsTab,
        &UIAccessibilityID::buttonPrefsSkipListTab, &UIAccessibilityID::buttonPrefsRemoveTab,
        &UIAccessibilityID::menuItemApp, &UIAccessibilityID::menuItemAboutApp, &UIAccessibilityID::menuItemRate,
        &UIAccessibilityID::buttonRateLike, &UIAccessibilityID::buttonRateDislike,
        &UIAccessibilityID::buttonRateComplaint };
    QSet<QString> seen;
    for (F value : all) {
        EXPECT_TRUE(value().startsWith("uaid:")) << value().toStdString();
        EXPECT_EQ(value(), value());
        seen.insert(value());
    }
    EXPECT_EQ(seen.size(), qsizetype(std::size(all)));
    EXPECT_EQ(UIAccessibilityID::indicatorSizeCalculion(), "uaid:ScanCalculationIndicator");
    EXPECT_EQ(UIAccessibilityID::buttonShowSelectedItems(), "uaid:RemoveSelectedItemsButton");
}
