#include "Model/Removal/FinderRemoveDataInfo.h"

#include "Model/Removal/FinderRemoverItem.h"

std::shared_ptr<FinderRemoveDataInfo> FinderRemoveDataInfo::buildUsing(const std::shared_ptr<FinderRemoverItem>& item)
{
    // Nothing was there when the item was examined: whatever is there now
    // arrived since and was never examined.
    if (!item || item->path().isEmpty() || !item->identity())
        return nullptr;
    Platform::FileReference reference(item->path());
    if (reference.isNull() || *item->identity() != reference.identity())
        return nullptr;
    return std::make_shared<FinderRemoveDataInfo>(item, item->path(), std::move(reference));
}

FinderRemoveDataInfo::FinderRemoveDataInfo(
    std::shared_ptr<FinderRemoverItem> item, QString path, Platform::FileReference referenceURL)
    : m_item(std::move(item))
    , m_path(std::move(path))
    , m_referenceURL(std::move(referenceURL))
{
}
