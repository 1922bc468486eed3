/*
 * Turns a list of applications into the tree an outline shows, in three stages: sort, filter with
 * search, and division into sections. representList() runs them in that order, and they hand their
 * results on through the members: m_apps with m_searchKeys, then m_appsAfterFilter, then the new
 * root. A sorted order is kept with the list, sort type and unsorted items it came from, so a
 * later call can tell whether it still holds; a second such set serves switches between two lists.
 * Successive trees share the section objects, which must be emptied before they are refilled.
 */
#include "Views/Main/AppsListContentPresenter.h"

#include "Core/NSUserDefaultsSettings.h"
#include "Model/AppDependenciesSearch/DependenciesContainer.h"
#include "Model/AppsList/AppsGroupItem.h"
#include "Model/AppsList/AppsList.h"
#include "Model/AppsList/AppsListEntry.h"
#include "Model/AppsList/AppsListSection.h"
#include "Model/AppsList/RootAppsListItem.h"
#include "Views/Texts/AppsListLocalizable.h"

#include <algorithm>

namespace {

// Bounds in decimal bytes, so 10,485,760 bytes already counts as more than 10 MB.
constexpr uint64_t TenMegabytes = 10000000;
constexpr uint64_t HundredMegabytes = 100000000;
constexpr uint64_t OneGigabyte = 1000000000;
constexpr int64_t SevenDays = 604800;
constexpr int64_t ThirtyDays = 2592000;

uint64_t totalSizeOf(const AppsListEntry& item)
{
    const auto container = item.dependenciesContainer();
    const int64_t size = container ? container->getTotalSize() : 0;
    // A negative total counts as 0; cast as it is, it would become a huge unsigned size.
    return size > 0 ? uint64_t(size) : 0;
}

int64_t removeStateOf(const AppsListEntry& item)
{
    const auto container = item.dependenciesContainer();
    return container ? container->getRemoveState() : 0;
}

// The upper bounds are exclusive: 9,999,999 bytes is under 10 MB, 10,000,000 falls in the next
// section. An item without a container has size 0 and lands in the smallest.
int sizeSectionOf(const AppsListEntry& item)
{
    const uint64_t size = totalSizeOf(item);
    if (size < TenMegabytes)
        return SectionLess10MB;
    if (size < HundredMegabytes)
        return SectionLess100MB;
    if (size < OneGigabyte)
        return SectionLess1GB;
    return SectionMore1GB;
}

// Seconds from a date to now; 0 for an item without a date.
int64_t ageOf(const AppsListEntry& item, const QDateTime& now)
{
    const QDateTime lastUse = item.getLastAccessDate();
    return lastUse.isValid() ? lastUse.secsTo(now) : 0;
}

} // namespace

AppsListContentPresenter::AppsListContentPresenter()
    : m_rootItem(std::make_shared<RootAppsListItem>())
    , m_clock([] { return QDateTime::currentDateTime(); })
{
    // Relies on the section types running without gaps from first to last; section() looks them up
    // with at(), which throws for a type not made here.
    for (int type = SectionLess10MB; type <= SectionNewest; ++type)
        m_sections[type] = AppsListSection::initWithName(titleOfSection(type));
}

AppsListContentPresenter::~AppsListContentPresenter() = default;

