/*
 * Turns the models of one application into outline rows and answers questions about a row from the
 * model object it wraps. Each function picks its case by the row's type: groups at the top,
 * related files or document types below them, and folder entries below related files. No rows are
 * cached here, so each call reads the models as they are. Expansion is stored in the model objects
 * too, so rebuilt rows find it again while those objects live.
 */
#include "Views/Details/DependenciesTree.h"

#include "Core/FileItem.h"
#include "Core/FileItemData.h"
#include "Core/SimpleFileTree.h"
#include "Core/SimpleFileTreeItem.h"
#include "Model/AppDependenciesSearch/AppDependenciesList.h"
#include "Model/AppDependenciesSearch/AppDependencyGroup.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/AppDependenciesSearch/SupportedFileTypesGroup.h"
#include "Model/AppsList/AppItemSupportedFileType.h"
#include "Model/AppsList/AppsListEntry.h"
#include "Model/AppsList/BaseAppItem.h"

using Platform::OutlineItem;

namespace DependenciesTree {

QList<OutlineItem> rootItems(const std::shared_ptr<AppsListEntry>& appItem)
{
    QList<OutlineItem> roots;
    // Without an item or a dependency list there are no rows at all, not even the document types.
    const auto list = appItem ? appItem->getDependencies() : nullptr;
    if (!list)
        return roots;
    for (const QString& name : list->buildOrderedNamesOfGroups()) {
        if (auto group = list->getGroupWithName(name))
            roots.append(OutlineItem::of(std::move(group)));
    }
    // The document types come from BaseAppItem; for an entry of another kind the cast gives null
    // and their row is left out.
    const auto base = std::dynamic_pointer_cast<BaseAppItem>(appItem);
    auto fileTypes = base ? base->getSupportedFileTypesGroup() : nullptr;
    if (fileTypes && !fileTypes->fileTypes().isEmpty())
        roots.append(OutlineItem::of(std::move(fileTypes)));
    return roots;
}

QList<OutlineItem> childrenOf(const OutlineItem& item)
{
    QList<OutlineItem> children;
    if (const auto group = item.as<AppDependencyGroup>()) {
        for (int64_t index = 0; index < group->getCountOfItems(); ++index) {
            // Missing items are skipped, so a child's position can be lower than its index in the
            // group.
            if (auto file = group->getItemWithIndex(index))
                children.append(OutlineItem::of(std::move(file)));
        }
    } else if (const auto fileTypes = item.as<SupportedFileTypesGroup>()) {
        for (const auto& type : fileTypes->fileTypes()) {
            if (type)
                children.append(OutlineItem::of(type));
        }
    } else if (const auto tree = subTreeOf(item.as<AppDependencyItem>())) {
        // Only the first level is listed: an entry row is no AppDependencyItem, so asking for its
        // children gives an empty list.
        for (int64_t index = 0; index < tree->countOfItems(); ++index) {
            if (auto entry = tree->itemAtIndex(index))
                children.append(OutlineItem::of(std::move(entry)));
        }
    }
    return children;
}

bool isExpandable(const OutlineItem& item)
{
    return isGroup(item) || item.is<AppDependencyItem>();
}

bool isGroup(const OutlineItem& item)
{
    return item.is<AppDependencyGroup>() || item.is<SupportedFileTypesGroup>();
}

bool isRememberedExpanded(const OutlineItem& item)
{
    if (const auto group = item.as<AppDependencyGroup>())
        return group->isOutlineViewItemExpanded();
    if (const auto fileTypes = item.as<SupportedFileTypesGroup>())
        return fileTypes->isOutlineViewItemExpanded();
    if (const auto file = item.as<AppDependencyItem>())
        return file->isOutlineViewItemExpanded();
    return true;
}

void rememberExpanded(const OutlineItem& item, bool expanded)
{
    // Rows of other types are ignored, and isRememberedExpanded() keeps answering true for them.
    if (const auto group = item.as<AppDependencyGroup>())
        group->setIsOutlineViewItemExpanded(expanded);
    else if (const auto fileTypes = item.as<SupportedFileTypesGroup>())
        fileTypes->setIsOutlineViewItemExpanded(expanded);
    else if (const auto file = item.as<AppDependencyItem>())
        file->setIsOutlineViewItemExpanded(expanded);
}

std::shared_ptr<SimpleFileTree> subTreeOf(const std::shared_ptr<AppDependencyItem>& item)
{
    // A null at one step carries through to the end, so a related file without data simply has no
    // subtree.
    const auto& depFile = item ? item->getDepFileItem() : nullptr;
    const auto& fileItem = depFile ? depFile->getFileItem() : nullptr;
    const auto data = fileItem ? fileItem->getData() : nullptr;
    return data ? data->subItems() : nullptr;
}

QString pathOf(const OutlineItem& item)
{
    if (const auto file = item.as<AppDependencyItem>())
        return file->getPath();
    // toLocalFile() gives an empty string for a URL that is not a local file.
    if (const auto entry = item.as<SimpleFileTreeItem>())
        return entry->buildURL().toLocalFile();
    return {};
}

} // namespace DependenciesTree
