/*
 * Works the list of scanned folders through its plus and minus buttons and checks the paths, the
 * selection and the question about a rescan. Panels and alerts are answered by functions installed
 * before the click that raises them, so no test waits for a person. The folder panel is answered
 * within the click, but the rescan sheet ends later, so the tests run the loop until its effect
 * shows. A recording opener takes the place of the desktop's, and the reveal button is checked
 * against what it recorded.
 */
#include "Views/Preferences/PreferencesFixture.h"

#include "RecordingOpener.h"

#include "Core/AppNotification.h"
#include "Core/PathsGenerator.h"
#include "Core/ScanLocationManager.h"
#include "Platform/UI/ModalRunner.h"
#include "Platform/UI/SavePanel.h"
#include "Platform/UI/Widgets/Button.h"
#include "Platform/Workspace/URLOpener.h"
#include "Views/Dialogs/Preferences/PreferencesCheckboxButton.h"
#include "Views/Dialogs/Preferences/PreferencesLocationsCellView.h"
#include "Views/Dialogs/Preferences/PreferencesLocationsView.h"

#include <QDir>
#include <QLabel>
#include <QToolButton>

namespace PreferencesLocationsTestFile {

namespace {

class PreferencesLocationsTest : public PreferencesFixture::PreferencesTest {
protected:
    void SetUp() override
    {
        // Set before the window opens, so that nothing in these tests reaches the desktop's own
        // file manager.
        Platform::URLOpener::setShared(opener);
        ASSERT_TRUE(QDir().mkpath(home() + "/Applications"));
        PreferencesTest::SetUp();
        // A failed ASSERT in the base SetUp() returns from that function alone. Without this check
        // the next line would go on to use a window that may not exist.
        if (HasFatalFailure())
            return;
        pressTab(PreferencesMainView::kLocationsTab);
        ASSERT_EQ(mainView().currentView(), &locations());
    }
    // The shared opener outlives the test, so it is put back for the tests that follow. GoogleTest
    // calls this even when SetUp() failed.
    void TearDown() override { Platform::URLOpener::setShared(nullptr); }

