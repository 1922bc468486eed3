#pragma once

#include <memory>

class BundleDepFileItem;
class BundleTreeNode;

// Hears of every node and application added in and below a tree node. Each
// node passes the events on to its own listener, so they all reach the
// separator at the root.
class BundleTreeListener {
public:
    virtual ~BundleTreeListener() = default;

    virtual void onAddedSubBundleTree(const std::shared_ptr<BundleTreeNode>& node) = 0;
    virtual void onAddedBundleDepItem(
        const std::shared_ptr<BundleDepFileItem>& bundle, const std::shared_ptr<BundleTreeNode>& addedToTree)
        = 0;
};
