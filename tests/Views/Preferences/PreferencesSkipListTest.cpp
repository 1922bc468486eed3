// The Skip List tab over the scanned small Mac of the review's tests, with
// the main window open as in the program.

#include "Views/Review/ReviewFixture.h"

#include "Core/AppNotification.h"
#include "Model/AppsList/AppsList.h"
#include "Model/Extensions/ExtGroups.h"
#include "Model/Extensions/ExtManager.h"
#include "Model/Extensions/GenericExtGroup.h"
#include "Model/Extensions/GenericExtItem.h"
#include "Model/KnowledgeBase/ExtSkipList.h"
#include "Views/Texts/AppModelLocalizable.h"
#include "Model/KnowledgeBase/SkipListItem.h"
#include "Model/KnowledgeBase/SkipListManager.h"
#include "Model/Leftovers/SkipLeftoverItem.h"
#include "Model/Leftovers/SkipLeftoversManager.h"
#include "Platform/UI/ModalRunner.h"
#include "Platform/UI/SavePanel.h"
#include "Views/Dialogs/Preferences/PreferencesMainView.h"
#include "Views/Dialogs/Preferences/PreferencesSkipListView.h"
#include "Views/Dialogs/Preferences/PreferencesToolBarButton.h"
#include "Views/Dialogs/Preferences/PreferencesWC.h"
#include "Views/Dialogs/Preferences/PreferencesWindow.h"
#include "Views/Dialogs/Preferences/PrefsTableCellView.h"
#include "Views/Dialogs/Preferences/PrefsTableGroupCellView.h"
#include "Views/Main/AppsListSkipListMover.h"

#include <QDir>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QToolButton>

namespace PreferencesSkipListTestFile {

namespace {

using RemovalFixture::fromHome;

// Opens the preferences on the Skip List tab before a test body runs. The helpers then let a test
// compare two sides, the rows the table shows and the paths SkipListManager holds, after files are
// handed over by the open panel or by a drag.
class PreferencesSkipListTest : public ReviewFixture::ReviewTest {
protected:
    void SetUp() override
    {
        ReviewTest::SetUp();
        // A failed ASSERT in the base SetUp returns from that function alone, so this override has
        // to ask for the failure itself before it opens a window over a Mac that was not set up.
        if (HasFatalFailure())
            return;
        PreferencesWC::ShowPreferences();
        // A fatal failure from here on keeps the test body from running, so the tests may count on
        // an exposed window with the Skip List tab current.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(PreferencesWC::shared()->window(), 30000));
        PreferencesMainView* main = PreferencesWC::shared()->mainView();
        main->buttonForTab(PreferencesMainView::kSkipListTab)->click();
        ASSERT_EQ(main->currentView(), main->skipListView());
    }

    PreferencesSkipListView& skipList() const { return *PreferencesWC::shared()->mainView()->skipListView(); }
    QWidget& preferences() const { return *PreferencesWC::shared()->window(); }

