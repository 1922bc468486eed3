/*
 * Exercises the item that stands for one related file: the generator that caches items by path,
 * the application lists whose groups hold an item, and the way selections and removals travel from
 * the item to those holders. A typical test gets an item for a path, adds it to the lists of one
 * or more TestApp objects under a group name, acts on the item or a list, and then reads the
 * lists. The generator is a singleton shared by all the tests, so an item stays bound to its path
 * until the cache is cleared or another item is stored there. Dropped holders and delivered
 * removals take effect on a later turn of the main loop, so the tests drain the queue or run the
 * loop before they look at the result.
 */
#include <gtest/gtest.h>

#include "Core/NSUserDefaultsSettings.h"
#include "Core/PathsGenerator.h"
#include "Model/AppDependenciesSearch/AppDependencyGroup.h"
#include "Model/AppDependenciesSearch/AppDependencyItemViewModelListener.h"
#include "Platform/Dispatch/RunLoop.h"
#include "RelatedFilesTestDoubles.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <set>

namespace AppDependencyItemTestFile {

namespace {

using namespace RelatedFilesTest;

// Has no trailing slash, so callers add "/name" themselves.
QString caches()
{
    return PathsGenerator::GetInstance().buildUserLibraryDirectory() + "/Caches";
}

// Stands in for the view that shows an item and counts the selection notices it gets, so that a
// test can tell a real change from a repeated one.
class CountingCell : public AppDependencyItemViewModelListener {
public:
    void onDependecyItemSelectionDidChange(const std::shared_ptr<AppDependencyItem>&) override { ++changes; }
    int changes = 0;
};

TEST(AppDependencyItemTest, OneItemPerPathUntilTheCacheIsCleared)
{
    auto& generator = AppDependencyItemGenerator::GetInstance();
    const QString path = caches() + "/com.example.notes";
    writeFile(path);
    // The two found files share a path and differ only in their second argument, 8 and 10. The
    // path alone is the key of the cache, so the second call hands back the first item.
    const auto first = generator.createWithDepItem(foundFile(path, 8));
    const auto second = generator.createWithDepItem(foundFile(path, 10));
    ASSERT_TRUE(first);
    EXPECT_EQ(first, second);
    EXPECT_EQ(generator.getCachedItemByPath(path), first);
    EXPECT_EQ(first->getPath(), path);
    EXPECT_EQ(first->getUnifiedRemoveFileItemPath(), path);
    EXPECT_EQ(first->getName(), "com.example.notes");
    // A null found file gives a null item, not an item without a path.
    EXPECT_FALSE(generator.createWithDepItem(nullptr));

    // The first item is still held by this test after the clearing. Its address therefore cannot
    // be used again, and the inequality below really proves that a new object was made.
    generator.clearCache();
    EXPECT_FALSE(generator.getCachedItemByPath(path));
    const auto third = generator.createWithDepItem(foundFile(path, 8));
    EXPECT_NE(third, first);
}

TEST(AppDependencyItemTest, TheCacheTellsWhetherItStillHoldsAnItemUnderItsPath)
{
    auto& generator = AppDependencyItemGenerator::GetInstance();
    const QString path = caches() + "/com.example.mail";
    writeFile(path);
    const auto first = generator.createWithDepItem(foundFile(path, 8));
    ASSERT_TRUE(first);
    EXPECT_TRUE(generator.holdsUnderItsPath(*first));
    EXPECT_EQ(generator.createWithDepItem(foundFile(path, 10)), first);
    EXPECT_TRUE(generator.holdsUnderItsPath(*first));

    // An item of the same path made outside the cache, then stored in the
    // first one's place.
    const auto second = AppDependencyItem::initWithDepItem(foundFile(path, 8));
    // The path is in the cache at this point, but with the first item under it. The question is
    // about the identity of the item, so another item with an equal path gets a no.
    EXPECT_FALSE(generator.holdsUnderItsPath(*second));
    generator.cacheItem(second);
    EXPECT_FALSE(generator.holdsUnderItsPath(*first));
    EXPECT_TRUE(generator.holdsUnderItsPath(*second));
    EXPECT_EQ(generator.getCachedItemByPath(path), second);
    // Stored again, the first is the cache's once more.
    generator.cacheItem(first);
    EXPECT_TRUE(generator.holdsUnderItsPath(*first));
    EXPECT_FALSE(generator.holdsUnderItsPath(*second));

    // After the clearing the first item still has its path but is held nowhere. The next item made
    // for the path takes the place, and the old one does not come back with it.
    generator.clearCache();
    EXPECT_FALSE(generator.holdsUnderItsPath(*first));
    const auto third = generator.createWithDepItem(foundFile(path, 8));
    EXPECT_TRUE(generator.holdsUnderItsPath(*third));
    EXPECT_FALSE(generator.holdsUnderItsPath(*first));
}

TEST(AppDependencyItemTest, CachedItemsBelowAPathComeAfterThePathItself)
{
    const QString root = caches() + "/A";
    // The order of the names matters. Writing "/B/c" first makes B a folder; had "/B" come first,
    // B would be a plain file and nothing could be written below it.
    for (const char* name : { "/B/c", "/B/d/e", "/BC", "/B" })
        writeFile(root + QString::fromUtf8(name));
    // "/B" is a folder; writing it above failed harmlessly, as it exists.
    const auto atB = itemAt(root + "/B");
    const auto c = itemAt(root + "/B/c");
    const auto e = itemAt(root + "/B/d/e");
    const auto bc = itemAt(root + "/BC");
    const auto found = AppDependencyItemGenerator::GetInstance().cachedItemsWithPathPrefix(root + "/B");
    // The prefix is matched by whole path components: B, B/c and B/d/e are found, while BC is left
    // out although its text also starts with the prefix. That makes three of the four items.
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found.front(), atB);
    // Only the place of the path itself is checked, at the front. The two items below it are
    // compared as a set, so their order may change without breaking the test.
    const std::set<std::shared_ptr<AppDependencyItem>> rest(found.begin() + 1, found.end());
    EXPECT_EQ(rest, (std::set<std::shared_ptr<AppDependencyItem>> { c, e }));
    // An empty prefix gives nothing, where a plain text comparison would match every cached path.
    EXPECT_TRUE(AppDependencyItemGenerator::GetInstance().cachedItemsWithPathPrefix(QString()).empty());
}

TEST(AppDependencyItemTest, SharedOnlyBetweenSingleApplications)
{
    struct Case {
        const char* name;
        std::vector<AppKind> holders;
        bool shared;
    };
    // The order of the holders counts. A leftover followed by an application ends with one holder
    // and is not shared, while the same two the other way round both keep the item and share it.
    // In the last two cases a group holds the item as well, but it does not count towards sharing,
    // so even two groups give false.
    const Case cases[] = {
        { "one application", { AppKind::Installed }, false },
        { "two applications", { AppKind::Installed, AppKind::Installed }, true },
        { "leftover, then application", { AppKind::Leftover, AppKind::Installed }, false },
        { "application, then leftover", { AppKind::Installed, AppKind::Leftover }, true },
        { "two leftovers", { AppKind::Leftover, AppKind::Leftover }, true },
        { "application and its group", { AppKind::Installed, AppKind::Group }, false },
        { "two groups", { AppKind::Group, AppKind::Group }, false },
    };
    int index = 0;
    for (const Case& c : cases) {
        // Each case gets a path of its own, from shared-0 to shared-6, and so a new item. With one
        // path the cache would return the same item, and holders of an earlier case could count in
        // a later one.
        const auto item = itemAt(caches() + QStringLiteral("/shared-%1").arg(index++));
        // Keeps the applications alive until the check. An item does not own its holders, so an
        // application released too early would no longer count.
        std::vector<std::shared_ptr<TestApp>> apps;
        for (size_t i = 0; i < c.holders.size(); ++i) {
            apps.push_back(TestApp::make(QStringLiteral("c:app%1").arg(i), c.holders[i]));
            apps.back()->list()->addDependencyItem(item, QStringLiteral("Caches"));
        }
        // An installed application's arrival takes the item from leftovers
        // that held it before; a leftover that comes later keeps it.
        EXPECT_EQ(item->isShared(), c.shared) << c.name;
    }
}

TEST(AppDependencyItemTest, SharedAndShouldBeUnselectedLooksAtTheSelection)
{
    const auto item = itemAt(caches() + "/com.example.both");
    const auto a = TestApp::make("c:a");
    const auto b = TestApp::make("c:b");
    a->list()->addDependencyItem(item, QStringLiteral("Caches"));
    b->list()->addDependencyItem(item, QStringLiteral("Caches"));
    // The item is shared and starts unselected. In the three calls here the answer is true when
    // the argument differs from the item's present selection: true against unselected, then false
    // against selected. True against selected gives false.
    EXPECT_TRUE(item->isSharedAndShouldBeUnselected(true));
    item->setSelection(true);
    EXPECT_FALSE(item->isSharedAndShouldBeUnselected(true));
    EXPECT_TRUE(item->isSharedAndShouldBeUnselected(false));
    std::set<std::shared_ptr<AppsContainer>> holders;
    // The holders are reported as the applications themselves, not as the groups through which
    // they hold the item.
    item->addAppItemsToSet(holders);
    EXPECT_EQ(holders, (std::set<std::shared_ptr<AppsContainer>> { a, b }));
}

TEST(AppDependencyItemTest, SettingTheSameSelectionTellsNobody)
{
    const auto item = itemAt(caches() + "/com.example.sel");
    const auto app = TestApp::make("c:a");
    app->list()->addDependencyItem(item, QStringLiteral("Caches"));
    auto cell = std::make_shared<CountingCell>();
    item->setViewModelListener(cell);

    // A new item is unselected, so this call changes nothing, and neither the listener nor the
    // application's remove list may hear of it.
    item->setSelection(false);
    EXPECT_EQ(cell->changes, 0);
    EXPECT_EQ(app->list()->getCountOfDependenciesInRemoveList(), 0);
    // One real change gives one notice and takes the remove list from 0 to 1. The same call again
    // must leave the counter at 1.
    item->setSelection(true);
    EXPECT_EQ(cell->changes, 1);
    EXPECT_EQ(app->list()->getCountOfDependenciesInRemoveList(), 1);
    item->setSelection(true);
    EXPECT_EQ(cell->changes, 1);
}

TEST(AppDependencyItemTest, AnInstalledApplicationTakesTheItemFromEarlierLeftovers)
{
    const auto item = itemAt(caches() + "/com.example.left");
    const auto leftover = TestApp::make("c:leftover", AppKind::Leftover);
    const auto app = TestApp::make("bi:com.example.app");
    // The leftover has to come first, because the application's arrival pushes out the leftovers
    // that are already there. That empties the leftover's only group, and an emptied group does
    // not stay in the list, hence the count of 0 groups below.
    ASSERT_TRUE(leftover->list()->addDependencyItem(item, QStringLiteral("Caches")));
    ASSERT_TRUE(app->list()->addDependencyItem(item, QStringLiteral("Caches")));
    EXPECT_FALSE(leftover->list()->isContainsItem(item));
    EXPECT_EQ(leftover->list()->getCountOfGroups(), 0);
    EXPECT_TRUE(app->list()->isContainsItem(item));

    // A leftover that arrives after the application keeps the item.
    const auto later = TestApp::make("c:later", AppKind::Leftover);
    ASSERT_TRUE(later->list()->addDependencyItem(item, QStringLiteral("Caches")));
    EXPECT_TRUE(later->list()->isContainsItem(item));
}

TEST(AppDependencyItemTest, LeftoverDuplicatesStayWithTheSmallestIdentifier)
{
    const auto item = itemAt(caches() + "/com.example.dup");
    std::vector<std::shared_ptr<TestApp>> leftovers;
    // The identifiers sort as "bi:z", "c:a", "c:b", so the one added second is the smallest. A
    // rule that kept the first or the last to arrive would therefore fail the checks below.
    for (const char* id : { "c:b", "bi:z", "c:a" }) {
        leftovers.push_back(TestApp::make(id, AppKind::Leftover));
        ASSERT_TRUE(leftovers.back()->list()->addDependencyItem(item, QStringLiteral("Logs")));
    }
    item->removeLeftoverDuplicates();
    EXPECT_FALSE(leftovers[0]->list()->isContainsItem(item));
    EXPECT_TRUE(leftovers[1]->list()->isContainsItem(item));
    EXPECT_FALSE(leftovers[2]->list()->isContainsItem(item));
}

TEST(AppDependencyItemTest, RemovedByUserOnTheTable)
{
    const QString home = PathsGenerator::GetInstance().getHomeDirectory();
    const QString present = caches() + "/present";
    const QString gone = caches() + "/gone";
    const QString trashed = home + "/.Trash/old.plist";
    const QString link = caches() + "/dangling";
    writeFile(present);
    writeFile(gone);
    writeFile(trashed);
    // The target of the link is never made. The item must still come into being and count as
    // present, so the check has to look at the link itself and not follow it.
    QFile::link(caches() + "/nowhere", link);
    const auto presentItem = itemAt(present);
    const auto goneItem = itemAt(gone);
    const auto trashedItem = itemAt(trashed);
    const auto linkItem = itemAt(link);
    ASSERT_TRUE(linkItem);
    // Deleted only after its item was made, so that checkIsRemovedByUser has to notice the change
    // on the disk.
    QFile::remove(gone);

    struct Case {
        std::shared_ptr<AppDependencyItem> item;
        bool permanent;
        bool removed;
    };
    // The first flag is the setting for permanent removal. A file in the Trash counts as removed
    // while removing means moving to the Trash, but as still present when removal is permanent. A
    // file that is gone from the disk is removed under both settings.
    const Case cases[] = {
        { presentItem, false, false },
        { goneItem, false, true },
        { goneItem, true, true },
        { trashedItem, false, true },
        { trashedItem, true, false },
        { linkItem, false, false },
    };
    for (const Case& c : cases) {
        // The setting is global and is looked up during the check, which is why the same trashed
        // item can give two answers. It must be set before each call; the last case leaves it at
        // false.
        NSUserDefaultsSettings::setRemoveFilesPermanently(c.permanent);
        EXPECT_EQ(c.item->checkIsRemovedByUser(), c.removed)
            << c.item->getPath().toStdString() << " permanent " << c.permanent;
    }
    // An item may have no found file behind it. It then counts as removed, has size 0 and asks for
    // no size calculation.
    const auto noFile = std::make_shared<AppDependencyItem>(nullptr);
    EXPECT_TRUE(noFile->checkIsRemovedByUser());
    EXPECT_EQ(noFile->getSize(), 0u);
    EXPECT_FALSE(noFile->isNeedCalculateSize());
}

TEST(AppDependencyItemTest, ASuccessfulRemovalLeavesEveryGroupAFailedOneNone)
{
    const auto item = itemAt(caches() + "/com.example.rm");
    const auto a = TestApp::make("c:a");
    const auto b = TestApp::make("c:b");
    a->list()->addDependencyItem(item, QStringLiteral("Caches"));
    b->list()->addDependencyItem(item, QStringLiteral("Caches"));

    // Holders are dropped on a later turn of the loop. Without the drain that follows, the item
    // would still be in the list even if the failure had wrongly started a drop, and the check
    // would prove nothing.
    item->onUnifiedRemoveItemRemoveCompleted(false, Platform::Error());
    ASSERT_TRUE(TestSupport::drainMainQueue());
    EXPECT_TRUE(a->list()->isContainsItem(item));

    item->onUnifiedRemoveItemRemoveCompleted(true, std::nullopt);
    // Success is told to the item once, yet both applications must lose it. The loop runs until
    // both lists have let go, with 30.0 as the limit.
    ASSERT_TRUE(Platform::RunLoop::runUntil(
        [&] { return !a->list()->isContainsItem(item) && !b->list()->isContainsItem(item); }, 30.0));
    EXPECT_EQ(a->list()->getTotalCountOfDependencies(), 0);
}

// A scan made since the removal's rows were taken holds an item of its own
// for the path: the removal reaches that item's lists too.
TEST(AppDependencyItemTest, ARemovalReachesTheItemALaterScanMadeForThePath)
{
    const QString path = caches() + "/com.example.rescanned";
    // This item is in no list. Clearing the cache before the next call gives a second item for the
    // same path, and only that one is held by the application, so the outcome told to the first
    // must find its way by path.
    const auto removed = itemAt(path);
    AppDependencyItemGenerator::GetInstance().clearCache();
    const auto current = itemAt(path);
    ASSERT_NE(current, removed);
    const auto app = TestApp::make("c:a");
    ASSERT_TRUE(app->list()->addDependencyItem(current, QStringLiteral("Caches")));
    ASSERT_TRUE(QFile::remove(path));

    removed->onUnifiedRemoveItemRemoveCompleted(true, std::nullopt);
    // The mark on the current item can be read as soon as this call returns. The list lets go of
    // the item only when the main loop runs, hence the wait after it.
    AppDependencyItem::deliverRemovalsNow();
    EXPECT_TRUE(current->isReportedRemoved());
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !app->list()->isContainsItem(current); }, 30.0));
}

