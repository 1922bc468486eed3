/*
 * Exercises AppsList through three lists wired together as applications, leftovers and skipped
 * leftovers, filled with TestEntry doubles. The tests follow items as they are added, absorb a
 * leftover with the same identifier, join groups, count as new, get sorted and leave again.
 * Changes of an item act on its list at once, while notices of added and removed items reach the
 * list's listener through the main queue. The tests therefore drain that queue before they read
 * such events, and clear the recorder before the step they want to observe.
 */
#include <gtest/gtest.h>

#include "AppsListTestDoubles.h"
#include "Core/AppNotification.h"
#include "Core/NSUserDefaultsSettings.h"
#include "Core/PathsGenerator.h"
#include "Model/AppDependenciesSearch/AppDependencyGroup.h"
#include "Model/AppDependenciesSearch/DomainBundleIdentifier.h"
#include "Model/AppsList/NewestItemsCounter.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "RelatedFilesTestDoubles.h"
#include "TestSupport.h"

namespace AppsListTestFile {

namespace {

using namespace AppsListDoubles;
using Kind = RecordingListListener::Event::Kind;

// What the lists leave to the main queue (their listeners are told there).
void drainMainQueue()
{
    // ASSERT_TRUE returns from this helper alone, so a failed drain marks the test as failed while
    // the calling test body runs on.
    ASSERT_TRUE(TestSupport::drainMainQueue());
}

class AppsListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        library = PathsGenerator::GetInstance().buildUserLibraryDirectory();
        // Items that a list creates by itself become TestEntry objects too, which the downcasts in
        // TestEntry::add and remove rely on. The factory is static and would outlive the fixture,
        // so TearDown takes it back.
        AppsList::SetItemFactory([](const std::shared_ptr<DomainIdentifier>& identifier) {
            return TestEntry::make(identifier->uniqueIdentifier());
        });
        apps = makeList(AppsList::kApplicationsListType);
        leftovers = makeList(AppsList::kLeftoversListType);
        skipped = makeList(AppsList::kSystemListType);
        apps->setLeftoversList(leftovers);
        skipped->setLeftoversList(leftovers);
        // The leftovers list is its own leftovers list. Adding to it must still not combine items,
        // which TheLeftoversListNeverCombines checks.
        leftovers->setLeftoversList(leftovers);
        // The skipped list gets no listener, so the recorders hear nothing from it.
        for (const auto& [list, listener] :
            { std::pair { apps, appsListener }, std::pair { leftovers, leftoversListener } })
            list->setListener(listener);
    }
    void TearDown() override { AppsList::SetItemFactory(nullptr); }

    // Without a name the item is displayed under its identifier, because TestEntry::make replaces
    // a null name.
    std::shared_ptr<TestEntry> added(const std::shared_ptr<AppsList>& list, const QString& id, const QString& name = {})
    {
        const auto item = TestEntry::make(id, name);
        list->addAppItem(item);
        return item;
    }

    QString library;
    std::shared_ptr<AppsList> apps, leftovers, skipped;
    std::shared_ptr<RecordingListListener> appsListener = std::make_shared<RecordingListListener>();
    std::shared_ptr<RecordingListListener> leftoversListener = std::make_shared<RecordingListListener>();
};

TEST_F(AppsListTest, LooksItemsUpByUniqueIdentifier)
{
    const auto item = TestEntry::make("bi:com.example.editor");
    apps->addAppItem(item);
    // domain() makes a new object on each call, so this lookup can succeed just by the
    // identifier's text, not by its address.
    EXPECT_EQ(apps->getAppWithIdentifier(domain("bi:com.example.editor")), item);
    // The bundle ID is matched without regard to case: com.Example.Editor finds the item stored as
    // bi:com.example.editor.
    EXPECT_EQ(apps->getAppWithBundleID("com.Example.Editor"), item);
    EXPECT_EQ(apps->getAppWithBundleID(QString()), nullptr);
    EXPECT_EQ(apps->getAppWithIdentifier(nullptr), nullptr);
    EXPECT_EQ(apps->getAppWithIdentifier(domain("bi:com.example.other")), nullptr);
    EXPECT_TRUE(apps->isContainsAppItem(item));
    // TestEntry finds its list through the listener of its container, so this also proves that
    // adding made the list that listener.
    EXPECT_EQ(item->getList(), apps);
    EXPECT_EQ(apps->countOfApps(), 1);
}

