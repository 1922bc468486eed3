/*
 * Walks the leftovers, their dependency groups and the items in them, gathers the shared items,
 * then has each remove its own duplicates. Which leftover keeps the item is decided in
 * removeLeftoverDuplicates, not here.
 */
#include "Model/Leftovers/DuplicateRemainsFilter.h"

#include "Model/AppDependenciesSearch/AppDependenciesList.h"
#include "Model/AppDependenciesSearch/AppDependencyGroup.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppsList/AppItemListsOwner.h"
#include "Model/AppsList/AppsList.h"
#include "Model/AppsList/AppsListEntry.h"
#include "Model/AppsList/AppsListSorter.h"

#include <unordered_set>

void DuplicateRemainsFilter::removeDuplicates()
{
    const auto owner = AppItemListsOwner::GetInstance();
    const auto leftovers = owner ? std::dynamic_pointer_cast<AppsList>(owner->getLeftovers()) : nullptr;
    if (!leftovers)
        return;
    // Holds items by pointer, so one that is reached through three leftovers is inserted three
    // times but handled once. Removal waits for the end of the walk, so no group changes while it
    // is read by index.
    std::unordered_set<std::shared_ptr<AppDependencyItem>> shared;
    for (const auto& leftover : leftovers->getAppsWithSort(SortType::Unsorted)) {
        const auto list = leftover ? leftover->getDependencies() : nullptr;
        if (!list)
            continue;
        for (const QString& name : list->getFastNamesOfGroups()) {
            const auto group = list->getGroupWithName(name);
            if (!group)
                continue;
            for (int64_t index = 0; index < group->getCountOfItems(); ++index) {
                const auto item = group->getItemWithIndex(index);
                if (item && item->isShared())
                    shared.insert(item);
            }
        }
    }
    for (const auto& item : shared)
        item->removeLeftoverDuplicates();
}
