/*
 * Wraps a requested path or an already listed related file as an item that the review can show as
 * a row. A shared base holds the group name and application identifier and gives neutral answers
 * to the row's questions. The message-path kind replaces those answers with data from its
 * PathForRemove and acts as the delegate of its own row, while the related-file kind hands out a
 * row built on its AppDependencyItem. A message path without a size is queued for measuring when
 * it is made, and the result lands in the PathForRemove that the row's answers are read from.
 */
#include "Model/Removal/FastRemoveItem.h"

#include "Core/SimpleSizeCalculation.h"
#include "Core/SimpleSizeCalculationTask.h"
#include "Core/SimpleSizeCalculationTaskListener.h"
#include "Model/AppDependenciesSearch/AppDependencyGroup.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/DomainBundleIdentifier.h"
#include "Model/AppsList/AppsContainer.h"
#include "Model/Leftovers/PathForRemove.h"
#include "Model/Removal/RemoveDisplayAppDependencyItem.h"
#include "Model/Removal/RemoveDisplayFileItem.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Workspace/WorkspaceIcons.h"

#include <set>

namespace {

// Shared behaviour of both kinds: the group and the application.
class FastRemoveItemBase : public FastRemoveItem {
public:
    FastRemoveItemBase(QString groupName, std::shared_ptr<DomainIdentifier> domain)
        : m_sGroupName(std::move(groupName))
        , m_domainIdentifier(std::move(domain))
    {
    }
    std::shared_ptr<DomainIdentifier> getDomainIdentifier() const override { return m_domainIdentifier; }
    QString getGroupName() const override { return m_sGroupName; }

    // As a file row's delegate, used only for message paths.
    RemoveDisplayItemType removeDisplayItemType() const override { return RemoveDisplayItemTypeFile; }
    QIcon removeDisplayIcon() const override { return {}; }
    QString removeDisplayName() const override { return QString(); }
    QString removeDisplayPath() const override { return QString(); }
    int64_t removeDisplayFileSize() const override { return 0; }
    // Goes with the size of 0 above: an item without a size of its own reads as measured, not as
    // still pending.
    bool isRemoveDisplayFileSizeCalculated() const override { return true; }
    bool removeDisplayCheckIsActuallyRemoved() const override { return false; }
    void onRemoveDisplayFileItemRemoved() override { }
    // Removals asked for by the helper add no record to the statistics.
    std::shared_ptr<RemovedItemDataCollected> generateRemoveDataForSending() const override { return nullptr; }

private:
    const QString m_sGroupName;
    const std::shared_ptr<DomainIdentifier> m_domainIdentifier;
};

// Item and row delegate in one, for a path that comes with no listed related file.
class MessagePathItem : public FastRemoveItemBase, public std::enable_shared_from_this<MessagePathItem> {
public:
    // The base is built before the members, so path is still intact when its type and bundle
    // identifier are read and is moved from only afterwards. It must not be null, which the
    // factory ensures.
    explicit MessagePathItem(std::shared_ptr<PathForRemove> path)
        : FastRemoveItemBase(AppDependencyGroup::GetGroupNameByType(path->type()),
            DomainBundleIdentifier::initWithBundleId(path->bundleId()))
        , m_pathForRemove(std::move(path))
    {
    }

    std::shared_ptr<RemoveDisplayItem> buildRemoveDisplayItem() override
    {
        // shared_from_this needs an existing shared owner, so this works on items made by the
        // factory but would throw from within the constructor.
        return RemoveDisplayFileItem::initWithDelegate(
            std::static_pointer_cast<RemoveDisplayFileItemDelegate>(shared_from_this()));
    }
    QString pathValueForRemove() const override { return m_pathForRemove->path(); }

