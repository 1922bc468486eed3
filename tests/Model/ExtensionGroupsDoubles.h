#pragma once

// Extension groups of every kind with items as the extension kinds will
// make them: a name, a path, a size that may still be unknown, an enabled
// state, a new mark and a selection.

#include "Model/Extensions/ExtGroups.h"
#include "Model/Extensions/ExtManager.h"
#include "Model/Extensions/GenericExtGroup.h"
#include "Model/Extensions/GenericExtItem.h"

#include <QFileInfo>

#include <memory>
#include <vector>

namespace ExtensionGroupsDoubles {

class Item : public GenericExtItem {
public:
    Item(QString path, uint64_t size)
        : path(std::move(path))
        , size(size)
    {
    }
    QString displayName() const override { return QFileInfo(path).fileName(); }
    QString bundleID() const override { return {}; }
    QString displayPath() const override { return path; }
    uint64_t totalSize() const override { return size; }
    bool totalSizeCalculated() const override { return sizeCalculated; }
    bool isEnabled() const override { return enabled; }
    bool isNewest() const override { return newest; }
    void setIsNewest(bool isNewest) override { newest = isNewest; }
    bool isCanBeSelected() const override { return canBeSelected && GenericExtItem::isCanBeSelected(); }

    QString path;
    uint64_t size;
    bool sizeCalculated = true;
    bool enabled = true;
    bool newest = false;
    bool canBeSelected = true;
};

class Group : public GenericExtGroup {
public:
    explicit Group(ExtGroupType kind)
        : kind(kind)
    {
    }
    QString name() const override { return QString::number(kind); }
    std::vector<std::shared_ptr<GenericExtItem>> items() const override { return { all.begin(), all.end() }; }
    std::vector<std::shared_ptr<GenericExtItem>> selectedItems() const override
    {
        return { selected.begin(), selected.end() };
    }
    ExtGroupType type() const override { return kind; }
    bool isScanning() const override { return scanning; }
    QIcon icon() const override { return groupIcon; }
    void deselectAll() override { selected.clear(); }
    void addAllToSkipList() override { ++addedToSkipList; }

    // Items named after the group, of `size` bytes each; the first
    // `selectedCount` selected.
    void fill(int count, uint64_t size, int selectedCount = 0)
    {
        all.clear();
        selected.clear();
        for (int index = 0; index < count; ++index) {
            all.push_back(
                std::make_shared<Item>(QStringLiteral("/Library/Kind%1/item%2.plist").arg(int(kind)).arg(index), size));
            if (index < selectedCount)
                selected.push_back(all.back());
        }
    }
    // Tells the rows that show the group.
    void changed()
    {
        notifyListenersWillChange();
        notifyListenersDidChange();
    }

    ExtGroupType kind;
    std::vector<std::shared_ptr<Item>> all;
    std::vector<std::shared_ptr<Item>> selected;
    bool scanning = false;
    QIcon groupIcon;
    int addedToSkipList = 0;
};

// One group of every kind, registered in kind order (not display order).
inline std::vector<std::shared_ptr<Group>> installAllKinds()
{
    std::vector<std::shared_ptr<Group>> groups;
    ExtGroups::Groups registered;
    for (uint32_t kind = ExtGroupTypeLaunchAgents; kind < ExtGroupTypeNone; ++kind) {
        groups.push_back(std::make_shared<Group>(ExtGroupType(kind)));
        registered.push_back(groups.back());
    }
    ExtManager::sharedManager()->setExtGroups(ExtGroups::initWithGroups(registered));
    return groups;
}

} // namespace ExtensionGroupsDoubles
