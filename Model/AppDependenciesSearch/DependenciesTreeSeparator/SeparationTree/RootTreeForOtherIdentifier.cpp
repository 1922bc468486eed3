/*
 * Names the sub-root for identifiers that are not bundle identifiers, and turns a node's full name
 * back into its identifier by cutting the sub-root's own level off.
 */
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/RootTreeForOtherIdentifier.h"

#include "Model/AppDependenciesSearch/DomainIdentifierBuilder.h"

RootTreeForOtherIdentifier::RootTreeForOtherIdentifier(
    const std::shared_ptr<BundleTreeNode>& parent, const std::shared_ptr<BundleTreeListener>& listener)
    : BundleTreeNode(LevelName, parent, listener)
{
}

std::shared_ptr<DomainIdentifier> RootTreeForOtherIdentifier::buildDomainIdentifierForTreeNode(
    const BundleTreeNode* node) const
{
    if (!node)
        return nullptr;
    static const QString prefix = LevelName + QLatin1Char('.');
    QString uniqueIdentifier = node->getFullName();
    // Cuts one leading prefix only: "custom.abc" gives "abc", and "custom.custom.abc" gives
    // "custom.abc".
    if (uniqueIdentifier.startsWith(prefix))
        uniqueIdentifier.remove(0, prefix.size());
    return DomainIdentifierBuilder::shared().restoreDomainIdentifierByUniqueIdentifier(uniqueIdentifier);
}
