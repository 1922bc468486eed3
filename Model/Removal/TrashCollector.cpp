/*
 * Fills a removal job with rows. A request that ignores the selection gives one row per custom
 * selection; otherwise the rows come from what is selected in the application list, then the
 * leftovers, then the extensions. A request's folder paths are added last in both cases.
 * Separately, addSelectedDependencyItemsTo() gathers the selected files themselves from the same
 * two lists without building rows.
 */
#include "Model/Removal/TrashCollector.h"

#include "Model/AppDependenciesSearch/AppDependenciesList.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/DependenciesContainer.h"
#include "Model/AppsList/AppsList.h"
#include "Model/AppsList/AppsListEntry.h"
#include "Model/AppsList/AppsListManager.h"
#include "Model/Extensions/ExtManager.h"
#include "Model/Extensions/GenericExtItem.h"
#include "Model/Removal/RemoveDisplayAppItem.h"
#include "Model/Removal/RemoveDisplayAppItemFactory.h"
#include "Model/Removal/RemoverDisplayInfo.h"
#include "Model/Removal/SpecificRemoveInfo.h"
#include "Model/Removal/SpecificRemoveInfoCustomSelection.h"

#include <algorithm>
#include <set>

namespace {

using Dependencies = RemoveDisplayAppItemFactory::Dependencies;

// The dependencies are optional: std::nullopt passes no explicit file list to the factory, which
// differs from passing an empty one.
std::shared_ptr<RemoveDisplayAppItem> buildRow(const std::shared_ptr<AppsListEntry>& item,
    std::optional<Dependencies> dependencies, RemoveDisplayAppItemRemoveType type)
{
    const auto factory = RemoveDisplayAppItemFactory::init();
    factory->setItem(item);
    factory->setDependencies(std::move(dependencies));
    factory->setType(type);
    return factory->createDisplayItem();
}

void addRowsOfCustomSelections(const std::shared_ptr<RemoverDisplayInfo>& info, const SpecificRemoveInfo& request)
{
    std::vector<std::shared_ptr<RemoveDisplayAppItem>> rows;
    for (const auto& selection : request.customSelections()) {
        const auto list = selection->item() ? selection->item()->getDependencies() : nullptr;
        const int64_t total = list ? list->getTotalCountOfDependencies() : 0;
        // The row counts as the whole application when its selection covers the list: 5 of 5 files
        // gives WholeApp, 4 of 5 gives Files. Without an item or list the total is 0, so the
        // result is WholeApp.
        const auto type = static_cast<int64_t>(selection->dependencies().size()) >= total
            ? RemoveDisplayAppItemRemoveTypeWholeApp
            : RemoveDisplayAppItemRemoveTypeFiles;
        rows.push_back(buildRow(selection->item(), selection->dependencies(), type));
    }
    for (const auto& row : rows)
        info->addRemoveDisplayItem(row);
}

// The files of the remove list in the order the list shows them.
Dependencies selectedFilesOf(const AppDependenciesList& list)
{
    const auto removeList = list.getRemoveList();
    Dependencies files;
    list.iterateAllDependencyItemsWithBlock([&](const std::shared_ptr<AppDependencyItem>& file) {
        // Searching files keeps a file that the iteration meets twice from being listed twice.
        if (removeList.contains(file) && std::find(files.begin(), files.end(), file) == files.end())
            files.push_back(file);
    });
    return files;
}

void addRowsOfSelectedEntries(const std::shared_ptr<RemoverDisplayInfo>& info, const std::shared_ptr<AppsList>& list)
{
    for (const auto& entry : list->getAppsWithSort(SortType::Unsorted)) {
        const auto container = entry ? entry->dependenciesContainer() : nullptr;
        const auto files = entry ? entry->getDependencies() : nullptr;
        if (!container || !files)
            continue;
        // State -1 gives a row with just the selected files, state 1 a row without an explicit
        // file list, and other states give no row.
        switch (container->getRemoveState()) {
        case -1: {
            if (files->getCountOfDependenciesInRemoveList() < 1)
                break;
            // Can be empty despite the count above, when the iteration meets none of the remove
            // list's files; no row is added then.
            Dependencies selected = selectedFilesOf(*files);
            if (!selected.empty())
                info->addRemoveDisplayItem(buildRow(entry, std::move(selected), RemoveDisplayAppItemRemoveTypeFiles));
            break;
        }
        case 1:
            // A leftover gets the Files type even here, so it is not asked for as a whole
            // application.
            info->addRemoveDisplayItem(buildRow(entry, std::nullopt,
                entry->isLeftover() ? RemoveDisplayAppItemRemoveTypeFiles : RemoveDisplayAppItemRemoveTypeWholeApp));
            break;
        default:
            break;
        }
    }
}

} // namespace

void TrashCollector::addSelectedDependencyItemsTo(std::vector<std::shared_ptr<AppDependencyItem>>& files)
{
    // Covers both lists, so a file held by several applications is added once. Files already in
    // the vector when the call starts are not checked against.
    std::set<std::shared_ptr<AppDependencyItem>> seen;
    const auto manager = AppsListManager::GetInstance();
    for (const auto& list : { manager->getList(), manager->getLeftovers() }) {
        for (const auto& entry : list->getAppsWithSort(SortType::Unsorted)) {
            const auto dependencies = entry ? entry->getDependencies() : nullptr;
            if (!dependencies)
                continue;
            for (const auto& file : dependencies->getRemoveList()) {
                if (file && seen.insert(file).second)
                    files.push_back(file);
            }
        }
    }
}

void TrashCollector::addRemoveDisplayItemsToInfo(
    const std::shared_ptr<RemoverDisplayInfo>& info, const std::shared_ptr<SpecificRemoveInfo>& request)
{
    if (!info)
        return;
    if (request && request->ignoringSelection()) {
        addRowsOfCustomSelections(info, *request);
    } else {
        const auto manager = AppsListManager::GetInstance();
        addRowsOfSelectedEntries(info, manager->getList());
        addRowsOfSelectedEntries(info, manager->getLeftovers());
        for (const auto& extension : ExtManager::sharedManager()->buildRemoveList())
            extension->addRepresentationToRemoveDisplayInfo(info);
        // The selected rows are in place by now; without a request there are no folders to add,
        // and the loop below would dereference null.
        if (!request)
            return;
    }
    for (const QString& path : request->emptyFolderPathsForRemove())
        info->addEmptyFolderPathForRemove(path);
}
