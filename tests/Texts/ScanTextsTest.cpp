/*
 * Checks the wording around scanning: tool bar tooltips, the bottom bar, the results summary, the
 * hints below it and the progress lines. Rows are registered during static initialisation, as key,
 * English text, accessor and expected answer. The two tests add what the rows do not cover, namely
 * number formatting under a German locale and plural forms taken from a translation. They use no
 * fixture, so each one sets the default locale and the main bundle itself before asking for a
 * text.
 */
#include <gtest/gtest.h>

#include "TableRows.h"
#include "TextsTestUtil.h"
#include "Views/Texts/BottomBarLocalizable.h"
#include "Views/Texts/ScanResultsBottomHintLocalizable.h"
#include "Views/Texts/ScanResultsLocalizable.h"
#include "Views/Texts/ScanningStateLocalizable.h"
#include "Views/Texts/ToolBarLocalizable.h"

namespace ScanTextsTestFile {

using TextsTestUtil::TestBundle;

namespace {

// These accessors take no arguments, so they are passed as plain function pointers and the English
// text is also the expected answer.
[[maybe_unused]] const int toolBarLocalizableRows = registerCatalogueRows(
    TableRows("ToolBarLocalizable")
        .text("TooltipNews", "Oruvex News", ToolBarLocalizable::newsTooltip)
        .text("TooltipHelpDesk", "Support", ToolBarLocalizable::helpDeskTooltip)
        .text("TooltipPremiumSupport", "Premium Support", ToolBarLocalizable::premiumSupportTooltip)
        .take());

// The two counted texts are wrapped in lambdas because a row stores an accessor without
// parameters; the sample 3 fills %d. The odd spelling "Grand" is part of the keys and accessor
// names, while the texts themselves say "Grant".
[[maybe_unused]] const int bottomBarLocalizableRows = registerCatalogueRows(
    TableRows("BottomBarLocalizable")
        .text("BottomBar_Remove", "Remove", BottomBarLocalizable::remove)
        .text("BottomBar_RemoveServiceFiles", "Remove Service Files", BottomBarLocalizable::removeServiceFiles)
        .formatted(
            "BottomBar_FilesSelected", "%d file(s)", [] { return BottomBarLocalizable::filesSelectedCount(3); },
            "3 file(s)")
        .formatted(
            "BottomBar_ApplicationsSelected", "%d application(s)",
            [] { return BottomBarLocalizable::applicationsSelectedCount(3); }, "3 application(s)")
        .text("GrandAccessToFolderDialogueToAddItIntoLocationsTitle",
            "Grant access to the parent folder of the launched application",
            BottomBarLocalizable::GrandAccessToFolderDialogueToAddItIntoLocationsTitle)
        .text("GrandAccessToFolderDialogueToAddItIntoLocationsGrandButtonTitle", "Grant Access",
            BottomBarLocalizable::GrandAccessToFolderDialogueToAddItIntoLocationsGrandButtonTitle)
        .take());

[[maybe_unused]] const int scanResultsLocalizableRows = registerCatalogueRows(
    TableRows("ScanResultsLocalizable")
        .text("ScanResults_Title", "Overall Information", ScanResultsLocalizable::title)
        .text("ScanResults_ApplicationsUnused", "Unused", ScanResultsLocalizable::applicationsUnused)
        .text("ScanResults_ExtensionsStartupItems", "Startup items", ScanResultsLocalizable::extensionsStartupItems)
        .text("ScanResults_RemainsTotalFiles", "Total files", ScanResultsLocalizable::remainsTotalFiles)
        .take());

// The last row is registered as formatted although its English text has no placeholder, because
// its accessor needs a count. What the count is good for shows only in the plural test below.
[[maybe_unused]] const int scanResultsBottomHintLocalizableRows = registerCatalogueRows(
    TableRows("ScanResultsBottomHintLocalizable")
        .text("ScanResultsBottomHint_WaitForSelectApplication",
            "Wait for few seconds while Service Files are being searched",
            ScanResultsBottomHintLocalizable::waitForSelectApplication)
        .text("ScanResultsBottomHint_SelectApplication",
            "Select an application to review its service files and uninstall it",
            ScanResultsBottomHintLocalizable::selectApplication)
        .text("ScanResultsBottomHint_DragAndDropApplication",
            "Drag & Drop unneeded application to review and uninstall it",
            ScanResultsBottomHintLocalizable::dragAndDropApplication)
        .text("ScanResultsBottomHint_HintsConjunction", "or", ScanResultsBottomHintLocalizable::hintsConjunction)
        .formatted(
            "ScanResultsBottomHint_SearchingServiceFilesAfterDragAndDrop",
            "Searching for Service Files of the selected application(s)",
            [] { return ScanResultsBottomHintLocalizable::searchingServiceFilesAfterDragAndDropWithCountOfApps(3); },
            "Searching for Service Files of the selected application(s)")
        .take());

[[maybe_unused]] const int scanningStateLocalizableRows = registerCatalogueRows(
    TableRows("ScanningStateLocalizable")
        .text("ScanningDirectoryDescriptionForScanning_Applications", "Scanning applications\u2026",
            ScanningStateLocalizable::scanningDirectoryDescriptionForScanningApplications)
        .text("ScanningDirectoryDescriptionForScanning_ServiceFiles", "Scanning Service Files\u2026",
            ScanningStateLocalizable::scanningDirectoryDescriptionForScanningServiceFiles)
        .take());

// The main bundle has no tables, so the words stay English while the digits follow the locale.
TEST(ScanTextsTest, SelectionCountsAreWrittenTheUsersWay)
{
    // Set here rather than in a fixture; the expected "1.234" depends on it.
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    // The temporary object may go at the end of the line: its folder stays on disk, and makeMain
    // passes on the path.
    TestBundle().makeMain();
    // Four digits are the shortest number that shows the grouping, with a point in German.
    EXPECT_EQ(BottomBarLocalizable::filesSelectedCount(1234), "1.234 file(s)");
    EXPECT_EQ(BottomBarLocalizable::applicationsSelectedCount(3), "3 application(s)");
    // A negative count is neither clamped to zero nor rejected; it is written with its sign.
    EXPECT_EQ(BottomBarLocalizable::applicationsSelectedCount(-2), "-2 application(s)");
}

// The English line shows no count; a translation may still word it by the
// count through its plural dictionary.
TEST(ScanTextsTest, TheSearchingLineTakesItsCountOnlyFromAPluralDictionary)
{
    // German must be in force for the "de" plural dictionary below to apply.
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    TestBundle bundle;
    bundle.makeMain();
    const QString english = QStringLiteral("Searching for Service Files of the selected application(s)");
    // The counts include 1 and 1000, so neither a singular form nor a grouped number may appear in
    // the line.
    for (int64_t count : { 0, 1, 5, 1000 })
        EXPECT_EQ(
            ScanResultsBottomHintLocalizable::searchingServiceFilesAfterDragAndDropWithCountOfApps(count), english)
            << count;

    // A separate path, because the first bundle has already been asked for this text and what it
    // read is kept.
    TestBundle translated(QStringLiteral("/Applications/Texts Plurals.app"));
    // Rules for the variable named apps: "one" leaves the number out, "other" writes it through
    // %d.
    const QVariantMap apps { { "NSStringFormatSpecTypeKey", "NSStringPluralRuleType" },
        { "one", "Dateien des Programms werden gesucht" }, { "other", "Dateien von %d Programmen werden gesucht" } };
    // The format key's %#@apps@ points to the entry "apps" beside it, so the two names must match.
    ASSERT_TRUE(translated.addPlurals("de", "ScanResultsBottomHintLocalizable",
        { { "ScanResultsBottomHint_SearchingServiceFilesAfterDragAndDrop",
            QVariantMap { { "NSStringLocalizedFormatKey", "%#@apps@" }, { "apps", apps } } } }));
    translated.makeMain();
    // A count of 1 picks "one", which shows no number.
    EXPECT_EQ(ScanResultsBottomHintLocalizable::searchingServiceFilesAfterDragAndDropWithCountOfApps(1),
        "Dateien des Programms werden gesucht");
    // A count of 5 picks "other" and fills its %d.
    EXPECT_EQ(ScanResultsBottomHintLocalizable::searchingServiceFilesAfterDragAndDropWithCountOfApps(5),
        "Dateien von 5 Programmen werden gesucht");
}

} // namespace

} // namespace ScanTextsTestFile
