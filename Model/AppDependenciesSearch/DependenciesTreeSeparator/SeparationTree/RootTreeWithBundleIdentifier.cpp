/*
 * Gives the bundle identifiers a sub-root with an empty level name, so that a node's full name can
 * serve directly as its bundle identifier, with no prefix to cut off.
 */
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/RootTreeWithBundleIdentifier.h"

#include "Model/AppDependenciesSearch/DomainBundleIdentifier.h"

RootTreeWithBundleIdentifier::RootTreeWithBundleIdentifier(
    const std::shared_ptr<BundleTreeNode>& parent, const std::shared_ptr<BundleTreeListener>& listener)
    : BundleTreeNode(QString(""), parent, listener)
{
}

std::shared_ptr<DomainIdentifier> RootTreeWithBundleIdentifier::buildDomainIdentifierForTreeNode(
    const BundleTreeNode* node) const
{
    return node ? DomainBundleIdentifier::initWithBundleId(node->getFullName()) : nullptr;
}
