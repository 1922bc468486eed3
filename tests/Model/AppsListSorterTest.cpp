/*
 * Checks how AppsListSorter orders list items, both through the comparators it hands out for a
 * sort type and through the sorted copies it returns. The items are TestEntry doubles with fixed
 * names, last access dates and related files, so an expected order can be worked out by hand. File
 * sizes are delivered by the tests themselves, so nothing has to be waited for. Types that have no
 * sort must give neither a comparator nor a result, and must leave the members of a group as they
 * were.
 */
#include <gtest/gtest.h>

#include "AppsListTestDoubles.h"
#include "Core/PathsGenerator.h"
#include "RelatedFilesTestDoubles.h"

namespace AppsListSorterTestFile {

namespace {

using namespace AppsListDoubles;

// Comparing identifiers instead of pointers lets the expected orders be written as short literals
// such as c, b, a.
std::vector<QString> idsOf(const std::vector<std::shared_ptr<AppsListEntry>>& items)
{
    std::vector<QString> ids;
    for (const auto& item : items)
        ids.push_back(item->domainIdentifier()->uniqueIdentifier());
    return ids;
}

class AppsListSorterTest : public ::testing::Test {
protected:
    void SetUp() override { library = PathsGenerator::GetInstance().buildUserLibraryDirectory(); }

    // A related file of the item with a calculated size.
    void addFile(const std::shared_ptr<TestEntry>& item, const QString& name, uint64_t size, bool selected)
    {
        const auto file = RelatedFilesTest::itemAt(library + "/Caches/" + name);
        item->dependenciesContainer()->addAppDependencyItem(file);
        // The file is already in the container here, so its size and selection arrive as changes
        // of a file the item holds.
        RelatedFilesTest::deliverSize(file, size);
        if (selected)
            file->setSelection(true);
    }

