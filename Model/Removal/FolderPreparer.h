#pragma once

#include "Platform/Foundation/RemovalSession.h"

#include <cstddef>
#include <memory>
#include <vector>

class UnifiedRemoveItem;
class VQLogReferences;

namespace Platform {
class DispatchQueue;
} // namespace Platform

// Opens the folders that a short run's next items will be looked up in
// (Platform::RemovalSession::prepareFolder) on a queue of its own, while the
// remove thread is still moving the entries of the folders before them.
// Only the items that IndependentFileGroups would cut into groups take part,
// and a folder is opened for the first item of a group from the second on:
// no item before it is or holds that folder, by real place or by path, so
// nothing they do changes what the opening finds, and the opening ahead
// gives what an opening at the item would. Like the removal, it touches a
// folder only once the log has the references of the item that needs it.
// Nothing the run decides depends on how far it got: an item whose folder
// is not ready opens it itself, and the session takes a prepared folder
// only when it was opened within the session's short time. Its queue is
// meant to be a background one: opening ahead helps only where a processor
// is spare, and on a busy machine the remove thread comes first.
class FolderPreparer {
public:
    using Items = std::vector<std::shared_ptr<UnifiedRemoveItem>>;
    using Folder = Platform::RemovalSession::Folder;

    explicit FolderPreparer(std::shared_ptr<Platform::DispatchQueue> queue);
    ~FolderPreparer();
    FolderPreparer(const FolderPreparer&) = delete;
    FolderPreparer& operator=(const FolderPreparer&) = delete;

    // Starts preparing the folders of the items from start up to end (not
    // included), which the caller will remove in order; ends the last
    // preparation first. The items must not change meanwhile.
    void begin(
        std::shared_ptr<const Items> items, std::size_t start, std::size_t end, std::shared_ptr<VQLogReferences> log);
    // The folder prepared for the item at the index, when it is ready; the
    // caller is at that item now, so whatever was prepared for an earlier
    // one is dropped. Never waits for a preparation.
    std::shared_ptr<const Folder> takeFor(std::size_t index);
    // Ends the preparation: nothing more is opened for it, and the folders
    // not taken are closed.
    void end();

private:
    struct Preparation;
    static void prepare(Preparation& preparation, const Items& items, VQLogReferences& log);

    const std::shared_ptr<Platform::DispatchQueue> m_queue;
    std::shared_ptr<Preparation> m_current;
};
