#pragma once

#include "Model/Removal/FinderRemoverItem.h"

#include <memory>

class UnifiedRemoveErrorInfo;
class UnifiedRemoveFileItem;

// A file that failed in the removal run, examined for the privileged
// retry: the item and its failure, and why its path resisted.
class RootFileRemoveItem : public FinderRemoverItem {
    struct PassKey { };

public:
    static std::shared_ptr<RootFileRemoveItem> initWithFileItem(
        std::shared_ptr<UnifiedRemoveFileItem> fileItem, std::shared_ptr<UnifiedRemoveErrorInfo> errorInfo);
    RootFileRemoveItem(
        PassKey, std::shared_ptr<UnifiedRemoveFileItem> fileItem, std::shared_ptr<UnifiedRemoveErrorInfo> errorInfo);

    const std::shared_ptr<UnifiedRemoveFileItem>& fileItem() const { return m_fileItem; }
    const std::shared_ptr<UnifiedRemoveErrorInfo>& errorInfo() const { return m_errorInfo; }

private:
    const std::shared_ptr<UnifiedRemoveFileItem> m_fileItem;
    const std::shared_ptr<UnifiedRemoveErrorInfo> m_errorInfo;
};