void AppsListContentPresenter::representList(
    const std::shared_ptr<AppsList>& list, AppsListFilterState filterState, const QString& search, Order order)
{
    // All kinds are emptied, not just those of the coming sort, or a return to another sort would
    // add its items to the old ones.
    for (auto& [type, section] : m_sections)
        section->clearItems();
    const AppsListDisplaySort displaySort = list ? list->displaySortType() : 2;
    const SORT_TYPE sort = convertToAppsPresortFromSelectedSort(displaySort);
    std::vector<Entry> roots = list ? list->getAppsWithSort(SortType::Unsorted) : std::vector<Entry> {};
    // An order still holds for the same list object, the same sort and the same item pointers in
    // the same sequence. A null list is ruled out first, because an expired weak pointer also
    // locks to null and would match it.
    const auto sortedAlike = [&](const std::weak_ptr<AppsList>& sortedList, SORT_TYPE sortedType,
                                 const std::vector<Entry>& sortedFrom) {
        return order == Order::KeepIfUnchanged && list && sortedList.lock() == list && sortedType == sort
            && roots == sortedFrom;
    };
    bool unchanged = sortedAlike(m_sortedList, m_sortedType, m_sortedFrom);
    // An order that follows the selection isn't taken back, since the selection may have changed
    // while the other list was shown.
    if (!unchanged && sortedAlike(m_previous.list, m_previous.type, m_previous.from)
        && sort != SortType::SelectedSizeLargestFirst) {
        // Back to the list shown before, as it was sorted then.
        swapWithPrevious();
        unchanged = true;
    }
    // With lists A and B: showing B after A moves A's order into m_previous and sorts B; showing A
    // again swaps the two, and neither is sorted.
    if (!unchanged) {
        // Another list is kept for coming back to it; the same list sorted
        // again may have changed, and so may any other.
        if (order == Order::KeepIfUnchanged && list && m_sortedList.lock() && m_sortedList.lock() != list)
            swapWithPrevious();
        else
            m_previous = {};
        // One sort, which also lets every group sort its own members.
        m_apps = AppsListSorter().sortApps(roots, sort).value_or(roots);
        m_sortedList = list;
        m_sortedType = sort;
        m_sortedFrom = std::move(roots);
        m_searchKeys = searchKeysOf(m_apps);
    }
    // Runs even when the order was kept, because the filter and the search text can change without
    // it.
    filterAndSearch(filterState, search);

    m_rootItem = std::make_shared<RootAppsListItem>();
    Sections sections = sectionsFor(displaySort);
    std::erase_if(sections, [](const auto& section) { return section->displayCountOfChildren() == 0; });
    for (const auto& section : sections)
        m_rootItem->add(section);
    // No section is left for a name sort, or for a date sort in which no item has a date; the
    // items then stand at the top in sorted order.
    if (sections.empty()) {
        for (const Entry& item : m_appsAfterFilter)
            m_rootItem->add(item);
    }
    m_hasSections = !sections.empty();
}

AppsListContentPresenter::Entry AppsListContentPresenter::firstFilteredAppItem() const
{
    return m_appsAfterFilter.empty() ? nullptr : m_appsAfterFilter.front();
}

// Walks the tree with its own stack instead of recursion and compares pointers, so an equal item
// that is another object doesn't count.
bool AppsListContentPresenter::visibleAppsListTreeContains(const std::shared_ptr<AppsListItem>& item) const
{
    if (!item)
        return false;
    std::vector<const AppsListItem*> pending { m_rootItem.get() };
    while (!pending.empty()) {
        const AppsListItem* node = pending.back();
        pending.pop_back();
        for (int64_t index = 0; index < node->displayCountOfChildren(); ++index) {
            const auto child = node->displayChildAtIndex(index);
            if (child == item)
                return true;
            if (child && child->displayCountOfChildren() > 0)
                pending.push_back(child.get());
        }
    }
    return false;
}

SORT_TYPE AppsListContentPresenter::convertToAppsPresortFromSelectedSort(AppsListDisplaySort sort)
{
    // Indexed by the display sort. The last entry, for the newest items, sorts by size because
    // sectionsOfNewest() divides the rest into size sections; 8 or -1 misses the table and gives
    // name A to Z.
    static constexpr SORT_TYPE Presorts[] = { SortType::SizeLargestFirst, SortType::SizeSmallestFirst,
        SortType::NameAToZ, SortType::NameZToA, SortType::LastUseNewestFirst, SortType::LastUseOldestFirst,
        SortType::SelectedSizeLargestFirst, SortType::SizeLargestFirst };
    return sort >= 0 && sort < 8 ? Presorts[sort] : SortType::NameAToZ;
}

QString AppsListContentPresenter::titleOfSection(int type)
{
    switch (type) {
    case SectionLess10MB:
        return AppsListLocalizable::sectionLess10MB();
    case SectionLess100MB:
        return AppsListLocalizable::sectionLess100MB();
    case SectionLess1GB:
        return AppsListLocalizable::sectionLess1GB();
    case SectionMore1GB:
        return AppsListLocalizable::sectionMore1GB();
    case SectionToday:
        return AppsListLocalizable::sectionToday();
    case SectionSevenDays:
        return AppsListLocalizable::sectionSevenDays();
    case SectionThirtyDays:
        return AppsListLocalizable::sectionThirtyDays();
    case SectionThisYear:
        return AppsListLocalizable::sectionThisYear();
    case SectionOverAYearAgo:
        return AppsListLocalizable::sectionOverAYearAgo();
    case SectionSelected:
        return AppsListLocalizable::sectionSelected();
    case SectionNotSelected:
        return AppsListLocalizable::sectionNotSelected();
    case SectionNewest:
        return AppsListLocalizable::sectionNewest();
    default:
        return QStringLiteral("unknown");
    }
}

