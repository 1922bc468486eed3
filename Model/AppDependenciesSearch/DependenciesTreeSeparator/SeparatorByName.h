#pragma once

#include "Model/AppDependenciesSearch/NSMutableDictionarySeparator.h"
#include "Model/KnowledgeBase/KBSeparator.h"

#include <QList>
#include <QString>

#include <memory>
#include <mutex>
#include <optional>

class BundleTreeNode;
class DepFileItem;
class KBSeparators;
class NamePreparedForSeparators;
class RootTreeNode;

// Assigns a found file to a domain-tree node by the file's name: the names of
// the installed applications, the knowledge base's name words and the words
// of the domains in the tree, kept in four tables of word -> nodes.
//
// Filled and used on the separator's working queue. The tables are guarded
// by a lock so that the diagnostic report may take a snapshot from another
// thread; no lock is held while the tree is changed, since a change raises
// events that come back here.
class SeparatorByName {
public:
    using NodeSet = NSMutableDictionarySeparator::Set<BundleTreeNode>;
    using NameTable = NSMutableDictionarySeparator::Dictionary<BundleTreeNode>;

    // Takes the word tables of the shared knowledge base.
    static std::shared_ptr<SeparatorByName> initWithRootTreeNode(const std::shared_ptr<RootTreeNode>& root);
    // Takes the given word tables (four empty ones for none).
    static std::shared_ptr<SeparatorByName> initWithRootTreeNode(
        const std::shared_ptr<RootTreeNode>& root, const std::shared_ptr<KBSeparators>& separators);

    SeparatorByName(const std::shared_ptr<RootTreeNode>& root, const std::shared_ptr<KBSeparators>& separators);

    // Enters the knowledge base's words; called once right after construction.
    void doInitContent();
    void addSeparatorsData();

    // An application of the node, by its binary name.
    void registerRelationBetweenBundleTree(const std::shared_ptr<BundleTreeNode>& node, const QString& andAppName);
    // A node added to the tree.
    void registerRelationWithBundleTree(const std::shared_ptr<BundleTreeNode>& node);
    // Prunes the tables once, before the file search.
    void prepareForStartFindAllDependenciesFiles();

    // Types 4 (full name) and 2 (part of a name); nothing for other types or
    // for a file that is already assigned.
    void separateItem(const std::shared_ptr<DepFileItem>& item, int32_t usingType);

    // Snapshots of the four tables: original names, lower-case names,
    // letters-and-digits names, components.
    QList<NameTable> getInnerData() const;

    void applyKBSeparator(const std::shared_ptr<KBSeparator>& separator, NameTable& toData);
    static void applyKBSeparatorRecords(const KBSeparator::RecordSet& records,
        const std::shared_ptr<BundleTreeNode>& withBundleTree, NameTable& toData);
    // Enters the word unless the knowledge-base table of the same kind
    // excludes it or gives it to a domain.
    static void addBundleTree(const std::shared_ptr<BundleTreeNode>& node, const QString& withSeparatorData,
        NameTable& toDictionary, const std::shared_ptr<KBSeparator>& withSeparator);
    void removeDomainsThatAreFirstLevelSubTreesOf(const std::shared_ptr<BundleTreeNode>& node);
    // Drops the current user's login name in all its forms.
    void removeUserName();
    void removeUserName(const QString& userName);

    std::optional<NodeSet> findTreeNodeUsingFullNameSearchForItem(const std::shared_ptr<DepFileItem>& item) const;
    std::optional<NodeSet> findTreeNodesUsingPartNameSearchForItem(const std::shared_ptr<DepFileItem>& item) const;

    // At least 3 characters, not all decimal digits.
    static bool isReliableComponent(const QString& component);
    // The one node of lowest level that every other node lies below; none
    // when the lowest level is shared or a node lies elsewhere.
    static std::shared_ptr<BundleTreeNode> tryGetTopBundleTreeFromSet(const NodeSet& set);
    // The one node of which an application's binary name occurs in the
    // file's name; none when no node or more than one does.
    static std::shared_ptr<BundleTreeNode> tryToGetOnlyOneTreeNodeForDepItem(
        const std::shared_ptr<DepFileItem>& item, const NodeSet& fromSet);

private:
    // The set of one node when the set has one, or a top node; else none.
    static std::optional<NodeSet> singleOrTop(const NodeSet* set);
    void removeComponentsOfLevelOne(const std::shared_ptr<BundleTreeNode>& node);

    std::shared_ptr<RootTreeNode> m_pRootTree;
    std::shared_ptr<KBSeparator> _separatorOriginalName;
    std::shared_ptr<KBSeparator> _separatorLowercaseName;
    std::shared_ptr<KBSeparator> _separatorAlphanumericName;
    std::shared_ptr<KBSeparator> _separatorNameComponent;

    mutable std::mutex m_lock;
    NameTable m_arrAppNamesWithoutChanges;
    NameTable m_arrAppNamesLowerCase;
    NameTable m_arrAppNamesOnlyLettersAndNumbers;
    NameTable m_arrAppNameAndDomainComponents;
};
