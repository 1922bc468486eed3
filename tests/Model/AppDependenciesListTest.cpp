/*
 * Exercises the list of files found for one application: which items it takes into which named
 * group, how totals and remove state follow, and which notices leave it. Each test gets its
 * application and list from the fixture, with a recording listener attached before an item is
 * added. Tests then add items by path, select them, deliver sizes or remove them, and compare the
 * list, its groups and the recorded notices. Items are shared objects, so one item can sit in the
 * lists of two applications with a single selection. Sizes arrive separately from items, so the
 * list may hold an item whose size is still unknown.
 */
#include <gtest/gtest.h>

#include "Core/AppNotification.h"
#include "Core/PathsGenerator.h"
#include "Model/AppDependenciesSearch/AppDependenciesListViewModelListener.h"
#include "Model/AppDependenciesSearch/AppDependencyGroup.h"
#include "Model/AppDependenciesSearch/AppDependencyGroupListener.h"
#include "Model/AppDependenciesSearch/DependenciesScanningState.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "RelatedFilesTestDoubles.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

namespace AppDependenciesListTestFile {

namespace {

using namespace RelatedFilesTest;

// Group names are matched exactly, so these must be spelled as in the registered table, where they
// have the types 8, 11, 0 and 3.
const QString Caches = QStringLiteral("Caches");
const QString Logs = QStringLiteral("Logs");
const QString Executables = QStringLiteral("Executables");
const QString Support = QStringLiteral("Application Support");

// A new fixture object is built for each test, so the application and the recorder are not carried
// over. Static state, such as the scanning handler, has to be put back by hand.
class AppDependenciesListTest : public ::testing::Test {
protected:
    // The listener goes on last, before the test body runs, so the notices for a test's own items
    // are all recorded.
    void SetUp() override
    {
        root = PathsGenerator::GetInstance().buildUserLibraryDirectory() + "/Caches/com.example.root";
        makeFolder(root);
        app = TestApp::make("bi:com.example.app");
        appsList = std::make_shared<RecordingAppsList>();
        app->container()->setListener(appsList);
    }
    // The handler is static and outlives the test. This also runs after a failed ASSERT, so a
    // handler that answers true cannot freeze the selection in later tests.
    void TearDown() override { DependenciesScanningState::setIsScanningHandler(nullptr); }

    std::shared_ptr<AppDependenciesList> list() const { return app->list(); }

