#pragma once

#include "Model/Extensions/ExtGroupType.h"

#include <QImage>
#include <QString>

#include <memory>

class ExtSkipItem;
class ExtSkipItemGenerator;

// What the extension skip list needs of an extension group: its kind, and
// moving one of its items between its listed and its skipped items so that
// it matches the list.
class ExtSkipListGroup {
public:
    virtual ~ExtSkipListGroup() = default;
    virtual ExtGroupType type() const = 0;
    virtual void updateSkippedItem(const std::shared_ptr<ExtSkipItemGenerator>& item) = 0;
};

// An extension item as the skip list sees it; every extension item
// implements it.
class ExtSkipItemGenerator {
public:
    virtual ~ExtSkipItemGenerator() = default;
    // The extension item itself; none once it is gone.
    virtual std::shared_ptr<ExtSkipItemGenerator> skipItemOriginalItem() = 0;
    // The group that holds the item; none when it has none.
    virtual std::shared_ptr<ExtSkipListGroup> skipItemExtGroup() = 0;
    // A new entry made with ExtSkipItem::initWithGenerator() and the item.
    virtual std::shared_ptr<ExtSkipItem> generateSkipItem() = 0;
    // The group identifier of the item's group, ":" and a part that tells
    // the item apart (its path, for most); null when it has no such part.
    virtual QString skipItemUniqueIdentifier() = 0;
    virtual QString skipItemDisplayName() = 0;
    virtual QString skipItemPath() = 0;
    virtual QImage skipItemIcon() = 0;
};
