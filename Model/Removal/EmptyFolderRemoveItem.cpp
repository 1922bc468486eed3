/*
 * Removes a folder only after checking again that it still exists and still counts as empty. The
 * listener's mode then decides between the Trash, reached through the related-file item, and
 * direct deletion by UnifiedEmptyFolderRemover. Reports made here name the folder item, and the
 * Forwarder puts it in place of the related-file item in reports that come from there.
 */
#include "Model/Removal/EmptyFolderRemoveItem.h"

#include "Core/NSFileManagerUtils.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/Removal/UnifiedEmptyFolderRemover.h"
#include "Model/Removal/UnifiedRemoveItemListener.h"

#include <cerrno>

namespace {

// Passes the related-file item's report on as the folder item's own.
class Forwarder : public UnifiedRemoveItemListener {
public:
    Forwarder(std::shared_ptr<UnifiedRemoveItem> item, std::shared_ptr<UnifiedRemoveItemListener> target)
        : m_item(std::move(item))
        , m_target(std::move(target))
    {
    }
    bool isNeedRemoveToTrash() const override { return m_target->isNeedRemoveToTrash(); }
    void onUnifiedItem(const std::shared_ptr<UnifiedRemoveItem>&, bool removeCompleted,
        const std::optional<Platform::Error>& error) override
    {
        // The item passed in is ignored, so the listener hears about the same item it started.
        m_target->onUnifiedItem(m_item, removeCompleted, error);
    }

private:
    // Both references own their object, so the folder item and the listener live as long as the
    // related-file item holds the forwarder.
    const std::shared_ptr<UnifiedRemoveItem> m_item;
    const std::shared_ptr<UnifiedRemoveItemListener> m_target;
};

} // namespace

std::shared_ptr<EmptyFolderRemoveItem> EmptyFolderRemoveItem::initWithDependencyItem(
    std::shared_ptr<AppDependencyItem> item)
{
    // The null check here is what lets the other methods use m_item without one. PassKey is
    // private, so make_shared can reach the public constructor while outside code has to come
    // through here.
    return item ? std::make_shared<EmptyFolderRemoveItem>(PassKey {}, std::move(item)) : nullptr;
}

EmptyFolderRemoveItem::EmptyFolderRemoveItem(PassKey, std::shared_ptr<AppDependencyItem> item)
    : m_item(std::move(item))
{
}

void EmptyFolderRemoveItem::removeItemWithListener(const std::shared_ptr<UnifiedRemoveItemListener>& listener)
{
    if (!listener)
        return;
    const auto self = shared_from_this();
    const QString path = m_item->getPath();
    // A folder that is already gone is what the removal wanted, so it counts as success and not as
    // an error.
    if (NSFileManagerUtils::isMissingWithoutTraversingSymbolicLinkAtPath(path)) {
        listener->onUnifiedItem(self, true, std::nullopt);
        return;
    }
    if (!UnifiedEmptyFolderRemover::isEmptyFolder(path)) {
        listener->onUnifiedItem(self, false, Platform::Error::posix(ENOTEMPTY, path));
        return;
    }
    if (listener->isNeedRemoveToTrash()) {
        m_item->removeItemWithListener(std::make_shared<Forwarder>(self, listener));
        return;
    }
    // Where the folder was examined, never through a link that arrived.
    const int err = UnifiedEmptyFolderRemover::removeEmptyFolder(path, m_item->examinedPlace().get());
    // ENOENT means the folder vanished between the check above and the deletion, and it is treated
    // just as it is there.
    if (err == 0 || err == ENOENT)
        listener->onUnifiedItem(self, true, std::nullopt);
    else
        listener->onUnifiedItem(self, false, Platform::Error::posix(err, path));
}

void EmptyFolderRemoveItem::onUnifiedRemoveItemRemoveCompleted(
    bool success, const std::optional<Platform::Error>& error)
{
    m_item->onUnifiedRemoveItemRemoveCompleted(success, error);
}
