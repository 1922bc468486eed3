#pragma once

#include <memory>

class AppItemListener;
class AppsContainer;
class DomainIdentifier;

// What application items ask of the owner of the applications lists: which
// list is which, finding and creating items in a list, and taking items out
// of their list or moving them to another one.
//
// A list is known to the items as the listener of their related files (the
// list that adds an item sets itself there), so a list is named here by that
// listener. The owner of the lists registers itself; without one, items are
// never moved and groups find no applications.
class AppItemListsOwner {
public:
    using List = std::shared_ptr<AppItemListener>;

    virtual ~AppItemListsOwner() = default;

    // The applications list and the leftovers list.
    virtual List getList() const = 0;
    virtual List getLeftovers() const = 0;
    // The item with that identifier in the applications list, then in the
    // leftovers list; none when neither holds one.
    virtual std::shared_ptr<AppsContainer> appByIdentifier(
        const std::shared_ptr<DomainIdentifier>& identifier) const = 0;
    // The item the list holds under that identifier, or none.
    virtual std::shared_ptr<AppsContainer> getAppWithIdentifier(
        const List& list, const std::shared_ptr<DomainIdentifier>& identifier) const = 0;
    // The item the list holds under that identifier, created and added when
    // the list holds none.
    virtual std::shared_ptr<AppsContainer> addAppWithIdentifier(
        const List& list, const std::shared_ptr<DomainIdentifier>& identifier)
        = 0;
    // Takes the item out of that list's model (and out of its group).
    virtual void removeFromModelAppItem(const List& list, const std::shared_ptr<AppsContainer>& item) = 0;
    // Takes the item out of whichever list holds it.
    virtual void removeFromModelAppItem(const std::shared_ptr<AppsContainer>& item) = 0;
    // Moves the item from its list to the given one; with no list the item
    // only leaves its own.
    virtual void moveAppItem(const std::shared_ptr<AppsContainer>& item, const List& list) = 0;

    // Held weakly: the owner lives as long as the lists do.
    static std::shared_ptr<AppItemListsOwner> GetInstance();
    static void setInstance(const std::shared_ptr<AppItemListsOwner>& owner);
};