// The five parts change places together: the keys match the items by index, and the list, type and
// unsorted items say what the order is valid for.
void AppsListContentPresenter::swapWithPrevious()
{
    std::swap(m_previous.list, m_sortedList);
    std::swap(m_previous.type, m_sortedType);
    m_previous.from.swap(m_sortedFrom);
    m_previous.apps.swap(m_apps);
    m_previous.searchKeys.swap(m_searchKeys);
}

std::vector<AppsListContentPresenter::SearchKey> AppsListContentPresenter::searchKeysOf(const std::vector<Entry>& apps)
{
    std::vector<SearchKey> keys;
    keys.reserve(apps.size());
    for (const Entry& item : apps) {
        auto group = std::dynamic_pointer_cast<AppsGroupItem>(item);
        // A group gets no name, as its members are searched instead. One key per item, in the same
        // order, lets filterAndSearch() use a common index.
        keys.push_back({ group ? QString() : item->displayName(), std::move(group) });
    }
    return keys;
}

// Writes only m_previous, so the tree and order on show stay as they are. It has to record the
// same list, sort and unsorted items that representList() compares, or the switch would sort
// again.
void AppsListContentPresenter::sortAhead(const std::shared_ptr<AppsList>& list)
{
    if (!list || m_sortedList.lock() == list)
        return;
    const SORT_TYPE sort = convertToAppsPresortFromSelectedSort(list->displaySortType());
    if (sort == SortType::SelectedSizeLargestFirst)
        return;
    std::vector<Entry> roots = list->getAppsWithSort(SortType::Unsorted);
    if (m_previous.list.lock() == list && m_previous.type == sort && m_previous.from == roots)
        return;
    m_previous.apps = AppsListSorter().sortApps(roots, sort).value_or(roots);
    m_previous.searchKeys = searchKeysOf(m_previous.apps);
    m_previous.list = list;
    m_previous.type = sort;
    m_previous.from = std::move(roots);
}

void AppsListContentPresenter::filterAndSearch(AppsListFilterState filterState, const QString& search)
{
    const bool largeAndOld = filterState == AppsListFilter::LargeAndOld;
    const uint64_t minSize = largeAndOld ? NSUserDefaultsSettings::largeAndOldMinSize() : 0;
    const uint64_t minAge = largeAndOld ? NSUserDefaultsSettings::largeAndOldMinDateInterval() : 0;
    // Read once, so that all items are measured against the same moment.
    const QDateTime now = largeAndOld ? m_clock() : QDateTime();
    const auto passesFilter = [&](const AppsListEntry& item) {
        if (filterState == AppsListFilter::Selected)
            return removeStateOf(item) != 0;
        if (!largeAndOld)
            return true;
        // Both limits must be met, and a limit of 0 is switched off. With a minimum age of
        // 2,592,000 seconds, an item used 40 days ago (3,456,000) passes; one without a date has
        // age 0 and fails.
        if (minSize != 0 && totalSizeOf(item) < minSize)
            return false;
        const int64_t age = ageOf(item, now);
        // The sign is tested before the cast, which would turn the negative age of a future date
        // into a very large one.
        return minAge == 0 || (age >= 0 && uint64_t(age) >= minAge);
    };
    m_appsAfterFilter.clear();
    m_appsAfterFilter.reserve(m_apps.size());
    for (size_t index = 0; index < m_apps.size(); ++index) {
        const Entry& item = m_apps[index];
        if (!passesFilter(*item))
            continue;
        const SearchKey& key = m_searchKeys[index];
        if (key.group) {
            // Also with an empty text, which shows every member again.
            key.group->applyFilter(search);
            if (!search.isEmpty() && key.group->displayCountOfChildren() <= 0)
                continue;
        } else if (!search.isEmpty() && !key.name.contains(search, Qt::CaseInsensitive)) {
            continue;
        }
        m_appsAfterFilter.push_back(item);
    }
}

