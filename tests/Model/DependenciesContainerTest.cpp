/*
 * Exercises an application's dependency container together with the list it owns. A typical test
 * makes an application with TestApp::make, files items into named groups, calls the container, and
 * then reads selection flags, totals or recorded notifications. Items are shared objects: one item
 * filed under two applications has a single selection state, seen from both sides. Whether a scan
 * is running is answered by a static handler, which changes what the container reports and allows,
 * so the fixture clears it after a test. The numbering test needs a process in which no container
 * has taken a number yet.
 */
#include <gtest/gtest.h>

#include "Core/PathsGenerator.h"
#include "Model/AppDependenciesSearch/AppDependencyGroup.h"
#include "Model/AppDependenciesSearch/DependenciesScanningState.h"
#include "RelatedFilesTestDoubles.h"

#include <QDir>

#include <thread>

namespace DependenciesContainerTestFile {

namespace {

using namespace RelatedFilesTest;

// Group names are plain text, and the same text has to be used to add an item, find its group and
// remove the item again.
const QString Caches = QStringLiteral("Caches");
const QString Preferences = QStringLiteral("Preferences");
const QString Executables = QStringLiteral("Executables");
// An item in this group does not count as a service file, so it gives a reset nothing to select.
const QString DockIcon = QStringLiteral("Dock Icon");

class DependenciesContainerTest : public ::testing::Test {
protected:
    // The bundles used below live in /Applications, so the folder is made before a test body runs.
    void SetUp() override
    {
        library = PathsGenerator::GetInstance().buildUserLibraryDirectory();
        makeFolder("/Applications");
    }
    // The handler is static and outlives the test object. Left in place, a handler answering true
    // would make the following tests behave as if a scan were running.
    void TearDown() override { DependenciesScanningState::setIsScanningHandler(nullptr); }

    // The Contents folder is made first, so the path already exists as a bundle folder on disk
    // when the item is created for it.
    std::shared_ptr<AppDependencyItem> bundle(const QString& path)
    {
        makeFolder(path + "/Contents");
        return itemAt(path, 0);
    }

