/*
 * Exercises the container that keeps application-list items under string keys and hands back the
 * top-level ones, sorted on request. The fixture stores a group, its member and two plain items
 * afresh for each test. Two signals tell whether a sort was reused: the group's prepareCalls
 * counter and the container's cachedSortType. The last test leaves the container aside and checks
 * how a section and the root item answer index, count and expanded-state queries.
 */
#include <gtest/gtest.h>

#include "AppsListTestDoubles.h"
#include "Model/AppsList/AppsListDataContainer.h"
#include "Model/AppsList/AppsListSection.h"
#include "Model/AppsList/RootAppsListItem.h"

namespace AppsListDataContainerTestFile {

namespace {

using namespace AppsListDoubles;

// Keeps the order of the list, so a caller that relies on no particular order has to sort the ids
// itself before comparing.
std::vector<QString> idsOf(const std::vector<std::shared_ptr<AppsListEntry>>& items)
{
    std::vector<QString> ids;
    for (const auto& item : items)
        ids.push_back(item->domainIdentifier()->uniqueIdentifier());
    return ids;
}

// The key is the item's own identifier, so storing another item with the same identifier replaces
// the first and leaves the count unchanged.
void store(AppsListDataContainer& container, const std::shared_ptr<TestEntry>& item)
{
    container.setObject(item, item->domainIdentifier()->uniqueIdentifier());
}

// A group counts how often it is asked to sort its members, which tells
// whether the container sorted again.
class AppsListDataContainerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The names decide the sorted order: Alpha, Middle, Zulu gives x, g:group, y, whereas
        // sorting by id would put g:group first.
        group = TestEntry::make("g:group", "Middle", true);
        member = TestEntry::make("m", "Member");
        group->add(member);
        first = TestEntry::make("x", "Alpha");
        last = TestEntry::make("y", "Zulu");
        // The member gets a key of its own besides its place in the group, which is why four items
        // are counted but only three are top-level.
        for (const auto& item : { group, member, first, last })
            store(container, item);
    }

    AppsListDataContainer container;
    AppsListSorter sorter;
    std::shared_ptr<TestEntry> group, member, first, last;
};

TEST_F(AppsListDataContainerTest, CountsMembersButHandsOutTopLevelItemsOnly)
{
    EXPECT_EQ(container.count(), 4);
    auto roots = idsOf(container.getAppsWithSorter(sorter, SortType::Unsorted));
    std::sort(roots.begin(), roots.end());
    EXPECT_EQ(roots, (std::vector<QString> { "g:group", "x", "y" }));
    EXPECT_EQ(container.objectForKey("m"), member);
    EXPECT_EQ(container.objectForKey("absent"), nullptr);
}

TEST_F(AppsListDataContainerTest, SortIsCachedUntilAnotherTypeOrAChange)
{
    const auto aToZ = container.getAppsWithSorter(sorter, SortType::NameAToZ);
    EXPECT_EQ(idsOf(aToZ), (std::vector<QString> { "x", "g:group", "y" }));
    // The first sort raises the counter to 1. It has to stay there through the repeated requests,
    // or the list was sorted again.
    EXPECT_EQ(group->prepareCalls, 1);
    EXPECT_EQ(container.getAppsWithSorter(sorter, SortType::NameAToZ), aToZ);
    EXPECT_EQ(group->prepareCalls, 1);

    // Unsorted requests leave the cached sort alone.
    container.getAppsWithSorter(sorter, SortType::Unsorted);
    EXPECT_EQ(container.cachedSortType(), SortType::NameAToZ);
    container.getAppsWithSorter(sorter, SortType::NameAToZ);
    EXPECT_EQ(group->prepareCalls, 1);

    // A different sort type is worked out anew and takes the place of the cached one, so the
    // counter goes up to 2.
    EXPECT_EQ(
        idsOf(container.getAppsWithSorter(sorter, SortType::NameZToA)), (std::vector<QString> { "y", "g:group", "x" }));
    EXPECT_EQ(group->prepareCalls, 2);
    EXPECT_EQ(container.cachedSortType(), SortType::NameZToA);

    // Replacing an item under its key drops both caches.
    const auto renamed = TestEntry::make("x", "Zz Top");
    store(container, renamed);
    EXPECT_EQ(container.cachedSortType(), SortType::Unsorted);
    EXPECT_EQ(container.count(), 4);
    // With x now named Zz Top, Z to A reads Zz Top, Zulu, Middle. The old cached order y, g:group,
    // x would show that the replacement was not noticed.
    EXPECT_EQ(
        idsOf(container.getAppsWithSorter(sorter, SortType::NameZToA)), (std::vector<QString> { "x", "y", "g:group" }));
    EXPECT_EQ(container.objectForKey("x"), renamed);
    EXPECT_EQ(group->prepareCalls, 3);
}

