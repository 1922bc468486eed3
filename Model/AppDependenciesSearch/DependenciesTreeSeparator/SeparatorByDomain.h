#pragma once

#include <QHash>
#include <QString>

#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class BundleTreeNode;
class DepFileItem;
class RootTreeNode;

// Assigns a found file to the domain-tree node whose bundle identifier the
// file's name spells (wholly, or somewhere inside it).
//
// Used on the separator's working queue. The search inside a name follows the
// tree from every "." of the name instead of testing every node, so it costs
// a few lookups per character of the name, however large the tree.
class SeparatorByDomain {
public:
    using NodeSet = std::unordered_set<std::shared_ptr<BundleTreeNode>>;

    static std::shared_ptr<SeparatorByDomain> initWithRootTreeNode(const std::shared_ptr<RootTreeNode>& root);
    explicit SeparatorByDomain(const std::shared_ptr<RootTreeNode>& root);

    // A node added to the tree: it joins the search's index of its parent's
    // children. The search reads the tree itself otherwise.
    void registedBundleNode(const std::shared_ptr<BundleTreeNode>& node);
    void prepareForStartFindAllDependenciesFiles();

    // Types 3 (full domain) and 1 (part of a domain); nothing for other types
    // or for a file that is already assigned.
    void separateItem(const std::shared_ptr<DepFileItem>& item, int32_t usingType);

    // A group container's or application group's name without the team
    // identifier (ten upper-case letters and digits, then ".") or the
    // "group." it begins with: the identifier after them decides. The text
    // itself when it has neither.
    static QString withoutGroupPrefixes(const QString& identifier);
    // Whether the name begins with a team identifier and ".".
    static bool hasTeamPrefix(const QString& name);
    static constexpr qsizetype TeamIdentifierLength = 10;

    // The node every "."-separated piece of the name leads to; none when a
    // piece leads nowhere.
    std::shared_ptr<BundleTreeNode> findTreeNodeUsingFullDomainName(const QString& name) const;
    std::shared_ptr<BundleTreeNode> findTreeNodeUsingFullDomainSearchForItem(
        const std::shared_ptr<DepFileItem>& item) const;
    // Whether a vendor of that level (below any first level) holds an
    // application the user sees.
    bool isVendorOfInstalledApplication(const QString& level) const;
    std::shared_ptr<BundleTreeNode> findTreeNodeUsingPartDomainSearchForItem(
        const std::shared_ptr<DepFileItem>& item) const;
    // The deepest node (level 2 or deeper) whose full name, or whose
    // letters-and-digits full name, occurs in the text, ignoring case; the
    // longest full name among several, then the first in alphabetical order.
    std::shared_ptr<BundleTreeNode> findTreeNodeUsingPartDomainSearchForItemWithName(const QString& text) const;

    // Every node of greatest level (2 or deeper) whose full name or
    // letters-and-digits full name occurs in the text, ignoring case.
    NodeSet findDeepestNodesInText(const QString& text) const;

private:
    // The children of one node by the letters-and-digits form of their level
    // names, kept as nodes are added and rebuilt when the number of children
    // differs from the one it was made for.
    struct AlphanumericChildren {
        qsizetype childCount = -1;
        QHash<QString, std::vector<std::weak_ptr<BundleTreeNode>>> byName;
    };

    std::vector<std::shared_ptr<BundleTreeNode>> childrenNamed(
        const std::shared_ptr<BundleTreeNode>& parent, const QString& name, bool alphanumeric) const;
    // Walks down from the node along the text's segments from segmentStart on.
    void collectMatches(const std::shared_ptr<BundleTreeNode>& node, const QString& text, qsizetype segmentStart,
        bool alphanumeric, int32_t& deepestLevel, NodeSet& deepest) const;

    std::shared_ptr<RootTreeNode> m_pRootTree;

    mutable std::mutex m_indexLock;
    mutable std::unordered_map<const BundleTreeNode*, AlphanumericChildren> m_alphanumericChildren;
};
