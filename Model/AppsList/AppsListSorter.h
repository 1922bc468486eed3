#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AppsListEntry;

// Sort orders of the applications lists. -1 asks for the items unsorted and
// 7 (newest items first) is a display state only: neither is a sort.
using SORT_TYPE = int32_t;

namespace SortType {
constexpr SORT_TYPE Unsorted = -1;
constexpr SORT_TYPE NameAToZ = 0;
constexpr SORT_TYPE NameZToA = 1;
constexpr SORT_TYPE SizeLargestFirst = 2;
constexpr SORT_TYPE SizeSmallestFirst = 3;
constexpr SORT_TYPE LastUseNewestFirst = 4;
constexpr SORT_TYPE LastUseOldestFirst = 5;
constexpr SORT_TYPE SelectedSizeLargestFirst = 6;
constexpr SORT_TYPE NewestItemsFirst = 7;
} // namespace SortType

// The comparators of every sort type and the sort of a list of items.
class AppsListSorter {
public:
    using Entry = std::shared_ptr<AppsListEntry>;
    // Three-way: below 0 when a goes first, 0 when they compare the same.
    using Comparator = std::function<int(const AppsListEntry& a, const AppsListEntry& b)>;

    // None for a type without a comparator; no item is touched then.
    // Otherwise every item (in list order) first sorts what it holds, then a
    // sorted copy of the list is returned.
    std::optional<std::vector<Entry>> sortApps(const std::vector<Entry>& apps, SORT_TYPE sortType) const;

    // Empty for any value outside 0 to 6.
    Comparator comparatorForSort(SORT_TYPE sortType) const;

    // Names in the order people expect: case ignored, runs of digits by
    // their numeric value.
    Comparator comparatorForSortAppsFromAtoZWithRevert(bool revert) const;
    Comparator comparatorForSortAppsBySizeAscendingWithRevert(bool revert) const;
    Comparator comparatorForSortAppsBySelectedSizeAscendingWithRevert(bool revert) const;
    // Later last use first; reversed, earlier first. An item without a
    // last-use date counts as older than any date.
    Comparator comparatorForSortAppsFromNewToOldWithRevert(bool revert) const;
};