    // Has no slash at its end: tests append "/name" to it, and code that cuts item names out of
    // paths skips root.size() + 1 characters.
    QString root;
    std::shared_ptr<TestApp> app;
    std::shared_ptr<RecordingAppsList> appsList;
};

// Stands in for a view, to show that selection changes reach listeners of the list as well as the
// applications list.
class CountingListView : public AppDependenciesListViewModelListener {
public:
    void onListSelectionDidChange(const std::shared_ptr<AppDependenciesList>&) override { ++changes; }
    int changes = 0;
};

// A held folder already covers everything below it, so a file inside is refused whatever group it
// is offered to, the folder's own or another.
TEST_F(AppDependenciesListTest, AFileInsideAHeldFolderIsRefusedWithoutAGroup)
{
    makeFolder(root + "/A/B");
    ASSERT_TRUE(list()->addDependencyItem(itemAt(root + "/A/B"), Caches));
    const auto inside = itemAt(root + "/A/B/f");
    // Two levels below the held folder, with /A/B/g never added: comparing just the direct parent
    // would let this one in.
    const auto deeper = itemAt(root + "/A/B/g/h");
    EXPECT_FALSE(list()->addDependencyItem(inside, Logs));
    EXPECT_FALSE(list()->addDependencyItem(deeper, Caches));
    // The refused file was the first one offered to Logs, so a group created before the check
    // would be left behind empty.
    EXPECT_FALSE(list()->getGroupWithName(Logs));
    EXPECT_EQ(list()->getCountOfGroups(), 1);
    EXPECT_EQ(list()->getTotalCountOfDependencies(), 1);

    // A sibling whose name only begins like the held folder is no child.
    EXPECT_TRUE(list()->addDependencyItem(itemAt(root + "/A/BC"), Caches));
}

// Covers the opposite order, files first and their folder later. Six items are held; adding /A/B
// drops f, 1, 2 and 3, keeps /A/BC and the bundle, and adds the folder itself, which leaves 3.
TEST_F(AppDependenciesListTest, ANewFolderDropsTheFilesInsideItButNotTheBinaries)
{
    const auto file = itemAt(root + "/A/B/f");
    const QString bundlePath = root + "/A/B/x.app";
    makeFolder(bundlePath);
    const auto bundle = itemAt(bundlePath, 0);
    const auto one = itemAt(root + "/A/B/1");
    const auto two = itemAt(root + "/A/B/2");
    const auto three = itemAt(root + "/A/B/3");
    const auto outside = itemAt(root + "/A/BC");
    for (const auto& item : { file, one, two, three, outside })
        ASSERT_TRUE(list()->addDependencyItem(item, Caches));
    // The bundle lies inside /A/B like the dropped files; being in the Executables group is what
    // sets it apart.
    ASSERT_TRUE(list()->addDependencyItem(bundle, Executables));

    ASSERT_TRUE(list()->addDependencyItem(itemAt(root + "/A/B"), Support));
    for (const auto& item : { file, one, two, three })
        EXPECT_FALSE(list()->isContainsItem(item)) << item->getPath().toStdString();
    EXPECT_TRUE(list()->isContainsItem(outside));
    EXPECT_TRUE(list()->isContainsItem(bundle));
    EXPECT_EQ(list()->getTotalCountOfDependencies(), 3);
    // The kept bundle still refuses what lies inside it.
    EXPECT_FALSE(list()->addDependencyItem(itemAt(bundlePath + "/Contents/Info.plist"), Caches));
}

// Refusal has to depend on what is held now. A folder can leave by two routes, directly through
// its group or through the list, and after either one its files must be welcome again.
TEST_F(AppDependenciesListTest, AFolderThatLeftTheListNoLongerRefusesItsFiles)
{
    makeFolder(root + "/D");
    const auto folder = itemAt(root + "/D");
    ASSERT_TRUE(list()->addDependencyItem(folder, Caches));
    // Taken away by an installed application's arrival, not through the list.
    app->list()->getGroupWithName(Caches)->removeDependencyItem(folder);
    EXPECT_TRUE(list()->addDependencyItem(itemAt(root + "/D/f"), Caches));

    makeFolder(root + "/E");
    const auto other = itemAt(root + "/E");
    ASSERT_TRUE(list()->addDependencyItem(other, Caches));
    list()->removeItem(other, Caches);
    EXPECT_TRUE(list()->addDependencyItem(itemAt(root + "/E/f"), Caches));
}

// A refusal must leave no trace: no second entry in the group and no change notice to the
// applications list.
TEST_F(AppDependenciesListTest, DuplicatesAreRefusedSilently)
{
    const QString path = root + "/dup";
    const auto item = itemAt(path);
    ASSERT_TRUE(list()->addDependencyItem(item, Caches));
    // Taken after the first add, which may have sent notices of its own; just the refused adds are
    // measured.
    const size_t changes = appsList->changed.size();
    EXPECT_FALSE(list()->addDependencyItem(item, Caches));
    // Another object with the same path, made past the cache.
    const auto twin = AppDependencyItem::initWithDepItem(foundFile(path, 8));
    // Compares pointers. If both were the same object, the next check would repeat the one above
    // instead of testing equality by path.
    ASSERT_NE(twin, item);
    EXPECT_FALSE(list()->addDependencyItem(twin, Caches));
    EXPECT_EQ(appsList->changed.size(), changes);
    EXPECT_EQ(list()->getGroupWithName(Caches)->getCountOfItems(), 1);
}

// Removal cascades upwards: the emptied group goes, and with no group left the applications list
// is told that the application itself is removed.
TEST_F(AppDependenciesListTest, TheLastItemTakesItsGroupAndTheApplicationWithIt)
{
    const auto item = itemAt(root + "/only");
    ASSERT_TRUE(list()->addDependencyItem(item, Caches));
    // Checked before the removal, so the entry found later can come from nothing but that removal.
    ASSERT_TRUE(appsList->removed.empty());
    list()->removeItem(item, Caches);
    EXPECT_FALSE(list()->getGroupWithName(Caches));
    EXPECT_EQ(list()->getCountOfGroups(), 0);
    ASSERT_FALSE(appsList->removed.empty());
    EXPECT_EQ(appsList->removed.back(), app);
}

TEST_F(AppDependenciesListTest, AnEmptyListHasNothing)
{
    EXPECT_EQ(list()->getRemoveState(), 0);
    EXPECT_EQ(list()->getTotalSize(), 0);
    EXPECT_TRUE(list()->buildOrderedNamesOfGroups().isEmpty());
    EXPECT_TRUE(list()->isAllDependenciesCalculated());
    // Both flags start as true, so reading false afterwards proves that the call wrote to each of
    // them.
    bool canRemove = true;
    bool cantRemove = true;
    list()->hasItemsThatCanRemove(&canRemove, &cantRemove);
    EXPECT_FALSE(canRemove);
    EXPECT_FALSE(cantRemove);
    // Either result may be left out; the call just has to return without writing through the null
    // pointers.
    list()->hasItemsThatCanRemove(nullptr, nullptr);
}

// Without a group name the item's own type picks the group: 11 leads to Logs, while 18 lies past
// the last registered type and leads to the unknown group.
TEST_F(AppDependenciesListTest, UnregisteredTypesLandInTheUnknownGroup)
{
    const QString path = root + "/strange";
    writeFile(path);
    const auto item = AppDependencyItemGenerator::GetInstance().createWithDepItem(foundFile(path, 18));
    list()->addDependencyItem(item);
    list()->addDependencyItem(itemAt(root + "/known", 11));
    EXPECT_EQ(list()->getCountOfGroups(), 2);
    EXPECT_TRUE(list()->getGroupWithName("Group not defined"));
    // The unknown group counts among the two groups but is missing from the ordered names, so the
    // two results may differ in length.
    EXPECT_EQ(list()->buildOrderedNamesOfGroups(), QStringList { Logs });
    EXPECT_EQ(list()->getGroupWithType(11)->getCountOfItems(), 1);
    EXPECT_EQ(list()->getGroupWithName("Group not defined")->getType(), -1);
}

// Groups are added with types 11, 14, 8 and 0 and must come back as 0, 8, 11, 14, so neither the
// order of adding nor the alphabet decides.
TEST_F(AppDependenciesListTest, GroupsAreOrderedByType)
{
    list()->addDependencyItem(itemAt(root + "/p", 10), Logs);
    list()->addDependencyItem(itemAt(root + "/q"), QStringLiteral("Login Items"));
    list()->addDependencyItem(itemAt(root + "/r"), Caches);
    list()->addDependencyItem(itemAt(root + "/s"), Executables);
    EXPECT_EQ(list()->buildOrderedNamesOfGroups(),
        (QStringList { Executables, Caches, Logs, QStringLiteral("Login Items") }));
}

// Sizes count whether they arrive before or after an item joins. Caches goes from 100 to 120 with
// b, and the list reaches 123 with c; removing a then leaves 23.
TEST_F(AppDependenciesListTest, TotalsFollowTheSizesAsTheyArrive)
{
    const auto a = itemAt(root + "/a");
    const auto b = itemAt(root + "/b");
    const auto c = itemAt(root + "/c");
    // Delivered before the item is in a list, so the total has to pick it up on adding, not
    // through a size notice.
    deliverSize(a, 100);
    ASSERT_TRUE(list()->addDependencyItem(a, Caches));
    ASSERT_TRUE(list()->addDependencyItem(b, Caches));
    ASSERT_TRUE(list()->addDependencyItem(c, Logs));
    const auto caches = list()->getGroupWithName(Caches);
    EXPECT_EQ(caches->getTotalSize(), 100);
    // Caches holds a and b here, but the file count covers just the item whose size has arrived;
    // the list's dependency count includes all three.
    EXPECT_EQ(caches->getCountOfFiles(), 1);
    EXPECT_EQ(list()->getTotalSize(), 100);
    EXPECT_EQ(list()->getTotalCountOfDependencies(), 3);
    EXPECT_FALSE(list()->isAllDependenciesCalculated());

    deliverSize(b, 20);
    deliverSize(c, 3);
    EXPECT_EQ(caches->getTotalSize(), 120);
    EXPECT_EQ(caches->getCountOfFiles(), 2);
    EXPECT_EQ(list()->getTotalSize(), 123);
    EXPECT_TRUE(list()->isAllDependenciesCalculated());

    list()->removeItem(a, Caches);
    EXPECT_EQ(list()->getTotalSize(), 23);
    EXPECT_EQ(list()->getTotalCountOfDependencies(), 2);
}

// Remove state is 0 when nothing is selected, 1 when everything is and -1 for a part. It counts
// items, not bytes, so it can change while the remove size stays the same.
TEST_F(AppDependenciesListTest, RemoveStateAndRemoveListThroughSelection)
{
    const auto a = itemAt(root + "/a");
    const auto b = itemAt(root + "/b");
    const auto c = itemAt(root + "/c");
    deliverSize(a, 10);
    deliverSize(b, 5);
    for (const auto& item : { a, b, c })
        ASSERT_TRUE(list()->addDependencyItem(item, Caches));
    const auto group = list()->getGroupWithName(Caches);
    auto view = std::make_shared<CountingListView>();
    list()->addViewModelListener(view);

    struct Step {
        std::shared_ptr<AppDependencyItem> item;
        bool select;
        int64_t groupState;
        int64_t listState;
        uint64_t removeSize;
    };
    // The steps build on each other and must keep their order. After b is deselected c is still
    // selected, so the state is -1 although the known size is 0.
    const Step steps[] = {
        { a, true, -1, -1, 10 },
        { b, true, -1, -1, 15 },
        { c, true, 1, 1, 15 }, // size of c not known yet
        { a, false, -1, -1, 5 },
        { b, false, -1, -1, 0 },
        { c, false, 0, 0, 0 },
    };
    // Rises by one per step, so a lost notice and a doubled one both fail at the step that caused
    // them.
    size_t notices = 0;
    for (const Step& step : steps) {
        step.item->setSelection(step.select);
        EXPECT_EQ(group->getRemoveState(), step.groupState) << step.item->getPath().toStdString();
        EXPECT_EQ(list()->getRemoveState(), step.listState);
        EXPECT_EQ(list()->getSizeOfDependenciesInRemoveList(), step.removeSize);
        // Every change of the remove list reaches the applications list.
        EXPECT_EQ(appsList->selectionChanged.size(), ++notices);
    }
    EXPECT_EQ(view->changes, 6);

    // Selects c before its size is known: the remove size starts at 0 and must grow to 7 on
    // delivery, without a new selection.
    c->setSelection(true);
    EXPECT_EQ(list()->getSizeOfDependenciesInRemoveList(), 0u);
    deliverSize(c, 7);
    EXPECT_EQ(list()->getSizeOfDependenciesInRemoveList(), 7u);
    list()->removeItem(c, Caches);
    EXPECT_EQ(list()->getRemoveState(), 0);
    EXPECT_EQ(list()->getSizeOfDependenciesInRemoveList(), 0u);
    list()->removeViewModelListener(view);
}

// The item is shared by both applications. Adding it to the second list clears its selection, and
// the first list must follow: its remove count falls from 1 to 0.
TEST_F(AppDependenciesListTest, AnAddedItemStartsUnselectedEverywhere)
{
    const auto item = itemAt(root + "/both");
    const auto other = TestApp::make("bi:com.example.other");
    ASSERT_TRUE(other->list()->addDependencyItem(item, Caches));
    item->setSelection(true);
    ASSERT_EQ(other->list()->getCountOfDependenciesInRemoveList(), 1);
    ASSERT_TRUE(list()->addDependencyItem(item, Caches));
    EXPECT_FALSE(item->isSelectedForRemove());
    EXPECT_EQ(other->list()->getCountOfDependenciesInRemoveList(), 0);
    EXPECT_EQ(other->list()->getGroupWithName(Caches)->getRemoveState(), 0);
}

// Removing an unselected item changes no selection and must stay silent, while removing a selected
// one must post once more.
TEST_F(AppDependenciesListTest, RemovingASelectedItemAnnouncesTheSelectionChange)
{
    int posted = 0;
    // Serves just as an identity for registering and removing the observer; the number in it is
    // not read.
    auto observer = std::make_shared<int>(0);
    Platform::NotificationCenter::defaultCenter().addObserver(
        observer, AppNotification::ItemSelectionChangedNotificationName(), [&](const auto&) { ++posted; });
    const auto kept = itemAt(root + "/kept");
    const auto selected = itemAt(root + "/selected");
    list()->addDependencyItem(kept, Caches);
    list()->addDependencyItem(selected, Caches);
    list()->removeItem(kept, Caches);
    // Once the removal has run and no announcement is pending, none comes.
    ASSERT_TRUE(TestSupport::drainMainQueue());
    EXPECT_FALSE(AppNotification::isItemSelectionChangedPendingForTesting());
    EXPECT_EQ(posted, 0);
    selected->setSelection(true);
    // The notice arrives through the run loop. Waiting for the first one here means that the
    // second can be put down to the removal.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return posted == 1; }, 30.0));
    list()->removeItem(selected, Caches);
    EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return posted == 2; }, 30.0));
    Platform::NotificationCenter::defaultCenter().removeObserver(observer.get());
}