    // What each row shows: a section's title in brackets, an entry's name.
    QStringList shownRows() const
    {
        QStringList shown;
        Platform::TableView& table = *skipList().tableView();
        for (qsizetype row = 0; row < table.numberOfRows(); ++row) {
            QWidget* cell = table.viewAtColumn(0, row, true);
            // A row whose cell is of neither class adds nothing to the list. An index into the
            // result is a row number of the table as long as the rows before it are sections or
            // entries, which the folder test below relies on when it selects a row by its index.
            if (auto* group = qobject_cast<PrefsTableGroupCellView*>(cell))
                shown << "[" + group->textField()->text() + "]";
            else if (auto* entry = qobject_cast<PrefsTableCellView*>(cell))
                shown << entry->textField()->text();
        }
        return shown;
    }
    QStringList skippedPaths() const
    {
        // Read from the manager and not from the table, in the order the manager keeps them. A
        // test that does not care about that order has to sort.
        QStringList paths;
        for (const auto& item : SkipListManager::shared()->cachedItemsArray())
            paths << item->path();
        return paths;
    }
    // The user chooses the paths in the open panel.
    void addThroughPanel(const QStringList& paths)
    {
        // The answerer stands in for the user and must be set before the click, because the click
        // is what opens the panel. The paths are captured by value, while the panel's settings go
        // into the fixture's fields, where the test can check them afterwards.
        Platform::ModalRunner::setPanelAnswererForTesting(
            [this, paths](const Platform::SavePanel& panel) -> std::optional<Platform::ModalRunner::PanelAnswer> {
                panelTypes = panel.allowedFileTypes;
                panelPrompt = panel.prompt;
                // The cast is not checked at run time: this helper holds only as long as the add
                // button opens an open panel.
                const auto& open = static_cast<const Platform::OpenPanel&>(panel);
                panelChoices = { open.canChooseDirectories, open.canChooseFiles, open.allowsMultipleSelection };
                return Platform::ModalRunner::PanelAnswer::choosing(paths);
            });
        skipList().addButton()->click();
    }
    // A drag of the files over the tab; answers whether it was taken.
    bool dragOver(const QStringList& paths)
    {
        // The data lives on this function's stack. Whatever the tab puts off until after the drop
        // must work from paths it has already taken out, since the data is gone once this returns.
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& path : paths)
            urls << QUrl::fromLocalFile(path);
        data.setUrls(urls);
        const QPoint middle = skipList().rect().center();
        QDragEnterEvent enter(middle, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&skipList(), &enter);
        // As in a real drag, a widget that refuses the enter event gets no drop, so a refusal here
        // also means that the drop code did not run.
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(middle), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&skipList(), &drop);
        return drop.isAccepted();
    }
    static bool listed(const std::shared_ptr<AppsList>& list, const QString& bundleId)
    {
        // The lookup goes by bundle identifier, and a null result means that the list has no such
        // item.
        return list->getAppWithIdentifier(DomainBundleIdentifier::initWithBundleId(bundleId)) != nullptr;
    }

    // What the panel offered when addThroughPanel last ran: the allowed file types, the title of
    // its confirming button and three choices, in the order directories, files, multiple
    // selection. They are empty until then.
    QStringList panelTypes;
    QString panelPrompt;
    QList<bool> panelChoices;
};

} // namespace

TEST_F(PreferencesSkipListTest, WithNothingSkippedOneApplicationsSectionShowsAndNothingCanBeSelected)
{
    EXPECT_EQ(shownRows(), QStringList { "[Applications]" });
    EXPECT_FALSE(skipList().removeButton()->isEnabled());
    // With the section as the one row, selecting everything must leave the selection empty,
    // otherwise the remove button would become enabled with no entry to remove.
    skipList().selectAllPressed();
    // A click on the section row selects nothing.
    Platform::TableView& table = *skipList().tableView();
    // The click goes to the viewport, because that is the child widget of a scrolling view that
    // receives the mouse. Row 0 is the section's title.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, Qt::NoModifier, table.rectOfRow(0).center().toPoint());
    EXPECT_TRUE(table.selectedRows().isEmpty());
    EXPECT_FALSE(skipList().removeButton()->isEnabled());
}

TEST_F(PreferencesSkipListTest, TheSectionsComeInOrderAndEveryChangeElsewhereShows)
{
    const QString folder = fromHome("Projects");
    ASSERT_TRUE(QDir().mkpath(folder));
    // The true marks the path as a folder, which puts it under "[Folders]"; the Tallyho bundle
    // below comes under "[Applications]".
    SkipListManager::shared()->addSkipListItem(SkipListItem::initWithPath(folder, true));
    // From the main window, while the preferences are open.
    AppsListSkipListMover::moveToSkipList(tallyho);
    const auto gone = RemovalFixture::leftover(RemovalFixture::kGone);
    ASSERT_TRUE(gone);
    AppsListSkipListMover::moveToSkipList(gone);
    // An extension of the startup items, last, under its kind's name.
    const auto agents = ExtManager::sharedManager()->extGroups()->findGroupWithType(ExtGroupTypeLoginItems, true);
    // Both halves are needed before front(): the group may not be found, and front() on an empty
    // list is undefined.
    ASSERT_TRUE(agents && !agents->items().empty());
    const auto agent = agents->items().front();
    ExtManager::sharedManager()->skipList()->addExtItem(agent);
    // The rows are reloaded by hand once the extension is in, and the main queue is then run
    // empty, so that posted updates have arrived before the four sections are read.
    skipList().updateData();
    ScanDriving::flushMainQueue();
    // The title comes from the same function that names the kind, so the expected row does not
    // depend on the wording.
    const QString kind = AppModelLocalizable::extensionsGroupNameForType(ExtGroupTypeLoginItems);
    EXPECT_EQ(shownRows(),
        QStringList({ "[Folders]", folder, "[Applications]", RemovalFixture::kTallyhoBundle, "[Remains]",
            "com.fernhill", "[" + kind + "]", agent->displayName() }));
    ViewsTestSupport::saveScreenshot(preferences(), QStringLiteral("preferences-skip-list"));
}

