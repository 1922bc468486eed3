/*
 * Tests how AppsListContentPresenter filters, sorts and groups a list into sections, and when it
 * reuses an order it worked out earlier. A test fills the fixture's list through add() and then
 * calls shown(), which sets the sort on the list, hands the list to the presenter and flattens the
 * resulting tree into strings to compare. Ages are judged against the fixture's own clock, not the
 * real date. The tests of a kept order change an item's date after sorting, so that an outdated
 * order in the result proves the reuse.
 */
#include "Core/NSUserDefaultsSettings.h"
#include "Core/PathsGenerator.h"
#include "Model/AppsList/AppsList.h"
#include "Model/AppsList/AppsListSection.h"
#include "Model/AppsList/RootAppsListItem.h"
#include "Model/AppsListTestDoubles.h"
#include "Model/RelatedFilesTestDoubles.h"
#include "Views/Main/AppsListContentPresenter.h"

#include <gtest/gtest.h>

namespace AppsListContentPresenterTestFile {

namespace {

using AppsListDoubles::TestEntry;

// A list of test items whose sizes come from one related file each, as the
// background calculation would report them.
// Alpha used in March, Beta in February, and a leftovers list of one.
struct AlphaBetaAndLeftovers {
    // Handed back because the tests move Beta's last use to make a kept order differ from a fresh
    // one; Alpha stays in March.
    std::shared_ptr<TestEntry> beta;
    std::shared_ptr<AppsList> leftovers;
};

class AppsListContentPresenterTest : public ::testing::Test {
protected:
    // The thresholds are set again before each test, since one test sets both to zero. 2678400
    // seconds are 31 days.
    void SetUp() override
    {
        folder = PathsGenerator::GetInstance().buildUserLibraryDirectory() + QStringLiteral("/Caches/presenter");
        RelatedFilesTest::makeFolder(folder);
        list = AppsListDoubles::makeList(AppsList::kApplicationsListType);
        NSUserDefaultsSettings::setLargeAndOldMinSize(5000000);
        NSUserDefaultsSettings::setLargeAndOldMinDateInterval(2678400);
        presenter.setClock([this] { return now; });
    }
    // shown() leaves its last sort set on the list, so the list is put back to sorting by name.
    void TearDown() override { list->setDisplaySortType(SortType::NameAToZ); }

    // The size reaches the item through its only related file: the file is attached first, then
    // its size is delivered, and the item joins the list last, with size and date in place. The
    // name forms both the identifier and the path, so it should differ within a test. Without
    // lastUse the date is invalid, which makes the item undated.
    std::shared_ptr<TestEntry> add(const QString& name, uint64_t size, const QDateTime& lastUse = {})
    {
        const auto item = TestEntry::make(QStringLiteral("bi:com.example.") + name, name);
        const auto file = RelatedFilesTest::itemAt(folder + QLatin1Char('/') + name);
        item->getDependencies()->addDependencyItem(file, QStringLiteral("Caches"));
        RelatedFilesTest::deliverSize(file, size);
        item->lastAccess = lastUse;
        list->addAppItem(item);
        return item;
    }

    // Seen from 15 June 2026 both dates are more than 30 days old but in the same year. Moving
    // Beta to January or April therefore changes its place, never its section.
    AlphaBetaAndLeftovers alphaBetaAndALeftoversList()
    {
        add("Alpha", 1000, QDateTime(QDate(2026, 3, 1), QTime(12, 0)));
        const auto beta = add("Beta", 1000, QDateTime(QDate(2026, 2, 1), QTime(12, 0)));
        const auto leftovers = AppsListDoubles::makeList(AppsList::kLeftoversListType);
        leftovers->addAppItem(TestEntry::make(QStringLiteral("bi:com.example.Gamma"), QStringLiteral("Gamma")));
        return { beta, leftovers };
    }

    // "Section: a, b" per section, or the names of the top-level items.
    QStringList shown(int displaySort, AppsListFilterState filter = AppsListFilter::All, const QString& search = {},
        AppsListContentPresenter::Order order = AppsListContentPresenter::Order::Sort)
    {
        // The sort is read from the list and is no argument of representList, so it has to be set
        // first.
        list->setDisplaySortType(displaySort);
        presenter.representList(list, filter, search, order);
        QStringList lines;
        const auto root = presenter.buildRootItem();
        for (int64_t index = 0; index < root->displayCountOfChildren(); ++index) {
            const auto child = root->displayChildAtIndex(index);
            // One walk serves both shapes of the tree: sorts with sections put AppsListSection
            // items under the root, the others put the entries there directly.
            if (const auto section = std::dynamic_pointer_cast<AppsListSection>(child)) {
                QStringList names;
                for (int64_t member = 0; member < section->displayCountOfChildren(); ++member)
                    names << std::dynamic_pointer_cast<AppsListEntry>(section->displayChildAtIndex(member))
                                 ->displayName();
                lines << section->name() + QStringLiteral(": ") + names.join(QStringLiteral(", "));
            } else {
                lines << std::dynamic_pointer_cast<AppsListEntry>(child)->displayName();
            }
        }
        return lines;
    }

