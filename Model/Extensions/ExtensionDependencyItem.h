/*
 * Joins three roles in one object: a file found by the dependency search, the listener for its
 * size, and the source of what the removal list shows. The size result fills two fields that the
 * removal getters then read, so a size means something only once its flag is set. Objects have to
 * be owned by a shared_ptr, since they pass themselves on to the size task, the removal item and
 * the parent.
 */
#pragma once

#include "Core/SimpleSizeCalculationTaskListener.h"
#include "Model/Removal/RemoveDisplayFileItemDelegate.h"

#include <QString>

#include <cstdint>
#include <memory>

class DepFileItem;
class ExtensionDependencyItemParent;
class FileItem;
class RemoveDisplayItem;

// One file the scan found for an extension: shown under the extension,
// measured, and removed with it. Holds its extension weakly.
class ExtensionDependencyItem : public SimpleSizeCalculationTaskListener,
                                public RemoveDisplayFileItemDelegate,
                                public std::enable_shared_from_this<ExtensionDependencyItem> {
public:
    // Starts measuring the file at once.
    static std::shared_ptr<ExtensionDependencyItem> initWithDepFileItem(
        const std::shared_ptr<DepFileItem>& item, const std::shared_ptr<ExtensionDependencyItemParent>& parent);
    // Sets neither a parent nor a size task; initWithDepFileItem() does both. It is public because
    // std::make_shared has to reach it.
    explicit ExtensionDependencyItem(std::shared_ptr<DepFileItem> item);

    const std::shared_ptr<DepFileItem>& item() const { return m_item; }
    std::shared_ptr<FileItem> fileItem() const;
    // A null string when there is no item.
    QString path() const;
    uint64_t fileSize() const { return m_fileSize; }
    bool isFileSizeCalculated() const { return m_isFileSizeCalculated; }
    // The file no longer exists.
    bool isRemoved() const;
    std::shared_ptr<RemoveDisplayItem> buildRemoveDisplayItem();

    void onSimpleSizeCalculationTaskComplete(const std::shared_ptr<SimpleSizeCalculationTask>& task) override;

    RemoveDisplayItemType removeDisplayItemType() const override { return RemoveDisplayItemTypeExtension; }
    QIcon removeDisplayIcon() const override { return {}; }
    QString removeDisplayName() const override;
    QString removeDisplayPath() const override { return path(); }
    // The stored size is unsigned and this one signed; values up to 2^63-1 pass unchanged.
    int64_t removeDisplayFileSize() const override { return int64_t(m_fileSize); }
    bool isRemoveDisplayFileSizeCalculated() const override { return m_isFileSizeCalculated; }
    // Asks the disk at each call instead of keeping a state, so it also notices a file deleted by
    // other means.
    bool removeDisplayCheckIsActuallyRemoved() const override { return isRemoved(); }
    void onRemoveDisplayFileItemRemoved() override;
    // The found bundle's own record; none for other files.
    std::shared_ptr<RemovedItemDataCollected> generateRemoveDataForSending() const override;

private:
    const std::shared_ptr<DepFileItem> m_item;
    std::weak_ptr<ExtensionDependencyItemParent> m_parent;
    // 0 both before measuring and for an empty file; m_isFileSizeCalculated tells the two apart.
    uint64_t m_fileSize = 0;
    bool m_isFileSizeCalculated = false;
};