    PreferencesLocationsView& locations() const { return *mainView().locationsView(); }
    Platform::TableView& table() const { return *locations().tableView(); }
    static QString home() { return PathsGenerator::GetInstance().getHomeDirectory(); }
    QStringList shownNames() const
    {
        QStringList names;
        for (qsizetype row = 0; row < table().numberOfRows(); ++row) {
            auto* cell = qobject_cast<PreferencesLocationsCellView*>(table().viewAtColumn(0, row, true));
            // A row without the expected cell adds an empty name and is not skipped, so the names
            // keep the row numbers and the comparison shows which row is wrong.
            names << (cell ? cell->nameLabel()->text() : QString());
        }
        return names;
    }
    // The user chooses the folder in the open panel; answers the panel's
    // title and prompt.
    QStringList chooseInPanel(const QString& folder)
    {
        QStringList asked;
        // The function writes to the local list by reference, so the panel has to be answered
        // inside the click() below, before this returns. Call this helper again for each further
        // panel.
        Platform::ModalRunner::setPanelAnswererForTesting(
            [&asked, folder](const Platform::SavePanel& panel) -> std::optional<Platform::ModalRunner::PanelAnswer> {
                const auto& open = static_cast<const Platform::OpenPanel&>(panel);
                // The two switches come out as digits: "1 0" means folders can be chosen and files
                // can't.
                asked << panel.title << panel.prompt
                      << QStringLiteral("%1 %2").arg(open.canChooseDirectories).arg(open.canChooseFiles);
                return Platform::ModalRunner::PanelAnswer::choosing({ folder });
            });
        locations().plusButton()->click();
        return asked;
    }
    // Records the rescan question and answers it with the button.
    void answerRescanWith(const QString& button)
    {
        Platform::ModalRunner::setAlertAnswererForTesting(
            [this, button](const Platform::Alert& alert) -> std::optional<Platform::ModalRunner::AlertAnswer> {
                // Two entries for each alert, the message and then the smaller text. Clear the
                // list before waiting for another alert.
                askedAlerts << alert.messageText << alert.informativeText;
                return Platform::ModalRunner::AlertAnswer::clicking(button);
            });
    }

    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
    QStringList askedAlerts;
};

} // namespace

TEST_F(PreferencesLocationsTest, TheTwoApplicationsFoldersAreListedAndCannotBeRemoved)
{
    EXPECT_EQ(locations().paths(), QStringList({ "/Applications", home() + "/Applications" }));
    EXPECT_EQ(shownNames(), QStringList({ "/Applications", "~/Applications" }));
    EXPECT_EQ(locations().tableTitle()->text(), "Folders to search for applications and extensions:");
    EXPECT_FALSE(locations().minusButton()->isEnabled());
    for (qsizetype row : { 0, 1 }) {
        table().selectRow(row);
        EXPECT_FALSE(locations().minusButton()->isEnabled()) << row;
    }
    // Called past the disabled button, with row 1 still selected: the method itself must refuse to
    // drop a default folder, not just the button.
    locations().removeLocation();
    EXPECT_EQ(locations().paths().size(), 2);
    ViewsTestSupport::saveScreenshot(window(), QStringLiteral("preferences-locations"));
}

TEST_F(PreferencesLocationsTest, AnAddedFolderIsSelectedLastAndTheRescanSheetRescansWithTheApplicationsShown)
{
    const QString tools = home() + "/Tools";
    ASSERT_TRUE(QDir().mkpath(tools));
    PreferencesFixture::Posts posts({ AppNotification::ShowApplicationsAndRescanNotificationName() });
    answerRescanWith(QStringLiteral("Rescan"));
    EXPECT_EQ(chooseInPanel(tools), QStringList({ "Choose additional folder for scanning", "Add", "1 0" }));
    EXPECT_EQ(locations().paths().last(), tools);
    // The defaults hold rows 0 and 1, so the first folder a user adds lands in row 2.
    EXPECT_EQ(table().selectedRows(), QList<qsizetype> { 2 });
    EXPECT_EQ(shownNames().last(), "~/Tools");
    EXPECT_TRUE(locations().minusButton()->isEnabled());
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !askedAlerts.isEmpty(); }, 30.0));
    EXPECT_EQ(askedAlerts,
        QStringList({ "Rescan applications to apply the changes",
            "Applications will be being searched in the added folder and its subfolders too" }));
    // The window closing shows that "Rescan" was acted on; the count is read after that, or it
    // could still be 0.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !window().isVisible(); }, 30.0));
    EXPECT_EQ(posts.of(AppNotification::ShowApplicationsAndRescanNotificationName()), 1);

    // Later changes nothing more.
    const QString more = home() + "/More";
    ASSERT_TRUE(QDir().mkpath(more));
    // The rescan closed the window, so it is opened again for the second round.
    PreferencesWC::ShowPreferences();
    // With the first question still in the list, the wait below would end at once, before the new
    // one is asked.
    askedAlerts.clear();
    answerRescanWith(QStringLiteral("Later"));
    chooseInPanel(more);
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !askedAlerts.isEmpty(); }, 30.0));
    // The answer is acted on as the sheet ends.
    ASSERT_TRUE(Platform::RunLoop::runUntil(
        [&] { return !Platform::ModalRunner::shared()->isShowingSheet(&window()); }, 30.0));
    // A post left on the main queue gets its chance to arrive; without this, an unchanged count
    // would prove little.
    ASSERT_TRUE(TestSupport::drainMainQueue());
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(posts.of(AppNotification::ShowApplicationsAndRescanNotificationName()), 1);
    // "Later" puts off the scan and not the change: two defaults, Tools and More are listed.
    EXPECT_EQ(locations().paths().size(), 4);
}

TEST_F(PreferencesLocationsTest, AFolderAlreadyCoveredAddsNothingAndAListedOneIsSelected)
{
    ASSERT_TRUE(QDir().mkpath("/Applications/Utilities"));
    // No question is expected, but an answerer is installed all the same: one asked by mistake is
    // recorded and fails the last check.
    answerRescanWith(QStringLiteral("Rescan"));
    chooseInPanel(QStringLiteral("/Applications/Utilities"));
    EXPECT_EQ(locations().paths().size(), 2);
    // The folder lies inside "/Applications" but has no row of its own, so there is nothing to
    // select. The next choice is itself listed, as row 1.
    EXPECT_TRUE(table().selectedRows().isEmpty());
    chooseInPanel(home() + "/Applications");
    EXPECT_EQ(table().selectedRows(), QList<qsizetype> { 1 });
    // The question would have begun its sheet as the folder was chosen.
    EXPECT_FALSE(Platform::ModalRunner::shared()->isShowingSheet(&window()));
    ASSERT_TRUE(TestSupport::drainMainQueue());
    EXPECT_TRUE(askedAlerts.isEmpty());
}