// While the handler reports a scan, selecting through the list or through a group has no effect. A
// null handler means no scan, and the same call works again.
TEST_F(AppDependenciesListTest, SelectionIsFrozenDuringAScan)
{
    const auto item = itemAt(root + "/frozen");
    ASSERT_TRUE(list()->addDependencyItem(item, Caches));
    DependenciesScanningState::setIsScanningHandler([] { return true; });
    list()->setSelection(true);
    list()->getGroupWithName(Caches)->setSelection(true);
    EXPECT_FALSE(item->isSelectedForRemove());
    DependenciesScanningState::setIsScanningHandler(nullptr);
    list()->setSelection(true);
    EXPECT_TRUE(item->isSelectedForRemove());
}

// The sweep looks at the disk: the item whose file is gone leaves the list, and its group, now
// empty, goes with it.
TEST_F(AppDependenciesListTest, ItemsGoneFromDiskAreDropped)
{
    const auto kept = itemAt(root + "/kept");
    const auto gone = itemAt(root + "/gone");
    list()->addDependencyItem(kept, Caches);
    list()->addDependencyItem(gone, Logs);
    QFile::remove(root + "/gone");
    list()->removeAllItemsRemovedByUser();
    EXPECT_TRUE(list()->isContainsItem(kept));
    EXPECT_FALSE(list()->isContainsItem(gone));
    EXPECT_FALSE(list()->getGroupWithName(Logs));
}

