/*
 * Passes a folder scanner's items and its last news to a weakly held delegate, and keeps the group
 * and the folder path behind one lock, since a scan reads them on background queues.
 */
#include "Model/Extensions/ExtScannerForGroup.h"

#include "Model/Extensions/ExtScannerDelegate.h"
#include "Model/Extensions/GenericExtGroup.h"

void ExtScannerForGroup::addItem(const std::shared_ptr<GenericExtItem>& item)
{
    // Once the delegate is gone the item is dropped without a word. The scanner must be owned by a
    // shared_ptr, or shared_from_this() throws.
    if (const auto delegate = m_delegate.lock())
        delegate->addItem(item, shared_from_this());
}

void ExtScannerForGroup::tellReportedItemsAfterCompletion(bool carryBundleIDs)
{
    ExtScanner::tellReportedItemsAfterCompletion(m_delegate, shared_from_this(), carryBundleIDs);
}

std::shared_ptr<GenericExtGroup> ExtScannerForGroup::group() const
{
    std::lock_guard lock(m_lock);
    return m_group.lock();
}

void ExtScannerForGroup::setGroup(const std::shared_ptr<GenericExtGroup>& group)
{
    std::lock_guard lock(m_lock);
    m_group = group;
}

QString ExtScannerForGroup::contentPath() const
{
    std::lock_guard lock(m_lock);
    return m_contentPath;
}

void ExtScannerForGroup::setContentPath(const QString& path)
{
    std::lock_guard lock(m_lock);
    m_contentPath = path;
}
