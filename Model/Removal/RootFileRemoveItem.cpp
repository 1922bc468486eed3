/*
 * Builds the retry entry by pairing a failed file item with its error and handing the item's path
 * to the base class.
 */
#include "Model/Removal/RootFileRemoveItem.h"

#include "Model/Removal/UnifiedRemoveErrorInfo.h"
#include "Model/Removal/UnifiedRemoveFileItem.h"

std::shared_ptr<RootFileRemoveItem> RootFileRemoveItem::initWithFileItem(
    std::shared_ptr<UnifiedRemoveFileItem> fileItem, std::shared_ptr<UnifiedRemoveErrorInfo> errorInfo)
{
    return std::make_shared<RootFileRemoveItem>(PassKey {}, std::move(fileItem), std::move(errorInfo));
}

// The base is initialised before the members, so the path is read before fileItem is moved from; a
// null item gives a null path.
RootFileRemoveItem::RootFileRemoveItem(
    PassKey, std::shared_ptr<UnifiedRemoveFileItem> fileItem, std::shared_ptr<UnifiedRemoveErrorInfo> errorInfo)
    : FinderRemoverItem(fileItem ? fileItem->getUnifiedRemoveFileItemPath() : QString())
    , m_fileItem(std::move(fileItem))
    , m_errorInfo(std::move(errorInfo))
{
}
