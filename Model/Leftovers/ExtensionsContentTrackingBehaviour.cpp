/*
 * Gathers the extensions on the main thread, lets the base class compare them on the tracking
 * queue, and posts the result back to mark the live extensions.
 */
#include "Model/Leftovers/ExtensionsContentTrackingBehaviour.h"

#include "Model/Extensions/ExtGroups.h"
#include "Model/Extensions/ExtManager.h"
#include "Model/Extensions/GenericExtGroup.h"
#include "Model/Extensions/GenericExtItem.h"
#include "Model/Leftovers/ExtensionTrackerItem.h"
#include "Platform/Dispatch/DispatchQueue.h"

std::shared_ptr<TrackedItem> ExtensionsContentTrackingBehaviour::buildItemFromData(const QByteArray& data) const
{
    return ExtensionTrackerItem::createWithData(data);
}

void ExtensionsContentTrackingBehaviour::collectInfoForUpdate()
{
    TrackedItems items;
    if (const auto groups = ExtManager::sharedManager()->extGroups()) {
        for (const auto& group : groups->allGroupsIncludeHidden()) {
            for (const auto& extension : group ? group->items() : GenericExtGroup::Items()) {
                if (auto item = ExtensionTrackerItem::createWithExtension(extension)) {
                    // Taken before the move: within one call the arguments may be evaluated in
                    // either order, so the key could be read from an emptied pointer.
                    const QString key = item->identity();
                    items.insert(key, std::move(item));
                }
            }
        }
    }
    setCurrentContent(std::move(items));
}

void ExtensionsContentTrackingBehaviour::updateInfo()
{
    ItemsContentTrackingBehaviour::updateInfo();
    updateNewestItemsInfo();
}

void ExtensionsContentTrackingBehaviour::updateNewestItemsInfo()
{
    // The results are copied here, on the tracking queue, so the posted step does not touch the
    // behaviour, which may have been reset by then.
    const Items newest = newestItems();
    const bool allNewest = isAllItemsNewest();
    Platform::dispatchAsyncMain([newest, allNewest] {
        const auto groups = ExtManager::sharedManager()->extGroups();
        if (!groups)
            return;
        if (allNewest) {
            groups->processAllItemsAsNew();
            return;
        }
        if (newest) {
            for (const auto& tracked : *newest) {
                // Items read back from the file carry no extension and are skipped; the cast holds
                // because both builders of this class make an ExtensionTrackerItem.
                if (const auto extension = std::static_pointer_cast<ExtensionTrackerItem>(tracked)->extItem())
                    extension->setIsNewest(true);
            }
        }
        groups->processNewestItems();
    });
}