TEST_F(AppsListTest, AddingAnIdentifierMakesOneItemAndTellsTheListenerLater)
{
    const auto item = apps->addAppWithIdentifier(domain("c:tool"));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(appsListener->events.empty()); // deferred, never inside the call
    drainMainQueue();
    EXPECT_EQ(appsListener->kinds(), (std::vector<Kind> { Kind::Changed, Kind::Added }));
    EXPECT_EQ(appsListener->events.back().item, item);
    EXPECT_EQ(appsListener->events.back().list, apps);

    appsListener->events.clear();
    // Adding a known identifier hands back the existing item and must stay silent, hence the
    // cleared recorder before it.
    EXPECT_EQ(apps->addAppWithIdentifier(domain("c:tool")), item);
    drainMainQueue();
    EXPECT_TRUE(appsListener->events.empty());
    EXPECT_EQ(apps->addAppWithIdentifier(nullptr), nullptr);
}

TEST_F(AppsListTest, ANewApplicationAbsorbsTheLeftoverOfItsIdentifier)
{
    const auto leftover = added(leftovers, "bi:com.example.old");
    const auto binary = RelatedFilesTest::itemAt("/Applications/Old.app/Contents/MacOS/Old", 0);
    const auto cache = RelatedFilesTest::itemAt(library + "/Caches/com.example.old");
    // The leftover owns one file in the binaries group and one in Caches. The new application must
    // take over the cache but not the old executable.
    leftover->getDependencies()->addDependencyItem(binary, AppDependencyGroup::GetBinariesGroupName());
    leftover->getDependencies()->addDependencyItem(cache, QStringLiteral("Caches"));
    // The leftover's own Added notice is still due. It is delivered and dropped here so that the
    // rounds below record just their own events.
    drainMainQueue();
    leftoversListener->events.clear();

    // In both lists that absorb leftovers.
    for (const auto& list : { apps, skipped }) {
        SCOPED_TRACE(list == apps ? "applications" : "skipped leftovers");
        // For the second round this puts back the leftover that the first round took out of the
        // list.
        leftovers->addAppItem(leftover);
        const auto app = list->addAppWithIdentifier(domain("bi:com.example.old"));
        ASSERT_NE(app, nullptr);
        EXPECT_NE(app, leftover);
        EXPECT_NE(app->getDependencies()->getGroupWithName(QStringLiteral("Caches")), nullptr);
        const auto executables = app->getDependencies()->getGroupWithName(AppDependencyGroup::GetBinariesGroupName());
        // Both outcomes are accepted: no binaries group at all, or one without items.
        EXPECT_TRUE(!executables || executables->getCountOfItems() == 0);
        EXPECT_EQ(leftovers->getAppWithIdentifier(domain("bi:com.example.old")), nullptr);
        // An absorbed leftover must be detached from its old list, or later changes of its files
        // would still be reported there.
        EXPECT_EQ(leftover->dependenciesContainer()->listener(), nullptr);
        drainMainQueue();
        EXPECT_EQ(leftoversListener->count(Kind::Removed), 1);
        leftoversListener->events.clear();
        // Takes the application out again, so the identifier is in none of the lists when the next
        // round begins.
        list->removeFromModelAppItem(app);
    }
    // One of the two rounds used the applications list and the other used the skipped list, which
    // has no listener, so one Added is expected.
    EXPECT_EQ(appsListener->count(Kind::Added), 1);
}

TEST_F(AppsListTest, TheLeftoversListNeverCombines)
{
    const auto app = added(apps, "bi:com.example.both");
    app->getDependencies()->addDependencyItem(
        RelatedFilesTest::itemAt(library + "/Caches/both"), QStringLiteral("Caches"));
    // The same identifier may be in both lists at once. The application must stay where it is and
    // keep its files, so the new leftover starts without a Caches group.
    const auto leftover = leftovers->addAppWithIdentifier(domain("bi:com.example.both"));
    ASSERT_NE(leftover, nullptr);
    EXPECT_NE(leftover, app);
    EXPECT_EQ(apps->getAppWithIdentifier(domain("bi:com.example.both")), app);
    EXPECT_EQ(leftover->getDependencies()->getGroupWithName(QStringLiteral("Caches")), nullptr);
}

TEST_F(AppsListTest, CombiningWithItselfOrWithNothingChangesNothing)
{
    const auto item = added(leftovers, "c:same");
    // Combining normally takes the absorbed item out of the leftovers and clears its container's
    // listener. Combined with itself, an item would lose its own place, so both effects are
    // checked to be absent.
    leftovers->combineApp(item, item);
    leftovers->combineApp(item, nullptr);
    EXPECT_TRUE(leftovers->isContainsAppItem(item));
    EXPECT_EQ(item->dependenciesContainer()->listener(), leftovers);
}

