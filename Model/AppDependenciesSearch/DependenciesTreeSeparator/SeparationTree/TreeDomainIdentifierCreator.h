#pragma once

#include <memory>

class BundleTreeNode;
class DomainIdentifier;

// Builds the domain identifier a tree node stands for. The sub-roots of the
// domain tree know how their levels spell an identifier; every other node
// passes the question up.
class TreeDomainIdentifierCreator {
public:
    virtual ~TreeDomainIdentifierCreator() = default;

    // The identifier of the node itself; none when it stands for none.
    virtual std::shared_ptr<DomainIdentifier> buildDomainIdentifier() const = 0;
    // The identifier of the given node; none for none.
    virtual std::shared_ptr<DomainIdentifier> buildDomainIdentifierForTreeNode(const BundleTreeNode* node) const = 0;
};
