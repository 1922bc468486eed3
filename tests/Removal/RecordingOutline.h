#pragma once

#include "Model/Removal/RemoveDisplayItem.h"
#include "Model/Removal/RemoveDisplayItemsContainer.h"

#include <QStringList>

// The outline as the review screen's data controller fills it: a header
// line ("# " and the name) and the rows' names, nothing for an empty group.
class RecordingOutline : public RemoveDisplayItemsContainer {
public:
    void addFileGroupWithName(const QString& name, const Items& items) override
    {
        if (name.isEmpty() || items.empty())
            return;
        lines << QStringLiteral("# ") + name;
        addFileGroupItems(items);
    }
    void addFileGroupItems(const Items& items) override
    {
        for (const auto& item : items)
            lines << item->getCachedName();
    }
    QStringList lines;
};
