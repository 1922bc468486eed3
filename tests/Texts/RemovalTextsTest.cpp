/*
 * Checks the wording shown around removing items: the titles, buttons and hints of the removal
 * window and the alerts about applications that must be closed first. The namespace-scope
 * constants hand rows of key, English text, accessor and expected answer to registerCatalogueRows
 * during static initialisation, so no test has to name them. The tests below then cover what one
 * sample per text cannot: which title wins for a mix of counts, how sizes and numbers are written,
 * and how arguments reach a translation. They share the process-wide default locale and main
 * bundle, which the fixture sets before each test and which the translation test replaces.
 */
#include <gtest/gtest.h>

#include "TableRows.h"
#include "TextsTestUtil.h"
#include "Views/Texts/RemoveProcessAlertsLocalizable.h"
#include "Views/Texts/SelectedFilesLocalizable.h"

namespace RemovalTextsTestFile {

using SelectedFiles = SelectedFilesLocalizable;
using TextsTestUtil::TestBundle;

namespace {

// The call runs for its effect and its int result is read nowhere, hence maybe_unused. A text row
// uses the English string both as the table's text and as the expected answer, while a formatted
// row names the filled-in answer separately. The lambdas are only stored here and run later, so a
// size such as 1500000 bytes becomes "1.5 MB" under the locale set at that time. The samples 3 and
// 7 differ on purpose-built rows with two counts, so swapped arguments would change the text. In
// the rows that merge kinds, 1 + 2 + 4 gives the expected 7 items.
[[maybe_unused]] const int selectedFilesLocalizableRows = registerCatalogueRows(
    TableRows("SelectedFilesLocalizable")
        .text("ShowSuccessfulRemoveStateCheckboxTitle", "Show this window after successful removal",
            SelectedFilesLocalizable::showSuccessfulRemoveStateCheckboxTitle)
        .text("Start_DialogTitle", "Review and confirm removing of selected items",
            SelectedFilesLocalizable::dialogTitleAtStart)
        .text("Start_DialogTitle_RemoveFromNotification", "Review and confirm removing of remain items",
            SelectedFilesLocalizable::dialogTitleAtStartForRemoveFromNotification)
        .text("Start_Remove", "Remove", SelectedFilesLocalizable::removeAtStart)
        .text("Start_Close", "Cancel", SelectedFilesLocalizable::closeAtStart)
        .text("Start_Close_RemoveFromNotification", "Close",
            SelectedFilesLocalizable::closeAtStartForRemoveFromNotification)
        .text("Start_DialogTitle_RemoveFromNotification_AllFilesRemoved",
            "Press the \u201CScan\u201D button to uninstall other applications.",
            SelectedFilesLocalizable::dialogTitleAtStartForRemoveFromNotificationWhenAllFilesRemoved)
        .text("Scan", "Scan", SelectedFilesLocalizable::scan)
        .text(
            "DuringRemove_DialogTitle", "Removing selected items...", SelectedFilesLocalizable::dialogTitleDuringRemove)
        .text("DuringRemove_Stop", "Stop", SelectedFilesLocalizable::stopDuringRemove)
        .text("PartialRemove_DialogTitle_Stopped", "Removing process is stopped",
            SelectedFilesLocalizable::dialogTitleAfterPartialRemoveStopped)
        .text("PartialRemove_DialogTitle_WithErrors", "Removing process is completed, some items were not removed",
            SelectedFilesLocalizable::dialogTitleAfterPartialRemoveWithErrors)
        .text("PartialRemove_Retry", "Retry", SelectedFilesLocalizable::retryAfterPartialRemove)
        .text("PartialRemove_Remove", "Remove", SelectedFilesLocalizable::removeAfterPartialRemove)
        .text("PartialRemove_Close", "Close", SelectedFilesLocalizable::closeAfterPartialRemove)
        .text("CompleteRemove_DialogTitle", "Removing process is successfully completed",
            SelectedFilesLocalizable::dialogTitleAfterCompleteRemove)
        .text("CompleteRemove_Close", "Close", SelectedFilesLocalizable::closeAfterCompleteRemove)
        .text("CloseAlert_MessageText", "Are you sure you want to close the window?",
            SelectedFilesLocalizable::closeAlertMessageText)
        .text("CloseAlert_InformativeText", "Removing process will be stopped. Selected items won\u2019t be removed.",
            SelectedFilesLocalizable::closeAlertInformativeText)
        .text("CloseAlert_OK", "Yes", SelectedFilesLocalizable::closeAlertOK)
        .text("CloseAlert_Cancel", "No", SelectedFilesLocalizable::closeAlertCancel)
        .text("FilesGroup_RemovingItems", "Removing Items", SelectedFilesLocalizable::removingItems)
        .text("FilesGroup_RemovedItems", "Successfully Removed Items", SelectedFilesLocalizable::removedItems)
        .text("FilesGroup_NotRemovedItems", "Not Removed Items", SelectedFilesLocalizable::notRemovedItems)
        .text("FilesGroup_ApplicationsUninstall", "APPLICATIONS UNINSTALL",
            SelectedFilesLocalizable::groupApplicationsUninstall)
        .text("FilesGroup_ApplicationsCleanup", "APPLICATIONS CLEANUP",
            SelectedFilesLocalizable::groupApplicationsCleanup)
        .text("FilesGroup_Extensions", "EXTENSIONS", SelectedFilesLocalizable::groupExtensions)
        .text("FilesGroup_Remains", "REMAINS", SelectedFilesLocalizable::groupRemains)
        .text("FilesGroup_Files", "FILES", SelectedFilesLocalizable::groupFiles)
        .text("SharedItemMark", "Shared", SelectedFilesLocalizable::sharedItemMark)
        .text("SharedItemMarkToolTip", "Other installed applications use this file too",
            SelectedFilesLocalizable::sharedItemMarkToolTip)
        .text("RevealInFinder", "Reveal in Finder", SelectedFilesLocalizable::revealInFinder)
        .text("ManageInSystemPreferences", "Manage in System Preferences",
            SelectedFilesLocalizable::manageInSystemPreferences)
        .formatted(
            "AppsSubItemsToRemove", "%d item(s)",
            [] { return SelectedFilesLocalizable::appsSubItemsToRemoveWithCount(3); }, "3 item(s)")
        .formatted(
            "CleanedLabelText", "Cleaned: %@",
            [] { return SelectedFilesLocalizable::cleanedLabelTextForBytes(1500000); }, "Cleaned: 1.5 MB")
        .formatted(
            "CleaningResultText", "Cleaned %@",
            [] { return SelectedFilesLocalizable::cleaningResultTextForBytes(1500000); }, "Cleaned 1.5 MB")
        .text("ManualRemoveMessageForDocItem", "Please remove the item from Dock manually.",
            SelectedFilesLocalizable::manualRemoveMessageForDocItem)
        .text("ManualRemoveMessageForLoginItem", "Please remove the item via System Preferences.",
            SelectedFilesLocalizable::manualRemoveMessageForLoginItem)
        .text("UnremovedFileHint_Title_AboutApp", "File can't be removed",
            SelectedFilesLocalizable::unremovedFileHintTitleAboutApp)
        .formatted(
            "UnremovedFileHint_Message_AboutApp",
            "<b>%@</b> application cannot be removed. This operation requires special privileges.\nSwitch to Finder to "
            "remove the application manually.",
            [] { return SelectedFilesLocalizable::unremovedFileHintMessageAboutAppWithName("Pixel Forge"); },
            "<b>Pixel Forge</b> application cannot be removed. This operation requires special privileges.\nSwitch to "
            "Finder to remove the application manually.")
        .text("UnremovedFileHint_Title_AboutFolder", "Folder can't be removed",
            SelectedFilesLocalizable::unremovedFileHintTitleAboutFolder)
        .formatted(
            "UnremovedFileHint_Message_AboutFolder",
            "<b>%@</b> folder cannot be removed. This operation requires special privileges.\nSwitch to Finder to "
            "remove the folder manually.",
            [] { return SelectedFilesLocalizable::unremovedFileHintMessageAboutFolderWithName("Pixel Forge"); },
            "<b>Pixel Forge</b> folder cannot be removed. This operation requires special privileges.\nSwitch to "
            "Finder to remove the folder manually.")
        .text("UnremovedFileHint_Title_AboutFile", "File can't be removed",
            SelectedFilesLocalizable::unremovedFileHintTitleAboutFile)
        .formatted(
            "UnremovedFileHint_Message_AboutFile",
            "<b>%@</b> file cannot be removed. This operation requires special privileges.\nSwitch to Finder to remove "
            "the file manually.",
            [] { return SelectedFilesLocalizable::unremovedFileHintMessageAboutFileWithName("Pixel Forge"); },
            "<b>Pixel Forge</b> file cannot be removed. This operation requires special privileges.\nSwitch to Finder "
            "to remove the file manually.")
        .text(
            "UnremovedFileHint_Button_ReadMore", "Read More", SelectedFilesLocalizable::unremovedFileHintButtonReadMore)
        .text("UnremovedFileHint_Button_ShowInFinder", "Show in Finder",
            SelectedFilesLocalizable::unremovedFileHintButtonShowInFinder)
        .formatted(
            "DialogTitle_AppNameUninstalling", "<b>%@</b> Uninstalling",
            [] { return SelectedFiles::dialogTitleWithAppsCountForUninstalling(1, 0, 0, 0, "Pixel Forge", {}); },
            "<b>Pixel Forge</b> Uninstalling")
        .formatted(
            "DialogTitle_AppNameCleanup", "<b>%@</b> Cleanup",
            [] { return SelectedFiles::dialogTitleWithAppsCountForUninstalling(0, 1, 0, 0, {}, "Pixel Forge"); },
            "<b>Pixel Forge</b> Cleanup")
        .formatted(
            "DialogTitle_AppsUninstalling", "<b>%d Application(s)</b> Uninstalling",
            [] { return SelectedFiles::dialogTitleWithAppsCountForUninstalling(3, 0, 0, 0, "Pixel Forge", {}); },
            "<b>3 Application(s)</b> Uninstalling")
        .formatted(
            "DialogTitle_AppsCleanup", "<b>%d Application(s)</b> Cleanup",
            [] { return SelectedFiles::dialogTitleWithAppsCountForUninstalling(0, 3, 0, 0, {}, "Pixel Forge"); },
            "<b>3 Application(s)</b> Cleanup")
        .formatted(
            "DialogTitle_ExtensionsCleanup", "<b>%d Extension(s)</b> Cleanup",
            [] { return SelectedFiles::dialogTitleWithAppsCountForUninstalling(0, 0, 3, 0, {}, {}); },
            "<b>3 Extension(s)</b> Cleanup")
        .formatted(
            "DialogTitle_RemainsCleanup", "<b>%d Remain(s)</b> Cleanup",
            [] { return SelectedFiles::dialogTitleWithAppsCountForUninstalling(0, 0, 0, 3, {}, {}); },
            "<b>3 Remain(s)</b> Cleanup")
        .formatted(
            "DialogTitle_AppsUninstallingAndAppsCleanup",
            "<b>%d Application(s)</b> Uninstalling, <b>%d Application(s)</b> Cleanup",
            [] { return SelectedFiles::dialogTitleWithAppsCountForUninstalling(3, 7, 0, 0, {}, {}); },
            "<b>3 Application(s)</b> Uninstalling, <b>7 Application(s)</b> Cleanup")
        .formatted(
            "DialogTitle_AppsUninstallingAndExtensionsCleanup",
            "<b>%d Application(s)</b> Uninstalling, <b>%d Extension(s)</b> Cleanup",
            [] { return SelectedFiles::dialogTitleWithAppsCountForUninstalling(3, 0, 7, 0, {}, {}); },
            "<b>3 Application(s)</b> Uninstalling, <b>7 Extension(s)</b> Cleanup")
        .formatted(
            "DialogTitle_AppsUninstallingAndRemainsCleanup",
            "<b>%d Application(s)</b> Uninstalling, <b>%d Remain(s)</b> Cleanup",
            [] { return SelectedFiles::dialogTitleWithAppsCountForUninstalling(3, 0, 0, 7, {}, {}); },
            "<b>3 Application(s)</b> Uninstalling, <b>7 Remain(s)</b> Cleanup")
        .formatted(
            "DialogTitle_AppsUninstallingAndItemsCleanup",
            "<b>%d Application(s)</b> Uninstalling, <b>%d Item(s)</b> Cleanup",
            [] { return SelectedFiles::dialogTitleWithAppsCountForUninstalling(3, 1, 2, 4, {}, {}); },
            "<b>3 Application(s)</b> Uninstalling, <b>7 Item(s)</b> Cleanup")
        .formatted(
            "DialogTitle_AppsAndExtensionsCleanup", "<b>%d Application(s) and %d Extension(s)</b> Cleanup",
            [] { return SelectedFiles::dialogTitleWithAppsCountForUninstalling(0, 3, 7, 0, {}, {}); },
            "<b>3 Application(s) and 7 Extension(s)</b> Cleanup")
        .formatted(
            "DialogTitle_AppsAndRemainsCleanup", "<b>%d Application(s) and %d Remain(s)</b> Cleanup",
            [] { return SelectedFiles::dialogTitleWithAppsCountForUninstalling(0, 3, 0, 7, {}, {}); },
            "<b>3 Application(s) and 7 Remain(s)</b> Cleanup")
        .formatted(
            "DialogTitle_ExtensionsAndRemainsCleanup", "<b>%d Extension(s) and %d Remain(s)</b> Cleanup",
            [] { return SelectedFiles::dialogTitleWithAppsCountForUninstalling(0, 0, 3, 7, {}, {}); },
            "<b>3 Extension(s) and 7 Remain(s)</b> Cleanup")
        .formatted(
            "DialogTitle_ItemsCleanup", "<b>%d Item(s)</b> Cleanup",
            [] { return SelectedFiles::dialogTitleWithAppsCountForUninstalling(0, 1, 2, 4, {}, {}); },
            "<b>7 Item(s)</b> Cleanup")
        .formatted(
            "DialogTitle_RemoveFromNotification_FullyRemovedAtStart", "Uninstallation completed",
            [] {
                // The count 5 has no place in the expected text, because this format has no
                // placeholder. It is passed only because the accessor takes a count for every
                // state.
                return SelectedFiles::dialogTitleForRemoveFromNotificationState(5, SelectedFiles::fullyRemovedAtStart);
            },
            "Uninstallation completed")
        .formatted(
            "DialogTitle_RemoveFromNotification_SuccessfullyRemoved", "<b>%d item(s)</b> were successfully removed",
            [] {
                // The same count as in the row before, but here it fills %d and gives "5 item(s)".
                // Only the state argument differs between the two calls, so the pair shows that
                // the state picks the wording.
                return SelectedFiles::dialogTitleForRemoveFromNotificationState(5, SelectedFiles::successfullyRemoved);
            },
            "<b>5 item(s)</b> were successfully removed")
        .formatted(
            "DialogTitle_RemoveFromNotification_Normal", "<b>%d item(s)</b> detected for removal",
            [] { return SelectedFiles::dialogTitleForRemoveFromNotificationState(5, SelectedFiles::other); },
            "<b>5 item(s)</b> detected for removal")
        .take());

// The title row fills %d with 3, while the body row expects its format back unchanged: the English
// body has no placeholder, so neither 3 nor true can show in it. A mistake in passing those two
// arguments would go unnoticed here, which is why TheCloseRequestBodyPassesItsTwoNumbers checks
// them through a translation with placeholders.
[[maybe_unused]] const int removeProcessAlertsLocalizableRows = registerCatalogueRows(
    TableRows("RemoveProcessAlertsLocalizable")
        .formatted(
            "CloseRequestAlertTitle", "%d application(s) need(s) to be closed before removal",
            [] { return RemoveProcessAlertsLocalizable::closeAlertTitleForCountOfApps(3); },
            "3 application(s) need(s) to be closed before removal")
        .text("CancelAlertButton", "Cancel", RemoveProcessAlertsLocalizable::cancelButtonText)
        .text("ContinueAlertButton", "Continue", RemoveProcessAlertsLocalizable::continueButtonText)
        .text("TerminateAlertButton", "Terminate", RemoveProcessAlertsLocalizable::terminateButtonText)
        .formatted(
            "CloseRequestAlertBody", "Quit application(s) and click Continue to remove the selected items.",
            [] { return RemoveProcessAlertsLocalizable::closeAlertBodyForCountOfApps(3, true); },
            "Quit application(s) and click Continue to remove the selected items.")
        .take());

// These rows name the same table as the batch above but take their accessors from a separate
// scope. A new TableRows starts with an empty list, so nothing registered above is repeated. The
// keys carry the SudoersPermissionsAlert_ prefix, which keeps them apart from the other keys of
// the table. The quotation marks around the path belong to the text and must stay escaped.
[[maybe_unused]] const int sudoersAlertRows = registerCatalogueRows(
    TableRows("RemoveProcessAlertsLocalizable")
        .text("SudoersPermissionsAlert_title",
            "The removal process cannot be completed because of wrong permission for the configuration file",
            RemoveProcessAlertsLocalizableSudoersPermissionsAlert::title)
        .text("SudoersPermissionsAlert_message",
            "The system configuration file \"/etc/sudoers\" has been injured. Restore the file permission to "
            "\u201CRead only\u201D to resolve the problem.",
            RemoveProcessAlertsLocalizableSudoersPermissionsAlert::message)
        .text("SudoersPermissionsAlert_readMore", "Read More",
            RemoveProcessAlertsLocalizableSudoersPermissionsAlert::readMore)
        .text("SudoersPermissionsAlert_contactUs", "Contact Us\u2026",
            RemoveProcessAlertsLocalizableSudoersPermissionsAlert::contactUs)
        .text("SudoersPermissionsAlert_ok", "OK", RemoveProcessAlertsLocalizableSudoersPermissionsAlert::ok)
        .take());

// Gives each test English number formatting and a main bundle without tables. GoogleTest builds a
// new fixture object for each test, so the bundle is laid out again under that test's own name.
// There is no TearDown: it is SetUp that replaces a locale or main bundle left behind by an
// earlier test, such as the German ones below.
class RemovalTextsTest : public testing::Test {
protected:
    // Runs after m_bundle is constructed, so the bundle's folders and Info.plist are written
    // before it becomes the main bundle.
    void SetUp() override
    {
        // The default locale is shared by the whole process. The expected sizes rely on it: "2.5
        // GB" needs a decimal point, where a German locale would use a comma.
        QLocale::setDefault(QLocale(QStringLiteral("en_US")));
        // Must happen before the test body asks for any text, or the lookup would go to whichever
        // bundle was main before.
        m_bundle.makeMain(); // no tables: the English texts
    }