// Lookups that find nothing return null instead of failing: with one item held, the indexes -1 and
// 1 are both out of range.
TEST_F(AppDependenciesListTest, GroupLookupsOutsideTheItems)
{
    const auto a = itemAt(root + "/a");
    list()->addDependencyItem(a, Caches);
    const auto group = list()->getGroupWithName(Caches);
    EXPECT_EQ(group->getItemWithIndex(0), a);
    EXPECT_FALSE(group->getItemWithIndex(-1));
    EXPECT_FALSE(group->getItemWithIndex(1));
    EXPECT_EQ(group->getItemWithPath(root + "/a"), a);
    EXPECT_FALSE(group->getItemWithPath(root + "/b"));
    EXPECT_FALSE(list()->getGroupWithName(QString()));
    std::shared_ptr<AppDependencyGroup> found;
    // Hands its result back through the first argument, which starts out null.
    list()->findGroup(found, a);
    EXPECT_EQ(found, group);
}

// Guards the order and the lookups by index and path across many removals, where stale positions
// would show up as a wrong or missing item.
TEST_F(AppDependenciesListTest, ItemsRemovedOneByOneLeaveTheOthersInTheirOrder)
{
    std::vector<std::shared_ptr<AppDependencyItem>> items;
    for (int i = 0; i < 10; ++i) {
        items.push_back(itemAt(root + QStringLiteral("/%1").arg(i)));
        ASSERT_TRUE(list()->addDependencyItem(items.back(), Caches));
    }
    const auto group = list()->getGroupWithName(Caches);
    // Reads the group by index and joins the file names, so one comparison checks order, count and
    // index lookup together.
    const auto held = [&] {
        QStringList names;
        for (int64_t index = 0; index < group->getCountOfItems(); ++index)
            names.append(group->getItemWithIndex(index)->getPath().mid(root.size() + 1));
        return names.join(QLatin1Char(' '));
    };
    // The first, one in the middle, the last, then reading, then more
    // removals without reading in between (past half the list).
    for (const int i : { 0, 4, 9 })
        group->removeDependencyItem(items[size_t(i)]);
    EXPECT_EQ(held(), QStringLiteral("1 2 3 5 6 7 8"));
    // Takes 2, 6, 7 and 1 from the seven left, so 3, 5 and 8 remain. The count, membership and
    // path lookups are checked before held() reads by index again.
    for (const int i : { 2, 6, 7, 1 })
        group->removeDependencyItem(items[size_t(i)]);
    EXPECT_EQ(group->getCountOfItems(), 3);
    EXPECT_TRUE(group->isContainsItem(items[3]));
    EXPECT_FALSE(group->isContainsItem(items[6]));
    EXPECT_FALSE(group->getItemWithPath(root + "/6"));
    EXPECT_EQ(group->getItemWithPath(root + "/8"), items[8]);
    EXPECT_EQ(held(), QStringLiteral("3 5 8"));
    EXPECT_EQ(list()->getTotalCountOfDependencies(), 3);

    // A removed path may come again, at the end; one held stays refused.
    EXPECT_TRUE(list()->addDependencyItem(items[6], Caches));
    EXPECT_FALSE(list()->addDependencyItem(itemAt(root + "/5"), Caches));
    EXPECT_EQ(held(), QStringLiteral("3 5 8 6"));
    // With no item given, the search has to go by the path alone, and it must find the entry that
    // was added again.
    EXPECT_EQ(group->searchDependencyItemByItem(nullptr, root + "/6"), items[6]);
    EXPECT_EQ(group->buildCopyOfItemsArray().size(), 4u);
}

} // namespace

} // namespace AppDependenciesListTestFile