TEST_F(AppsListTest, OnlyTheStoredObjectCanBeRemoved)
{
    const auto older = added(apps, "c:twice");
    // A second item with the same identifier takes the place of the first.
    const auto newer = added(apps, "c:twice");
    drainMainQueue();
    appsListener->events.clear();

    EXPECT_FALSE(apps->isContainsAppItem(older));
    // Removal compares the object, not just the identifier, on both routes. Otherwise a late
    // notice from the replaced item would throw out its successor.
    apps->removeFromModelAppItem(older);
    apps->onAppItemRemoved(older);
    drainMainQueue();
    EXPECT_TRUE(appsListener->events.empty());
    EXPECT_EQ(apps->getAppWithIdentifier(domain("c:twice")), newer);

    apps->onAppItemRemoved(newer);
    EXPECT_EQ(apps->countOfApps(), 0);
    // A removed item must be free of the list in two places: the listener of its container and its
    // own data listeners. If either stayed, changes of the item would still reach the list.
    EXPECT_EQ(newer->dependenciesContainer()->listener(), nullptr);
    EXPECT_EQ(newer->listeners().count(), 0);
    drainMainQueue();
    EXPECT_EQ(appsListener->kinds(), (std::vector<Kind> { Kind::Changed, Kind::Removed }));
    EXPECT_EQ(appsListener->events.back().item, newer);
}

TEST_F(AppsListTest, AnItemWhoseLastFileGoesLeavesTheList)
{
    const auto item = added(apps, "c:emptying");
    const auto cache = RelatedFilesTest::itemAt(library + "/Caches/emptying");
    item->getDependencies()->addDependencyItem(cache, QStringLiteral("Caches"));
    ASSERT_TRUE(apps->isContainsAppItem(item));
    // The list drops the item inside this call; no queue is drained before the check below.
    item->getDependencies()->removeItem(cache, QStringLiteral("Caches"));
    EXPECT_FALSE(apps->isContainsAppItem(item));
}

TEST_F(AppsListTest, SelectionChangesReachTheListenerAtOnce)
{
    const auto item = added(apps, "c:selected");
    const auto cache = RelatedFilesTest::itemAt(library + "/Caches/selected");
    item->getDependencies()->addDependencyItem(cache, QStringLiteral("Caches"));
    // The notices of the added item are still waiting on the main queue, but they cannot disturb
    // the count below, which looks at RemoveListChanged alone.
    appsListener->events.clear();
    cache->setSelection(true);
    EXPECT_EQ(appsListener->count(Kind::RemoveListChanged), 1);
}

TEST_F(AppsListTest, PendingSizesAreReportedUntilCalculated)
{
    const auto item = added(apps, "c:sizes");
    EXPECT_FALSE(apps->isHasAppsThatSearchDependencies());
    const auto cache = RelatedFilesTest::itemAt(library + "/Caches/sizes");
    item->getDependencies()->addDependencyItem(cache, QStringLiteral("Caches"));
    // A file without a delivered size counts as an unfinished search. Delivering the size ends
    // that state, with no other step in between.
    EXPECT_TRUE(apps->isHasAppsThatSearchDependencies());
    RelatedFilesTest::deliverSize(cache, 10);
    EXPECT_FALSE(apps->isHasAppsThatSearchDependencies());
}

TEST_F(AppsListTest, MembersJoinTheirGroupAndLeaveIt)
{
    const auto group = TestEntry::make("g:suite", "Suite", true);
    apps->addAppItem(group);
    const auto member = TestEntry::make("ch:c:writer<<<g:suite", "Writer");
    // The group id "suite" belongs to the group listed as g:suite, so adding the member to the
    // list also puts it into that group.
    member->preferredGroup = DomainGroupIdentifier::initWithGroupId("suite");
    apps->addAppItem(member);
    EXPECT_EQ(member->parent(), group);
    // Members count as items of their own, so group and writer make 2, while the top level shows
    // just the group.
    EXPECT_EQ(apps->countOfApps(), 2);
    EXPECT_EQ(apps->getAppsWithSort(SortType::Unsorted), (std::vector<AppsList::Entry> { group }));

    // Leaving the list must also end the membership, or the group would keep showing an item the
    // list no longer has.
    apps->removeFromModelAppItem(member);
    EXPECT_EQ(member->parent(), nullptr);
    EXPECT_TRUE(group->children.empty());
    EXPECT_EQ(apps->countOfApps(), 1);

    // A group taking in a listed item drops the cached top level.
    const auto loose = added(apps, "c:loose");
    EXPECT_EQ(apps->getAppsWithSort(SortType::Unsorted).size(), 2u);
    // The call goes to the group, not to the list. The list has to learn of the move from the
    // notices about the item's parent and rebuild its top level from 2 items to 1.
    group->add(loose);
    EXPECT_EQ(apps->getAppsWithSort(SortType::Unsorted), (std::vector<AppsList::Entry> { group }));
}

