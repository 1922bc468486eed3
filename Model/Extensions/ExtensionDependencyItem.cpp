/*
 * Wraps one found file so that it can be measured and listed for removal, and passes both outcomes
 * on to its extension. Creation queues a size task with the wrapper as its listener; the result is
 * stored before the parent is told, and news of a removal takes the same way. When the parent is
 * gone, the news is dropped.
 */
#include "Model/Extensions/ExtensionDependencyItem.h"

#include "Core/FileItem.h"
#include "Core/NSFileManagerUtils.h"
#include "Core/SimpleSizeCalculation.h"
#include "Core/SimpleSizeCalculationTask.h"
#include "Model/AppDependenciesSearch/BundleDepFileItem.h"
#include "Model/Extensions/ExtensionDependencyItemParent.h"
#include "Model/Removal/RemoveDisplayFileItem.h"

std::shared_ptr<ExtensionDependencyItem> ExtensionDependencyItem::initWithDepFileItem(
    const std::shared_ptr<DepFileItem>& item, const std::shared_ptr<ExtensionDependencyItemParent>& parent)
{
    auto dependency = std::make_shared<ExtensionDependencyItem>(item);
    dependency->m_parent = parent;
    auto task = std::make_shared<SimpleSizeCalculationTask>();
    task->setItemPath(dependency->path());
    // A listener needs an existing shared pointer, so this cannot be done in the constructor. The
    // parent is set earlier, so that even a result that comes at once finds it.
    task->setListener(dependency);
    SimpleSizeCalculation::GetInstance().addTask(task);
    return dependency;
}

ExtensionDependencyItem::ExtensionDependencyItem(std::shared_ptr<DepFileItem> item)
    : m_item(std::move(item))
{
}

std::shared_ptr<FileItem> ExtensionDependencyItem::fileItem() const
{
    return m_item ? m_item->getFileItem() : nullptr;
}

QString ExtensionDependencyItem::path() const
{
    return m_item ? m_item->getPath() : QString();
}

bool ExtensionDependencyItem::isRemoved() const
{
    // The link itself is tested rather than its target, so a link whose target is gone still
    // counts as present.
    return !NSFileManagerUtils::fileExistsWithoutTraversingSymbolicLinkAtPath(path());
}

std::shared_ptr<RemoveDisplayItem> ExtensionDependencyItem::buildRemoveDisplayItem()
{
    return RemoveDisplayFileItem::initWithDelegate(shared_from_this());
}

void ExtensionDependencyItem::onSimpleSizeCalculationTaskComplete(
    const std::shared_ptr<SimpleSizeCalculationTask>& task)
{
    // A null task counts as size 0 but still sets the flag, so the file does not stay unmeasured
    // forever. Both fields are set before the call, because the parent may read them in it.
    m_fileSize = task ? task->itemSize() : 0;
    m_isFileSizeCalculated = true;
    if (const auto parent = m_parent.lock())
        parent->onExtensionDependencyItemCalculatedSize(shared_from_this());
}

QString ExtensionDependencyItem::removeDisplayName() const
{
    const auto file = fileItem();
    return file ? file->getNameWithExt() : QString();
}

void ExtensionDependencyItem::onRemoveDisplayFileItemRemoved()
{
    if (const auto parent = m_parent.lock())
        parent->onExtensionDependencyItemRemoved(shared_from_this());
}

std::shared_ptr<RemovedItemDataCollected> ExtensionDependencyItem::generateRemoveDataForSending() const
{
    // The cast gives null for a plain file and for a missing item alike, and both yield no data.
    const auto bundle = std::dynamic_pointer_cast<BundleDepFileItem>(m_item);
    return bundle ? bundle->generateRemoveDataForSending() : nullptr;
}
