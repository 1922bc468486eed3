// The rows of the review tell what goes and where: a related file under its
// application, and a file of the helper's request, show their folder (two
// files of one name in two folders tell apart), and a browser's extension
// is a row of its own with its files under it.

#include "Views/Review/ReviewFixture.h"

#include "Core/SimpleFileTree.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/Extensions/BrowserPluginExtItem.h"
#include "Model/Extensions/BrowserPluginsExtGroup.h"
#include "Model/Extensions/ExtGroups.h"
#include "Model/Extensions/ExtManager.h"
#include "Model/Extensions/SelectionAccess.h"
#include "Model/Leftovers/PathForRemove.h"
#include "Platform/UI/Widgets/OutlineView.h"
#include "Views/Controls/UMTickerScrollView.h"
#include "Views/Details/SelectedFilesCellView.h"
#include "Views/Details/SelectedFilesDataDisplayController.h"
#include "Views/Details/SelectedFilesVCRowData.h"
#include "Views/Details/TreeItemCellView.h"
#include "Views/Dialogs/RemoveFromNotificationWC.h"
#include "fixtures/SampleMacBrowsers.h"

#include <QFileInfo>
#include <QSet>

namespace ReviewRowsTestFile {

using namespace ReviewFixture;
using RemovalFixture::fromHome;

namespace {

// Fixture for the three row tests. It replaces the sample Mac with one that holds two folders
// called "Tallyho", one in the system's Application Support and one in the user's, so a row's name
// alone can't tell which folder is meant. The tests read what the outline's cells show, not the
// model behind them.
class ReviewRowsTest : public ReviewTest {
protected:
    bool addToMac() override
    {
        SampleMac mac;
        // A second folder of Tallyho's name, the system's.
        mac.addFile(QStringLiteral("/Library/Application Support/Tallyho/licence.dat"), 500);
        // The browsers have to be in the sample before build() makes it; the extension test needs
        // an extension that has files.
        SampleMacBrowsers::addTo(mac);
        return mac.build();
    }
    static const QString& systemSupport()
    {
        // A function-local static, so the returned reference stays valid for the whole run.
        static const QString folder = QStringLiteral("/Library/Application Support");
        return folder;
    }
    static QString userSupport() { return fromHome(QStringLiteral("Library/Application Support")); }
    // The folders the rows of the outline named "Tallyho" show.
    static QStringList foldersOfRowsNamedTallyho(SelectedFilesVC& review)
    {
        // Reads column 0 of each row and handles both cell kinds: a file inside a tree and a file
        // standing alone. A cell whose folder text is hidden adds nothing, so a row that fails to
        // show its folder makes the list shorter than expected.
        Platform::OutlineView& outline = *review.outlineView();
        QStringList folders;
        for (qsizetype row = 0; row < outline.numberOfRows(); ++row) {
            QWidget* cell = outline.viewAtColumn(0, row, true);
            if (auto* tree = qobject_cast<TreeItemCellView*>(cell)) {
                if (tree->textField()->text() == QLatin1String("Tallyho") && tree->tickerScrollView()->isVisible())
                    folders << tree->tickerScrollView()->stringValue();
            } else if (auto* single = qobject_cast<SelectedFilesCellView*>(cell)) {
                if (single->textField()->text() == QLatin1String("Tallyho") && single->pathTickerView()->isVisible())
                    folders << single->pathTickerView()->stringValue();
            }
        }
        // Sorted so that callers don't depend on the order of the rows. Duplicates stay in,
        // because the first test detects two rows with the same folder by comparing the list with
        // its set.
        folders.sort();
        return folders;
    }
};

} // namespace

TEST_F(ReviewRowsTest, TheFilesOfOneNameUnderAnApplicationTellTheirFolders)
{
    ASSERT_TRUE(openReviewOf(tallyho));
    ASSERT_TRUE(waitForRemoveEnabled());
    SelectedFilesVC& shown = *review();
    // The files are children of the application's row, and the helper walks just the rows the
    // outline currently has, so the application must be expanded first.
    shown.outlineView()->expandItem(shown.displayController()->datasOfRows().front());
    shown.resize(shown.size());
    // Lets pending layout and show events run, since the helper asks the cells whether their
    // folder text is visible.
    QCoreApplication::processEvents();
    // Its bundle, its two support folders, its Dock icon and its login
    // item (no folder: their kind), each row its own.
    const QStringList wheres = foldersOfRowsNamedTallyho(shown);
    EXPECT_EQ(wheres.size(), 5) << wheres.join(", ").toStdString();
    // The list and its set have equal sizes only if no text repeats: with five rows, two equal
    // folders would leave a set of 4 against a list of 5.
    EXPECT_EQ(QSet<QString>(wheres.begin(), wheres.end()).size(), wheres.size()) << wheres.join(", ").toStdString();
    // Three of the five texts are checked by value. The remaining two, for the Dock icon and the
    // login item, are covered by the count and by being distinct.
    for (const QString& folder : { QStringLiteral("/Applications"), systemSupport(), userSupport() })
        EXPECT_TRUE(wheres.contains(folder)) << folder.toStdString();
    ViewsTestSupport::saveScreenshot(window(), QStringLiteral("Review-rows-under-an-application"));
}

TEST_F(ReviewRowsTest, TheFilesOfTheHelpersRequestTellTheirFolders)
{
    // Set before removePaths, so that the request finds this factory in place when it needs its
    // window.
    delegate->setRemoveFromNotificationFactory([] { return RemoveFromNotificationWC::create(); });
    // Both paths end in "Tallyho", so the two rows carry the same name and differ just in the
    // folder they show.
    delegate->removePaths({ PathForRemove::initWithPath(systemSupport() + QStringLiteral("/Tallyho"), 3, "com.other"),
        PathForRemove::initWithPath(userSupport() + QStringLiteral("/Tallyho"), 3, "com.other") });
    const auto controller = helpersReviewReady(*delegate);
    ASSERT_TRUE(controller);
    SelectedFilesVC& shown = *controller->removeDialogVC();
    QCoreApplication::processEvents();
    // The helper returns sorted text, so this list must be in sorted order too: "/Library/..."
    // comes before a home folder under "/Users/...".
    EXPECT_EQ(foldersOfRowsNamedTallyho(shown), (QStringList { systemSupport(), userSupport() }));
    ViewsTestSupport::saveScreenshot(*controller->window(), QStringLiteral("Review-rows-of-the-helpers-request"));
    controller->window()->hide();
    delegate->closeFastRemoveCtrl();
}

TEST_F(ReviewRowsTest, ABrowsersExtensionIsARowWithItsFilesUnderIt)
{
    // The cast gives null both when no group is found and when the group is of another type; the
    // assertion below stops the test in either case.
    const auto group = std::dynamic_pointer_cast<BrowserPluginsExtGroup>(
        ExtManager::sharedManager()->extGroups()->findGroupWithType(ExtGroupTypeBrowserExtensions, true));
    ASSERT_TRUE(group);
    std::shared_ptr<BrowserPluginExtItem> extension;
    for (const auto& item : group->items()) {
        const auto browserItem = std::dynamic_pointer_cast<BrowserPluginExtItem>(item);
        // The extension must have files to show and be selectable, or it could not reach the
        // review. There is no break, so the last match is the one used.
        if (browserItem && browserItem->countOfDepItems() > 0 && browserItem->isCanBeSelected())
            extension = browserItem;
    }
    ASSERT_TRUE(extension) << "no extension with files among " << group->countOfItems();
    // The selection waits for the size, so that the extension is fully measured before it goes
    // into the review.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return extension->totalSizeCalculated(); }, 30.0));
    auto access = SelectionAccess::initWithSelectedState(true, nullptr);
    // The change of selection is allowed on the access object before that object is handed to the
    // extension.
    access->allowToChangeSelection();
    extension->applySelectionStateWithAccess(access);
    QPushButton* remove = screen().bottomBarVC()->removeButton();
    // The button follows the selection with a delay. A click on a disabled QPushButton does
    // nothing, so the test waits for it to be enabled.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return remove->isEnabled(); }, 30.0));
    remove->click();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return review() && review()->isVisible(); }, 30.0));
    ASSERT_TRUE(waitForRemoveEnabled());

    std::shared_ptr<SelectedFilesVCRowData> row;
    for (const auto& entry : review()->displayController()->datasOfRows()) {
        // as<> yields nothing for rows of another kind. The last match is kept, which fits the
        // expandItem call below, where the last row is the one opened.
        if (const auto data = entry.as<SelectedFilesVCRowData>())
            row = data;
    }
    ASSERT_TRUE(row) << "the review shows no row for the extension";
    EXPECT_EQ(row->displayName, extension->displayName());
    EXPECT_TRUE(row->hasChildren());
    // The row stands for a group of files in different places, so it has no path of its own; the
    // folders appear on the files under it.
    EXPECT_TRUE(row->path.isEmpty());
    // Its files, each with its folder.
    Platform::OutlineView& outline = *review()->outlineView();
    outline.expandItem(review()->displayController()->datasOfRows().back());
    QCoreApplication::processEvents();
    int files = 0;
    for (qsizetype index = 0; index < outline.numberOfRows(); ++index) {
        // Cells of another kind are skipped, so the count covers the file rows alone. It must
        // equal the count of the row's file tree, which catches a file that is missing from the
        // outline or shown twice.
        if (auto* cell = qobject_cast<TreeItemCellView*>(outline.viewAtColumn(0, index, true))) {
            ++files;
            EXPECT_FALSE(cell->folderBesideName().isEmpty()) << cell->textField()->text().toStdString();
        }
    }
    EXPECT_EQ(files, int(row->simpleFileTree->countOfItems()));
    ViewsTestSupport::saveScreenshot(window(), QStringLiteral("Review-rows-of-a-browser-extension"));
}

} // namespace ReviewRowsTestFile