TEST_F(PreferencesLocationsTest, RemovingTheSelectedFoldersKeepsTheDefaultsAndTheSwitchIsStored)
{
    for (const QString& folder : { home() + "/One", home() + "/Two" }) {
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_TRUE(ScanLocationManager::shared().addUserLocation(folder));
    }
    // The folders went straight to the manager and not through the tab, so the tab has to read the
    // list again.
    locations().updateData();
    ASSERT_EQ(locations().paths().size(), 4);
    // A mixed selection: row 0 is a default, rows 2 and 3 are not. One removable row is enough to
    // enable the button, and the click then takes out just the removable ones.
    table().selectRowIndexes({ 0, 2, 3 });
    ASSERT_TRUE(locations().minusButton()->isEnabled());
    locations().minusButton()->click();
    EXPECT_EQ(locations().paths(), QStringList({ "/Applications", home() + "/Applications" }));
    // What stays selected is "/Applications", which cannot be removed.
    EXPECT_EQ(table().selectedRows(), QList<qsizetype> { 0 });
    EXPECT_FALSE(locations().minusButton()->isEnabled());
    // A folder added again is selected, and may be removed at once.
    answerRescanWith(QStringLiteral("Later"));
    chooseInPanel(home() + "/Two");
    EXPECT_EQ(table().selectedRows(), QList<qsizetype> { 2 });
    EXPECT_TRUE(locations().minusButton()->isEnabled());
    // Lets the question be asked and answered before the minus button is used, so that it doesn't
    // come up in the middle of the removal.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !askedAlerts.isEmpty(); }, 30.0));
    locations().minusButton()->click();
    EXPECT_EQ(locations().paths().size(), 2);
    EXPECT_FALSE(locations().minusButton()->isEnabled());

    PreferencesCheckboxButton* box = locations().showRecomendationToAddToLocationsCheckbox();
    EXPECT_TRUE(box->isOn());
    box->click();
    EXPECT_EQ(defaults().objectForKey("showSuggestionToAddRunningAppFolderIntoLocations").toBool(), false);
}

// The home folder is "~" only where the path begins with it; the reveal
// button shows the whole path.
TEST_F(PreferencesLocationsTest, OnlyALeadingHomeFolderIsShownAsATilde)
{
    const QString h = home();
    EXPECT_EQ(PreferencesLocationsCellView::displayedPath(h, h), "~");
    EXPECT_EQ(PreferencesLocationsCellView::displayedPath(h + "/Tools", h), "~/Tools");
    // Here the home path stands in the middle, as in a backup of the disk. Replacing it there
    // would show a path that doesn't exist.
    EXPECT_EQ(PreferencesLocationsCellView::displayedPath("/Volumes/Backup" + h + "/Tools", h),
        "/Volumes/Backup" + h + "/Tools");
    // Matching the first letters is not enough: with a home of "/home/u", the folder
    // "/home/uer/Tools" belongs to someone else and must stay whole. The match has to end at a
    // slash or at the end of the path.
    EXPECT_EQ(PreferencesLocationsCellView::displayedPath(h + "er/Tools", h), h + "er/Tools");

    auto* cell = qobject_cast<PreferencesLocationsCellView*>(table().viewAtColumn(0, 1, true));
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(cell->openButton()->isVisible());
    // The handlers are called directly, with no event, so the test doesn't depend on where the
    // pointer is. They must therefore do without one.
    cell->mouseEntered(nullptr);
    EXPECT_TRUE(cell->openButton()->isVisible());
    cell->openButton()->click();
    ASSERT_EQ(opener->revealed.size(), 1);
    // The row shows "~/Applications", but the opener needs the real path: the tilde is for display
    // and must not get into the address.
    EXPECT_EQ(opener->revealed.first().toLocalFile(), h + "/Applications");
    cell->mouseExited(nullptr);
    EXPECT_FALSE(cell->openButton()->isVisible());
}

} // namespace PreferencesLocationsTestFile
