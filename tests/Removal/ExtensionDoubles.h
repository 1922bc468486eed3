#pragma once

// Extension items of a path with a size given by the test (it may still be
// unknown), in a group of the program's own kind, selected as the user
// selects them; the review row of an item is the file row of its path.

#include "Model/Extensions/ExtGroups.h"
#include "Model/Extensions/ExtManager.h"
#include "Model/Extensions/GenericExtGroup.h"
#include "Model/Extensions/GenericExtItem.h"
#include "Model/Extensions/SelectionAccess.h"

#include <QFileInfo>

#include <memory>
#include <vector>

namespace ExtensionDoubles {

class TestExtension : public GenericExtItem {
public:
    TestExtension(QString path, uint64_t size, bool sizeCalculated = true)
        : path(path)
        , size(size)
        , sizeCalculated(sizeCalculated)
    {
        setName(QFileInfo(path).fileName());
        setExecutablePath(path);
    }

    uint64_t totalSize() const override { return size; }
    bool totalSizeCalculated() const override { return sizeCalculated; }
    // In the group until the test says otherwise.
    bool isRemoved() const override { return false; }

    int64_t removeDisplayFileSize() const override { return int64_t(size); }
    bool isRemoveDisplayFileSizeCalculated() const override { return sizeCalculated; }
    bool removeDisplayCheckIsActuallyRemoved() const override { return !QFileInfo::exists(path); }

    QString path;
    uint64_t size;
    bool sizeCalculated;
};

class TestExtensionGroup : public GenericExtGroup {
public:
    static std::shared_ptr<TestExtensionGroup> make()
    {
        return create<TestExtensionGroup>(ExtGroupTypeLaunchAgents, QString());
    }
};

// Registers one group holding the extensions, the selected ones selected.
inline std::shared_ptr<TestExtensionGroup> installGroup(
    const std::vector<std::shared_ptr<TestExtension>>& extensions, size_t selectedCount)
{
    auto group = TestExtensionGroup::make();
    ExtManager::sharedManager()->setExtGroups(ExtGroups::initWithGroups({ group }));
    auto access = SelectionAccess::initWithSelectedState(true, nullptr);
    access->allowToChangeSelection();
    for (size_t index = 0; index < extensions.size(); ++index) {
        extensions[index]->setExtGroup(group);
        extensions[index]->listeners().add(group);
        group->addItem(extensions[index]);
        if (index < selectedCount)
            extensions[index]->applySelectionStateWithAccess(access);
    }
    return group;
}

} // namespace ExtensionDoubles
