/*
 * Checks the texts shown around the permission to control System Preferences, from two strings
 * tables. One list of rows serves twice: it is registered at start-up for the shared table tests,
 * and the first test here runs it against a made-up German translation that answers each key with
 * its own marker. The second test covers what the rows can't, a translation that repeats the name
 * and lacks other keys. Both tests change the default locale and the main bundle before they call
 * an accessor.
 */
#include <gtest/gtest.h>

#include "CatalogueRows.h"
#include "CatalogueRowChecks.h"
#include "TextsTestUtil.h"
#include "Views/Texts/AppleScriptsManager2Localizable.h"
#include "Views/Texts/SystemAlertRequestWarningAlertsLocalizable.h"

namespace AutomationPermissionTextsTestFile {

using TextsTestUtil::TestBundle;

namespace {

// Rows of the texts of this area, in the order of the catalogues.
const std::vector<CatalogueRow>& automationRows()
{
    // Built on the first call, which is the start-up registration, and kept so that the tests can
    // use the same rows. The sample names carry characters that a formatter could mistake for its
    // own: "Brisko & Co %d", "Brisko 100%" and "Brisko <Pro>" must come out unchanged, with no
    // escaping and no second expansion. ErrorAlertDescription uses %1$@ three times for one
    // argument, so its expected text holds the name three times.
    static const std::vector<CatalogueRow> rows {
        { SystemAlertRequestWarningAlertsLocalizable::kTableName, "WarningAlertTitle",
            "%@ will try to show the Preference Pane in System Preferences",
            [] { return SystemAlertRequestWarningAlertsLocalizable::warningAlertTitleWithAppName("Brisko & Co %d"); },
            "Brisko & Co %d will try to show the Preference Pane in System Preferences" },
        { SystemAlertRequestWarningAlertsLocalizable::kTableName, "WarningAlertDescription",
            "The System will ask a permission to grant access. %@ will not be monitoring any data in the system. The "
            "permission is needed only to show the specified preference pane.",
            [] { return SystemAlertRequestWarningAlertsLocalizable::warningAlertDescriptionWithAppName("Brisko"); },
            "The System will ask a permission to grant access. Brisko will not be monitoring any data in the system. "
            "The permission is needed only to show the specified preference pane." },
        fixedTextRow(SystemAlertRequestWarningAlertsLocalizable::kTableName, "WarningAlertSuppressionCheckboxTitle",
            "Don\u2019t show this message again",
            &SystemAlertRequestWarningAlertsLocalizable::warningAlertSuppressionCheckboxTitle),
        fixedTextRow(SystemAlertRequestWarningAlertsLocalizable::kTableName, "WarningAlertAcceptButtonTitle", "OK",
            &SystemAlertRequestWarningAlertsLocalizable::warningAlertAcceptButtonTitle),
        fixedTextRow(SystemAlertRequestWarningAlertsLocalizable::kTableName, "WarningAlertDeclineButtonTitle", "Cancel",
            &SystemAlertRequestWarningAlertsLocalizable::warningAlertDeclineButtonTitle),
        { SystemAlertRequestWarningAlertsLocalizable::kTableName, "ErrorAlertTitle",
            "%@ requires a permission to display the pane in System Preferences",
            [] { return SystemAlertRequestWarningAlertsLocalizable::errorAlertTitleWithAppName("Brisko"); },
            "Brisko requires a permission to display the pane in System Preferences" },
        { SystemAlertRequestWarningAlertsLocalizable::kTableName, "ErrorAlertDescription",
            "To allow %1$@ to show the pane in System Preferences, you need to give %1$@ a permission to interact with "
            "System Preferences. For this, run System Preferences, go to the Security & Privacy tab, select the "
            "Privacy tab, then select Automation from the list and enable permission for %1$@.",
            [] { return SystemAlertRequestWarningAlertsLocalizable::errorAlertDescriptionWithAppName("Brisko <Pro>"); },
            "To allow Brisko <Pro> to show the pane in System Preferences, you need to give Brisko <Pro> a permission "
            "to interact with System Preferences. For this, run System Preferences, go to the Security & Privacy tab, "
            "select the Privacy tab, then select Automation from the list and enable permission for Brisko <Pro>." },
        fixedTextRow(SystemAlertRequestWarningAlertsLocalizable::kTableName, "ErrorAlertAcceptButtonTitle", "OK",
            &SystemAlertRequestWarningAlertsLocalizable::errorAlertAcceptButtonTitle),
        fixedTextRow(SystemAlertRequestWarningAlertsLocalizable::kTableName, "ErrorAlertReadMoreButtonTitle",
            "Read more", &SystemAlertRequestWarningAlertsLocalizable::errorAlertReadMoreButtonTitle),
        fixedTextRow(AppleScriptsManager2Localizable::kTableName, "Message", "Grant access to selected folder",
            &AppleScriptsManager2Localizable::message),
        fixedTextRow(AppleScriptsManager2Localizable::kTableName, "Prompt", "Grant Access",
            &AppleScriptsManager2Localizable::prompt),
        { AppleScriptsManager2Localizable::kTableName, "MakeChangesPrompt", "%@ wants to make changes.",
            [] { return AppleScriptsManager2Localizable::makeChangesPromptWithAppName("Brisko 100%"); },
            "Brisko 100% wants to make changes." },
    };
    return rows;
}

// Registration takes its vector by value, so the shared store gets a copy and the list here stays
// whole for the test below.
[[maybe_unused]] const int registeredRows = registerCatalogueRows(automationRows());

TEST(AutomationPermissionTextsTest, EveryTextReadsItsOwnKey)
{
    // The markers hold no placeholder, so the accessors that take a name must answer them
    // unchanged too.
    expectEveryRowReadsItsOwnKey(automationRows());
}

TEST(AutomationPermissionTextsTest, TranslationPlacesTheOneNameWhereverItAsks)
{
    // The German locale makes the accessors look for the "de" table added below.
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    TestBundle bundle;
    ASSERT_TRUE(bundle.addTable("de", SystemAlertRequestWarningAlertsLocalizable::kTableName,
        "\"ErrorAlertDescription\" = \"%1$@ braucht die Erlaubnis; erlauben Sie %1$@ die Steuerung.\";\n"));
    // Comes after addTable, since a bundle's tables are read once.
    bundle.makeMain();
    // The name itself looks like a placeholder. It must land in both %1$@ places and then be left
    // alone: a second formatting pass over the result would try to fill its %2$@.
    EXPECT_EQ(SystemAlertRequestWarningAlertsLocalizable::errorAlertDescriptionWithAppName("Brisko %2$@"),
        "Brisko %2$@ braucht die Erlaubnis; erlauben Sie Brisko %2$@ die Steuerung.");
    // A key the translation lacks keeps its English text.
    EXPECT_EQ(SystemAlertRequestWarningAlertsLocalizable::errorAlertTitleWithAppName("Brisko"),
        "Brisko requires a permission to display the pane in System Preferences");
}

} // namespace

} // namespace AutomationPermissionTextsTestFile
