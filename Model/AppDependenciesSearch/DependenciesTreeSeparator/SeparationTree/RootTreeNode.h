#pragma once

#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleTreeNode.h"

#include <QStringList>

#include <memory>

class RootTreeForOtherIdentifier;
class RootTreeWithBundleIdentifier;

// The root of a separation's domain tree. Its only children are the two
// sub-roots: one for bundle identifiers, one ("custom") for every other kind
// of domain identifier.
class RootTreeNode : public BundleTreeNode {
public:
    // The root with both sub-roots added, the bundle sub-root first.
    static std::shared_ptr<RootTreeNode> initWithParent(
        const std::shared_ptr<BundleTreeNode>& parent, const std::shared_ptr<BundleTreeListener>& listener);

    RootTreeNode(const std::shared_ptr<BundleTreeNode>& parent, const std::shared_ptr<BundleTreeListener>& listener);

    const std::shared_ptr<RootTreeWithBundleIdentifier>& rootTreeWithBundleIdentifier() const
    {
        return m_rootTreeWithBundleIdentifier;
    }
    const std::shared_ptr<RootTreeForOtherIdentifier>& rootTreeForOtherIdentifier() const
    {
        return m_rootTreeForOtherIdentifier;
    }

    // The bundle sub-root for a bundle identifier, the other one for any
    // other identifier.
    std::shared_ptr<BundleTreeNode> subRootTreeNodeFor(const std::shared_ptr<DomainIdentifier>& domain) const;
    // A bundle identifier's components as spelt, empty ones included; the
    // unique identifier alone for any other kind; empty for none.
    static QStringList treeLevelsForDomainIdentifier(const std::shared_ptr<DomainIdentifier>& domain);

private:
    std::shared_ptr<RootTreeWithBundleIdentifier> m_rootTreeWithBundleIdentifier;
    std::shared_ptr<RootTreeForOtherIdentifier> m_rootTreeForOtherIdentifier;
};