    QString folder;
    std::shared_ptr<AppsList> list;
    AppsListContentPresenter presenter;
    // Half past midnight: 29 minutes earlier is still the same day, 31 minutes earlier is the day
    // before.
    QDateTime now = QDateTime(QDate(2026, 6, 15), QTime(0, 30));
};

} // namespace

// Each limit belongs to the section above it: 9999999 bytes stay below 10 MB, 10000000 open the
// next section. An item of size 0 still goes into the lowest section, although its title starts at
// 1 KB. In the sort by name At1G precedes At10 because 1 is less than 10; comparing character by
// character would put At10 first.
TEST_F(AppsListContentPresenterTest, SizeSectionsBreakAtDecimalMegabytesAndGigabytes)
{
    add("Empty", 0);
    add("Below10", 9999999);
    add("At10", 10000000);
    add("Below1G", 999999999);
    add("At1G", 1000000000);
    EXPECT_EQ(shown(0),
        (QStringList { "More than 1 GB: At1G", "From 100 MB to 1 GB: Below1G", "From 10 MB to 100 MB: At10",
            "From 1 KB to 10 MB: Below10, Empty" }));
    // The ascending sort reverses the sections and also the items inside them.
    EXPECT_EQ(shown(1),
        (QStringList { "From 1 KB to 10 MB: Empty, Below10", "From 10 MB to 100 MB: At10",
            "From 100 MB to 1 GB: Below1G", "More than 1 GB: At1G" }));
    EXPECT_TRUE(presenter.hasSections());
    // Names have no sections, and their numbers compare as numbers.
    EXPECT_EQ(shown(2), (QStringList { "At1G", "At10", "Below1G", "Below10", "Empty" }));
    EXPECT_FALSE(presenter.hasSections());
}

TEST_F(AppsListContentPresenterTest, DateSectionsFollowTheMidnightRuleAndLeaveUndatedItemsOut)
{
    // Looked at 00:30: a minute past midnight is today, a minute before it
    // is not.
    add("PastMidnight", 1, now.addSecs(-29 * 60));
    add("BeforeMidnight", 1, now.addSecs(-31 * 60));
    add("Future", 1, now.addSecs(3600));
    // Exactly seven days is already too old for the 7-day section, and exactly thirty days too old
    // for the 30-day one: these two land in Previous 30 Days and This Year.
    add("SevenDays", 1, now.addSecs(-604800));
    add("ThirtyDays", 1, now.addSecs(-2592000));
    add("LastYear", 1, QDateTime(QDate(2025, 3, 1), QTime(12, 0)));
    // The year begins at local midnight.
    add("YearStart", 1, QDateTime(QDate(2026, 1, 1), QTime(0, 0, 30)));
    // Less than six months old, yet listed under Over a Year Ago: the calendar year decides, not
    // the elapsed time.
    add("YearBefore", 1, QDateTime(QDate(2025, 12, 31), QTime(23, 59, 30)));
    add("Never", 1);
    EXPECT_EQ(shown(4),
        (QStringList { "Today: Future, PastMidnight", "Previous 7 Days: BeforeMidnight", "Previous 30 Days: SevenDays",
            "This Year: ThirtyDays, YearStart", "Over a Year Ago: YearBefore, LastYear" }));
    EXPECT_EQ(shown(5).first(), "Over a Year Ago: LastYear, YearBefore");
}

// Undated items are left out only when some item has a date. If none has, leaving them out would
// empty the list, so the date sort falls back to a plain one.
TEST_F(AppsListContentPresenterTest, DateSortWithoutAnyDateShowsEveryItemWithoutSections)
{
    add("Alpha", 1);
    add("Beta", 1);
    EXPECT_EQ(shown(4).size(), 2);
    EXPECT_FALSE(presenter.hasSections());
}

// Both limits are inclusive: 5000000 bytes and an age of exactly 2678400 seconds pass, while one
// byte or one second less fails. An undated item fails too as long as an age is demanded.
TEST_F(AppsListContentPresenterTest, LargeAndOldKeepsItemsAtBothThresholds)
{
    const QDateTime old = now.addSecs(-2678400);
    add("AtBoth", 5000000, old);
    add("OneByteSmall", 4999999, old);
    add("TooRecent", 5000000, now.addSecs(-2678399));
    add("Undated", 5000000);
    EXPECT_EQ(shown(2, AppsListFilter::LargeAndOld), QStringList { "AtBoth" });

    // An interval of 0 lifts the age condition, so even the undated item passes. OneByteSmall
    // still fails on size until that limit is 0 as well.
    NSUserDefaultsSettings::setLargeAndOldMinDateInterval(0);
    EXPECT_EQ(shown(2, AppsListFilter::LargeAndOld), (QStringList { "AtBoth", "TooRecent", "Undated" }));
    NSUserDefaultsSettings::setLargeAndOldMinSize(0);
    EXPECT_EQ(shown(2, AppsListFilter::LargeAndOld).size(), 4);
}

TEST_F(AppsListContentPresenterTest, SelectedFilterAndSectionsKeepPartlySelectedItems)
{
    const auto whole = add("Whole", 10);
    add("None", 10);
    whole->dependenciesContainer()->setSelection(true);
    EXPECT_EQ(shown(2, AppsListFilter::Selected), QStringList { "Whole" });
    EXPECT_EQ(shown(6), (QStringList { "Selected: Whole", "Not Selected: None" }));
    // A value outside the three filters nothing.
    EXPECT_EQ(shown(2, 9).size(), 2);
}

TEST_F(AppsListContentPresenterTest, SearchIgnoresCaseAndEmptiesTheFilteredList)
{
    add("Foo", 1);
    add("Bar", 1);
    EXPECT_EQ(shown(2, AppsListFilter::All, "FOO"), QStringList { "Foo" });
    EXPECT_TRUE(shown(2, AppsListFilter::All, "zzz").isEmpty());
    // The two checks differ: the search left nothing over, but the list itself still holds two
    // items.
    EXPECT_TRUE(presenter.filteredAppsListIsEmpty());
    EXPECT_FALSE(presenter.appsListIsEmpty());
    EXPECT_EQ(presenter.firstFilteredAppItem(), nullptr);
}

// Fresh appears only under Newest Items, not again in the section for its 100 bytes.
// firstFilteredAppItem() goes by size and not by the displayed order, so it returns Big.
TEST_F(AppsListContentPresenterTest, NewestComeFirstButTheLargestIsTheFirstFilteredItem)
{
    add("Big", 2000000000);
    add("Fresh", 100)->markNewestSilently();
    EXPECT_EQ(shown(7), (QStringList { "Newest Items: Fresh", "More than 1 GB: Big" }));
    EXPECT_EQ(presenter.firstFilteredAppItem()->displayName(), "Big");
}

TEST_F(AppsListContentPresenterTest, CollapsedSectionStaysCollapsedAcrossSortChanges)
{
    add("Big", 2000000000);
    shown(0);
    auto section = std::dynamic_pointer_cast<AppsListSection>(presenter.buildRootItem()->displayChildAtIndex(0));
    section->setIsExpanded(false);
    // The sort by name builds no sections at all, so the collapsed state has to outlive a tree
    // without them. The ascending size sort then finds the same section again.
    shown(2);
    shown(1);
    section = std::dynamic_pointer_cast<AppsListSection>(presenter.buildRootItem()->displayChildAtIndex(0));
    EXPECT_FALSE(section->isExpanded());
    // The copies under Newest start expanded every time.
    shown(7);
    section = std::dynamic_pointer_cast<AppsListSection>(presenter.buildRootItem()->displayChildAtIndex(0));
    EXPECT_TRUE(section->isExpanded());
}

// A search keeps the last order, but not once the items or the sort changed.
TEST_F(AppsListContentPresenterTest, ASearchSortsAgainOnlyWhenTheItemsOrTheSortChanged)
{
    constexpr auto Keep = AppsListContentPresenter::Order::KeepIfUnchanged;
    add("Beta", 1000);
    add("Alpha", 2000);
    EXPECT_EQ(shown(2), (QStringList { "Alpha", "Beta" }));
    EXPECT_EQ(shown(2, AppsListFilter::All, QStringLiteral("ta"), Keep), QStringList { "Beta" });
    // The new item makes the kept order unusable, so Delta shows up in its sorted place despite
    // Keep.
    add("Delta", 3000);
    EXPECT_EQ(shown(2, AppsListFilter::All, QStringLiteral("ta"), Keep), (QStringList { "Beta", "Delta" }));
    // Here the items are the same but the sort went from 2 to 3, which also overrides Keep.
    EXPECT_EQ(shown(3, AppsListFilter::All, QString(), Keep), (QStringList { "Delta", "Beta", "Alpha" }));
    EXPECT_EQ(shown(3, AppsListFilter::All, QStringLiteral("l"), Keep), (QStringList { "Delta", "Alpha" }));
}

// A switch back to the list shown before keeps the order it had, unless a
// representation sorted afresh since (an item may have changed meanwhile).
TEST_F(AppsListContentPresenterTest, ASwitchBackKeepsTheOrderOfTheListShownBeforeUntilSomethingSortsAfresh)
{
    constexpr auto Keep = AppsListContentPresenter::Order::KeepIfUnchanged;
    const QString thisYear = AppsListContentPresenter::titleOfSection(SectionThisYear) + QStringLiteral(": ");
    const auto [beta, leftovers] = alphaBetaAndALeftoversList();

    EXPECT_EQ(shown(4), QStringList { thisYear + "Alpha, Beta" });
    presenter.representList(leftovers, AppsListFilter::All, {}, Keep);
    // Beta is now newer than Alpha, so a fresh sort would put it first. Alpha, Beta in the next
    // check can only be the earlier order.
    beta->lastAccess = QDateTime(QDate(2026, 4, 1), QTime(12, 0));
    EXPECT_EQ(shown(4, AppsListFilter::All, {}, Keep), QStringList { thisYear + "Alpha, Beta" });

    presenter.representList(leftovers, AppsListFilter::All, {}, Keep);
    // The same list again, this time without Keep: sorting the leftovers afresh also drops the
    // order remembered for the other list.
    presenter.representList(leftovers, AppsListFilter::All, {});
    EXPECT_EQ(shown(4, AppsListFilter::All, {}, Keep), QStringList { thisYear + "Beta, Alpha" });
}

// A list sorted ahead is shown in that order by the switch to it, unless its
// items changed or a representation sorted afresh since.
TEST_F(AppsListContentPresenterTest, AListSortedAheadKeepsItsOrderForTheSwitchUntilItChangesOrSomethingSortsAfresh)
{
    constexpr auto Keep = AppsListContentPresenter::Order::KeepIfUnchanged;
    const QString thisYear = AppsListContentPresenter::titleOfSection(SectionThisYear) + QStringLiteral(": ");
    const auto [beta, leftovers] = alphaBetaAndALeftoversList();
    const auto showLeftovers = [&] {
        presenter.representList(leftovers, AppsListFilter::All, {}, Keep);
        return presenter.apps().size();
    };
    // The sort is set before sortAhead() so that the order fits the later shown(4). Beta's date
    // moves only afterwards, which makes the order prepared ahead outdated and thereby
    // recognisable.
    const auto sortListAheadAndChangeIt = [&] {
        list->setDisplaySortType(4);
        presenter.sortAhead(list);
        beta->lastAccess = QDateTime(QDate(2026, 4, 1), QTime(12, 0));
    };

    EXPECT_EQ(showLeftovers(), 1u);
    sortListAheadAndChangeIt();
    EXPECT_EQ(shown(4, AppsListFilter::All, {}, Keep), QStringList { thisYear + "Alpha, Beta" });

    // Sorted afresh since: the leftovers' representation forgets it.
    beta->lastAccess = QDateTime(QDate(2026, 1, 1), QTime(12, 0));
    showLeftovers();
    presenter.representList(leftovers, AppsListFilter::All, {});
    sortListAheadAndChangeIt();
    presenter.representList(leftovers, AppsListFilter::All, {});
    EXPECT_EQ(shown(4, AppsListFilter::All, {}, Keep), QStringList { thisYear + "Beta, Alpha" });

    // An item added since.
    beta->lastAccess = QDateTime(QDate(2026, 1, 1), QTime(12, 0));
    showLeftovers();
    sortListAheadAndChangeIt();
    // With three items the prepared order no longer fits, and a fresh sort by date gives April,
    // March, February.
    add("Delta", 1000, QDateTime(QDate(2026, 2, 15), QTime(12, 0)));
    EXPECT_EQ(shown(4, AppsListFilter::All, {}, Keep), QStringList { thisYear + "Beta, Alpha, Delta" });
}

} // namespace AppsListContentPresenterTestFile
