#pragma once

class GenericExtGroup;

// Told around every change of a group's items, sort or content, and when
// one of its items was enabled or disabled. Held weakly by the group; every
// operation is optional. Main thread.
class GenericExtGroupListener {
public:
    virtual ~GenericExtGroupListener() = default;
    virtual void onGroupWillChange(GenericExtGroup& group) { (void)group; }
    virtual void onGroupDidChange(GenericExtGroup& group) { (void)group; }
    virtual void onGroupMemberEnableStateChanged(GenericExtGroup& group) { (void)group; }
    // A scan ahead of the group's turn has completed, or the items its
    // scanner reports after its completion are in: what the group will hold
    // after its turn may be known now (GenericExtGroup::itemsKnownAheadOfTurn).
    virtual void onGroupItemsMayBeKnown(GenericExtGroup& group) { (void)group; }
};
