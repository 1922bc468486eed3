/*
 * Removes a login item of the session through the shared remover and records what was removed. The
 * record is made before the removal starts and kept in a field under a lock; after a success the
 * completion picks it up and, on the main queue, first notifies the item's listeners and then
 * hands the record to the data collector. Name, icon and removed state are not cached but read
 * from the item at each call.
 */
#include "Model/Removal/RemoveDisplayExtensionLoginItem.h"

#include "Model/Extensions/LoginItemExtItem.h"
#include "Model/Removal/UnifiedLoginItemRemover.h"
#include "Network/RemoveDataCollector.h"
#include "Network/RemovedItemDataCollected.h"
#include "Network/ServerCommunication.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/Bundle.h"

namespace {

// The value when it is a text; null otherwise.
QString textOf(const QVariant& value)
{
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

} // namespace

std::shared_ptr<RemoveDisplayExtensionLoginItem> RemoveDisplayExtensionLoginItem::createWithExtensionLoginItem(
    const std::shared_ptr<GenericExtItem>& item)
{
    // The cast gives null for another kind of extension and for a null item alike, so one test
    // covers both. Sandboxed items are turned away here only; initWithExtensionLoginItem does not
    // ask.
    const auto loginItem = std::dynamic_pointer_cast<LoginItemExtItem>(item);
    if (!loginItem || loginItem->isSandboxedLoginItem())
        return nullptr;
    return initWithExtensionLoginItem(loginItem);
}

std::shared_ptr<RemoveDisplayExtensionLoginItem> RemoveDisplayExtensionLoginItem::initWithExtensionLoginItem(
    const std::shared_ptr<LoginItemExtItem>& item)
{
    if (!item)
        return nullptr;
    return adopt(std::make_shared<RemoveDisplayExtensionLoginItem>(PassKey {}, item));
}

RemoveDisplayExtensionLoginItem::RemoveDisplayExtensionLoginItem(PassKey key, std::shared_ptr<LoginItemExtItem> item)
    : RemoveDisplayItem(key, RemoveDisplayItemTypeExtension)
    , m_item(std::move(item))
{
}

bool RemoveDisplayExtensionLoginItem::isActuallyRemoved() const
{
    return m_item->isRemoved();
}

QIcon RemoveDisplayExtensionLoginItem::getCachedIcon() const
{
    return m_item->nonSandboxedLoginItemIconImage();
}

QString RemoveDisplayExtensionLoginItem::getCachedName() const
{
    return m_item->name();
}

void RemoveDisplayExtensionLoginItem::enumerateRemovePairs(const RemovePairBlock& block)
{
    // The cast is needed because the base row that self() gives is not a removable item by type.
    const auto row = std::static_pointer_cast<RemoveDisplayExtensionLoginItem>(self());
    block(row, row);
}

std::shared_ptr<SessionLoginItemRecord> RemoveDisplayExtensionLoginItem::getSessionLoginItemRecord() const
{
    return m_item->loginItemRecord();
}

QString RemoveDisplayExtensionLoginItem::getUnifiedRemoveLoginItemName() const
{
    return m_item->nonSandboxedLoginItemName();
}

QUrl RemoveDisplayExtensionLoginItem::getExecutableURL() const
{
    const QString path = m_item->executablePath();
    // An empty URL stands for no path; generateRemoveDataForSending then looks for no bundle.
    return path.isEmpty() ? QUrl() : QUrl::fromLocalFile(path);
}

void RemoveDisplayExtensionLoginItem::removeItemWithListener(const std::shared_ptr<UnifiedRemoveItemListener>& listener)
{
    {
        // Before anything is removed: the bundle is read for the record.
        const auto record = generateRemoveDataForSending();
        // Taken only after the record is made, so that reading the bundle does not hold up a
        // thread waiting for the lock.
        std::lock_guard lock(m_recordLock);
        m_cachedRemoveInfo = record;
    }
    // Called with the lock released: the completion takes the same mutex, which is not recursive,
    // and would deadlock if it ran on this thread within the call.
    UnifiedLoginItemRemover::GetInstance().removeItem(
        std::static_pointer_cast<RemoveDisplayExtensionLoginItem>(self()), listener);
}

std::shared_ptr<RemovedItemDataCollected> RemoveDisplayExtensionLoginItem::generateRemoveDataForSending() const
{
    QString version;
    QString bundleId;
    const QUrl executable = getExecutableURL();
    // Version and identifier stay null when there is no path, no bundle, or a value that is not
    // text, such as a number for the version; the record is made all the same, with the name.
    if (const auto bundle
        = executable.isEmpty() ? nullptr : Platform::Bundle::bundleWithPath(executable.toLocalFile())) {
        version = textOf(bundle->objectForInfoDictionaryKey(QStringLiteral("CFBundleShortVersionString")));
        bundleId = textOf(bundle->objectForInfoDictionaryKey(QStringLiteral("CFBundleIdentifier")));
    }
    return RemovedItemDataCollected::CreateWithName(getUnifiedRemoveLoginItemName(), version, bundleId,
        RemovedItemDataCollected::DeletedBundleTypeLoginItem,
        RemovedItemDataCollected::GenerateSourceKeyUsingObject(this));
}

void RemoveDisplayExtensionLoginItem::onUnifiedRemoveItemRemoveCompleted(
    bool success, const std::optional<Platform::Error>&)
{
    // After a failure the record stays in its field unsent, and the next try replaces it.
    if (!success)
        return;
    std::shared_ptr<RemovedItemDataCollected> record;
    {
        std::lock_guard lock(m_recordLock);
        record = m_cachedRemoveInfo;
    }
    // The block holds the item and the record, not the row, so it still works if the row is gone
    // by the time the main queue runs it.
    Platform::DispatchQueue::main()->async([item = m_item, record] {
        item->notifyListenersThatItemRemoved();
        ServerCommunication::shared().removeDataCollector()->addData(record);
    });
}