TEST_F(AppsListDataContainerTest, TypeWithoutSortGivesEmptyListAndCachesIt)
{
    // An empty result counts as a cached sort too: the type is remembered although no item was
    // sorted, and the group is never asked to prepare.
    EXPECT_TRUE(container.getAppsWithSorter(sorter, SortType::NewestItemsFirst).empty());
    EXPECT_EQ(container.cachedSortType(), SortType::NewestItemsFirst);
    EXPECT_TRUE(container.getAppsWithSorter(sorter, SortType::NewestItemsFirst).empty());
    EXPECT_EQ(group->prepareCalls, 0);
}

TEST_F(AppsListDataContainerTest, RemovalsDropTheCaches)
{
    // The result is ignored here; the call fills the cache so that the removal has something to
    // drop.
    container.getAppsWithSorter(sorter, SortType::NameAToZ);
    container.removeObjectForKey("y");
    EXPECT_EQ(container.cachedSortType(), SortType::Unsorted);
    EXPECT_EQ(
        idsOf(container.getAppsWithSorter(sorter, SortType::NameAToZ)), (std::vector<QString> { "x", "g:group" }));
    container.removeAll();
    EXPECT_EQ(container.count(), 0);
    EXPECT_TRUE(container.getAppsWithSorter(sorter, SortType::NameAToZ).empty());
}

TEST_F(AppsListDataContainerTest, IterationVisitsEveryItemUntilStopped)
{
    int calls = 0;
    // Setting the flag on the first visit ends the loop at once, so one call is made although four
    // items are stored.
    container.iterateItemsWithAction([&](const auto&, bool& stop) {
        ++calls;
        stop = true;
    });
    EXPECT_EQ(calls, 1);

    // Unlike the sorted lists, iteration also reaches the group's member.
    std::vector<QString> seen;
    container.iterateItemsWithAction(
        [&](const auto& item, bool&) { seen.push_back(item->domainIdentifier()->uniqueIdentifier()); });
    std::sort(seen.begin(), seen.end());
    EXPECT_EQ(seen, (std::vector<QString> { "g:group", "m", "x", "y" }));
}

TEST(AppsListOutlineNodes, ChildrenByIndexExpandedStateAndClearing)
{
    const auto section = AppsListSection::initWithName("Recently Used");
    RootAppsListItem root;
    EXPECT_TRUE(section->isExpanded());
    EXPECT_TRUE(root.isExpanded());

    const auto a = TestEntry::make("a");
    const auto b = TestEntry::make("b");
    section->add(a);
    section->add(b);
    root.add(section);
    // The same item hangs under both the section and the root, so the root counts two direct
    // children and does not count b.
    root.add(a);

    struct IndexCase {
        AppsListItem* node;
        int64_t index;
        std::shared_ptr<AppsListItem> expected;
    };
    // Each node has two children, so 0 and 1 are the valid indexes; -1 and 2 lie just outside and
    // must give null.
    const IndexCase cases[] = {
        { section.get(), -1, nullptr },
        { section.get(), 0, a },
        { section.get(), 1, b },
        { section.get(), 2, nullptr },
        { &root, -1, nullptr },
        { &root, 0, section },
        { &root, 1, a },
        { &root, 2, nullptr },
    };
    for (const IndexCase& c : cases)
        EXPECT_EQ(c.node->displayChildAtIndex(c.index), c.expected) << "index " << c.index;
    EXPECT_EQ(section->displayCountOfChildren(), 2);
    EXPECT_EQ(root.displayCountOfChildren(), 2);

    // Expanded is the state a section starts in, so it is collapsed first: a clear that reset the
    // state would then be noticed.
    section->setIsExpanded(false);
    section->clearItems();
    EXPECT_EQ(section->displayCountOfChildren(), 0);
    EXPECT_EQ(section->displayChildAtIndex(0), nullptr);
    EXPECT_FALSE(section->isExpanded());
    EXPECT_EQ(section->name(), "Recently Used");
    root.setIsExpanded(false);
    EXPECT_FALSE(root.isExpanded());
}

} // namespace

} // namespace AppsListDataContainerTestFile
