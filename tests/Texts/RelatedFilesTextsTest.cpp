/*
 * Registers the texts around an application's related files and tests how values are put into
 * them. The rows are registered while the program starts, each with a key, an English text and a
 * getter, and for texts with placeholders also the result for a sample value. The two tests then
 * cover what one sample per row cannot show: a translation that swaps the counts, and names that
 * look like placeholders themselves. Both tests set the default locale and the main bundle before
 * they ask for a text, since these settings are shared by the whole process.
 */
#include <gtest/gtest.h>

#include "TableRows.h"
#include "TextsTestUtil.h"
#include "Views/Texts/AppDependenciesLocalizable.h"

namespace RelatedFilesTextsTestFile {

using TextsTestUtil::TestBundle;

namespace {

// The variable is there for its initializer, which registers the rows. In the formatted rows the
// last text is the first one with the sample value in place, so both have to be edited together.
// The group summary uses two different counts, 3 files and 7 folders, so that swapped arguments
// would show. "Reveal in Finder" stands under two keys, ItemMenu_Reveal and ItemCell_OpenToolTip,
// each with its own getter.
[[maybe_unused]] const int appDependenciesLocalizableRows = registerCatalogueRows(
    TableRows("AppDependenciesLocalizable")
        .text("AppDependencies_SelectServiceFiles", "Select Service Files",
            AppDependenciesLocalizable::selectServiceFiles)
        .text("AppDependencies_SelectAll", "Select All", AppDependenciesLocalizable::selectAll)
        .text("AppDependencies_DeselectAll", "Deselect All", AppDependenciesLocalizable::deselectAll)
        .text(
            "AppDependencies_ShowScanResults", "Show Overall Information", AppDependenciesLocalizable::showScanResults)
        .formatted(
            "GroupCell_ItemsSummary", "%d file(s) and %d folder(s)",
            [] { return AppDependenciesLocalizable::groupItemsSummaryForFilesCount(3, 7); },
            "3 file(s) and 7 folder(s)")
        .text("AppInfoBar_Installed", "Installed", AppDependenciesLocalizable::installed)
        .text("AppInfoBar_LastOpened", "Last Opened", AppDependenciesLocalizable::lastOpened)
        .text("AppInfoBar_Size", "Size", AppDependenciesLocalizable::size)
        .text("EmptySelection_NoRemainsFound",
            "No remains found. Check the Skip List in the App Preferences to show skipped items.",
            AppDependenciesLocalizable::noRemainsFound)
        .text("EmptySelection_NoRemainsFound_LargeAndOld",
            "No Large & Old remains. Choose All Remains filter on the top of Remains list.",
            AppDependenciesLocalizable::noLargeAndOldRemains)
        .text("EmptySelection_NoRemainsFound_Selected",
            "No selected remains. Choose All Remains filter on the top of Remains list.",
            AppDependenciesLocalizable::noSelectedRemains)
        .text("EmptySelection_SelectRemains",
            "Select remains on the left to preview and remove service files of applications that no longer presented "
            "on your Mac.",
            AppDependenciesLocalizable::selectRemainsFromList)
        .text("EmptySelection_NoApplicationsFound",
            "No applications found. Check the Skip List in the App Preferences to show skipped items.",
            AppDependenciesLocalizable::noApplicationsFound)
        .text("EmptySelection_NoApplicationsFound_LargeAndOld",
            "No Large & Old items. Choose All Applications filter on the top of Applications list.",
            AppDependenciesLocalizable::noLargeAndOldApplications)
        .text("EmptySelection_NoApplicationsFound_Selected",
            "No selected items. Choose All Applications filter on the top of Applications list.",
            AppDependenciesLocalizable::noSelectedApplications)
        .text("EmptySelection_SelectApplications",
            "Select an application on the left to complete uninstall it or preview and remove service files.",
            AppDependenciesLocalizable::selectApplicationsFromList)
        .formatted(
            "EmptySelection_NoRemainsFound_SearchRequest", "No remains found for \"%@\".",
            [] { return AppDependenciesLocalizable::noRemainsForSearchRequest("Pixel Forge"); },
            "No remains found for \"Pixel Forge\".")
        .text("EmptySelection_ClearSearchField", "Clear searched text to show all items.",
            AppDependenciesLocalizable::clearSearchField)
        .formatted(
            "EmptySelection_NoApplicationsFound_SearchRequest", "No applications found for \"%@\".",
            [] { return AppDependenciesLocalizable::noApplicationsForSearchRequest("Pixel Forge"); },
            "No applications found for \"Pixel Forge\".")
        .text("ItemMenu_Select", "Select for Removal", AppDependenciesLocalizable::selectItem)
        .text("ItemMenu_Deselect", "Deselect", AppDependenciesLocalizable::deselectItem)
        .text("ItemMenu_Reveal", "Reveal in Finder", AppDependenciesLocalizable::revealItem)
        .text("ItemMenu_GetInfo", "Get Info", AppDependenciesLocalizable::getInfoOfItem)
        .text("ItemMenu_QuickLook", "Quick Look", AppDependenciesLocalizable::quickLookItem)
        .formatted(
            "ItemMenu_Launch", "Launch \"%@\"", [] { return AppDependenciesLocalizable::launch("Pixel Forge"); },
            "Launch \"Pixel Forge\"")
        .formatted(
            "ItemMenu_LookUp", "Look Up \"%@\"", [] { return AppDependenciesLocalizable::lookUp("Pixel Forge"); },
            "Look Up \"Pixel Forge\"")
        .formatted(
            "ItemMenu_AddToSkipList", "Add \"%@\" to Skip List",
            [] { return AppDependenciesLocalizable::addToSkipList("Pixel Forge"); }, "Add \"Pixel Forge\" to Skip List")
        .text("SearchDocumentsByTypeButton_ToolTip", "Search documents by type",
            AppDependenciesLocalizable::searchDocumentsByTypeButtonToolTip)
        .text("ItemCell_OpenToolTip", "Reveal in Finder", AppDependenciesLocalizable::itemCellOpenToolTip)
        .text("OpenLoginItemsPreferenceTabAlert_Message",
            "To remove Login Item go to System Preferences \u2192 Users & Groups \u2192 Login Items",
            AppDependenciesLocalizable::openLoginItemsPreferenceTabAlertMessage)
        .text("ShowInFinderAliasAlert_Title", "Show in Finder for alias",
            AppDependenciesLocalizable::showInFinderAliasAlertTitle)
        .formatted(
            "ShowInFinderAliasAlert_Message",
            "\"%@\" is an alias to existing folder and no its content will be deleted by removing the alias.",
            [] { return AppDependenciesLocalizable::showInFinderAliasAlertMessageForFileName("Pixel Forge"); },
            "\"Pixel Forge\" is an alias to existing folder and no its content will be deleted by removing the alias.")
        .text("ShowInFinderAliasAlert_Button_Default", "Got it",
            AppDependenciesLocalizable::showInFinderAliasAlertDefaultButtonTitle)
        .formatted(
            "ShowInFinderHiddenItemAlert_Title_ForFolder",
            "Folder \u201D%@\u201D is hidden and can be shown via Finder\u2019s Go to Folder\u2026 feature",
            [] { return AppDependenciesLocalizable::showInFinderHiddenItemAlertTitleForFolderName("Pixel Forge"); },
            "Folder \u201DPixel Forge\u201D is hidden and can be shown via Finder\u2019s Go to Folder\u2026 feature")
        .text("ShowInFinderHiddenItemAlert_Message_ForFolder",
            "To show hidden files in usual way, enable visibility mode in Finder.",
            AppDependenciesLocalizable::showInFinderHiddenItemAlertMessageAboutFolder)
        .formatted(
            "ShowInFinderHiddenItemAlert_Title_ForFile",
            "File \u201D%@\u201D is hidden and can\u2019t be shown in Finder",
            [] { return AppDependenciesLocalizable::showInFinderHiddenItemAlertTitleForFileName("Pixel Forge"); },
            "File \u201DPixel Forge\u201D is hidden and can\u2019t be shown in Finder")
        .text("ShowInFinderHiddenItemAlert_Message_ForFile", "To show hidden files, enable visibility mode in Finder.",
            AppDependenciesLocalizable::showInFinderHiddenItemAlertMessageAboutFile)
        .text("ShowInFinderHiddenItemAlert_Button_OK", "OK",
            AppDependenciesLocalizable::showInFinderHiddenItemAlertOkButtonTitle)
        .text("ShowInFinderHiddenItemAlert_Button_Cancel", "Cancel",
            AppDependenciesLocalizable::showInFinderHiddenItemAlertCancelButtonTitle)
        .text("ShowInFinderHiddenItemAlert_Link_HowTo", "How to show hidden files",
            AppDependenciesLocalizable::showInFinderHiddenItemAlertHowToLinkTitle)
        .text("ShowInFinderHiddenItemAlert_Checkbox_DoNotShowAgain", "Do not show this message again",
            AppDependenciesLocalizable::showInFinderHiddenItemAlertDoNotShowAgainCheckboxTitle)
        .take());

// The getter takes files first and folders second. A translation may turn that order round by
// numbering its placeholders, and the counts must still land beside the right words.
TEST(RelatedFilesTextsTest, TheGroupSummaryShowsBothCountsInTheTranslationsOrder)
{
    // The default locale decides how numbers are written, so it is fixed here instead of being
    // left to the computer that runs the test.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    // No table is added to this bundle, so the expected texts are the built-in English ones.
    TestBundle().makeMain();
    // Zero gets no wording of its own: both counts are printed as 0.
    EXPECT_EQ(AppDependenciesLocalizable::groupItemsSummaryForFilesCount(0, 0), "0 file(s) and 0 folder(s)");
    // The English text has no separate singular, so one folder is still "1 folder(s)". The unequal
    // counts show that files come first.
    EXPECT_EQ(AppDependenciesLocalizable::groupItemsSummaryForFilesCount(12, 1), "12 file(s) and 1 folder(s)");

    // From here numbers follow German rules, with a dot between the thousands.
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    TestBundle translated(QStringLiteral("/Applications/Texts German.app"));
    // %1$d stands for the first argument, the files, and %2$d for the second, the folders,
    // wherever they appear in the sentence. The assertion ends the test if the table cannot be
    // added, as the comparison below would then say nothing about the order.
    ASSERT_TRUE(translated.addTable(
        "de", "AppDependenciesLocalizable", "\"GroupCell_ItemsSummary\" = \"%2$d Ordner und %1$d Dateien\";"));
    translated.makeMain();
    // 1500 is large enough to need a thousands separator. The 7 passed second comes out first,
    // through %2$d, and the 1500 passed first follows as "1.500", through %1$d.
    EXPECT_EQ(AppDependenciesLocalizable::groupItemsSummaryForFilesCount(1500, 7), "7 Ordner und 1.500 Dateien");
}

// Search texts and file names are values of the format: a percent sign or a
// placeholder in them is shown as it is.
TEST(RelatedFilesTextsTest, NamesAndSearchTextsAreInsertedAsTheyAre)
{
    // The locale is set again because the test above leaves the German one as the default for the
    // process.
    QLocale::setDefault(QLocale(QStringLiteral("en_US")));
    TestBundle().makeMain();
    // The name holds a bare percent sign, the %@ that the texts use themselves, a %d and the
    // numbered %1$@. If the text were scanned again after the insertion, these parts would be
    // replaced or lost.
    const QString name = QStringLiteral("50% off %@ %d %1$@.app");
    const std::pair<QString, QString> cases[] = {
        { AppDependenciesLocalizable::noRemainsForSearchRequest(name), "No remains found for \"" + name + "\"." },
        { AppDependenciesLocalizable::noApplicationsForSearchRequest(name),
            "No applications found for \"" + name + "\"." },
        { AppDependenciesLocalizable::launch(name), "Launch \"" + name + "\"" },
        { AppDependenciesLocalizable::showInFinderAliasAlertMessageForFileName(name),
            "\"" + name
                + "\" is an alias to existing folder and no its content will be deleted by removing the alias." },
        { AppDependenciesLocalizable::showInFinderHiddenItemAlertTitleForFileName(name),
            QString::fromUtf8("File \xE2\x80\x9D") + name
                + QString::fromUtf8("\xE2\x80\x9D is hidden and can\xE2\x80\x99t be shown in Finder") },
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every text that differs.
    for (const auto& [actual, expected] : cases)
        EXPECT_EQ(actual, expected);
}

} // namespace

} // namespace RelatedFilesTextsTestFile
