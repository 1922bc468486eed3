/*
 * Builds the top of the domain tree and decides where an identifier goes: one method picks the
 * sub-root by the identifier's type, the other splits it into the level names below that sub-root.
 * Both test for the same type, so they must change together.
 */
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/RootTreeNode.h"

#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/RootTreeForOtherIdentifier.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/RootTreeWithBundleIdentifier.h"
#include "Model/AppDependenciesSearch/DomainBundleIdentifier.h"

RootTreeNode::RootTreeNode(
    const std::shared_ptr<BundleTreeNode>& parent, const std::shared_ptr<BundleTreeListener>& listener)
    : BundleTreeNode(QString(""), parent, listener)
{
}

std::shared_ptr<RootTreeNode> RootTreeNode::initWithParent(
    const std::shared_ptr<BundleTreeNode>& parent, const std::shared_ptr<BundleTreeListener>& listener)
{
    // The sub-roots need a shared pointer to the root as parent and listener, which the root's
    // constructor cannot give yet. They must have both before addSubNode, which refuses a node
    // with any other parent or listener.
    auto root = std::make_shared<RootTreeNode>(parent, listener);
    root->m_rootTreeWithBundleIdentifier = std::make_shared<RootTreeWithBundleIdentifier>(root, root);
    root->m_rootTreeForOtherIdentifier = std::make_shared<RootTreeForOtherIdentifier>(root, root);
    root->addSubNode(root->m_rootTreeWithBundleIdentifier);
    root->addSubNode(root->m_rootTreeForOtherIdentifier);
    return root;
}

std::shared_ptr<BundleTreeNode> RootTreeNode::subRootTreeNodeFor(const std::shared_ptr<DomainIdentifier>& domain) const
{
    // The cast also fails for no identifier, which therefore gets the "custom" sub-root.
    if (std::dynamic_pointer_cast<DomainBundleIdentifier>(domain))
        return m_rootTreeWithBundleIdentifier;
    return m_rootTreeForOtherIdentifier;
}

QStringList RootTreeNode::treeLevelsForDomainIdentifier(const std::shared_ptr<DomainIdentifier>& domain)
{
    if (!domain)
        return {};
    // "com..app" gives "com", "" and "app".
    if (const auto bundle = std::dynamic_pointer_cast<DomainBundleIdentifier>(domain))
        return bundle->bundleIdentifier().split(QLatin1Char('.'), Qt::KeepEmptyParts);
    // Not split at dots, so the identifier stays a single level.
    return { domain->uniqueIdentifier() };
}
