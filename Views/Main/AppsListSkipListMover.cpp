/*
 * Puts an entry of the applications list on a skip list and updates the list model to match. There
 * are three routes: a leftover is recorded by its domain identifier, a group with a common folder
 * by that folder, and other entries by the paths of their bundles. The first route that fits ends
 * the work, so the order of the tests matters.
 */
#include "Views/Main/AppsListSkipListMover.h"

#include "Model/AppDependenciesSearch/AppDependenciesList.h"
#include "Model/AppDependenciesSearch/AppDependencyGroup.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/AppDependencyItemGenerator.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/AppDependenciesSearch/DomainIdentifier.h"
#include "Model/AppsList/AppsGroupItem.h"
#include "Model/AppsList/AppsListEntry.h"
#include "Model/AppsList/AppsListManager.h"
#include "Model/KnowledgeBase/SkipListItem.h"
#include "Model/KnowledgeBase/SkipListManager.h"
#include "Model/Leftovers/SkipLeftoversManager.h"

void AppsListSkipListMover::moveToSkipList(const std::shared_ptr<AppsListEntry>& item)
{
    if (!item)
        return;
    const auto manager = AppsListManager::GetInstance();
    if (item->isLeftover()) {
        const auto skipped = SkipLeftoversManager::shared();
        skipped->addDomainIdentifier(item->domainIdentifier(), item->displayName());
        skipped->synchronize();
        manager->removeFromModelAppItem(item);
        return;
    }
    const auto group = std::dynamic_pointer_cast<AppsGroupItem>(item);
    // A group without a common path falls through to the route by bundles.
    if (group && !group->commonPath().isEmpty()) {
        const QString folder = group->commonPath();
        SkipListManager::shared()->addSkipListItem(SkipListItem::initWithPath(folder, true));
        // One entry stands for the whole folder, while the model is updated item by item for the
        // cached items under that path.
        for (const auto& related : AppDependencyItemGenerator::GetInstance().cachedItemsWithPathPrefix(folder))
            manager->updateModelAfterAddToSkipListBundleItem(related);
        return;
    }
    moveBundlesToSkipList(item);
}

void AppsListSkipListMover::moveBundlesToSkipList(const std::shared_ptr<AppsListEntry>& item)
{
    const auto list = item ? item->getDependencies() : nullptr;
    if (!list)
        return;
    QStringList paths;
    for (const QString& name : list->getFastNamesOfGroups()) {
        const auto group = list->getGroupWithName(name);
        // Groups without application infos are passed over, so their files add no paths here.
        if (!group || !group->isContainsAppInfos())
            continue;
        for (int64_t index = 0; index < group->getCountOfItems(); ++index) {
            const auto related = group->getItemWithIndex(index);
            const auto file = related ? related->getDepFileItem() : nullptr;
            if (file && file->isBundleDepItem())
                paths << related->getPath();
        }
    }
    const auto manager = AppsListManager::GetInstance();
    QList<std::shared_ptr<SkipListItem>> entries;
    // The walk over the groups is finished before the first model update, so an update cannot
    // disturb a list still being read.
    for (const QString& path : paths) {
        manager->updateModelAfterAddToSkipListBundleWithPath(path);
        entries << SkipListItem::initWithPath(path, false);
    }
    // The entries go over in one call, and none is made when no bundle was found.
    if (!entries.isEmpty())
        SkipListManager::shared()->addSkipListItems(entries);
}
