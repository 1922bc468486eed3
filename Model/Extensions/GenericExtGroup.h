#pragma once

#include "Model/Extensions/ExtGroupType.h"

#include <QString>

#include <memory>
#include <vector>

class GenericExtItem;

// The base of every extension group: one kind of extension with its items.
class GenericExtGroup {
public:
    virtual ~GenericExtGroup() = default;

    virtual QString name() const = 0;
    virtual std::vector<std::shared_ptr<GenericExtItem>> items() const = 0;
    // Every item, also those the user put on the skip list; groups that
    // skip nothing have only their items.
    virtual std::vector<std::shared_ptr<GenericExtItem>> itemsWithSkippedItems() const { return items(); }
    virtual ExtGroupType type() const = 0;
    // The items the user selected for removal.
    virtual std::vector<std::shared_ptr<GenericExtItem>> selectedItems() const { return {}; }
    // Registers an application's browser app extension; groups of other
    // kinds ignore it.
    virtual void addSafariAppExtensionAtPath(const QString& extensionPath, const QString& ofAppAtPath)
    {
        (void)extensionPath;
        (void)ofAppAtPath;
    }
};
