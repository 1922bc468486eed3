/*
 * Takes an application's tile out of the Dock through DockChanger and hands the outcome to the
 * listener.
 */
#include "Model/Removal/UnifiedDocIconRemover.h"

#include "Model/Removal/DockChanger.h"
#include "Model/Removal/UnifiedRemoveDocIconItem.h"
#include "Model/Removal/UnifiedRemoveItemListener.h"

UnifiedDocIconRemover& UnifiedDocIconRemover::GetInstance()
{
    static UnifiedDocIconRemover instance;
    return instance;
}

void UnifiedDocIconRemover::removeItem(
    const std::shared_ptr<UnifiedRemoveDocIconItem>& item, const std::shared_ptr<UnifiedRemoveItemListener>& listener)
{
    // Without an item or a listener nothing is removed and no report is made.
    if (!item || !listener)
        return;
    const std::shared_ptr<UnifiedRemoveItem> removed = item;
    const QString appPath = item->getUnifiedRemoveDocIconItemAppPath();
    if (appPath.isEmpty()) {
        listener->onUnifiedItem(removed, true, std::nullopt);
        return;
    }
    // The callback shares ownership of the item and the listener, so both live until the result
    // arrives.
    DockChanger::GetInstance().removeFromDockApplicationWithPath(
        appPath, [removed, listener](bool result) { listener->onUnifiedItem(removed, result, std::nullopt); });
}
