/*
 * Checks that the tour's texts come back with the right wording for their catalogue keys. One list
 * of rows pairs a table name, a key and the English text with the function that returns it. The
 * list is registered during static initialisation and walked again by the first test. The second
 * test covers the one text that is read from another area's table, and it works with bundles and a
 * default locale that it sets itself.
 */
#include <gtest/gtest.h>

#include "CatalogueRows.h"
#include "CatalogueRowChecks.h"
#include "TextsTestUtil.h"
#include "Views/Texts/MultitabOverlayVCLocalizable.h"
#include "Views/Texts/OverlayLocalizable.h"

namespace GuidedTourTextsTestFile {

using TextsTestUtil::TestBundle;

namespace {

// Rows of the texts of this area, in the order of the catalogues.
const std::vector<CatalogueRow>& tourRows()
{
    // Built at the first call, which the initialiser of registeredRows makes, and then kept, so
    // registration and test share one vector. Adjacent string literals join into one text, as in
    // RemainsTab_Description2.
    static const std::vector<CatalogueRow> rows {
        fixedTextRow(OverlayLocalizable::kTableName, "AplicationsTab_Title", "Applications",
            &OverlayLocalizable::applicationsTabTitle),
        fixedTextRow(OverlayLocalizable::kTableName, "AplicationsTab_Description",
            "Preview your applications and hidden service files", &OverlayLocalizable::applicationsTabDescription),
        fixedTextRow(OverlayLocalizable::kTableName, "ExtensionsTab_Title", "Extensions & Startup Programs",
            &OverlayLocalizable::extensionsTabTitle),
        fixedTextRow(OverlayLocalizable::kTableName, "ExtensionsTab_Description",
            "Preview system extension\nDisable unneeded Startup programs",
            &OverlayLocalizable::extensionsTabDescription),
        fixedTextRow(
            OverlayLocalizable::kTableName, "RemainsTab_Title", "Remains", &OverlayLocalizable::remainsTabTitle),
        fixedTextRow(OverlayLocalizable::kTableName, "RemainsTab_Description", "Preview and manage Remains",
            &OverlayLocalizable::remainsTabDescription1),
        fixedTextRow(OverlayLocalizable::kTableName, "RemainsTab_Description2",
            "Remains are unnecessary service files left on your disk\nwhen you remove apps manually by just dragging "
            "them to the Trash.",
            &OverlayLocalizable::remainsTabDescription2),
        fixedTextRow(OverlayLocalizable::kTableName, "ApplicationsListControlls_FilterApplications",
            "Filter Applications", &OverlayLocalizable::applicationsListControllsFilterApplications),
        fixedTextRow(OverlayLocalizable::kTableName, "ApplicationsListControlls_SortApplications", "Sort Applications",
            &OverlayLocalizable::applicationsListControllsSortApplications),
        fixedTextRow(OverlayLocalizable::kTableName, "ApplicationsListControlls_SearchApplications",
            "Search Applications by Name", &OverlayLocalizable::applicationsListControllsSearchApplications),
        fixedTextRow(OverlayLocalizable::kTableName, "SelectApplication_Title",
            "Select an Application to\npreview its Service Files", &OverlayLocalizable::selectApplicationTitle),
        fixedTextRow(OverlayLocalizable::kTableName, "AppSearchResult_RemoveFiles",
            "Click the button to remove selected files", &OverlayLocalizable::appSearchResultRemoveFiles),
        fixedTextRow(OverlayLocalizable::kTableName, "AppSearchResult_SelectUnneeded",
            "Select unneeded Service Files for app Cleanup", &OverlayLocalizable::appSearchResultSelectUnneeded),
        fixedTextRow(OverlayLocalizable::kTableName, "AppSearchResult_ServiceFilesListTitle",
            "Service Files of selected Application", &OverlayLocalizable::appSearchResultServiceFilesListTitle),
        fixedTextRow(OverlayLocalizable::kTableName, "PreviewSummary",
            "Preview the summary of\nApplications, Extensions, Remains", &OverlayLocalizable::previewSummary),
        fixedTextRow(OverlayLocalizable::kTableName, "CmdShortcut", "Use <b>CMD+/</b> shortcut to view the panel",
            &OverlayLocalizable::cmdShortcut),
        fixedTextRow(MultitabOverlayVCLocalizable::kTableName, "SwitchSlidesHint",
            "Use arrow keys or mouse clicks to switch slides", &MultitabOverlayVCLocalizable::switchSlidesHint),
    };
    return rows;
}

// The constant exists for its initialiser: it makes the registration run before main() without a
// call from a test. The attribute silences the warning about a value that is not read.
[[maybe_unused]] const int registeredRows = registerCatalogueRows(tourRows());

// Uses the same list that was registered, so a row added to tourRows() is checked here without
// another edit.
TEST(GuidedTourTextsTest, EveryTextReadsItsOwnKey)
{
    expectEveryRowReadsItsOwnKey(tourRows());
}

// The slide repeats the summary's own title: the same key in the summary's
// table, never an entry of the tour's table.
TEST(GuidedTourTextsTest, ScanResultsTitleIsTheTitleOfTheSummary)
{
    // The default locale is shared by the whole process, so the test picks German itself instead
    // of relying on what an earlier test left.
    QLocale::setDefault(QLocale(QStringLiteral("de_DE")));
    // A bundle with no tables has no entry for the key, so the English text must come back even
    // under a German locale.
    TestBundle empty;
    empty.makeMain();
    EXPECT_EQ(OverlayLocalizable::scanResultsTitle(), "Overall Information");

    // Both bundles exist side by side; the empty one keeps answering until makeMain() is called on
    // this one.
    TestBundle translated(QStringLiteral("/Applications/Translated.app"));
    // C3 BC is the letter ü in UTF-8. The next two letters, b and e, are written as \x62\x65
    // because a hex escape swallows every hex digit after it: a plain "be" would become part of
    // \xBC. The value reads "Gesamtübersicht".
    ASSERT_TRUE(translated.addTable(
        "de", "ScanResultsLocalizable", "\"ScanResults_Title\" = \"Gesamt\xC3\xBC\x62\x65rsicht\";\n"));
    // A decoy under the same key in the tour's own table. If the function looked there, it would
    // return this text and the last comparison would fail.
    ASSERT_TRUE(translated.addTable(
        "de", OverlayLocalizable::kTableName, "\"ScanResults_Title\" = \"Not the summary's title\";\n"));
    translated.makeMain();
    EXPECT_EQ(OverlayLocalizable::scanResultsTitle(), QString::fromUtf8("Gesamt\xC3\xBC\x62\x65rsicht"));
}

} // namespace

} // namespace GuidedTourTextsTestFile