AppsListContentPresenter::Sections AppsListContentPresenter::sectionsFor(AppsListDisplaySort sort)
{
    switch (sort) {
    case 0:
    case 1:
        return sectionsBySize(sort == 0);
    case 4:
    case 5:
        return sectionsByDate(sort == 4);
    case 6:
        return sectionsBySelection();
    case 7:
        return sectionsOfNewest();
    default:
        return {};
    }
}

AppsListContentPresenter::Sections AppsListContentPresenter::sectionsBySize(bool largestFirst)
{
    // Items arrive sorted, so adding them in turn keeps that order inside a section; here only the
    // order of the sections depends on the direction.
    for (const Entry& item : m_appsAfterFilter)
        section(sizeSectionOf(*item))->add(item);
    Sections sections { section(SectionMore1GB), section(SectionLess1GB), section(SectionLess100MB),
        section(SectionLess10MB) };
    if (!largestFirst)
        std::reverse(sections.begin(), sections.end());
    return sections;
}

AppsListContentPresenter::Sections AppsListContentPresenter::sectionsByDate(bool newestFirst)
{
    const DateBounds bounds(m_clock());
    for (const Entry& item : m_appsAfterFilter) {
        // An item never used goes into no section.
        const QDateTime lastUse = item->getLastAccessDate();
        if (lastUse.isValid())
            section(bounds.sectionOf(lastUse))->add(item);
    }
    Sections sections { section(SectionToday), section(SectionSevenDays), section(SectionThirtyDays),
        section(SectionThisYear), section(SectionOverAYearAgo) };
    if (!newestFirst)
        std::reverse(sections.begin(), sections.end());
    return sections;
}

AppsListContentPresenter::Sections AppsListContentPresenter::sectionsBySelection()
{
    for (const Entry& item : m_appsAfterFilter)
        section(removeStateOf(*item) != 0 ? SectionSelected : SectionNotSelected)->add(item);
    return { section(SectionSelected), section(SectionNotSelected) };
}

AppsListContentPresenter::Sections AppsListContentPresenter::sectionsOfNewest()
{
    Sections sections { section(SectionNewest) };
    // The size sections serve as scratch space. A new item of 2 GB goes to the newest section,
    // another of 2 GB to the fresh copy for more than 1 GB; as the largest come first, the newest
    // are ordered by size too.
    for (const auto& bySize : sectionsBySize(true)) {
        // A fresh section of the same title, expanded every time; the size
        // sections themselves stay empty.
        auto rest = AppsListSection::initWithName(bySize->name());
        for (int64_t index = 0; index < bySize->displayCountOfChildren(); ++index) {
            const auto item = std::dynamic_pointer_cast<AppsListEntry>(bySize->displayChildAtIndex(index));
            if (!item)
                continue;
            if (item->isNewest())
                section(SectionNewest)->add(item);
            else
                rest->add(item);
        }
        bySize->clearItems();
        sections.push_back(rest);
    }
    return sections;
}

// The moment is held in UTC for the differences, while the start of the year is that of local
// time. At 09:30 m_sinceMidnight is 9 * 3600 + 30 * 60 = 34,200.
AppsListContentPresenter::DateBounds::DateBounds(const QDateTime& now)
    : m_now(now.toUTC())
    , m_sinceMidnight(int64_t(now.time().hour()) * 3600 + int64_t(now.time().minute()) * 60)
    , m_startOfYear(QDate(now.toLocalTime().date().year(), 1, 1).startOfDay().toMSecsSinceEpoch())
{
}

// The nearest bound is tried first. At 09:30, an item used at 08:00 has age 5,400 and belongs to
// today; one used at 23:00 the evening before has 37,800, past the 34,200 since midnight, and goes
// to the seven days. A future date has a negative age and counts as today.
int AppsListContentPresenter::DateBounds::sectionOf(const QDateTime& lastUse) const
{
    const int64_t age = lastUse.secsTo(m_now);
    if (age < m_sinceMidnight)
        return SectionToday;
    if (age < SevenDays)
        return SectionSevenDays;
    if (age < ThirtyDays)
        return SectionThirtyDays;
    // Over thirty days ago, so not in a later year than now.
    if (lastUse.toMSecsSinceEpoch() >= m_startOfYear)
        return SectionThisYear;
    return SectionOverAYearAgo;
}
