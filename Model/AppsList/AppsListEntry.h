#pragma once

#include "Core/Listeners.h"
#include "Model/AppsList/AppItemDataListener.h"
#include "Model/AppsList/AppsContainer.h"
#include "Model/AppsList/AppsListItem.h"

#include <QDateTime>

#include <cstdint>
#include <memory>

class AppsList;
class AppsListSorter;
class DomainGroupIdentifier;

// An application item as the applications lists keep, sort and show it:
// the item's common interface plus what a list needs to file it (its group,
// its new flag, its data listeners) and to sort it.
class AppsListEntry : public AppsContainer, public AppsListItem {
public:
    // The list that holds the item (the one its dependencies container
    // reports to), or none.
    virtual std::shared_ptr<AppsList> getList() const = 0;
    // The group that shows this item as a member, or none.
    virtual std::shared_ptr<AppsListEntry> parent() const = 0;
    // The group the item belongs to; a list that receives the item puts it
    // back into that group.
    virtual std::shared_ptr<DomainGroupIdentifier> preferedGroupIdentifier() const = 0;
    virtual Listeners<AppItemDataListener>& listeners() = 0;
    virtual bool isNewest() const = 0;
    // Invalid when unknown.
    virtual QDateTime getLastAccessDate() const = 0;

    // A group sorts its own members; a single item has nothing to sort.
    virtual void prepareForSortWithSorter(const AppsListSorter& sorter, int32_t sortType)
    {
        (void)sorter;
        (void)sortType;
    }
    // Membership of a group; only group items take members.
    virtual void add(const std::shared_ptr<AppsListEntry>& member) { (void)member; }
    virtual void remove(const std::shared_ptr<AppsListEntry>& member) { (void)member; }
};
