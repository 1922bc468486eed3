#pragma once

// Extension groups of every kind filled with items that stand for files
// without being on the disk: a name, a path, a size that may still be
// unknown, an enabled state, a new mark and a selection. The groups and
// the items are the program's own bases; only the scan and the disk are
// left out.

#include "Model/Extensions/ExtGroups.h"
#include "Model/Extensions/ExtManager.h"
#include "Model/Extensions/GenericExtGroup.h"
#include "Model/Extensions/GenericExtItem.h"
#include "Model/Extensions/SelectionAccess.h"

#include <QFileInfo>

#include <functional>
#include <memory>
#include <vector>

namespace ExtensionGroupsDoubles {

class Item : public GenericExtItem {
public:
    static std::shared_ptr<Item> make(const std::shared_ptr<GenericExtGroup>& group, const QString& path, uint64_t size)
    {
        auto item = std::make_shared<Item>();
        item->initWithGroup(group);
        item->setName(QFileInfo(path).fileName());
        item->setExecutablePath(path);
        item->setCanBeDisabled(true);
        item->m_size = size;
        item->setIsEnabled(true);
        return item;
    }

    uint64_t totalSize() const override { return m_size; }
    bool totalSizeCalculated() const override { return m_sizeCalculated; }
    bool isCanBeSelected() const override { return m_canBeSelected && GenericExtItem::isCanBeSelected(); }
    // Nothing is on the disk: the item is there until it is told otherwise.
    bool isRemoved() const override { return m_removed; }

    // Changes told to the listeners as the item's own changes are.
    void setSizeCalculated(bool calculated)
    {
        change([calculated](Item& item) { item.m_sizeCalculated = calculated; });
    }
    void setCanBeSelected(bool canBeSelected)
    {
        change([canBeSelected](Item& item) { item.m_canBeSelected = canBeSelected; });
    }
    void clearPath()
    {
        change([](Item& item) { item.setExecutablePath(QString()); });
    }
    void setRemoved(bool removed) { m_removed = removed; }
    // Selects it as the user does once the confirmation allowed it.
    void select(bool selected)
    {
        auto access = SelectionAccess::initWithSelectedState(selected, nullptr);
        access->allowToChangeSelection();
        applySelectionStateWithAccess(access);
    }

private:
    void change(const std::function<void(Item&)>& edit)
    {
        notifyListenersThatWillChanged();
        edit(*this);
        notifyListenersThatWasChanged();
    }

    uint64_t m_size = 0;
    bool m_sizeCalculated = true;
    bool m_canBeSelected = true;
    bool m_removed = false;
};

class Group : public GenericExtGroup {
public:
    static std::shared_ptr<Group> make(ExtGroupType kind) { return create<Group>(kind, QString()); }

    // Items named after the group, of `size` bytes each; the first
    // `selectedCount` selected.
    void fill(int count, uint64_t size, int selectedCount = 0)
    {
        clearContent();
        all.clear();
        for (int index = 0; index < count; ++index) {
            const auto item = ExtensionGroupsDoubles::Item::make(
                shared_from_this(), QStringLiteral("/Library/Kind%1/item%2.plist").arg(int(type())).arg(index), size);
            all.push_back(item);
            addItem(item);
            if (index < selectedCount)
                item->select(true);
        }
    }
    // Tells the rows that show the group.
    void changed()
    {
        notifyThatGroupWillChange();
        notifyThatGroupDidChange();
    }

    std::vector<std::shared_ptr<ExtensionGroupsDoubles::Item>> all;
};

// One group of every kind, registered in kind order (not display order).
inline std::vector<std::shared_ptr<Group>> installAllKinds()
{
    std::vector<std::shared_ptr<Group>> groups;
    ExtGroups::Groups registered;
    for (uint32_t kind = ExtGroupTypeLaunchAgents; kind < ExtGroupTypeNone; ++kind) {
        groups.push_back(Group::make(ExtGroupType(kind)));
        registered.push_back(groups.back());
    }
    ExtManager::sharedManager()->setExtGroups(ExtGroups::initWithGroups(registered));
    return groups;
}

} // namespace ExtensionGroupsDoubles
