#pragma once

#include "Platform/Foundation/Error.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class AppDependencyItem;
class RemoveAccumulator;
class UnifiedRemoveFileItem;
class UnifiedRemoveItemListener;

// Anything the removal engine removes and that reports back: related files,
// extension items and the file rows of the review screen.
//
// The item shares itself with its remover and listener, so it owns the one
// enable_shared_from_this of its hierarchy (the interfaces that extend it
// inherit it virtually); an implementer must not add another, or
// shared_from_this() stops working for every part of the object.
class UnifiedRemoveItem : public std::enable_shared_from_this<UnifiedRemoveItem> {
public:
    virtual ~UnifiedRemoveItem() = default;

    // Starts the removal. The item, or the remover it hands itself to, tells
    // the listener exactly once, on any thread. An item that knows no way to
    // remove itself reports a failure at once, so that a run never waits for
    // it.
    virtual void removeItemWithListener(const std::shared_ptr<UnifiedRemoveItemListener>& listener);

    // The item as the file item that removeItemWithListener() hands, and
    // only hands, to UnifiedFileRemover::removeItem, which reports before it
    // returns; none for any other way of removal. The engine removes such
    // items of independent folders on two threads at once.
    virtual const UnifiedRemoveFileItem* fileItemRemovedAtOnce() const { return nullptr; }

    // The item as the related file it is, whatever way it removes itself;
    // none for any other item. The log asks every item of a run, before
    // the first goes: a cast through this virtual base searches the class
    // hierarchy at each call.
    virtual const AppDependencyItem* asRelatedFile() const { return nullptr; }

    // The outcome, told by the engine after the listener heard it; told once
    // more, with success, when a later retry removed an item that had failed.
    virtual void onUnifiedRemoveItemRemoveCompleted(bool success, const std::optional<Platform::Error>& error)
    {
        (void)success;
        (void)error;
    }

    // While one lives on a thread, the outcomes told there come one after
    // another (the engine tells a whole run's so): an implementer that hands
    // each outcome on to another thread may hold them and hand them on
    // together once the outermost one on the thread ends, in their order.
    class OutcomesTogether {
    public:
        OutcomesTogether();
        ~OutcomesTogether();
        OutcomesTogether(const OutcomesTogether&) = delete;
        OutcomesTogether& operator=(const OutcomesTogether&) = delete;

        // Whether one lives on this thread.
        static bool isOpen();
        // Runs `handOn` on this thread when the outermost one ends (at once
        // when none lives).
        static void whenClosed(std::function<void()> handOn);
    };

    // What must follow an item's removal, done when the item is found
    // removed without its own removal having done it (a later retry removed
    // what had failed, or the review finds it gone already), before it
    // counts as removed. An error keeps it not removed, for that reason.
    virtual std::optional<Platform::Error> finishRemovalFoundDone() { return std::nullopt; }

    // Called on every item of a run before any is removed, to register what
    // must happen first (applications to close, locked files to unlock).
    virtual void onUnifiedRemoverPrepareForRemove(const std::shared_ptr<RemoveAccumulator>& accumulator)
    {
        (void)accumulator;
    }
};
