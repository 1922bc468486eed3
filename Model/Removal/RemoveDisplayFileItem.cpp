/*
 * Answers for a single path from a snapshot of its delegate's replies, and hands itself to
 * UnifiedFileRemover as the thing to remove. Only the size is read again later, through
 * updateCachedSize; whether the file is gone and whether its size is known are asked of the
 * delegate at each call. A successful removal comes back through
 * onUnifiedRemoveItemRemoveCompleted, which goes on to the main queue.
 */
#include "Model/Removal/RemoveDisplayFileItem.h"

#include "Model/Removal/RemoveDisplayFileItemDelegate.h"
#include "Model/Removal/UnifiedFileRemover.h"
#include "Network/RemoveDataCollector.h"
#include "Network/ServerCommunication.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/ExaminedPlace.h"
#include "Platform/Workspace/WorkspaceIcons.h"

#include <typeinfo>

namespace {

QIcon iconOf(const RemoveDisplayFileItemDelegate& delegate, const QString& path)
{
    const QIcon icon = delegate.removeDisplayIcon();
    if (!icon.isNull() || path.isEmpty())
        return icon;
    return Platform::WorkspaceIcons::iconForFile(path);
}

} // namespace

std::shared_ptr<RemoveDisplayFileItem> RemoveDisplayFileItem::initWithDelegate(const Delegate& delegate)
{
    // Refused here because the constructor dereferences the delegate in its first initializer.
    if (!delegate)
        return nullptr;
    return adopt(std::make_shared<RemoveDisplayFileItem>(PassKey {}, delegate));
}

// The icon and the examined place read m_cachedPath, so the class must declare it before them:
// members are built in declaration order.
RemoveDisplayFileItem::RemoveDisplayFileItem(PassKey key, const Delegate& delegate)
    : RemoveDisplayItem(key, delegate->removeDisplayItemType())
    , m_delegate(delegate)
    , m_cachedName(delegate->removeDisplayName())
    , m_cachedPath(delegate->removeDisplayPath())
    , m_cachedIcon(iconOf(*delegate, m_cachedPath))
    , m_cachedFileSize(delegate->removeDisplayFileSize())
    // Taken now: once the file is gone there is nothing left to describe.
    , m_cachedRemoveData(delegate->generateRemoveDataForSending())
    // Where the row's file is as it is shown: the removal acts there only.
    , m_examinedPlace(m_cachedPath.isEmpty()
              ? nullptr
              : std::make_shared<const Platform::ExaminedPlace>(Platform::ExaminedPlace::examine(m_cachedPath)))
{
}

QUrl RemoveDisplayFileItem::buildURL() const
{
    return m_cachedPath.isEmpty() ? QUrl() : QUrl::fromLocalFile(m_cachedPath);
}

bool RemoveDisplayFileItem::isActuallyRemoved() const
{
    return m_delegate->removeDisplayCheckIsActuallyRemoved();
}

bool RemoveDisplayFileItem::isCanRemove() const
{
    return m_delegate->isRemoveDisplayFileSizeCalculated();
}

void RemoveDisplayFileItem::updateCachedSize()
{
    const int64_t size = m_delegate->removeDisplayFileSize();
    // Counted only on a real change: going from 0 to 4096 makes the job sum its totals again, a
    // second 4096 leaves them cached.
    if (size != m_cachedFileSize)
        noteFilesChanged();
    m_cachedFileSize = size;
}

void RemoveDisplayFileItem::enumerateRemovePairs(const RemovePairBlock& block)
{
    const auto row = std::static_pointer_cast<RemoveDisplayFileItem>(self());
    block(row, row);
}

void RemoveDisplayFileItem::enumerateFileURLs(const FileURLBlock& block) const
{
    if (m_cachedPath.isEmpty())
        return;
    block(buildURL(), isMarkedAsRemoved(), getCachedSize());
}

void RemoveDisplayFileItem::enumerateFilePaths(const FilePathBlock& block) const
{
    if (m_cachedPath.isEmpty())
        return;
    block(m_cachedPath, isMarkedAsRemoved(), getCachedSize());
}

void RemoveDisplayFileItem::removeItemWithListener(const std::shared_ptr<UnifiedRemoveItemListener>& listener)
{
    UnifiedFileRemover::GetInstance().removeItem(std::static_pointer_cast<RemoveDisplayFileItem>(self()), listener);
}

const UnifiedRemoveFileItem* RemoveDisplayFileItem::fileItemRemovedAtOnce() const
{
    // An exact type test, where a dynamic_cast would let derived rows through as well.
    return typeid(*this) == typeid(RemoveDisplayFileItem) ? this : nullptr;
}

void RemoveDisplayFileItem::onUnifiedRemoveItemRemoveCompleted(bool success, const std::optional<Platform::Error>&)
{
    // A failure is not passed on here; the job puts the error on the row in markRowsOfFailedItems.
    if (!success)
        return;
    // The delegate and the statistics are main-thread objects; the report
    // comes on the engine's queue.
    Platform::DispatchQueue::main()->async([delegate = m_delegate, record = m_cachedRemoveData] {
        // The captured pointers keep the delegate and the record alive even if the row is gone by
        // now.
        delegate->onRemoveDisplayFileItemRemoved();
        ServerCommunication::shared().removeDataCollector()->addData(record);
    });
}