    // The default path contains the current test's name. As tables once read are kept for the rest
    // of the run, a path shared between tests could answer with the tables of another one.
    TestBundle m_bundle;
};

// The first rule that holds picks the title; the rows cover one case of
// every text, these the choices between them.
TEST_F(RemovalTextsTest, TheRemovalTitleFollowsTheKindsBeingRemoved)
{
    // One call of the title function and its answer. The rows are filled by position, so the order
    // of the fields matters: a new field put in the middle would shift the values of every row.
    struct Case {
        // Counts per kind, in the order in which the function takes them. Four numbers of the same
        // type can be swapped without a compile error, so the rows use different values where two
        // counts appear in one title.
        int64_t uninstall, cleanup, extensions, remains;
        // Names that may stand in for a count of one. An initialiser of {} gives a null string and
        // "" an empty one; both are tried for the uninstall name and both fall back to the count.
        QString firstToUninstall, firstToCleanUp;
        // The full title with its <b> tags, compared exactly.
        QString expected;
    };
    // A name replaces the count only when exactly one application is the sole thing being removed,
    // and only the name belonging to its kind is used: with 0 to uninstall and 1 to clean up,
    // "Other" is ignored. Uninstalled applications always keep their own part of the title in
    // these rows. One further kind is named beside them, but two or more are added up: 2, 0, 3, 4
    // gives 2 applications and 3 + 4 = 7 items. Without uninstalls two kinds are still named, and
    // three become one sum, 2 + 3 + 4 = 9. All zeros read as 0 applications to uninstall.
    const Case cases[] = {
        { 0, 0, 0, 0, {}, {}, "<b>0 Application(s)</b> Uninstalling" },
        { 1, 0, 0, 0, {}, {}, "<b>1 Application(s)</b> Uninstalling" },
        { 1, 0, 0, 0, "", {}, "<b>1 Application(s)</b> Uninstalling" },
        { 1, 0, 0, 0, "Pixel Forge", "Other", "<b>Pixel Forge</b> Uninstalling" },
        { 2, 0, 0, 0, "Pixel Forge", {}, "<b>2 Application(s)</b> Uninstalling" },
        { 0, 1, 0, 0, "Other", "Pixel Forge", "<b>Pixel Forge</b> Cleanup" },
        { 0, 1, 0, 0, "Other", {}, "<b>1 Application(s)</b> Cleanup" },
        // With another kind beside it the name is not used.
        { 1, 1, 0, 0, "Pixel Forge", "Other", "<b>1 Application(s)</b> Uninstalling, <b>1 Application(s)</b> Cleanup" },
        { 0, 1, 0, 1, {}, "Pixel Forge", "<b>1 Application(s) and 1 Remain(s)</b> Cleanup" },
        { 2, 0, 3, 4, {}, {}, "<b>2 Application(s)</b> Uninstalling, <b>7 Item(s)</b> Cleanup" },
        { 2, 3, 4, 0, {}, {}, "<b>2 Application(s)</b> Uninstalling, <b>7 Item(s)</b> Cleanup" },
        { 0, 2, 3, 4, {}, {}, "<b>9 Item(s)</b> Cleanup" },
        { 0, 0, 2, 3, {}, {}, "<b>2 Extension(s) and 3 Remain(s)</b> Cleanup" },
        { 0, 0, 0, 1, {}, {}, "<b>1 Remain(s)</b> Cleanup" },
        // A name is a value: markup escaping is the caller's, format
        // characters stay as they are.
        { 1, 0, 0, 0, "50% %d &lt;b&gt;", {}, "<b>50% %d &lt;b&gt;</b> Uninstalling" },
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports each wrong row. The four
    // counts are added to the message because the failing line is the same for all rows.
    for (const Case& c : cases)
        EXPECT_EQ(SelectedFiles::dialogTitleWithAppsCountForUninstalling(
                      c.uninstall, c.cleanup, c.extensions, c.remains, c.firstToUninstall, c.firstToCleanUp),
            c.expected)
            << c.uninstall << ' ' << c.cleanup << ' ' << c.extensions << ' ' << c.remains;
}

// Covers the ends of the state argument that the registered rows leave out: a count of zero, and a
// state given as a bare number. A state added to the enumeration later needs its own wording
// decided, since the fallback would otherwise speak of items detected for removal.
TEST_F(RemovalTextsTest, AnUnknownReviewStateReadsAsAnyOtherMoment)
{
    // The registered row asks for this state with 5, this line with 0. The same answer for both
    // shows that the count plays no part in it.
    EXPECT_EQ(SelectedFiles::dialogTitleForRemoveFromNotificationState(0, SelectedFiles::fullyRemovedAtStart),
        "Uninstallation completed");
    // The cast builds a state from the number 7 without naming an enumerator. It gets the wording
    // that the registered row expects for `other`, and the count still fills the placeholder, here
    // with 12.
    EXPECT_EQ(SelectedFiles::dialogTitleForRemoveFromNotificationState(
                  12, SelectedFiles::RemoveFromNotificationDialogState(7)),
        "<b>12 item(s)</b> detected for removal");
}

// Sizes count in steps of 1000, not 1024, and the unit follows the magnitude. The exact texts hold
// only under the en_US locale from SetUp.
TEST_F(RemovalTextsTest, SizesAreShownAsSizeTexts)
{
    // 1000 bytes is the first value that reaches 1 KB in decimal units; with steps of 1024 it
    // would still fall short. A whole number is written without a decimal part, so "1.0 KB" would
    // fail.
    EXPECT_EQ(SelectedFiles::cleanedLabelTextForBytes(1000), "Cleaned: 1 KB");
    // 2500000000 is above 2147483647, the largest signed 32-bit value, so a byte count narrowed to
    // int on the way would not give 2.5 GB. This text has no colon, unlike the label checked
    // before it.
    EXPECT_EQ(SelectedFiles::cleaningResultTextForBytes(2500000000ULL), "Cleaned 2.5 GB");
}

// The English body shows neither number; a translation that uses them gets
// "several" and "termination offered" as 1 or 0.
TEST_F(RemovalTextsTest, TheCloseRequestBodyPassesItsTwoNumbers)
{
    // Replaces the en_US locale from SetUp. It goes with the "de" table written below and also
    // decides the digit grouping in the title checked at the end.
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    // A second bundle with a path of its own, because the fixture's bundle is already the main one
    // and must stay without tables. The explicit path replaces the default that is built from the
    // test's name.
    TestBundle translated(QStringLiteral("/Applications/Texts German.app"));
    // An assertion that ends the test, since without the table the comparisons below would fail
    // for an unrelated reason. The placeholders %1$d and %2$d are tied to argument positions, so
    // each number can be checked separately. The byte escapes are UTF-8 for a single letter. The e
    // after them is written as \x65 because a hex escape takes in all hex digits that follow it,
    // and a plain e would become part of \x9F.
    ASSERT_TRUE(translated.addTable("de", "RemoveProcessAlertsLocalizable",
        "\"CloseRequestAlertBody\" = \"mehrere=%1$d beenden=%2$d\";\n"
        "\"CloseRequestAlertTitle\" = \"%d Programme schlie\xC3\x9F\x65n\";"));
    // Switched only after the table is on disk, so that the first lookup in this bundle finds it.
    translated.makeMain();
    struct Case {
        // Number of applications; the translation receives it only as "one" or "several", not as a
        // value.
        int64_t count;
        // Whether termination is offered; arrives as the second number, 1 for true.
        bool terminate;
        // Both numbers as the German format writes them.
        QString expected;
    };
    // Only a count of 1 gives 0 for the first number. Zero is treated as several, so { 0, true }
    // expects mehrere=1. The two rows with count 1 differ only in the flag and show that it moves
    // the second number alone.
    const Case cases[] = {
        { 1, false, "mehrere=0 beenden=0" },
        { 1, true, "mehrere=0 beenden=1" },
        { 2, false, "mehrere=1 beenden=0" },
        { 0, true, "mehrere=1 beenden=1" },
    };
    // Count and flag are printed with a mismatch, since they are what tells the rows apart.
    for (const Case& c : cases)
        EXPECT_EQ(RemoveProcessAlertsLocalizable::closeAlertBodyForCountOfApps(c.count, c.terminate), c.expected)
            << c.count << ' ' << c.terminate;
    // The title takes the real count, unlike the body, and writes it in the German way: 1200
    // becomes "1.200". The expected text goes through fromUtf8 so that its two escaped bytes
    // become one character, as they do when the table is read.
    EXPECT_EQ(RemoveProcessAlertsLocalizable::closeAlertTitleForCountOfApps(1200),
        QString::fromUtf8("1.200 Programme schlie\xC3\x9F\x65n"));
    // The sudoers texts share the table and keep their English where it has
    // no entry.
    EXPECT_EQ(RemoveProcessAlertsLocalizableSudoersPermissionsAlert::ok(), "OK");
}

} // namespace

} // namespace RemovalTextsTestFile
