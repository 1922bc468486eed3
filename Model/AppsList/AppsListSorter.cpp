#include "Model/AppsList/AppsListSorter.h"

#include "Model/AppDependenciesSearch/DependenciesContainer.h"
#include "Model/AppsList/AppsListEntry.h"

#include <QCollator>
#include <QLocale>

#include <algorithm>
#include <limits>
#include <utility>

namespace {

template <typename T> int threeWay(const T& a, const T& b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// The C locale's collator compares code points and ignores the numeric
// mode, so without a real locale names are ordered as in English.
QCollator makeNameCollator()
{
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    collator.setNumericMode(true);
    return collator;
}

// A negative total means "nothing known yet" and sorts as empty.
uint64_t totalSize(const AppsListEntry& item)
{
    const auto container = item.dependenciesContainer();
    return container ? uint64_t(std::max<int64_t>(container->getTotalSize(), 0)) : 0;
}

uint64_t selectedSize(const AppsListEntry& item)
{
    const auto container = item.dependenciesContainer();
    return container ? container->getSizeOfDependenciesInRemoveList() : 0;
}

AppsListSorter::Comparator ascendingBy(uint64_t (*key)(const AppsListEntry&), bool revert)
{
    return [key, revert](const AppsListEntry& a, const AppsListEntry& b) {
        return revert ? threeWay(key(b), key(a)) : threeWay(key(a), key(b));
    };
}

// Milliseconds since the epoch; an unknown date is the earliest of all.
int64_t lastUse(const AppsListEntry& item)
{
    const QDateTime date = item.getLastAccessDate();
    return date.isValid() ? date.toMSecsSinceEpoch() : std::numeric_limits<int64_t>::min();
}

// The items in the order of a key taken once from each (reading a name's
// collation or a date for every comparison made a sort of a few thousand
// items take longer than a frame); items of the same key keep their order,
// as the comparators' stable sort keeps it.
template <typename MakeKey>
std::vector<AppsListSorter::Entry> sortedByKey(
    const std::vector<AppsListSorter::Entry>& apps, const MakeKey& makeKey, bool descending)
{
    using Key = decltype(makeKey(std::declval<const AppsListEntry&>()));
    std::vector<std::pair<Key, AppsListSorter::Entry>> keyed;
    keyed.reserve(apps.size());
    for (const AppsListSorter::Entry& app : apps) {
        if (app)
            keyed.emplace_back(makeKey(*app), app);
    }
    std::stable_sort(keyed.begin(), keyed.end(),
        [descending](const auto& a, const auto& b) { return descending ? b.first < a.first : a.first < b.first; });
    std::vector<AppsListSorter::Entry> sorted;
    sorted.reserve(keyed.size());
    for (auto& [key, app] : keyed)
        sorted.push_back(std::move(app));
    return sorted;
}

} // namespace

std::optional<std::vector<AppsListSorter::Entry>> AppsListSorter::sortApps(
    const std::vector<Entry>& apps, SORT_TYPE sortType) const
{
    if (!comparatorForSort(sortType))
        return std::nullopt;
    for (const Entry& app : apps) {
        if (app)
            app->prepareForSortWithSorter(*this, sortType);
    }
    // The same orders as the comparators of the types.
    switch (sortType) {
    case SortType::NameAToZ:
    case SortType::NameZToA: {
        const QCollator collator = makeNameCollator();
        return sortedByKey(
            apps, [&collator](const AppsListEntry& app) { return collator.sortKey(app.displayName()); },
            sortType == SortType::NameZToA);
    }
    case SortType::SizeLargestFirst:
    case SortType::SizeSmallestFirst:
        return sortedByKey(apps, totalSize, sortType == SortType::SizeLargestFirst);
    case SortType::LastUseNewestFirst:
    case SortType::LastUseOldestFirst:
        return sortedByKey(apps, lastUse, sortType == SortType::LastUseNewestFirst);
    default:
        return sortedByKey(apps, selectedSize, true);
    }
}

AppsListSorter::Comparator AppsListSorter::comparatorForSort(SORT_TYPE sortType) const
{
    switch (sortType) {
    case SortType::NameAToZ:
        return comparatorForSortAppsFromAtoZWithRevert(false);
    case SortType::NameZToA:
        return comparatorForSortAppsFromAtoZWithRevert(true);
    case SortType::SizeLargestFirst:
        return comparatorForSortAppsBySizeAscendingWithRevert(true);
    case SortType::SizeSmallestFirst:
        return comparatorForSortAppsBySizeAscendingWithRevert(false);
    case SortType::LastUseNewestFirst:
        return comparatorForSortAppsFromNewToOldWithRevert(false);
    case SortType::LastUseOldestFirst:
        return comparatorForSortAppsFromNewToOldWithRevert(true);
    case SortType::SelectedSizeLargestFirst:
        return comparatorForSortAppsBySelectedSizeAscendingWithRevert(true);
    default:
        return {};
    }
}

AppsListSorter::Comparator AppsListSorter::comparatorForSortAppsFromAtoZWithRevert(bool revert) const
{
    // One collator per comparator: a sort runs on one thread.
    auto collator = std::make_shared<QCollator>(makeNameCollator());
    return [collator, revert](const AppsListEntry& a, const AppsListEntry& b) {
        const int order = collator->compare(a.displayName(), b.displayName());
        const int sign = order < 0 ? -1 : (order > 0 ? 1 : 0);
        return revert ? -sign : sign;
    };
}

AppsListSorter::Comparator AppsListSorter::comparatorForSortAppsBySizeAscendingWithRevert(bool revert) const
{
    return ascendingBy(&totalSize, revert);
}

AppsListSorter::Comparator AppsListSorter::comparatorForSortAppsBySelectedSizeAscendingWithRevert(bool revert) const
{
    return ascendingBy(&selectedSize, revert);
}

AppsListSorter::Comparator AppsListSorter::comparatorForSortAppsFromNewToOldWithRevert(bool revert) const
{
    return [revert](const AppsListEntry& a, const AppsListEntry& b) {
        return revert ? threeWay(lastUse(a), lastUse(b)) : threeWay(lastUse(b), lastUse(a));
    };
}
