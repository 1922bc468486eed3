#pragma once

#include "Model/Removal/SelectedFilesGroups.h"

#include <QString>

#include <memory>
#include <vector>

class RemoveDisplayItem;

// The grouping during and after a removal: the rows not (yet) removed
// first, then the removed ones, under the headers the screen names. Main
// thread only.
class SelectedFilesGroupsByRemoveStatus : public SelectedFilesGroups {
public:
    using Items = std::vector<std::shared_ptr<RemoveDisplayItem>>;

    void addItemsFrom(const std::shared_ptr<RemoverDisplayInfo>& info) override;
    void addTo(RemoveDisplayItemsContainer& container) const override;

    const QString& notRemovedItemsGroupName() const { return m_notRemovedItemsGroupName; }
    void setNotRemovedItemsGroupName(QString name) { m_notRemovedItemsGroupName = std::move(name); }
    const QString& removedItemsGroupName() const { return m_removedItemsGroupName; }
    void setRemovedItemsGroupName(QString name) { m_removedItemsGroupName = std::move(name); }
    const Items& removedItems() const { return m_removedItems; }
    const Items& notRemovedItems() const { return m_notRemovedItems; }

private:
    QString m_notRemovedItemsGroupName = QStringLiteral("");
    QString m_removedItemsGroupName = QStringLiteral("");
    Items m_removedItems;
    Items m_notRemovedItems;
};
