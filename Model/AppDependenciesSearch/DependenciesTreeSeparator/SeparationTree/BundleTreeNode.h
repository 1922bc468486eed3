#pragma once

#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleTreeListener.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleTreeNodeStatistics.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/TreeDomainIdentifierCreator.h"
#include "Model/AppDependenciesSearch/DomainIdentifier.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_set>

class AppDependencyItem;
class AppsGroupInfo;
class BundleDepFileItem;
class BundleGroupTree;
class DepFileItem;
class RootTreeNode;

// One level of a domain identifier in the separation's tree of domains:
// "com", then "com.example", then "com.example.app". A node holds the found
// files assigned to it, the applications among them, the marks the
// knowledge base and the settling set, and statistics of the applications in
// and below it.
//
// The tree is built and changed on the separator's working queue only. Every
// read of a node's collections takes the node's lock and answers a copy, so
// a reader on another thread (the diagnostic report, the statistics) gets a
// consistent snapshot of the node.
class BundleTreeNode : public TreeDomainIdentifierCreator,
                       public BundleTreeListener,
                       public std::enable_shared_from_this<BundleTreeNode> {
public:
    using SubTrees = QHash<QString, std::shared_ptr<BundleTreeNode>>;
    using Files = QHash<QString, std::shared_ptr<DepFileItem>>;
    using Bundles = std::unordered_set<std::shared_ptr<BundleDepFileItem>>;
    using DepFileItems = std::unordered_set<std::shared_ptr<DepFileItem>>;
    using ParentDomains = QHash<QString, std::shared_ptr<DomainIdentifier>>;
    // Finds the existing node of a domain identifier, or none.
    using Searcher = std::function<std::shared_ptr<BundleTreeNode>(const std::shared_ptr<DomainIdentifier>&)>;

    // A node on its own, without parent or listener, named "".
    BundleTreeNode();
    // The level name is lower-cased; the full names follow from the parent.
    BundleTreeNode(const QString& levelName, const std::shared_ptr<BundleTreeNode>& parent,
        const std::shared_ptr<BundleTreeListener>& listener);
    ~BundleTreeNode() override = default;

    static std::shared_ptr<BundleTreeNode> initWithLevelName(const QString& levelName,
        const std::shared_ptr<BundleTreeNode>& parent, const std::shared_ptr<BundleTreeListener>& listener);

    // The node of the identifier below the root, its missing levels created
    // when asked to. None for no identifier or root, and for a missing level
    // that is not created.
    static std::shared_ptr<BundleTreeNode> GetTreeWithDomainIdentifier(const std::shared_ptr<DomainIdentifier>& domain,
        const std::shared_ptr<RootTreeNode>& usingRootTree, bool createIfNotExist);

    // Structure. The copies of the node's hashes handed out are const: a
    // loop over a QHash that is not const copies the whole hash first.
    const SubTrees getSubTrees() const;
    bool hasSubTrees() const;
    std::shared_ptr<BundleTreeNode> getParent() const { return m_pParent.lock(); }
    std::shared_ptr<BundleTreeListener> getListener() const { return m_pListener.lock(); }
    // The child under exactly that key; none for a null name.
    std::shared_ptr<BundleTreeNode> getSubLevelWithLowecaseName(const QString& name) const;
    std::shared_ptr<BundleTreeNode> getSubLevelWithName(const QString& name) const;
    std::shared_ptr<BundleTreeNode> getSubLevelWithName(const QString& name, bool createIfNotExist);
    // A new child with this node as parent and listener; none for a null
    // name or when it is refused.
    std::shared_ptr<BundleTreeNode> createSubContainerWithName(const QString& name);
    // Accepts only a node whose parent and listener are this node; a child
    // of the same level name is replaced. Decides the child's system flag.
    bool addSubNode(const std::shared_ptr<BundleTreeNode>& node);
    // Whether the node lies anywhere below this one (not this one itself).
    bool isHasChildTreeNode(const BundleTreeNode* node) const;
    bool isHasChildTreeNode(const std::shared_ptr<BundleTreeNode>& node) const
    {
        return isHasChildTreeNode(node.get());
    }

    // Names and identity.
    const QString& getLevelName() const { return m_sLevelName; }
    const QString& getFullName() const { return m_sFullName; }
    const QString& getFullNameOnlyAlphaNumeric() const { return m_sFullNameAlphaNumeric; }
    virtual int32_t getLevel() const { return m_nLevel; }
    std::shared_ptr<DomainIdentifier> buildDomainIdentifier() const override;
    std::shared_ptr<DomainIdentifier> buildDomainIdentifierForTreeNode(const BundleTreeNode* node) const override;

    // Files and applications. A found file drives its own attachment
    // (DepFileItem::addToBundleTreeNode); these are the node's side of it.
    void addDepFileItem(const std::shared_ptr<DepFileItem>& item);
    void removeDepFileItem(const std::shared_ptr<DepFileItem>& item);
    const Files getDependencies() const;
    Bundles getAppInfos() const;
    Bundles getPluginsDependencies() const;
    // The node's files (and with deep those of every node below), leaving out
    // skipped files and applications the user may not see.
    void addDependenciesToSet(DepFileItems& set, bool deep) const;
    // Whether a file that addDependenciesToSet(set, true) would add answers,
    // without gathering them.
    bool anyDependencyInSubtree(const std::function<bool(const std::shared_ptr<DepFileItem>&)>& answers) const;
    // Every file of the node forgets its assignment and leaves the node.
    void prepareForReseparate();

    // Marks.
    void addReportMark(const QString& mark, bool deep);
    void addReportMark(const QString& mark) { addReportMark(mark, false); }
    // Absent until the first mark.
    std::optional<QStringList> reportMarks() const;
    void markAsTreeWithStrongAppReference();
    void markAsCommonDomain();
    bool isStrongAppReference() const;
    bool isCommonDomain() const;
    bool isSystemBundleID() const;
    void setIsSystemBundleID(bool isSystem);
    // Adds the mark to this node alone and files the identifier under its
    // unique identifier among the domains that contain this node; nothing
    // for none.
    void addParentDomainIdentifier(const std::shared_ptr<DomainIdentifier>& domain, const QString& reportMark);
    // Absent until the first parent domain.
    std::optional<ParentDomains> containsInDomains() const;

    // The settling's state of this node.
    std::shared_ptr<BundleTreeNode> destinationTree() const;
    void setDestinationTree(const std::shared_ptr<BundleTreeNode>& destination);
    bool searchMainBundleIdRecursionFix() const;
    void setSearchMainBundleIdRecursionFix(bool isFollowing);

    // Settling after the file search: a node inside exactly one other
    // application's domain hands its files (and those of the nodes below)
    // to that application's node; one inside two or more becomes system.
    void addDepFileItemsToMainBundleTreeWithSearcher(const Searcher& searcher, bool deep);
    // The end of the chain of single parent domains; this node when it has
    // none (or two or more), none when the chain breaks or loops.
    std::shared_ptr<BundleTreeNode> findMainBundleTreeUsingSearcher(const Searcher& searcher);
    std::shared_ptr<DomainIdentifier> getMainBundleIdThatContainsThis() const;
    void transferDepFilesToBundleTree(const std::shared_ptr<BundleTreeNode>& target, bool deep);
    // The one application group that every application below this node
    // (not the node's own) belongs to; none when they differ or there is
    // none.
    std::shared_ptr<AppsGroupInfo> getRepresentedGroupInTree(const std::shared_ptr<BundleGroupTree>& groupTree) const;
    // Takes the item out of the model on the main thread, waiting for it
    // when called elsewhere; the main thread must not be waiting for the
    // caller's queue.
    static void syncRemoveFromModelAppDepItem(const std::shared_ptr<AppDependencyItem>& item);

    // Statistics. Each answers an immutable snapshot; none before the first
    // calculation.
    void updateTreeStatistics();
    void recalculateDeepCountStatistics();
    void clearStatsTreesInfo();
    std::shared_ptr<const BundleTreeNodeStatistics> currentNodeStats() const;
    std::shared_ptr<const BundleTreeNodeStatistics> currentNodeStatsPlusSubNodes() const;
    bool hasVisibleApps() const;
    bool hasVisibleAppsInSubNodes() const;
    // Whether the node or one below it holds an application of any kind,
    // seen by the user or not; unlike the statistics, always up to date.
    bool hasAppInfosInSubtree() const;

    // The deepest nodes, at level 2 or deeper, whose full names (or
    // alphanumeric full names) occur in the text, ignoring case; none when
    // there is none or no text.
    std::optional<std::unordered_set<std::shared_ptr<BundleTreeNode>>> findSubBundleTreesThatInString(
        const QString& text) const;

    // BundleTreeListener: passed on unchanged.
    void onAddedSubBundleTree(const std::shared_ptr<BundleTreeNode>& node) override;
    void onAddedBundleDepItem(
        const std::shared_ptr<BundleDepFileItem>& bundle, const std::shared_ptr<BundleTreeNode>& addedToTree) override;

private:
    void settleWithSearcher(const Searcher& searcher, bool deep, QSet<QString>& domainStack);
    // The node's own statistics, computed under no lock but its own.
    std::shared_ptr<BundleTreeNodeStatistics> calculateOwnStatistics();

    std::weak_ptr<BundleTreeListener> m_pListener;
    std::weak_ptr<BundleTreeNode> m_pParent;
    int32_t m_nLevel = 0;
    QString m_sLevelName;
    QString m_sFullName;
    QString m_sFullNameAlphaNumeric;

    mutable std::mutex m_lock;
    SubTrees m_arrSubTrees;
    Bundles m_arrAppInfos;
    Bundles m_pluginsDependenciesSet;
    Files m_arrDependencies;
    bool m_bIsSystemBundleID = false;
    bool m_isStrongAppReference = false;
    bool m_isCommonDomain = false;
    std::shared_ptr<const BundleTreeNodeStatistics> m_currentNodeStats;
    std::shared_ptr<const BundleTreeNodeStatistics> m_currentNodePlusSubNodesStats;
    std::optional<QStringList> m_reportMarks;
    bool m_searchMainBundleIdRecursionFix = false;
    // Weak: the destination is often an ancestor, which owns this node.
    std::weak_ptr<BundleTreeNode> m_destinationTree;
    std::optional<ParentDomains> m_containsInDomains;
};