TEST_F(PreferencesSkipListTest, ThePanelAddsApplicationsFoldersAndInstallationFilesInTheirStandardForm)
{
    const QString tools = fromHome("Tools");
    ASSERT_TRUE(QDir().mkpath(tools));
    const QString notes = fromHome("notes.txt");
    // Opening for writing creates an empty file, and the temporary QFile closes it at the end of
    // the statement.
    QFile(notes).open(QIODevice::WriteOnly);
    // Four spellings, two results. The bundle loses its closing slash and "Tools/../Tools/"
    // becomes "Tools", while the text file and the relative path are dropped. The answerer
    // bypasses the panel's own filter by type, so the sorting out has to happen after the panel
    // has answered.
    addThroughPanel({ RemovalFixture::kTallyhoBundle + "/", tools + "/../Tools/", notes, "relative/Folder" });
    EXPECT_EQ(panelTypes, QStringList({ "app", "pkg", "dmg", "ipa" }));
    EXPECT_EQ(panelPrompt, "Add");
    EXPECT_EQ(panelChoices, QList<bool>({ true, true, true }));
    // A map makes the comparison independent of the stored order. It would also hide a path stored
    // twice, which is why the second half of the test counts the entries in the plain list.
    QMap<QString, bool> stored;
    for (const auto& item : SkipListManager::shared()->cachedItemsArray())
        stored.insert(item->path(), item->isDirectory());
    // An application is one item; a folder takes what it holds along.
    EXPECT_EQ(stored, (QMap<QString, bool> { { RemovalFixture::kTallyhoBundle, false }, { tools, true } }));
    // Both are selected.
    EXPECT_EQ(skipList().tableView()->selectedRows().size(), 2);
    EXPECT_TRUE(skipList().removeButton()->isEnabled());

    // Added again: one entry, selected.
    addThroughPanel({ RemovalFixture::kTallyhoBundle });
    EXPECT_EQ(skippedPaths().count(RemovalFixture::kTallyhoBundle), 1);
    // The selection follows the latest choice: it goes from the two rows of the first panel to the
    // one row of the path chosen again.
    EXPECT_EQ(skipList().tableView()->selectedRows().size(), 1);
}

TEST_F(PreferencesSkipListTest, ADropIsTakenOnlyWhenEveryFileIsAnApplicationOrAnInstallationFile)
{
    const QString notes = fromHome("notes.txt");
    QFile(notes).open(QIODevice::WriteOnly);
    const QString marlinBundle = QStringLiteral("/Applications/Marlin.app");
    // A folder is refused here although the panel takes one: a drag is for applications and
    // installation files.
    EXPECT_FALSE(dragOver({ fromHome("Library") }));
    EXPECT_FALSE(dragOver({ notes }));
    // The cursor says no to the whole drag, and nothing is added.
    EXPECT_FALSE(dragOver({ RemovalFixture::kTallyhoBundle, marlinBundle, notes }));
    // Adding is put off until the main queue runs. Without this flush the check below would pass
    // even if a refused drag had queued its files.
    ScanDriving::flushMainQueue();
    EXPECT_TRUE(skippedPaths().isEmpty());

    EXPECT_TRUE(dragOver({ RemovalFixture::kTallyhoBundle, marlinBundle }));
    // Added once the drag has ended.
    EXPECT_TRUE(skippedPaths().isEmpty());
    ScanDriving::flushMainQueue();
    QStringList skipped = skippedPaths();
    // Sorted because the order in which the two dropped applications are stored is not part of
    // what is tested.
    skipped.sort();
    EXPECT_EQ(skipped, QStringList({ marlinBundle, RemovalFixture::kTallyhoBundle }));
}