TEST_F(AppsListTest, SortedTopLevelItemsFollowTheChanges)
{
    added(apps, "c:b", "Beta");
    added(apps, "c:a", "alpha");
    const auto first = apps->getAppsWithSort(SortType::NameAToZ);
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first.front()->displayName(), "alpha");
    // Added after a sorted result was already handed out, so an order kept from the first call
    // would show up here as a missing item.
    added(apps, "c:0", "Aardvark");
    const auto second = apps->getAppsWithSort(SortType::NameAToZ);
    ASSERT_EQ(second.size(), 3u);
    EXPECT_EQ(second.front()->displayName(), "Aardvark");
    // The sorter has no order for this type, so the list answers with nothing instead of unsorted
    // items.
    EXPECT_TRUE(apps->getAppsWithSort(SortType::NewestItemsFirst).empty());
}

TEST_F(AppsListTest, NewestDisplaySortIsNeverStored)
{
    // The setting is reached through static functions and is shared by the lists, so the test
    // writes a known value before it reads one.
    NSUserDefaultsSettings::setAppsSortType(SortType::NameZToA);
    apps->setDisplaySortType(SortType::NewestItemsFirst);
    EXPECT_EQ(apps->displaySortType(), SortType::NewestItemsFirst);
    EXPECT_EQ(NSUserDefaultsSettings::appsSortType(), SortType::NameZToA);
    // The other lists share the stored setting only.
    EXPECT_EQ(leftovers->displaySortType(), SortType::NameZToA);

    // An ordinary sort type ends the newest display of this list and goes into the shared setting.
    apps->setDisplaySortType(SortType::SizeSmallestFirst);
    EXPECT_EQ(apps->displaySortType(), SortType::SizeSmallestFirst);
    EXPECT_EQ(NSUserDefaultsSettings::appsSortType(), SortType::SizeSmallestFirst);
}

TEST_F(AppsListTest, NewItemsAreCountedAsTheirFlagChanges)
{
    const auto a = added(leftovers, "c:a");
    const auto b = added(leftovers, "c:b");
    a->setIsNewest(true);
    b->setIsNewest(true);
    EXPECT_EQ(leftovers->countOfNewestItems(), 2);
    // setIsNewest sends its notices even when the value stays the same. The list must compare the
    // flag before and after, since counting notices would give 3.
    b->setIsNewest(true); // no change of the flag
    EXPECT_EQ(leftovers->countOfNewestItems(), 2);
    a->setIsNewest(false);
    EXPECT_EQ(leftovers->countOfNewestItems(), 1);

    // An item that arrives new counts; one that leaves stops counting.
    const auto c = TestEntry::make("c:c");
    // No list listens yet, so the flag has to be read when the item is added: 1 + 1 = 2.
    c->markNewestSilently();
    leftovers->addAppItem(c);
    EXPECT_EQ(leftovers->countOfNewestItems(), 2);
    leftovers->removeFromModelAppItem(b);
    EXPECT_EQ(leftovers->countOfNewestItems(), 1);
    // A removed item no longer counts when its flag changes.
    b->setIsNewest(false);
    // The 1 left over is c. If the list still listened to b, this change would bring the count
    // down to 0.
    EXPECT_EQ(leftovers->countOfNewestItems(), 1);
}

TEST_F(AppsListTest, AddingTheSameKeyAgainDoesNotCountTwice)
{
    const auto item = TestEntry::make("c:again");
    item->markNewestSilently();
    leftovers->addAppItem(item);
    // Here the item replaces itself. Its old share must be taken off before the new one is added,
    // or the count would be 2.
    leftovers->addAppItem(item);
    EXPECT_EQ(leftovers->countOfNewestItems(), 1);

    const auto replacement = TestEntry::make("c:again");
    // The replacement is not new, so the share of the item it pushes out has to go: 1 becomes 0.
    leftovers->addAppItem(replacement);
    EXPECT_EQ(leftovers->countOfNewestItems(), 0);
    replacement->setIsNewest(true);
    item->setIsNewest(false); // replaced: ignored
    EXPECT_EQ(leftovers->countOfNewestItems(), 1);
}

