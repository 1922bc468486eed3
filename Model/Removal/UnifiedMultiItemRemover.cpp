/*
 * Counts down the reports of several parts and passes a single outcome on to the target listener.
 * The remover hands itself to each part as its listener; a lock guards the count and the flag that
 * makes later reports count for nothing.
 */
#include "Model/Removal/UnifiedMultiItemRemover.h"

#include "Model/Removal/UnifiedRemoveItem.h"

std::shared_ptr<UnifiedMultiItemRemover> UnifiedMultiItemRemover::initWithTargetListener(
    std::shared_ptr<UnifiedRemoveItemListener> targetListener, std::shared_ptr<UnifiedRemoveItem> removeItem,
    std::vector<std::shared_ptr<UnifiedRemoveItem>> itemsToBeRemoved)
{
    auto remover = std::make_shared<UnifiedMultiItemRemover>(
        PassKey {}, std::move(targetListener), std::move(removeItem), std::move(itemsToBeRemoved));
    // Not done in the constructor: removeItems() calls shared_from_this(), which needs a shared
    // pointer that already owns the object.
    remover->removeItems();
    return remover;
}

// The count reads the member, as the parameter of the same name has been moved from by then.
UnifiedMultiItemRemover::UnifiedMultiItemRemover(PassKey, std::shared_ptr<UnifiedRemoveItemListener> targetListener,
    std::shared_ptr<UnifiedRemoveItem> removeItem, std::vector<std::shared_ptr<UnifiedRemoveItem>> itemsToBeRemoved)
    : targetListener(std::move(targetListener))
    , removeItem(std::move(removeItem))
    , itemsToBeRemoved(std::move(itemsToBeRemoved))
    , countOfItemsToBeRemoved(int64_t(this->itemsToBeRemoved.size()))
{
}

bool UnifiedMultiItemRemover::isNeedRemoveToTrash() const
{
    return targetListener ? targetListener->isNeedRemoveToTrash() : RemoveTypeIdentifier::isNeedRemoveToTrash();
}

void UnifiedMultiItemRemover::removeItems()
{
    if (itemsToBeRemoved.empty()) {
        // No part would ever report: the goal is reached already.
        {
            std::lock_guard lock(m_lock);
            wasCalled = true;
        }
        if (targetListener)
            targetListener->onUnifiedItem(removeItem, true, std::nullopt);
        return;
    }
    const auto self = shared_from_this();
    for (const auto& item : itemsToBeRemoved) {
        // A null part can never report, so it counts as done here; otherwise the count would not
        // reach zero.
        if (item)
            item->removeItemWithListener(self);
        else
            onUnifiedItem(nullptr, true, std::nullopt);
    }
}

void UnifiedMultiItemRemover::onUnifiedItem(
    const std::shared_ptr<UnifiedRemoveItem>&, bool removeCompleted, const std::optional<Platform::Error>& error)
{
    {
        std::lock_guard lock(m_lock);
        if (wasCalled)
            return;
        // With three parts, two successes leave 2 and then 1 and return; the third makes 0 and
        // goes on. A failure skips the countdown and goes on at once.
        if (removeCompleted && --countOfItemsToBeRemoved > 0)
            return;
        wasCalled = true;
    }
    if (targetListener)
        targetListener->onUnifiedItem(removeItem, removeCompleted, removeCompleted ? std::nullopt : error);
}