    QIcon removeDisplayIcon() const override { return Platform::WorkspaceIcons::iconForFile(m_pathForRemove->path()); }
    QString removeDisplayName() const override
    {
        return Platform::FileManager::defaultManager().displayNameAtPath(m_pathForRemove->path());
    }
    QString removeDisplayPath() const override { return m_pathForRemove->path(); }
    // Read from the path on every call, so a size that arrives later shows up without the item
    // being told. Until then, isRemoveDisplayFileSizeCalculated is what tells a pending size from
    // a real zero.
    int64_t removeDisplayFileSize() const override { return static_cast<int64_t>(m_pathForRemove->getSize()); }
    bool isRemoveDisplayFileSizeCalculated() const override { return m_pathForRemove->isSizeCalculated(); }
    bool removeDisplayCheckIsActuallyRemoved() const override { return m_pathForRemove->checkIsRemovedByUser(); }

    // The size arrives on the main queue; the path then counts as measured.
    class SizeListener : public SimpleSizeCalculationTaskListener {
    public:
        explicit SizeListener(std::shared_ptr<PathForRemove> path)
            : m_path(std::move(path))
        {
        }
        void onSimpleSizeCalculationTaskComplete(const std::shared_ptr<SimpleSizeCalculationTask>& task) override
        {
            m_path->setSize(task->itemSize());
        }

    private:
        // Held directly and not through the item, so a result that arrives after the item was
        // dropped still has a valid place to go.
        const std::shared_ptr<PathForRemove> m_path;
    };

    // A path that already has its size queues no task, so the size that came with it stays.
    void startSizeCalculationIfNeeded()
    {
        if (m_pathForRemove->isSizeCalculated())
            return;
        auto task = std::make_shared<SimpleSizeCalculationTask>();
        task->setItemPath(m_pathForRemove->path());
        // Set before the task is queued, so that a quick result finds its listener.
        task->setListener(std::make_shared<SizeListener>(m_pathForRemove));
        SimpleSizeCalculation::GetInstance().addTask(task);
    }

private:
    const std::shared_ptr<PathForRemove> m_pathForRemove;
};

// Picks the first holder that has an identifier, and gives null when none has one. The set is
// ordered by pointer, so with several holders the choice is arbitrary and may differ between runs.
std::shared_ptr<DomainIdentifier> domainOfAnyHolder(const AppDependencyItem& item)
{
    std::set<std::shared_ptr<AppsContainer>> holders;
    item.addAppItemsToSet(holders);
    for (const auto& holder : holders) {
        if (holder && holder->domainIdentifier())
            return holder->domainIdentifier();
    }
    return nullptr;
}

class RelatedFileItem : public FastRemoveItemBase {
public:
    // The item is dereferenced for the base before the member takes it over, so it must not be
    // null; initWithDependencyItem checks that.
    RelatedFileItem(std::shared_ptr<AppDependencyItem> item, const QString& groupName)
        : FastRemoveItemBase(groupName, domainOfAnyHolder(*item))
        , m_pDepItem(std::move(item))
    {
    }
    std::shared_ptr<RemoveDisplayItem> buildRemoveDisplayItem() override
    {
        // The row is built on the dependency item, so this object is not passed as its delegate
        // and the base's neutral answers do not reach it.
        return RemoveDisplayAppDependencyItem::initWithAppDependencyItem(m_pDepItem);
    }

private:
    const std::shared_ptr<AppDependencyItem> m_pDepItem;
};

} // namespace

std::shared_ptr<FastRemoveItem> FastRemoveItem::initWithPathForRemove(const std::shared_ptr<PathForRemove>& path)
{
    if (!path)
        return nullptr;
    auto item = std::make_shared<MessagePathItem>(path);
    item->startSizeCalculationIfNeeded();
    return item;
}

std::shared_ptr<FastRemoveItem> FastRemoveItem::initWithDependencyItem(
    const std::shared_ptr<AppDependencyItem>& item, const QString& groupName)
{
    if (!item)
        return nullptr;
    return std::make_shared<RelatedFileItem>(item, groupName);
}

int32_t FastRemoveItem::getGroupType() const
{
    // Looked up from the name on each call through the virtual getter, so the type always follows
    // the name an item reports.
    return AppDependencyGroup::GetGroupTypeByName(getGroupName());
}