    QString library;
};

struct SortCase {
    SORT_TYPE type;
    std::vector<QString> expected;
};

// Each order differs from a plain byte order of the names, from insertion
// order and from its own reverse, so a wrong key or direction shows.
TEST_F(AppsListSorterTest, EverySortTypeOrdersByItsKeyAndDirection)
{
    // Compared without case and with numbers by value, the names run c, b, a. A byte order would
    // give c, a, b, because capital letters come before small ones.
    const auto zeta = TestEntry::make("a", "Zeta");
    const auto alpha10 = TestEntry::make("b", "alpha 10");
    const auto alpha9 = TestEntry::make("c", "Alpha 9");
    // The totals are a 300, b 50 + 50 = 100 and c 200, so largest first gives a, c, b. The
    // selected parts are a 0, b 50 and c 200, so that sort gives c, b, a.
    addFile(zeta, "zeta", 300, false);
    addFile(alpha10, "alpha10-selected", 50, true);
    addFile(alpha10, "alpha10-kept", 50, false);
    addFile(alpha9, "alpha9", 200, true);
    // Newest first puts c (2024) before a (2020) and the undated b last; oldest first is the exact
    // reverse.
    zeta->lastAccess = QDateTime(QDate(2020, 5, 1), QTime(12, 0), Qt::UTC);
    alpha9->lastAccess = QDateTime(QDate(2024, 1, 1), QTime(12, 0), Qt::UTC);
    // alpha10 was never used: older than any date.

    const std::vector<std::shared_ptr<AppsListEntry>> items { zeta, alpha10, alpha9 };
    const SortCase cases[] = {
        { SortType::NameAToZ, { "c", "b", "a" } },
        { SortType::NameZToA, { "a", "b", "c" } },
        { SortType::SizeLargestFirst, { "a", "c", "b" } },
        { SortType::SizeSmallestFirst, { "b", "c", "a" } },
        { SortType::LastUseNewestFirst, { "c", "a", "b" } },
        { SortType::LastUseOldestFirst, { "b", "a", "c" } },
        { SortType::SelectedSizeLargestFirst, { "c", "b", "a" } },
    };
    const AppsListSorter sorter;
    for (const SortCase& c : cases) {
        const auto sorted = sorter.sortApps(items, c.type);
        // Stops the test before an empty optional would be dereferenced in the next check.
        ASSERT_TRUE(sorted.has_value()) << c.type;
        EXPECT_EQ(idsOf(*sorted), c.expected) << "sort type " << c.type;
    }
}

// Each pair is written in ascending order and compared both ways round, so a comparator that
// ignores the order of its arguments fails. "Editor 9" has to precede "Editor 10" because 9 < 10,
// although the character 9 sorts after 1.
TEST(AppsListSorterNames, NumbersCompareByValueAndCaseIsIgnored)
{
    struct NameCase {
        QString first;
        QString second;
    };
    const NameCase cases[] = {
        { "Editor 9", "Editor 10" },
        { "editor 2", "Editor 10" },
        { "apple", "Banana" },
        { "Apple", "banana" },
        { "Tool2", "tool11" },
    };
    const AppsListSorter sorter;
    const auto aToZ = sorter.comparatorForSort(SortType::NameAToZ);
    const auto zToA = sorter.comparatorForSort(SortType::NameZToA);
    for (const NameCase& c : cases) {
        const auto first = TestEntry::make("1", c.first);
        const auto second = TestEntry::make("2", c.second);
        EXPECT_LT(aToZ(*first, *second), 0) << c.first.toStdString() << " / " << c.second.toStdString();
        EXPECT_GT(aToZ(*second, *first), 0) << c.first.toStdString();
        EXPECT_GT(zToA(*first, *second), 0) << c.first.toStdString();
    }
    const auto upper = TestEntry::make("1", "Same Name");
    const auto lower = TestEntry::make("2", "same name");
    // Names that differ just in case must tie, with no hidden tiebreak by bytes.
    EXPECT_EQ(aToZ(*upper, *lower), 0);
}

TEST(AppsListSorterDates, ItemsWithoutDateGiveAConsistentOrder)
{
    const auto undated1 = TestEntry::make("u1");
    const auto undated2 = TestEntry::make("u2");
    const auto dated = TestEntry::make("d");
    dated->lastAccess = QDateTime(QDate(1971, 1, 1), QTime(0, 0), Qt::UTC);
    const AppsListSorter sorter;
    for (SORT_TYPE type : { SortType::LastUseNewestFirst, SortType::LastUseOldestFirst }) {
        const auto compare = sorter.comparatorForSort(type);
        EXPECT_EQ(compare(*undated1, *undated2), 0);
        // Swapping the arguments must flip the sign; otherwise a sort built on this comparator
        // could give an order that depends on where the items started.
        EXPECT_EQ(compare(*undated1, *dated), -compare(*dated, *undated1));
        EXPECT_NE(compare(*undated1, *dated), 0);
    }
}

TEST(AppsListSorterTypes, TypesWithoutASortTouchNoItem)
{
    const auto group = TestEntry::make("g:group", "Group", true);
    group->children = { TestEntry::make("z", "Zed"), TestEntry::make("a", "Ann") };
    const std::vector<std::shared_ptr<AppsListEntry>> items { group };
    const AppsListSorter sorter;
    // The values cast from plain numbers must be refused in the same way as the named types.
    for (SORT_TYPE type : { SortType::Unsorted, SortType::NewestItemsFirst, SORT_TYPE(8), SORT_TYPE(-2) }) {
        EXPECT_FALSE(sorter.comparatorForSort(type)) << type;
        EXPECT_FALSE(sorter.sortApps(items, type).has_value()) << type;
    }
    // A refused type must be turned down before the group is asked to prepare itself, since
    // preparing may reorder its children.
    EXPECT_EQ(group->prepareCalls, 0);
    EXPECT_EQ(idsOf(group->children), (std::vector<QString> { "z", "a" }));

    // A real sort lets the group order its members first.
    const auto sorted = sorter.sortApps(items, SortType::NameAToZ);
    ASSERT_TRUE(sorted.has_value());
    EXPECT_EQ(group->prepareCalls, 1);
    EXPECT_EQ(idsOf(group->children), (std::vector<QString> { "a", "z" }));
}

} // namespace

} // namespace AppsListSorterTestFile