    // Carries no trailing slash; the tests append texts such as "/Caches/only" to it.
    QString library;
};

// Numbers come from one counter for the process, so the exact values hold only if these are the
// first containers made. Both early applications take 1 and 2, and the threads then share out the
// rest.
TEST(DependenciesContainerNumbering, ContainersAreNumberedFromOneAndNeverTwice)
{
    const auto first = TestApp::make("c:first");
    const auto second = TestApp::make("c:second");
    EXPECT_EQ(first->container()->getUniqueIdentifier(), 1);
    EXPECT_EQ(second->container()->getUniqueIdentifier(), 2);
    EXPECT_EQ(first->container()->getAppItem(), first);
    EXPECT_EQ(first->container()->dependenciesList()->container(), first->container());

    // Sized before the threads start, so they write to separate existing elements and the vector
    // is not reallocated under them.
    std::vector<std::shared_ptr<TestApp>> made(64);
    std::vector<std::thread> threads;
    // Thread t makes the applications t, t + 4, t + 8 and so on: thread 1 makes 1, 5, ... 61. That
    // gives 16 for each thread, with no index made twice.
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([t, &made] {
            for (int i = t; i < 64; i += 4)
                made[static_cast<size_t>(i)] = TestApp::make(QStringLiteral("c:%1").arg(i));
        });
    }
    for (auto& thread : threads)
        thread.join();
    // A set drops duplicates, so 64 entries mean 64 different numbers. With 3 as the smallest and
    // 66 as the largest (3 + 64 - 1), there is no gap either.
    std::set<int64_t> numbers;
    for (const auto& app : made)
        numbers.insert(app->container()->getUniqueIdentifier());
    EXPECT_EQ(numbers.size(), 64u);
    EXPECT_EQ(*numbers.begin(), 3);
    EXPECT_EQ(*numbers.rbegin(), 66);
}

TEST_F(DependenciesContainerTest, ResetSelectionSelectsTheServiceFiles)
{
    // With false, the reset adds the service files to what was selected before; with true, the
    // earlier selection is dropped first, so the binary ends up unselected.
    struct Case {
        bool resetPreviousState;
        bool binariesSelectedAfter;
    };
    const Case cases[] = { { false, true }, { true, false } };
    int index = 0;
    for (const Case& c : cases) {
        // The index gives each round its own identifier and paths (Reset0, then Reset1), so a
        // selection left from the first round cannot reach the second.
        const auto app = TestApp::make(QStringLiteral("c:reset%1").arg(index));
        const auto binary = bundle(QStringLiteral("/Applications/Reset%1.app").arg(index));
        const auto cache = itemAt(library + QStringLiteral("/Caches/reset%1").arg(index));
        ++index;
        app->list()->addDependencyItem(binary, Executables);
        app->list()->addDependencyItem(cache, Caches);
        // Selected before the reset; otherwise the binary would be unselected in both cases and
        // the flag would make no visible difference.
        binary->setSelection(true);
        app->container()->performResetSelectionWithResetPreviousState(c.resetPreviousState);
        EXPECT_TRUE(cache->isSelectedForRemove()) << c.resetPreviousState;
        EXPECT_EQ(binary->isSelectedForRemove(), c.binariesSelectedAfter) << c.resetPreviousState;
    }
}

TEST_F(DependenciesContainerTest, ResetNeedsAServiceFile)
{
    const auto app = TestApp::make("c:app");
    app->list()->addDependencyItem(bundle("/Applications/Only.app"), Executables);
    // The binary and the dock icon together are still not enough for a reset; the cache added
    // afterwards is what turns the answer.
    app->list()->addDependencyItem(itemAt(library + "/Caches/dock-standin"), DockIcon);
    EXPECT_FALSE(app->container()->hasItemsForResetSelection());
    app->list()->addDependencyItem(itemAt(library + "/Caches/only"), Caches);
    EXPECT_TRUE(app->container()->hasItemsForResetSelection());
}

TEST_F(DependenciesContainerTest, CompleteSelectionAndItsFreezeDuringAScan)
{
    const auto app = TestApp::make("c:app");
    app->list()->addDependencyItem(bundle("/Applications/All.app"), Executables);
    app->list()->addDependencyItem(itemAt(library + "/Caches/all"), Caches);
    // While the handler answers true, the request to select everything is ignored and the remove
    // state stays 0. The same call after the handler is cleared brings it to 1.
    DependenciesScanningState::setIsScanningHandler([] { return true; });
    EXPECT_FALSE(app->container()->isCanChangeSelection());
    app->container()->performCompleteRemoveSelection();
    EXPECT_EQ(app->container()->getRemoveState(), 0);
    DependenciesScanningState::setIsScanningHandler(nullptr);
    app->container()->performCompleteRemoveSelection();
    EXPECT_EQ(app->container()->getRemoveState(), 1);
    EXPECT_TRUE(app->container()->isAllPossibleSelected());
    app->container()->setSelection(false);
    EXPECT_EQ(app->container()->getRemoveState(), 0);
    EXPECT_FALSE(app->container()->isAllPossibleSelected());
    // An application without items does not count as fully selected, although nothing in it is
    // left unselected.
    EXPECT_FALSE(TestApp::make("c:empty")->container()->isAllPossibleSelected());
}

TEST_F(DependenciesContainerTest, KeepCommonServiceFilesSelectsSharedBinariesOnly)
{
    const auto a = TestApp::make("c:a");
    const auto b = TestApp::make("c:b");
    const auto sharedBundle = bundle("/Applications/Shared.app");
    const auto sharedPrefs = itemAt(library + "/Preferences/com.example.shared.plist");
    const auto ownCache = itemAt(library + "/Caches/com.example.a");
    // Both applications receive the same two item objects, which is what makes these items shared;
    // the cache belongs to the first one alone.
    for (const auto& app : { a, b }) {
        app->list()->addDependencyItem(sharedBundle, Executables);
        app->list()->addDependencyItem(sharedPrefs, Preferences);
    }
    a->list()->addDependencyItem(ownCache, Caches);
    // Works on the items directly, even while a scan runs.
    DependenciesScanningState::setIsScanningHandler([] { return true; });
    // The second application still uses the preferences, so they stay. The bundle is selected
    // although it is shared, because binaries are not held back.
    a->container()->selectWithKeepCommonServiceFiles();
    EXPECT_TRUE(sharedBundle->isSelectedForRemove());
    EXPECT_FALSE(sharedPrefs->isSelectedForRemove());
    EXPECT_TRUE(ownCache->isSelectedForRemove());
}

TEST_F(DependenciesContainerTest, BinariesInTheTrash)
{
    const QString trash = PathsGenerator::GetInstance().buildTrashDirectory();
    const auto withoutBinaries = TestApp::make("c:none");
    withoutBinaries->list()->addDependencyItem(itemAt(library + "/Caches/none"), Caches);
    // Having no binaries gives false, not a true answer by default.
    EXPECT_FALSE(withoutBinaries->container()->isAllBinariesInTrash());

    const auto trashed = TestApp::make("c:trashed");
    const auto inTrash = bundle(trash + "/Old.app");
    trashed->list()->addDependencyItem(inTrash, Executables);
    EXPECT_TRUE(trashed->container()->isAllBinariesInTrash());
    // One binary outside the trash is enough to turn the answer back to false.
    trashed->list()->addDependencyItem(bundle("/Applications/Old Helper.app"), Executables);
    EXPECT_FALSE(trashed->container()->isAllBinariesInTrash());
}

TEST_F(DependenciesContainerTest, SizesAreHiddenDuringAScan)
{
    const auto app = TestApp::make("c:app");
    const auto cache = itemAt(library + "/Caches/sized");
    app->list()->addDependencyItem(cache, Caches);
    EXPECT_FALSE(app->container()->isSizeCalculated());
    EXPECT_EQ(app->container()->getTotalSize(), 0);
    // Until the size arrives, the container reports an uncalculated size and a total of 0. During
    // the scan below it gives the same answers, although 4096 is already known.
    deliverSize(cache, 4096);
    EXPECT_TRUE(app->container()->isSizeCalculated());
    EXPECT_EQ(app->container()->getTotalSize(), 4096);
    DependenciesScanningState::setIsScanningHandler([] { return true; });
    EXPECT_FALSE(app->container()->isSizeCalculated());
    EXPECT_EQ(app->container()->getTotalSize(), 0);
}

TEST_F(DependenciesContainerTest, ListChangesReachTheApplicationsListAndTheView)
{
    const auto app = TestApp::make("bi:com.example.app");
    const auto appsList = std::make_shared<RecordingAppsList>();
    const auto view = std::make_shared<RecordingUserView>();
    app->container()->setListener(appsList);
    app->container()->setUserListener(view);
    const auto cache = itemAt(library + "/Caches/notice");
    // No group is named here: the container picks it, and the removal from Caches further down
    // relies on that choice.
    app->container()->addAppDependencyItem(cache);
    EXPECT_FALSE(appsList->changed.empty());
    EXPECT_GT(view->changes, 0);
    EXPECT_EQ(app->pathInfoUpdates, 0);
    // An added executable refreshes the application's path information once; the cache before it
    // did not.
    app->list()->addDependencyItem(bundle("/Applications/Notice.app"), Executables);
    EXPECT_EQ(app->pathInfoUpdates, 1);

    cache->setSelection(true);
    // Stops the test if there is not exactly one notice, since front() on an empty container is
    // undefined.
    ASSERT_EQ(appsList->selectionChanged.size(), 1u);
    EXPECT_EQ(appsList->selectionChanged.front(), app);

    app->list()->removeItem(cache, Caches);
    // The bundle was not kept in a variable, so it is taken back from its group. Its removal
    // leaves the list empty, and the application must then have been reported as removed once, not
    // once per item.
    app->list()->removeItem(app->list()->getGroupWithName(Executables)->getItemWithIndex(0), Executables);
    ASSERT_EQ(appsList->removed.size(), 1u);
    EXPECT_EQ(appsList->removed.front(), app);

    // For a leftover, an added file refreshes the leftover information instead of the path
    // information.
    const auto leftover = TestApp::make("c:leftover", AppKind::Leftover);
    leftover->list()->addDependencyItem(itemAt(library + "/Caches/leftover"), Caches);
    EXPECT_EQ(leftover->leftoverInfoUpdates, 1);
    EXPECT_EQ(leftover->pathInfoUpdates, 0);
}

TEST_F(DependenciesContainerTest, FoundFilesGoToTheGroupOfTheirType)
{
    const auto app = TestApp::make("c:app");
    const QString path = library + "/Preferences/com.example.found.plist";
    writeFile(path);
    app->container()->addFileItem(foundFile(path, 10));
    // A null file item is skipped without a crash and without adding anything the checks below
    // would trip over.
    app->container()->addFileItem(nullptr);
    const auto group = app->list()->getGroupWithName(Preferences);
    ASSERT_TRUE(group);
    // Compares pointers: the group must hold the very object that the generator keeps for this
    // path, not a second item for the same file.
    EXPECT_EQ(group->getItemWithIndex(0), AppDependencyItemGenerator::GetInstance().getCachedItemByPath(path));
    // Both flags start at the opposite of the expected answer, so a call that left either one
    // unwritten would fail the test.
    bool canRemove = false;
    bool cantRemove = true;
    app->container()->hasItemsThatCanRemove(&canRemove, &cantRemove);
    EXPECT_TRUE(canRemove);
    EXPECT_FALSE(cantRemove);
}

TEST_F(DependenciesContainerTest, CopyingAndSubtractingBetweenApplications)
{
    const auto child = TestApp::make("bi:com.example.child");
    const auto parent = TestApp::make("bi:com.example.parent");
    const auto binary = bundle("/Applications/Child.app");
    const auto cache = itemAt(library + "/Caches/child");
    const auto prefs = itemAt(library + "/Preferences/child.plist");
    child->list()->addDependencyItem(binary, Executables);
    child->list()->addDependencyItem(cache, Caches);
    child->list()->addDependencyItem(prefs, Preferences);
    cache->setSelection(true);

    // With false, binaries are left out, so no Executables group appears in the parent. Copying
    // also clears the selection of the cache, and since the item is the same object, the child's
    // count of selected items drops to 0 too.
    child->container()->addAllItemsTo(parent->container(), false);
    EXPECT_FALSE(parent->list()->getGroupWithName(Executables));
    EXPECT_EQ(parent->list()->getGroupWithName(Caches)->getItemWithIndex(0), cache);
    EXPECT_EQ(parent->list()->getGroupWithName(Preferences)->getItemWithIndex(0), prefs);
    EXPECT_FALSE(cache->isSelectedForRemove());
    EXPECT_EQ(child->list()->getCountOfDependenciesInRemoveList(), 0);
    EXPECT_TRUE(cache->isShared());

    const auto group = TestApp::make("g:group", AppKind::Group);
    // With true the binary goes along as well: bundle, cache and preferences make 3.
    child->container()->addAllItemsTo(group->container(), true);
    EXPECT_EQ(group->list()->getTotalCountOfDependencies(), 3);

    // The container on the left loses the items that the argument holds; the argument's own list
    // keeps its 3.
    parent->container()->removeAllItemsFrom(child->container());
    EXPECT_EQ(parent->list()->getTotalCountOfDependencies(), 0);
    EXPECT_EQ(child->list()->getTotalCountOfDependencies(), 3);
}

} // namespace

} // namespace DependenciesContainerTestFile
