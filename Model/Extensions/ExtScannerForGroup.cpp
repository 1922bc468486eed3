#include "Model/Extensions/ExtScannerForGroup.h"

#include "Model/Extensions/ExtScannerDelegate.h"
#include "Model/Extensions/GenericExtGroup.h"
#include "Platform/Dispatch/DispatchQueue.h"

void ExtScannerForGroup::addItem(const std::shared_ptr<GenericExtItem>& item)
{
    if (const auto delegate = m_delegate.lock())
        delegate->addItem(item, shared_from_this());
}

void ExtScannerForGroup::tellReportedItemsAfterCompletion(bool carryBundleIDs)
{
    const std::shared_ptr<ExtScannerDelegate> delegate = m_delegate.lock();
    if (delegate && !carryBundleIDs)
        delegate->onScannerKnowsLateItemsCarryNoBundleIDs(shared_from_this());
    Platform::DispatchQueue::main()->async([weak = m_delegate, self = shared_from_this()] {
        if (const auto delegate = weak.lock())
            delegate->onScannerReportedItemsAfterCompletion(self);
    });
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
