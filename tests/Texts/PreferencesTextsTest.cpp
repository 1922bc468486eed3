/*
 * Describes the texts of the preferences window as catalogue rows and checks them. A single list
 * pairs each key and its English text with the function that should return it. The list is used
 * twice: it is handed to the shared catalogue while the program starts, and later the test passes
 * the same list to a common check. A text added to the list is thus covered by both without
 * further code. The rows are built on first use, so the registration does not depend on another
 * object being initialized before it.
 */
#include <gtest/gtest.h>

#include "CatalogueRows.h"
#include "CatalogueRowChecks.h"
#include "TextsTestUtil.h"
#include "Views/Texts/PreferencesWCLocalizable.h"

namespace PreferencesTextsTestFile {

using TextsTestUtil::TestBundle;

namespace {

// Rows of the texts of this area, in the order of the catalogues.
const std::vector<CatalogueRow>& preferencesRows()
{
    // Being static, the list is built once, at the first call, and lives until the program ends.
    // Most rows come from fixedTextRow, whose getters take no argument. The description of the
    // removal notice is spelled out with five members, because its getter needs the application's
    // name and its result differs from the table text: %@ in the third member has become the
    // sample name in the fifth. Spaces, line breaks and the link tags are part of the texts, such
    // as the three spaces before the link in the usage data description.
    static const std::vector<CatalogueRow> rows {
        fixedTextRow(
            PreferencesWCLocalizable::kTableName, "WindowTitle", "Preferences", &PreferencesWCLocalizable::windowTitle),
        fixedTextRow(PreferencesWCLocalizable::kTableName, "GeneralTabTitle", "General",
            &PreferencesWCLocalizable::generalTabTitle),
        fixedTextRow(PreferencesWCLocalizable::kTableName, "SkipListTabTitle", "Skip List",
            &PreferencesWCLocalizable::skipListTabTitle),
        fixedTextRow(PreferencesWCLocalizable::kTableName, "LocationsTabTitle", "Locations",
            &PreferencesWCLocalizable::locationsTabTitle),
        fixedTextRow(PreferencesWCLocalizable::kTableName, "RemoveTabTitle", "Remove",
            &PreferencesWCLocalizable::removeTabTitle),
        fixedTextRow(PreferencesWCLocalizable::kTableName, "GeneralTab_CheckRemovedForCompleteCleanUpTitle",
            "Check Removed Applications for a Complete Cleanup",
            &PreferencesWCLocalizable::checkRemovedForCompleteCleanUpTitle),
        { PreferencesWCLocalizable::kTableName, "GeneralTab_CheckRemovedForCompleteCleanUpDescription",
            "Notify when any application is removed to the Trash. %@ searches all service files and related items to "
            "uninstall the application correctly.",
            [] { return PreferencesWCLocalizable::checkRemovedForCompleteCleanUpDescriptionWithAppName("Brisko"); },
            "Notify when any application is removed to the Trash. Brisko searches all service files and related items "
            "to uninstall the application correctly." },
        fixedTextRow(PreferencesWCLocalizable::kTableName, "GeneralTab_SearchInSystemFoldersTitle",
            "Search Service files in the System folders", &PreferencesWCLocalizable::searchInSystemFoldersTitle),
        fixedTextRow(PreferencesWCLocalizable::kTableName, "GeneralTab_SearchInSystemFoldersDescription",
            "Turning on this option results on displaying of service files in the system folders.",
            &PreferencesWCLocalizable::searchInSystemFoldersDescription),
        fixedTextRow(PreferencesWCLocalizable::kTableName, "GeneralTab_SendAnonymousUsageDataTitle",
            "Send anonymous usage data", &PreferencesWCLocalizable::sendAnonymousUsageDataTitle),
        fixedTextRow(PreferencesWCLocalizable::kTableName, "GeneralTab_SendAnonymousUsageDataDescription",
            "No sensitive data is collected, and we don't receive any information that could tell us who you are.   "
            "<link>Learn More.</link>",
            &PreferencesWCLocalizable::sendAnonymousUsageDataDescription),
        fixedTextRow(PreferencesWCLocalizable::kTableName, "GeneralTab_LargeAndOldFilesTitle",
            "Large & Old Files and Applications", &PreferencesWCLocalizable::largeAndOldFilesTitle),
        fixedTextRow(PreferencesWCLocalizable::kTableName, "GeneralTab_DisplaySystemApplicationsTitle",
            "Display System Applications", &PreferencesWCLocalizable::displaySystemApplicationsTitle),
        fixedTextRow(PreferencesWCLocalizable::kTableName, "GeneralTab_DisplaySystemApplicationsDescription",
            "Turning on this option results on displaying of all system applications. Some applications and its "
            "service files are strongly required by the system and its deletion may cause system damage. Enable the "
            "option if you really understand possible outcomes.",
            &PreferencesWCLocalizable::displaySystemApplicationsDescription),
        fixedTextRow(PreferencesWCLocalizable::kTableName, "GeneralTab_FilterFilesOfAllAge", "All",
            &PreferencesWCLocalizable::filterFilesOfAllAge),
        fixedTextRow(PreferencesWCLocalizable::kTableName, "GeneralTab_FilterFilesOfAllSize", "All",
            &PreferencesWCLocalizable::filterFilesOfAllSize),
        fixedTextRow(PreferencesWCLocalizable::kTableName, "SkipList_tableSectionFoldersTitle", "Folders",
            &PreferencesWCLocalizable::skipListTableSectionFoldersTitle),
        fixedTextRow(PreferencesWCLocalizable::kTableName, "SkipList_tableSectionApplicationsTitle", "Applications",
            &PreferencesWCLocalizable::skipListTableSectionApplicationsTitle),
        fixedTextRow(PreferencesWCLocalizable::kTableName, "SkipList_tableSectionRemainsTitle", "Remains",
            &PreferencesWCLocalizable::skipListTableSectionRemainsTitle),
        fixedTextRow(PreferencesWCLocalizable::kTableName, "SkipList_tableFooterHint",
            "Press \u2018+\u2019 to add applications or extensions to the Skip List.\nPress \u2018-\u2019  to remove "
            "selected items from the Skip List.",
            &PreferencesWCLocalizable::skipListTableFooterHint),
        fixedTextRow(PreferencesWCLocalizable::kTableName, "SkipList_tableTitle",
            "Folders, applications and extensions to skip from scanning:",
            &PreferencesWCLocalizable::skipListTableTitle),
        fixedTextRow(PreferencesWCLocalizable::kTableName, "SkipList_openPanelButtonLabel", "Add",
            &PreferencesWCLocalizable::skipListAddButtonLabel),
        fixedTextRow(PreferencesWCLocalizable::kTableName, "SkipList_revealInFinderButtonToolTip", "Reveal in Finder",
            &PreferencesWCLocalizable::skipListTableRevealInFinderButtonToolTip),
        fixedTextRow(PreferencesWCLocalizable::kTableName, "RemoveTab_RemoveFilesPermanentlyTitle",
            "Remove files permanently", &PreferencesWCLocalizable::removeFilesPermanentlyTitle),
        fixedTextRow(PreferencesWCLocalizable::kTableName, "RemoveTab_RemoveFilesPermanentlyDescription",
            "Enable the option to remove files instantly without moving into Trash.",
            &PreferencesWCLocalizable::removeFilesPermanentlyDescription),
        fixedTextRow(PreferencesWCLocalizable::kTableName, "RemoveTab_LogRemovedFilesTitle", "Log removed files",
            &PreferencesWCLocalizable::logRemovedFilesTitle),
        fixedTextRow(PreferencesWCLocalizable::kTableName, "RemoveTab_ShowSuccessfulRemoveWindowTitle",
            "Show the confirmation window after successful removal",
            &PreferencesWCLocalizable::showSuccessfulRemoveWindowTitle),
        fixedTextRow(PreferencesWCLocalizable::kTableName, "RemoveTab_ShowLogsButtonTitle", "Show Logs",
            &PreferencesWCLocalizable::showLogsButtonTitle),
        fixedTextRow(PreferencesWCLocalizable::kTableName, "LocationsTab_ButtonsDescriptionText",
            "Press \u2018+\u2019 to add a folder for applications search.\nPress \u2018-\u2019  to remove selected "
            "folders from the Locations list.",
            &PreferencesWCLocalizable::locationsButtonsDescriptionText),
        fixedTextRow(PreferencesWCLocalizable::kTableName, "LocationsTab_TableTitle",
            "Folders to search for applications and extensions:", &PreferencesWCLocalizable::locationsTableTitle),
        fixedTextRow(PreferencesWCLocalizable::kTableName,
            "LocationsTab_ShowRecomendationToAddToLocationsCheckboxTitle",
            "Show recommendations to add folders to the Locations list",
            &PreferencesWCLocalizable::showRecomendationToAddToLocationsCheckboxTitle),
        fixedTextRow(PreferencesWCLocalizable::kTableName, "LocationsTab_ShowRecomendationToAddToLocationsDescription",
            "Notify when an application not from the Locations list is detected",
            &PreferencesWCLocalizable::showRecomendationToAddToLocationsDescription),
        fixedTextRow(PreferencesWCLocalizable::kTableName, "LocationsTab_RescanAlert_Title",
            "Rescan applications to apply the changes",
            &PreferencesWCLocalizable::rescanAlertAfterChangeLocationsListTitle),
        fixedTextRow(PreferencesWCLocalizable::kTableName, "LocationsTab_RescanAlert_Message",
            "Applications will be being searched in the added folder and its subfolders too",
            &PreferencesWCLocalizable::rescanAlertAfterChangeLocationsListMessage),
        fixedTextRow(PreferencesWCLocalizable::kTableName, "LocationsTab_RescanAlert_Button_Default", "Rescan",
            &PreferencesWCLocalizable::rescanAlertAfterChangeLocationsListDefaultButton),
        fixedTextRow(PreferencesWCLocalizable::kTableName, "LocationsTab_RescanAlert_Button_Alternate", "Later",
            &PreferencesWCLocalizable::rescanAlertAfterChangeLocationsListAlternateButton),
        fixedTextRow(PreferencesWCLocalizable::kTableName, "LocationsTab_AddPanel_Title",
            "Choose additional folder for scanning", &PreferencesWCLocalizable::addPathToLocationsAlertTitle),
        fixedTextRow(PreferencesWCLocalizable::kTableName, "LocationsTab_AddPanel_Button", "Add",
            &PreferencesWCLocalizable::addPathToLocationsAlertButton),
    };
    // Callers get a reference to the one list, not a copy. It stays valid after the call because
    // the list is static, and const keeps the registration and the test from changing what the
    // other sees.
    return rows;
}

// Initializing this variable is what registers the rows; its value is not used. It is also the
// first call of preferencesRows in this file, so the list is built here, before the test asks for
// it. GoogleTest runs its tests from main, when the registration has normally been done. Rows of
// other source files may be registered earlier or later, as the language does not fix that order.
[[maybe_unused]] const int registeredRows = registerCatalogueRows(preferencesRows());

// Comparing English texts alone would miss a getter that reads the key of another text with the
// same wording. The list has such pairs: the filters for age and size are both "All", and the
// buttons of the Skip List and of the folder panel are both "Add". If the size filter read the key
// of the age filter, the English result would still be "All". That is why the key belongs to each
// row and has to be the one its own getter reads.
TEST(PreferencesTextsTest, EveryTextReadsItsOwnKey)
{
    // The check gets the whole list, so a new row needs no test of its own. What has to be right
    // is the row itself: key, table text, getter and, for a text with a placeholder, the result
    // for the sample value.
    expectEveryRowReadsItsOwnKey(preferencesRows());
}

} // namespace

} // namespace PreferencesTextsTestFile