TEST_F(PreferencesSkipListTest, ARemovedLeftoverEntryIsBackInTheLeftoversAtOnceWithoutAScan)
{
    const auto gone = RemovalFixture::leftover(RemovalFixture::kGone);
    ASSERT_TRUE(gone);
    AppsListSkipListMover::moveToSkipList(gone);
    // Runs the updates that the move has posted before the scan counter exists, so that what is
    // counted later comes from the removal.
    ScanDriving::flushMainQueue();
    // The leftover must be out of the list first, or finding it there after the removal would
    // prove nothing.
    ASSERT_FALSE(listed(AppsListManager::GetInstance()->getLeftovers(), RemovalFixture::kGone));
    ScanDriving::ScanNotifications scans;
    skipList().selectAllPressed();
    skipList().removeButton()->click();
    // Checked before the main queue is run again: the entry has to be back when click() returns.
    EXPECT_TRUE(listed(AppsListManager::GetInstance()->getLeftovers(), RemovalFixture::kGone));
    EXPECT_TRUE(SkipLeftoversManager::shared()->skipItems().empty());
    EXPECT_EQ(shownRows(), QStringList { "[Applications]" });
    ScanDriving::flushMainQueue();
    // The flush above gives a posted scan its chance to start, so a count of zero means that none
    // was asked for.
    EXPECT_EQ(scans.prepared, 0);
}

TEST_F(PreferencesSkipListTest, AFolderLeavesTheRelatedFilesAtOnceAndRemovingEntriesGivesEverythingBack)
{
    const QString caches = fromHome("Library/Caches/com.tallyho.mac");
    ASSERT_TRUE(RemovalFixture::relatedFile(tallyho, caches));
    addThroughPanel({ caches });
    // No flush and no wait comes before this check, so the files must be gone by the time the
    // panel's click has returned.
    EXPECT_FALSE(RemovalFixture::relatedFile(tallyho, caches)) << "the folder's files leave the lists at once";
    AppsListSkipListMover::moveToSkipList(marlin);
    ScanDriving::flushMainQueue();

    // An application put on the Mac after the scan: only a rescan of
    // everything would find it.
    ASSERT_TRUE(QDir().mkpath("/Applications/Latecomer.app/Contents"));
    ScanDriving::ScanNotifications scans;
    // The Delete key, as the minus button: the key of that name, and the
    // one the Mac's keyboard names so.
    const qsizetype folderRow = shownRows().indexOf(caches);
    // indexOf gives -1 for a missing row, which must not reach selectRow.
    ASSERT_GE(folderRow, 0);
    skipList().tableView()->selectRow(folderRow);
    QTest::keyClick(skipList().tableView(), Qt::Key_Delete);
    EXPECT_FALSE(shownRows().contains(caches));
    skipList().selectAllPressed();
    // The folder's entry is gone by now, so the one selected row is Marlin's; the section titles
    // do not count, as they cannot be selected.
    ASSERT_EQ(skipList().tableView()->selectedRows().size(), 1);
    QTest::keyClick(skipList().tableView(), Qt::Key_Backspace);
    EXPECT_EQ(shownRows(), QStringList { "[Applications]" });
    EXPECT_TRUE(SkipListManager::shared()->cachedItemsArray().isEmpty());
    // Unlike the removal of a leftover, this one does start a scan. The lists are looked at only
    // when it has finished.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return scans.finished > 0; }, 60.0));
    ASSERT_TRUE(ScanDriving::waitForScans(scans, 1));
    // Looked up afresh, because the item held since the set-up may no longer be the one in the
    // lists after the scan.
    tallyho = RemovalFixture::application(RemovalFixture::kTallyho);
    ASSERT_TRUE(tallyho);
    EXPECT_TRUE(RemovalFixture::relatedFile(tallyho, caches)) << "the folder's files are back";
    EXPECT_TRUE(RemovalFixture::application(RemovalFixture::kMarlin)) << "the application is back";
    // The bundle is on the disk, so a scan of everything would have listed it. A null result shows
    // that the scan was limited to what was given back.
    EXPECT_EQ(AppsListManager::GetInstance()->findAppItemByAppPath("/Applications/Latecomer.app"), nullptr)
        << "no rescan of everything";
}

} // namespace PreferencesSkipListTestFile
