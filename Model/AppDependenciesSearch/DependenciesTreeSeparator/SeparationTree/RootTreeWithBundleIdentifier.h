#pragma once

#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleTreeNode.h"

// The sub-root of the domains named by bundle identifiers: one level per
// dot-separated component below it, and a node's full name is its bundle
// identifier.
class RootTreeWithBundleIdentifier : public BundleTreeNode {
public:
    RootTreeWithBundleIdentifier(
        const std::shared_ptr<BundleTreeNode>& parent, const std::shared_ptr<BundleTreeListener>& listener);

    // The levels below start again at 1.
    int32_t getLevel() const override { return 0; }
    // A bundle identifier of the node's full name; none for the sub-root.
    std::shared_ptr<DomainIdentifier> buildDomainIdentifierForTreeNode(const BundleTreeNode* node) const override;
};