TEST_F(AppsListTest, ResetModeAndNewestFirstDisplay)
{
    NSUserDefaultsSettings::setAppsSortType(SortType::SizeLargestFirst);
    const auto a = added(leftovers, "c:a");
    added(leftovers, "c:b");

    leftovers->processNewestItems(); // nothing new: display unchanged
    EXPECT_EQ(leftovers->displaySortType(), SortType::SizeLargestFirst);

    // Starts the reset mode: both items count as new at first, and the reset below brings the
    // count back to 0.
    leftovers->processAllItemsAsNew();
    EXPECT_EQ(leftovers->countOfNewestItems(), 2);
    leftovers->resetCountOfNewestItems();
    EXPECT_EQ(leftovers->countOfNewestItems(), 0);

    a->setIsNewest(true);
    // Ends the reset mode, and since there is 1 new item now, it also switches the display to
    // newest first.
    leftovers->processNewestItems();
    EXPECT_EQ(leftovers->countOfNewestItems(), 1);
    EXPECT_EQ(leftovers->displaySortType(), SortType::NewestItemsFirst);
    leftovers->resetCountOfNewestItems(); // outside reset mode: nothing
    EXPECT_EQ(leftovers->countOfNewestItems(), 1);

    drainMainQueue();
    leftoversListener->events.clear();
    // Emptying the list clears the count as well and brings the display back to the stored sort.
    leftovers->removeAllAppsFromModel();
    EXPECT_EQ(leftovers->countOfApps(), 0);
    EXPECT_EQ(leftovers->countOfNewestItems(), 0);
    EXPECT_EQ(leftovers->displaySortType(), SortType::SizeLargestFirst);
    drainMainQueue();
    // One Changed covers the whole clearing; no Removed is sent for the single items.
    EXPECT_EQ(leftoversListener->kinds(), (std::vector<Kind> { Kind::Changed }));
}

TEST_F(AppsListTest, OnlyTheLeftoversCountIsPosted)
{
    // A post an earlier case's list still had due goes before this case
    // listens.
    ASSERT_TRUE(TestSupport::runPastDelay(0.2));
    int posts = 0;
    const auto token = std::make_shared<int>(0);
    Platform::NotificationCenter::defaultCenter().addObserver(
        token, AppNotification::NewestRemainsCountChangedNotificationName(), [&](const auto&) { ++posts; });

    const auto app = added(apps, "c:app");
    app->setIsNewest(true);
    EXPECT_EQ(apps->countOfNewestItems(), 1);
    ASSERT_TRUE(TestSupport::runPastDelay(0.2)); // past the delay of a post
    // The applications list keeps a count of its own, 1 here, but must not post it.
    EXPECT_EQ(posts, 0);

    const auto a = added(leftovers, "c:a");
    const auto b = added(leftovers, "c:b");
    a->setIsNewest(true);
    b->setIsNewest(true);
    a->setIsNewest(false);
    // The three flag changes took the count through 1, 2 and 1, yet nothing has been posted,
    // because the post is delayed.
    EXPECT_EQ(posts, 0);
    // Waits for the first post and then for one more delay, so a separate post for any of the
    // three changes would be caught.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return posts > 0; }, 30.0));
    ASSERT_TRUE(TestSupport::runPastDelay(0.2)); // past a second post's delay
    EXPECT_EQ(posts, 1);
}

TEST_F(AppsListTest, ListenerIsHeldWeakly)
{
    auto listener = std::make_shared<RecordingListListener>();
    const std::weak_ptr<RecordingListListener> weak = listener;
    apps->setListener(listener);
    added(apps, "c:weak");
    // The item added just before leaves notices due on the main queue. The listener must expire
    // all the same, so neither the list nor those notices may own it.
    listener.reset();
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(apps->listener(), nullptr);
    drainMainQueue(); // deferred notices find no listener
}

} // namespace

namespace {

// Runs without the fixture, so no item factory is set and the list builds its default kind of
// item.
TEST(AppsListDefaults, NewItemsAreSingleApplicationItemsAndNoInfoMakesNoGroup)
{
    const auto list = AppsList::initWithType(AppsList::kApplicationsListType);
    const auto item = list->addAppWithIdentifier(DomainBundleIdentifier::initWithBundleId("com.example.real"));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->domainIdentifier()->uniqueIdentifier(), "bi:com.example.real");
    EXPECT_FALSE(item->isGroupContainer());
    EXPECT_EQ(item->dependenciesContainer()->listener(), list);
    EXPECT_EQ(list->addGroupWithInfo(nullptr), nullptr);
    EXPECT_EQ(list->countOfApps(), 1);
}

} // namespace

} // namespace AppsListTestFile
