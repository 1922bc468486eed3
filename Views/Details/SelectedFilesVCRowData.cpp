/*
 * Turns an item of the removal job into a row of the review list. The item's concrete type decides
 * which specific fields are filled; the fields that every kind has are copied last, in one place.
 * Fields that a kind does not set keep their defaults from the class.
 */
#include "Views/Details/SelectedFilesVCRowData.h"

#include "Core/SimpleFileTree.h"
#include "Model/Removal/RemoveDisplayAppDependencyItem.h"
#include "Model/Removal/RemoveDisplayAppItem.h"
#include "Model/Removal/RemoveDisplayBrowserExtensionItem.h"
#include "Model/Removal/RemoveDisplayExtensionLoginItem.h"
#include "Model/Removal/RemoveDisplayFileItem.h"
#include "Model/Removal/RemoveDisplayGroupedExtensionItem.h"

namespace {

// Reads only what the base item offers, so it serves each kind of row. A size counts as calculated
// once the item reports that it can be removed.
void takeCommonFields(SelectedFilesVCRowData& row, const RemoveDisplayItem& item)
{
    row.displayName = item.getCachedName();
    row.isSizeCalculated = item.isCanRemove();
    row.displaySize = item.getCachedDisplaySize();
    row.icon = item.getCachedIcon();
    row.isRemoved = item.isMarkedAsRemoved();
}

} // namespace

std::shared_ptr<SelectedFilesVCRowData> SelectedFilesVCRowData::fromDisplayItem(
    const std::shared_ptr<RemoveDisplayItem>& item)
{
    if (!item)
        return nullptr;
    auto row = std::make_shared<SelectedFilesVCRowData>();
    // The first matching type wins. A new kind that derives from one tested here must come before
    // it, or it would be taken for its base.
    if (const auto app = std::dynamic_pointer_cast<RemoveDisplayAppItem>(item)) {
        row->isAppWithItems = true;
        row->removeType = app->removeType();
        row->countOfItems = app->getCachedDepsCount();
        row->removeList = app->getCachedRemoveList();
        row->iconApplication = app->iconApplication();
    } else if (const auto dependency = std::dynamic_pointer_cast<RemoveDisplayAppDependencyItem>(item)) {
        row->path = dependency->cachedPath();
        row->error = dependency->removeError();
        row->depType = dependency->cachedDepItemType();
        row->isShared = dependency->cachedIsShared();
        row->simpleFileTree = dependency->getCashedSimpleFileTree();
    } else if (const auto file = std::dynamic_pointer_cast<RemoveDisplayFileItem>(item)) {
        row->path = file->getCachedPath();
        row->error = file->removeError();
    } else if (const auto extension = std::dynamic_pointer_cast<RemoveDisplayGroupedExtensionItem>(item)) {
        // An extension with its related files: the files show under it.
        row->error = extension->removeError();
        // The row has room for one error: the extension's own comes first, then the first one
        // found among its sub-items. With no own error and sub-items reporting none, A and B, the
        // row shows A.
        for (const auto& sub : extension->subItems()) {
            if (!row->error)
                row->error = sub->removeError();
        }
        row->simpleFileTree = extension->getCachedSimpleTree();
        row->filesLieApart = true;
    } else if (const auto browserExtension = std::dynamic_pointer_cast<RemoveDisplayBrowserExtensionItem>(item)) {
        // An extension of a browser: its files show under it.
        row->error = browserExtension->removeError();
        row->simpleFileTree = browserExtension->getCachedSimpleTree();
        row->filesLieApart = true;
    } else if (std::dynamic_pointer_cast<RemoveDisplayExtensionLoginItem>(item)) {
        // This kind adds no fields of its own, so the cast only tests the type and the error is
        // read through the base pointer.
        row->error = item->removeError();
        row->depType = LoginItem;
    } else {
        // Callers must expect null here as well as for a null item.
        return nullptr;
    }
    takeCommonFields(*row, *item);
    return row;
}

// Related items or a non-empty file tree are enough; a tree that exists but counts no items gives
// no children.
bool SelectedFilesVCRowData::hasChildren() const
{
    return !removeList.empty() || (simpleFileTree && simpleFileTree->countOfItems() > 0);
}