// The outcomes of one run of the engine reach the holders once the run's
// outcomes are all told, and none is lost.
TEST(AppDependencyItemTest, OutcomesToldTogetherReachTheHoldersWhenTheRunEnds)
{
    const auto app = TestApp::make("c:a");
    std::vector<std::shared_ptr<AppDependencyItem>> items;
    for (const char* name : { "com.example.first", "com.example.second" }) {
        items.push_back(itemAt(caches() + "/" + name));
        ASSERT_TRUE(app->list()->addDependencyItem(items.back(), QStringLiteral("Caches")));
        ASSERT_TRUE(QFile::remove(items.back()->getPath()));
    }
    {
        // Outcomes are held back for as long as this object lives. The inner one ends first, and
        // its end must not release the first item's outcome: the scopes nest, and only the end of
        // the outermost one counts. Until then even deliverRemovalsNow leaves both items in the
        // list.
        const UnifiedRemoveItem::OutcomesTogether run;
        {
            const UnifiedRemoveItem::OutcomesTogether inner;
            items[0]->onUnifiedRemoveItemRemoveCompleted(true, std::nullopt);
        }
        items[1]->onUnifiedRemoveItemRemoveCompleted(true, std::nullopt);
        AppDependencyItem::deliverRemovalsNow();
        EXPECT_TRUE(app->list()->isContainsItem(items[0]));
        EXPECT_TRUE(app->list()->isContainsItem(items[1]));
    }
    // Both scopes are closed now, so this call can pass on the outcome told inside the inner scope
    // as well as the one told after it.
    AppDependencyItem::deliverRemovalsNow();
    ASSERT_TRUE(Platform::RunLoop::runUntil(
        [&] { return !app->list()->isContainsItem(items[0]) && !app->list()->isContainsItem(items[1]); }, 30.0));
}

