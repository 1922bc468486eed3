/*
 * Feeds the leftovers list into the tracking done by the base class and brings the outcome back to
 * the list. collectInfoForUpdate turns the list's entries into tracked items and sets them as the
 * current content. updateInfo lets the base class work first, then marks what it found newest on
 * the list itself, on the main queue.
 */
#include "Model/Leftovers/RemainsContentTrackingBehaviour.h"

#include "Model/AppsList/AppsList.h"
#include "Model/AppsList/AppsListManager.h"
#include "Model/AppsList/BaseAppItem.h"
#include "Model/Leftovers/RemainsTrackedItem.h"
#include "Platform/Dispatch/DispatchQueue.h"

namespace {

std::shared_ptr<AppsList> leftoversList()
{
    const auto manager = AppsListManager::GetInstance();
    return manager ? manager->getLeftovers() : nullptr;
}

} // namespace

std::shared_ptr<TrackedItem> RemainsContentTrackingBehaviour::buildItemFromData(const QByteArray& data) const
{
    return RemainsTrackedItem::createWithData(data);
}

void RemainsContentTrackingBehaviour::collectInfoForUpdate()
{
    TrackedItems items;
    if (const auto list = leftoversList()) {
        list->iterateAllItemsWithAction([&items](const AppsList::Entry& entry, bool&) {
            // An entry without a domain gives no item and is not tracked. Of two entries with one
            // identity the later replaces the earlier.
            if (auto item = RemainsTrackedItem::createForAppItem(entry)) {
                const QString key = item->identity();
                items.insert(key, std::move(item));
            }
        });
    }
    setCurrentContent(std::move(items));
}

void RemainsContentTrackingBehaviour::updateInfo()
{
    ItemsContentTrackingBehaviour::updateInfo();
    const Items newest = newestItems();
    const bool allNewest = isAllItemsNewest();
    // The block runs later, so it holds copies of the results and fetches the list again instead
    // of using this object.
    Platform::dispatchAsyncMain([newest, allNewest] {
        const auto list = leftoversList();
        if (!list)
            return;
        if (allNewest) {
            list->processAllItemsAsNew();
            return;
        }
        if (newest) {
            for (const auto& tracked : *newest) {
                const auto item = std::static_pointer_cast<RemainsTrackedItem>(tracked);
                // A leftover that is gone by now gives null here and is passed over.
                if (const auto app = std::dynamic_pointer_cast<BaseAppItem>(item->appItem()))
                    app->setIsNewest(true);
            }
        }
        list->processNewestItems();
    });
}
