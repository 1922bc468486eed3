#pragma once

#include <memory>

class FileItem;

// The parent link and the change channel of a file tree. A child node's
// listener is its parent node; a root's listener is whoever watches the
// tree. Every node passes additions and removals on to its own listener, so
// the root's listener hears of every change with the node concerned and its
// direct parent.
class FileItemListener {
public:
    virtual ~FileItemListener() = default;

    // The node to take as the parent of a node whose listener this is; an
    // outside listener of a root answers none.
    virtual std::shared_ptr<FileItem> getFileItemParent() { return nullptr; }
    virtual void onAddedFileItem(const std::shared_ptr<FileItem>& /*item*/, const std::shared_ptr<FileItem>& /*parent*/)
    {
    }
    virtual void onRemovedFileItem(
        const std::shared_ptr<FileItem>& /*item*/, const std::shared_ptr<FileItem>& /*parent*/)
    {
    }
};
