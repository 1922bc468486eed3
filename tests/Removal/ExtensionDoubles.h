#pragma once

// Extension groups and items as the extension kinds will make them: the
// selection of each item, its total size, and a review row of its path.

#include "Model/Extensions/ExtGroups.h"
#include "Model/Extensions/ExtManager.h"
#include "Model/Extensions/GenericExtGroup.h"
#include "Model/Extensions/GenericExtItem.h"
#include "Model/Removal/RemoveDisplayFileItem.h"
#include "Model/Removal/RemoveDisplayFileItemDelegate.h"

#include <QFileInfo>

#include <memory>
#include <vector>

namespace ExtensionDoubles {

class TestExtension : public GenericExtItem,
                      public RemoveDisplayFileItemDelegate,
                      public std::enable_shared_from_this<TestExtension> {
public:
    TestExtension(QString path, uint64_t size, bool sizeCalculated = true)
        : path(std::move(path))
        , size(size)
        , sizeCalculated(sizeCalculated)
    {
    }

    QString displayName() const override { return QFileInfo(path).fileName(); }
    QString bundleID() const override { return {}; }
    QString displayPath() const override { return path; }
    uint64_t totalSize() const override { return size; }
    bool totalSizeCalculated() const override { return sizeCalculated; }
    std::shared_ptr<RemoveDisplayItem> buildRemoveDisplayItem() override
    {
        return RemoveDisplayFileItem::initWithDelegate(shared_from_this());
    }

    RemoveDisplayItemType removeDisplayItemType() const override { return RemoveDisplayItemTypeExtension; }
    QIcon removeDisplayIcon() const override { return {}; }
    QString removeDisplayName() const override { return displayName(); }
    QString removeDisplayPath() const override { return path; }
    int64_t removeDisplayFileSize() const override { return int64_t(size); }
    bool isRemoveDisplayFileSizeCalculated() const override { return sizeCalculated; }
    bool removeDisplayCheckIsActuallyRemoved() const override { return !QFileInfo::exists(path); }
    void onRemoveDisplayFileItemRemoved() override { }
    std::shared_ptr<RemovedItemDataCollected> generateRemoveDataForSending() const override { return nullptr; }

    QString path;
    uint64_t size;
    bool sizeCalculated;
};

class TestExtensionGroup : public GenericExtGroup {
public:
    QString name() const override { return QStringLiteral("Launch Agents"); }
    std::vector<std::shared_ptr<GenericExtItem>> items() const override { return all; }
    std::vector<std::shared_ptr<GenericExtItem>> selectedItems() const override { return selected; }
    ExtGroupType type() const override { return ExtGroupTypeLaunchAgents; }

    std::vector<std::shared_ptr<GenericExtItem>> all;
    std::vector<std::shared_ptr<GenericExtItem>> selected;
};

// Registers one group holding the extensions, the selected ones selected.
inline std::shared_ptr<TestExtensionGroup> installGroup(
    const std::vector<std::shared_ptr<TestExtension>>& extensions, size_t selectedCount)
{
    auto group = std::make_shared<TestExtensionGroup>();
    for (size_t index = 0; index < extensions.size(); ++index) {
        group->all.push_back(extensions[index]);
        if (index < selectedCount)
            group->selected.push_back(extensions[index]);
    }
    ExtManager::sharedManager()->setExtGroups(ExtGroups::initWithGroups({ group }));
    return group;
}

} // namespace ExtensionDoubles
