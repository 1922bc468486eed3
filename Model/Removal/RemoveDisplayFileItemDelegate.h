#pragma once

#include "Model/Removal/RemoveDisplayItem.h"
#include "Model/Removal/UnifiedRemoveItemInfoGenerator.h"

#include <QIcon>
#include <QString>

#include <cstdint>

// The object a file row of the review screen stands for: it names the path
// to remove, its size and whether it is gone. The file row removes the path
// itself and tells the delegate afterwards.
class RemoveDisplayFileItemDelegate : public UnifiedRemoveItemInfoGenerator {
public:
    virtual RemoveDisplayItemType removeDisplayItemType() const = 0;
    // None: the row shows the workspace's icon of the path.
    virtual QIcon removeDisplayIcon() const = 0;
    virtual QString removeDisplayName() const = 0;
    virtual QString removeDisplayPath() const = 0;
    virtual int64_t removeDisplayFileSize() const = 0;
    // The size is known, so the row can be removed.
    virtual bool isRemoveDisplayFileSizeCalculated() const = 0;
    // Looked up on the disk.
    virtual bool removeDisplayCheckIsActuallyRemoved() const = 0;
    // The path was removed; on the main queue.
    virtual void onRemoveDisplayFileItemRemoved() = 0;
};
