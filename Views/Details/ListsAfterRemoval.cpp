/*
 * Gathers the removed paths from the job and the identifiers from the request, then passes both to
 * the lists' manager in one call.
 */
#include "Views/Details/ListsAfterRemoval.h"

#include "Model/AppDependenciesSearch/DomainIdentifier.h"
#include "Model/AppsList/AppsListManager.h"
#include "Model/Leftovers/RemoveFromNotificationInfoData.h"
#include "Model/Removal/FastRemoveItem.h"
#include "Model/Removal/RemoveDisplayItem.h"
#include "Model/Removal/RemoverDisplayInfo.h"

void ListsAfterRemoval::followTry(const RemoverDisplayInfo& job, const RemoveFromNotificationInfoData* request)
{
    QStringList removed;
    // Paths not yet removed are passed over, so after a partial try the lists lose only what is
    // really gone.
    for (const auto& item : job.items()) {
        item->enumerateFilePaths([&](const QString& path, bool isRemoved, int64_t) {
            if (isRemoved)
                removed << path;
        });
    }
    // Stays empty without a request; null items and items without an identifier are skipped.
    std::vector<std::shared_ptr<DomainIdentifier>> identifiers;
    if (request) {
        for (const auto& item : request->itemsCollector().itemsForRemove()) {
            if (auto identifier = item ? item->getDomainIdentifier() : nullptr)
                identifiers.push_back(std::move(identifier));
        }
    }
    AppsListManager::GetInstance()->updateModelAfterRemoval(removed, identifiers);
}
