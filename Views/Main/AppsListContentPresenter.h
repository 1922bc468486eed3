#pragma once

#include "Model/AppsList/AppsListSorter.h"

#include <QDateTime>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class AppsGroupItem;
class AppsList;
class AppsListEntry;
class AppsListItem;
class AppsListSection;
class RootAppsListItem;

// The filter of the applications list: 0 all items, 1 large and old, 2
// selected for removal. Any other value filters nothing.
using AppsListFilterState = int32_t;
namespace AppsListFilter {
constexpr AppsListFilterState All = 0;
constexpr AppsListFilterState LargeAndOld = 1;
constexpr AppsListFilterState Selected = 2;
} // namespace AppsListFilter

// The order chosen in the list's sort menu (and stored, but for 7): 0 size
// large to small, 1 small to large, 2 name A to Z, 3 Z to A, 4 last use new
// to old, 5 old to new, 6 selected for removal, 7 newest items.
using AppsListDisplaySort = int32_t;

// The kinds of section of the applications list.
enum AppsListSectionType : int {
    SectionLess10MB = 0,
    SectionLess100MB = 1,
    SectionLess1GB = 2,
    SectionMore1GB = 3,
    SectionToday = 4,
    SectionSevenDays = 5,
    SectionThirtyDays = 6,
    SectionThisYear = 7,
    SectionOverAYearAgo = 8,
    SectionSelected = 9,
    SectionNotSelected = 10,
    SectionNewest = 11,
};

// Decides what the applications list shows: from one list, its display
// sort, the filter and the search text it builds the tree the outline
// displays, with sections (titled groups such as "More than 1 GB") or the
// items themselves at the top, and answers what was shown. The section
// objects are made once and refilled, so a section the user collapsed
// stays collapsed. Main thread only.
class AppsListContentPresenter {
public:
    using Entry = std::shared_ptr<AppsListEntry>;
    using Clock = std::function<QDateTime()>;

    AppsListContentPresenter();
    ~AppsListContentPresenter();

    // How a representation orders the items: sorted afresh, or in the order
    // of the last representation while it is of the same list, the same sort
    // and the same items (a search changes none of them). KeepIfUnchanged
    // also keeps the order of the list shown before the last one, for a
    // switch back to it, unless a representation sorted afresh since (its
    // items may have changed) or the order follows the selection.
    enum class Order { Sort, KeepIfUnchanged };

    void representList(const std::shared_ptr<AppsList>& list, AppsListFilterState filterState, const QString& search,
        Order order = Order::Sort);
    // Sorts a list that is not shown as a switch to it would (its own
    // display sort) and keeps it as the list shown before, so that the
    // switch finds its order made. Nothing for the list sorted last, one
    // kept sorted alike already, or the sort that follows the selection.
    // The next representation that sorts afresh forgets it, as it forgets
    // any list shown before.
    void sortAhead(const std::shared_ptr<AppsList>& list);
    std::shared_ptr<RootAppsListItem> buildRootItem() const { return m_rootItem; }
    bool hasSections() const { return m_hasSections; }
    // The list has no items at all.
    bool appsListIsEmpty() const { return m_apps.empty(); }
    // Nothing passed the filter and the search.
    bool filteredAppsListIsEmpty() const { return m_appsAfterFilter.empty(); }
    // The first item in sort order that passed (not always the top row).
    Entry firstFilteredAppItem() const;
    // The very object is a node of the last tree.
    bool visibleAppsListTreeContains(const std::shared_ptr<AppsListItem>& item) const;

    const std::vector<Entry>& apps() const { return m_apps; }
    const std::vector<Entry>& appsAfterFilter() const { return m_appsAfterFilter; }

    // The sort of the items for a display sort: 2, 3, 0, 1, 4, 5, 6, 2; name
    // A to Z for any other value.
    static SORT_TYPE convertToAppsPresortFromSelectedSort(AppsListDisplaySort sort);
    // "unknown" for a value outside the twelve.
    static QString titleOfSection(int type);

    // What "now" is for the date sections and the age filter.
    void setClock(Clock clock) { m_clock = std::move(clock); }

private:
    using Sections = std::vector<std::shared_ptr<AppsListSection>>;

    // The date sections' bounds for a "now", worked out once for all the
    // items: converting each item's date to local time took longer than the
    // sort itself.
    class DateBounds {
    public:
        explicit DateBounds(const QDateTime& now);
        int sectionOf(const QDateTime& lastUse) const;

    private:
        QDateTime m_now;
        int64_t m_sinceMidnight;
        // The first moment of the local year of now, since the epoch.
        int64_t m_startOfYear;
    };

    // What a search reads of a sorted item: its name, or the group that
    // searches its own members; read once per sort.
    struct SearchKey {
        QString name;
        std::shared_ptr<AppsGroupItem> group;
    };

    // The sorted items of the list shown before the last one.
    struct Sorted {
        std::weak_ptr<AppsList> list;
        SORT_TYPE type = SortType::Unsorted;
        std::vector<Entry> from;
        std::vector<Entry> apps;
        std::vector<SearchKey> searchKeys;
    };

    void swapWithPrevious();
    static std::vector<SearchKey> searchKeysOf(const std::vector<Entry>& apps);
    // What passes the filter and the search, in the order of the sorted
    // items.
    void filterAndSearch(AppsListFilterState filterState, const QString& search);
    Sections sectionsFor(AppsListDisplaySort sort);
    Sections sectionsBySize(bool largestFirst);
    Sections sectionsByDate(bool newestFirst);
    Sections sectionsBySelection();
    Sections sectionsOfNewest();
    const std::shared_ptr<AppsListSection>& section(int type) const { return m_sections.at(type); }

    std::vector<Entry> m_apps;
    std::vector<SearchKey> m_searchKeys;
    std::vector<Entry> m_appsAfterFilter;
    // What m_apps was sorted from: the list, its sort and its items unsorted.
    std::weak_ptr<AppsList> m_sortedList;
    SORT_TYPE m_sortedType = SortType::Unsorted;
    std::vector<Entry> m_sortedFrom;
    Sorted m_previous;
    std::shared_ptr<RootAppsListItem> m_rootItem;
    std::map<int, std::shared_ptr<AppsListSection>> m_sections;
    bool m_hasSections = false;
    Clock m_clock;
};
