#pragma once

#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleTreeNode.h"

#include <QString>

// The sub-root "custom" of the domains that are not bundle identifiers
// (custom, group and child identifiers): each is one level below it, named
// by its unique identifier.
class RootTreeForOtherIdentifier : public BundleTreeNode {
public:
    static inline const QString LevelName = QStringLiteral("custom");

    RootTreeForOtherIdentifier(
        const std::shared_ptr<BundleTreeNode>& parent, const std::shared_ptr<BundleTreeListener>& listener);

    int32_t getLevel() const override { return 0; }
    // The identifier restored from the node's full name without the leading
    // "custom."; none for the sub-root itself.
    std::shared_ptr<DomainIdentifier> buildDomainIdentifierForTreeNode(const BundleTreeNode* node) const override;
};
