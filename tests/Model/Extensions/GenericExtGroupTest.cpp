/*
 * Checks how one extension group keeps its items, totals, sorting, selection and skipped items,
 * and how items reach it from a scan. Many tests use a double that visibleGroup puts into the
 * shared manager as its sole group, with items of a given size; others take the manager's own
 * groups. An item added without a scanner is in at once, while one added with a scanner joins
 * later on the main queue, so those tests let the main loop run before they look. The manager, its
 * skip list and the user settings outlive a test and are put back after use.
 */
#include "Model/ExtensionGroupsDoubles.h"

#include "Core/DiskAccessRestoreManager.h"
#include "Core/FileItem.h"
#include "Core/SimpleSizeCalculation.h"
#include "Core/UserDefaultsSettings.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/Extensions/ExtensionDependencyItem.h"
#include "Model/Extensions/SelectionAccess.h"
#include "Model/KnowledgeBase/ExtSkipList.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/Alert.h"
#include "fixtures/SampleMac.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QFile>

namespace GenericExtGroupTestFile {

using ExtensionGroupsDoubles::Group;
using ExtensionGroupsDoubles::Item;

namespace {

// A group of the kind, visible in a collection of its own.
std::shared_ptr<Group> visibleGroup(ExtGroupType kind)
{
    const auto group = Group::make(kind);
    // Replaces the whole collection of the shared manager, so a test can have one visible group at
    // a time. Groups that come straight from Group::make stay outside it.
    ExtManager::sharedManager()->setExtGroups(ExtGroups::initWithGroups({ group }));
    return group;
}

// Makes the item but does not add it to the group. The path lies in the Widgets folder whatever
// the kind of the group, and no such file is created, since the size is given.
std::shared_ptr<Item> itemOf(const std::shared_ptr<Group>& group, const QString& name, uint64_t size)
{
    const auto item = Item::make(group, QStringLiteral("/Library/Widgets/") + name, size);
    item->setName(name);
    return item;
}

// Keeps the order of the items, which is what the sort test compares.
QStringList namesOf(const GenericExtGroup::Items& items)
{
    QStringList names;
    for (const auto& item : items)
        names << item->name();
    return names;
}

class GenericExtGroupTest : public ::testing::Test {
protected:
    // Drops the test's collection. Tests that call extGroups() without setting one first count on
    // getting the program's own groups.
    void TearDown() override { ExtManager::sharedManager()->setExtGroups(nullptr); }
};

} // namespace

TEST_F(GenericExtGroupTest, TheTotalsFollowTheVisibleItemsTheirSizesAndTheirSelection)
{
    const auto group = visibleGroup(ExtGroupTypeWidgets);
    const auto small = itemOf(group, "Small", 100);
    const auto large = itemOf(group, "Large", 300);
    group->addItem(small);
    group->addItem(large);
    group->addItem(large);
    // Selected after it was added, so the group has to follow a change in an item it already
    // holds.
    large->select(true);
    EXPECT_EQ(group->countOfItems(), 2) << "an item added twice is there once";
    EXPECT_EQ(group->totalSize(), 400u);
    EXPECT_EQ(group->selectedSize(), 300u);
    EXPECT_EQ(group->selectedItems(), GenericExtGroup::Items { large });
    EXPECT_TRUE(group->totalSizeCalculated());

    const auto unknown = itemOf(group, "Unknown", 50);
    // Set before the item joins, so the group takes in an item whose size is still open.
    unknown->setSizeCalculated(false);
    group->addItem(unknown);
    EXPECT_FALSE(group->totalSizeCalculated());
    // The 50 of the unknown item stays out of the sum until its size counts as known; then 400
    // becomes 450.
    EXPECT_EQ(group->totalSize(), 400u);
    unknown->setSizeCalculated(true);
    EXPECT_TRUE(group->totalSizeCalculated());
    EXPECT_EQ(group->totalSize(), 450u);

    // An item that leaves takes its share with it, selection included.
    group->removeItem(large);
    // 450 less the 300 of the large item.
    EXPECT_EQ(group->totalSize(), 150u);
    EXPECT_EQ(group->selectedSize(), 0u);
    EXPECT_EQ(group->countOfSelectedItems(), 0);
    // Leaving the group clears the item's own selection too, not just the group's sum.
    EXPECT_FALSE(large->isSelected());
    // Gone items and none are never taken.
    const auto gone = itemOf(group, "Gone", 10);
    gone->setRemoved(true);
    group->addItem(gone);
    group->addItem(nullptr);
    // Small and Unknown remain.
    EXPECT_EQ(group->countOfItems(), 2);
}

TEST_F(GenericExtGroupTest, EachSortOrdersTheItemsAsTheViewsExpect)
{
    const auto group = visibleGroup(ExtGroupTypeLaunchAgents);
    // The two names differ in case and in the length of their number. The name sorts ignore case
    // and compare the numbers by value, so 9 comes before 10; comparing character by character
    // without case would put "agent 10" first. Both items also have the same size, and they keep
    // this order in both size sorts.
    const auto nine = itemOf(group, "Agent 9", 200);
    const auto ten = itemOf(group, "agent 10", 200);
    const auto big = itemOf(group, "Big", 900);
    const auto system = itemOf(group, "Alpha", 5);
    system->setIsSystem(true);
    for (const auto& item : { nine, ten, big, system })
        group->addItem(item);
    // State and selection change after the items joined, so a sort has to read them at the time it
    // is asked for.
    ten->setIsEnabled(false);
    big->setCanBeDisabled(false);
    nine->select(true);

    // The sort is a plain number here, as the group takes it, and so can also be one that does not
    // exist, such as 42 below.
    struct SortCase {
        int32_t sort;
        QStringList order;
    };
    for (const SortCase& c : std::vector<SortCase> {
             { GenericExtGroup::SortBySizeLargeToSmall, { "Big", "Agent 9", "agent 10", "Alpha" } },
             { GenericExtGroup::SortBySizeSmallToLarge, { "Alpha", "Agent 9", "agent 10", "Big" } },
             // Enabled first, then those that can be disabled; no other order.
             { GenericExtGroup::SortByState, { "Agent 9", "Alpha", "Big", "agent 10" } },
             { GenericExtGroup::SortByNameAZ, { "Agent 9", "agent 10", "Alpha", "Big" } },
             { GenericExtGroup::SortByNameZA, { "Big", "Alpha", "agent 10", "Agent 9" } },
             { GenericExtGroup::SortBySelected, { "Agent 9", "agent 10", "Alpha", "Big" } },
             // The user's items before the system's.
             { GenericExtGroup::SortByKind, { "Agent 9", "agent 10", "Big", "Alpha" } },
         }) {
        // Adds the number of the sort to a failure, as all cases share the one expectation below.
        SCOPED_TRACE(c.sort);
        EXPECT_EQ(namesOf(group->sortedItemsUsingSort(c.sort)), c.order);
    }
    // An unknown sort gives no items at all, not the items unsorted, so a caller has to pass a
    // valid one.
    EXPECT_TRUE(group->sortedItemsUsingSort(42).empty());

    // The sorts a kind offers.
    const auto logins = Group::make(ExtGroupTypeLoginItems);
    // Which sorts are valid depends on the kind: login items have the state but not the size,
    // widgets the size but not the state.
    const auto widgets = Group::make(ExtGroupTypeWidgets);
    EXPECT_TRUE(group->isValidSort(GenericExtGroup::SortByState));
    EXPECT_TRUE(logins->isValidSort(GenericExtGroup::SortByState));
    EXPECT_FALSE(widgets->isValidSort(GenericExtGroup::SortByState));
    EXPECT_FALSE(logins->isValidSort(GenericExtGroup::SortBySizeLargeToSmall));
    EXPECT_TRUE(widgets->isValidSort(GenericExtGroup::SortBySizeSmallToLarge));
    // Numbers on either side of the range are refused for a kind that has valid sorts.
    EXPECT_FALSE(widgets->isValidSort(-1));
    EXPECT_FALSE(widgets->isValidSort(8));

    // Newest first only while there is a new item; the next scan returns to
    // the kind's default.
    EXPECT_EQ(group->sortType(), GenericExtGroup::SortByKind);
    // No item is new yet, so the request is dropped without an error and the sort stays as it was.
    group->setSortType(GenericExtGroup::SortByNewest);
    EXPECT_EQ(group->sortType(), GenericExtGroup::SortByKind);
    big->setIsNewest(true);
    group->setSortType(GenericExtGroup::SortByNewest);
    EXPECT_EQ(group->sortType(), GenericExtGroup::SortByNewest);
    EXPECT_EQ(namesOf(group->sortedItems()), namesOf(group->sortedItemsUsingSort(GenericExtGroup::SortByKind)));
    // Emptying the group, as happens before a scan, also drops the chosen sort.
    group->clearContent();
    EXPECT_EQ(group->sortType(), GenericExtGroup::SortByKind);
    // The default differs by kind: installations start with the largest, launch agents with the
    // user's items.
    const auto installations = Group::make(ExtGroupTypeInstallations);
    EXPECT_EQ(installations->sortType(), GenericExtGroup::SortBySizeLargeToSmall);
}

TEST_F(GenericExtGroupTest, SelectingNeedsTheConfirmationOfTheKindUnlessItWasSuppressed)
{
    const auto agents = visibleGroup(ExtGroupTypeLaunchAgents);
    // Needed only for the question and the setting of its kind, so it is not put into the manager.
    const auto browsers = Group::make(ExtGroupTypeBrowserExtensions);
    const auto item = itemOf(agents, "Agent", 10);
    agents->addItem(item);
    // Both settings are stored outside the test, so they are set to a known value before anything
    // is asked.
    UserDefaultsSettings::extensionSelectionConfirmIsSuppressed_bridge()->setValue(false);
    UserDefaultsSettings::browserExtensionSelectionConfirmIsSuppressed_bridge()->setValue(false);

    // Taking a selection back needs no confirmation; only selecting does.
    EXPECT_TRUE(agents->buildSelectionChangeAccessForSelect(false)->isAllowed());
    const auto asked = agents->buildSelectionChangeAccessForSelect(true);
    EXPECT_FALSE(asked->isAllowed());
    // The access carries the answer to the item, which applies the change only if it is allowed.
    item->applySelectionStateWithAccess(asked);
    EXPECT_FALSE(item->isSelected()) << "a refused access changes nothing";
    ASSERT_TRUE(agents->buildSelectionAlert());
    EXPECT_EQ(agents->buildSelectionAlert()->messageText,
        QStringLiteral("Are you sure you want to remove the extension item?"));
    EXPECT_EQ(browsers->buildSelectionAlert()->messageText,
        QStringLiteral("Are you sure you want to remove the Browser Extension?"));
    // A kind without a question returns no alert, so callers have to check for null before they
    // show it.
    EXPECT_FALSE(Group::make(ExtGroupTypeInstallations)->buildSelectionAlert()) << "asked without a question";

    // Ticking the suppression box allows later selections of that kind only.
    asked->allowFutureSelectionsWithoutAlerts();
    EXPECT_TRUE(agents->buildSelectionChangeAccessForSelect(true)->isAllowed());
    EXPECT_FALSE(browsers->buildSelectionChangeAccessForSelect(true)->isAllowed());
    // Built anew after the suppression, so this access is allowed and the selection goes through.
    agents->selectAllUsingSelectionAccess(agents->buildSelectionChangeAccessForSelect(true));
    EXPECT_TRUE(item->isSelected());
    agents->deselectAll();
    EXPECT_FALSE(item->isSelected());
    // The setting is stored and would otherwise let later tests select without being asked.
    UserDefaultsSettings::extensionSelectionConfirmIsSuppressed_bridge()->setValue(false);
}

TEST_F(GenericExtGroupTest, ItemsOfTheSkipListAreKeptApartAndComeBackWhenTheyLeaveIt)
{
    const auto group = visibleGroup(ExtGroupTypeLaunchAgents);
    const auto kept = itemOf(group, "Kept", 10);
    const auto skipped = itemOf(group, "Skipped", 20);
    // The identifier ends in the item's path, so two items with different paths have different
    // entries.
    EXPECT_EQ(skipped->skipItemUniqueIdentifier(), QStringLiteral("1la:/Library/Widgets/Skipped"));
    const auto skipList = ExtManager::sharedManager()->skipList();
    // On the list before it joins the group, so the group has to consult the list while adding.
    skipList->addExtItem(skipped);
    group->addItem(kept);
    group->addItem(skipped);
    EXPECT_EQ(group->items(), GenericExtGroup::Items { kept });
    // The skipped item is still held by the group, only apart from the visible ones, and adds
    // nothing to the total.
    EXPECT_EQ(group->itemsWithSkippedItems(), (GenericExtGroup::Items { kept, skipped }));
    EXPECT_EQ(group->totalSize(), 10u);

    // The item comes back without being added again, and its 20 joins the 10 already counted.
    skipList->removeExtItem(skipped);
    EXPECT_EQ(group->items(), (GenericExtGroup::Items { kept, skipped }));
    EXPECT_EQ(group->totalSize(), 30u);

    // Selected first, to show that skipping an item also takes it out of the group's selection.
    kept->select(true);
    group->addAllToSkipList();
    EXPECT_EQ(group->countOfItems(), 0);
    EXPECT_EQ(group->countOfSelectedItems(), 0) << "a skipped item is not removed";
    EXPECT_TRUE(skipList->containsItem(kept));
    // The skip list belongs to the shared manager, so both entries are taken out again for the
    // tests that follow.
    skipList->removeExtItem(kept);
    skipList->removeExtItem(skipped);
}

TEST_F(GenericExtGroupTest, ABurstOfChangesPostsTheGroupNotificationOnce)
{
    const auto group = visibleGroup(ExtGroupTypeWidgets);
    ASSERT_TRUE(TestSupport::runPastDelay(0.2)); // what setting the groups posted is out
    int posted = 0;
    const auto token = std::make_shared<int>();
    Platform::NotificationCenter::defaultCenter().addObserver(
        token, GenericExtGroup::groupDidChangedNotificationName(), [&posted](const auto&) { ++posted; });
    for (int index = 0; index < 5; ++index)
        group->addItem(itemOf(group, QStringLiteral("Widget %1").arg(index), 1));
    // All five items are in, but the post is delayed and needs the main loop, which has not run
    // since.
    EXPECT_EQ(posted, 0);
    ASSERT_TRUE(Platform::RunLoop::runUntil([&posted] { return posted > 0; }, 30.0));
    ASSERT_TRUE(TestSupport::runPastDelay(0.2)); // past a second post's delay
    // Waiting for the first post alone would not show a second one, hence the further delay before
    // the exact count.
    EXPECT_EQ(posted, 1);
}

TEST_F(GenericExtGroupTest, AScanStartsOnlyWithTheHomeFolderAccessibleAndTakesOnlyItsOwnScannersItems)
{
    SampleMac mac;
    const QString path = mac.addLaunchAgent("~/Library/LaunchAgents/com.late.plist", "com.late", { "/usr/bin/true" });
    ASSERT_TRUE(mac.build());
    // Uses the program's own group and not the double, in the collection that extGroups() gives.
    const auto group = ExtManager::sharedManager()->extGroups()->findGroupWithType(ExtGroupTypeLaunchAgents, true);
    // Before a rescan has looked, the home folder counts as not accessible.
    bool done = false;
    group->refreshWithCompletion([&done] { done = true; });
    // The main loop has not run since the call, so the completion was called before
    // refreshWithCompletion returned. A caller must be ready for that.
    EXPECT_TRUE(done);
    EXPECT_FALSE(group->isScanning());
    EXPECT_EQ(group->countOfItems(), 0);

    // An item of the scanner before the current one comes too late.
    const auto before = group->scanner();
    group->prepareForFutureRefresh();
    ASSERT_NE(group->scanner(), before) << "every scan has a new scanner";
    const auto item = GenericExtItem::create<GenericExtItem>(group, true, path);
    // The scanner passed along tells which scan found the item; the group drops it because it is
    // no longer the current one.
    group->addItem(item, before);
    // Without this the next check would prove nothing, as an accepted item would not have joined
    // yet either.
    ASSERT_TRUE(TestSupport::drainMainQueue());
    EXPECT_EQ(group->countOfItems(), 0);
    // The same item with the current scanner is accepted, so the refusal above was due to the
    // scanner alone.
    group->addItem(item, group->scanner());
    EXPECT_EQ(group->countOfItems(), 0) << "the item joins on the main queue";
    ASSERT_TRUE(TestSupport::drainMainQueue());
    EXPECT_EQ(group->items(), GenericExtGroup::Items { item });
}

TEST_F(GenericExtGroupTest, ItemsFromAScansThreadAreAllInAndInTheirOrderWhenItsCompletionComes)
{
    const auto group = ExtManager::sharedManager()->extGroups()->findGroupWithType(ExtGroupTypeLaunchAgents, true);
    group->prepareForFutureRefresh();
    // Taken after the preparation, which replaces the scanner; the one from before would have all
    // 200 items refused.
    const auto scanner = group->scanner();
    GenericExtGroup::Items made;
    // All items are made before the other thread starts, so the expected order is fixed by this
    // list.
    for (int index = 0; index < 200; ++index)
        made.push_back(Item::make(group, QStringLiteral("/Library/LaunchAgents/com.job%1.plist").arg(index), 10));
    // As a scanner does: its items from its own thread, then its completion
    // posted to the main queue.
    GenericExtGroup::Items atCompletion;
    bool done = false;
    Platform::DispatchQueue::global()->async([&] {
        for (const auto& item : made)
            group->addItem(item, scanner);
        // Posted from the same thread after the last item, so on the main queue, which runs its
        // blocks in order, it comes after all the joins.
        Platform::DispatchQueue::main()->async([&] {
            // Copied inside the completion, because a look after the wait could not tell whether
            // an item came too late.
            atCompletion = group->items();
            done = true;
        });
    });
    ASSERT_TRUE(Platform::RunLoop::runUntil([&done] { return done; }, 10));
    EXPECT_EQ(atCompletion, made);
    // 200 items of 10 each.
    EXPECT_EQ(group->totalSize(), 2000u);
}

TEST_F(GenericExtGroupTest, RemovedItemsAreLookedForOncePerRequest)
{
    const auto group = visibleGroup(ExtGroupTypeWidgets);
    const auto stays = itemOf(group, "Stays", 1);
    const auto goes = itemOf(group, "Goes", 1);
    group->addItem(stays);
    group->addItem(goes);
    // Marking an item as removed does not take it out of the group by itself.
    goes->setRemoved(true);
    group->checkRemovedItems();
    EXPECT_EQ(group->countOfItems(), 2) << "not asked for";
    group->setNeedCheckRemovedItems(true);
    group->checkRemovedItems();
    EXPECT_EQ(group->items(), GenericExtGroup::Items { stays });
    // The item that was taken out no longer knows a group.
    EXPECT_FALSE(goes->extGroup());
    // The check uses up the request, so the next one needs the flag set again.
    EXPECT_FALSE(group->needCheckRemovedItems());
}

TEST_F(GenericExtGroupTest, AnItemsTotalWaitsForEveryRelatedFile)
{
    SampleMac mac;
    const QString own = mac.addFile("~/Library/Screen Savers/Aurora.saver", 1000);
    const QString first = mac.addFile("~/Library/Caches/com.aurora.saver/a", 5000);
    const QString second = mac.addFile("~/Library/Preferences/com.aurora.saver.plist", 9000);
    ASSERT_TRUE(mac.build());
    const auto group = visibleGroup(ExtGroupTypeScreenSavers);
    const auto item = GenericExtItem::create<GenericExtItem>(group, true, own);
    group->addItem(item);
    // A real item has its size worked out while the main loop runs, unlike the doubles, which are
    // given one.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return item->totalSizeCalculated(); }, 30.0));
    EXPECT_EQ(item->totalSize(), SimpleSizeCalculation::sizeOfFile(own));

    const auto fileOf
        = [](const QString& path) { return DepFileItem::initWithFileItem(FileItem::createTreeForPath(path), 8); };
    item->addDepItem(fileOf(first));
    item->addDepItem(fileOf(second));
    // The item's own path is refused as a related file; otherwise its size would count twice.
    item->addDepItem(fileOf(own));
    EXPECT_EQ(item->countOfDepItems(), 2) << "its own file is no related file";
    // Related files reopen a total that was already known, and the group's total with it, until
    // their sizes are in.
    EXPECT_FALSE(item->totalSizeCalculated());
    EXPECT_FALSE(group->totalSizeCalculated());
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return item->totalSizeCalculated(); }, 30.0));
    // The expected sum is measured from the files and not written as 15000, so the test does not
    // depend on how a size is counted.
    const uint64_t total = SimpleSizeCalculation::sizeOfFile(own) + SimpleSizeCalculation::sizeOfFile(first)
        + SimpleSizeCalculation::sizeOfFile(second);
    EXPECT_EQ(item->totalSize(), total);
    EXPECT_EQ(group->totalSize(), total);

    // A related file that went leaves the item, which then counts less.
    const uint64_t firstSize = SimpleSizeCalculation::sizeOfFile(first);
    // The size was read just before, as it cannot be measured once the file is gone.
    ASSERT_TRUE(QFile::remove(first));
    item->checkRemovedItems();
    EXPECT_EQ(item->countOfDepItems(), 1);
    // The group's total follows at once, without another wait for sizes.
    EXPECT_EQ(group->totalSize(), total - firstSize);
    // The remaining related file moves up to index 0, and the index past the end gives null.
    EXPECT_EQ(item->depItemAtIndex(0)->path(), second);
    EXPECT_FALSE(item->depItemAtIndex(1));
}

} // namespace GenericExtGroupTestFile