TEST(AppDependencyItemTest, MovingAnItemBetweenGroupsOfOneApplicationKeepsTheNewHolder)
{
    const auto item = itemAt(caches() + "/com.example.move");
    const auto app = TestApp::make("c:a");
    ASSERT_TRUE(app->list()->addDependencyItem(item, QStringLiteral("Caches")));
    app->list()->removeItem(item, QStringLiteral("Caches"));
    ASSERT_TRUE(app->list()->addDependencyItem(item, QStringLiteral("Logs")));
    // The removal of the old holder is deferred to the next turn of the
    // main loop; it must not take the new one with it.
    ASSERT_TRUE(TestSupport::drainMainQueue());
    // A count of 0 would mean that the deferred clean-up also took the holder in Logs, and 2 that
    // the old one in Caches was never forgotten.
    EXPECT_EQ(item->countOfDelegates(), 1);
    // Shows that the holder left over is the working one: the selection must reach the remove list
    // of the application and the state of the Logs group.
    item->setSelection(true);
    EXPECT_EQ(app->list()->getCountOfDependenciesInRemoveList(), 1);
    EXPECT_EQ(app->list()->getGroupWithName("Logs")->getRemoveState(), 1);
}

// Items dropped by their groups in one turn are each forgotten by their
// holder, and a drop after that turn is forgotten on a turn of its own.
TEST(AppDependencyItemTest, EveryDroppedHolderIsForgottenOnTheNextTurn)
{
    const auto app = TestApp::make("c:a");
    std::vector<std::shared_ptr<AppDependencyItem>> items;
    for (const char* name : { "com.example.one", "com.example.two", "com.example.three" }) {
        items.push_back(itemAt(caches() + "/" + name));
        ASSERT_TRUE(app->list()->addDependencyItem(items.back(), QStringLiteral("Caches")));
    }
    // All three drops fall into one turn of the loop, so a single drain has to clear each of them,
    // not just the first or the last.
    for (const auto& item : items)
        app->list()->removeItem(item, QStringLiteral("Caches"));
    ASSERT_TRUE(TestSupport::drainMainQueue());
    for (const auto& item : items)
        EXPECT_EQ(item->countOfDelegates(), 0) << item->getPath().toStdString();

    // The first item is used again after the clean-up has run once. Its count goes from 0 to 1 and
    // must return to 0; a clean-up that could be scheduled only one time would leave it at 1.
    ASSERT_TRUE(app->list()->addDependencyItem(items.front(), QStringLiteral("Logs")));
    EXPECT_EQ(items.front()->countOfDelegates(), 1);
    app->list()->removeItem(items.front(), QStringLiteral("Logs"));
    ASSERT_TRUE(TestSupport::drainMainQueue());
    EXPECT_EQ(items.front()->countOfDelegates(), 0);
}

TEST(AppDependencyItemTest, GoneHoldersAreDroppedAtTheNextPass)
{
    const auto item = itemAt(caches() + "/com.example.gone");
    auto app = TestApp::make("c:a");
    const auto other = TestApp::make("c:b");
    app->list()->addDependencyItem(item, QStringLiteral("Caches"));
    other->list()->addDependencyItem(item, QStringLiteral("Caches"));
    ASSERT_EQ(item->countOfDelegates(), 2);
    // Destroys the application while its list still holds the item, with no removeItem before it.
    // This is why this pointer, unlike the other one, is not const.
    app.reset();
    // Telling the holders about the selection is the pass that finds the dead entry and drops it.
    // The count goes from 2 to 1, and with one application left the item is no longer shared.
    item->setSelection(true);
    EXPECT_EQ(item->countOfDelegates(), 1);
    EXPECT_FALSE(item->isShared());
}

} // namespace

} // namespace AppDependencyItemTestFile
