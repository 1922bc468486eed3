/*
 * Implements one level of a tree of dotted domain names, with the files, applications and flags
 * found for that domain. getSubLevelWithName creates missing children and links each to this node
 * as both parent and listener; addDepFileItem then sorts an item into its node, and news of nodes
 * and applications climbs from listener to listener. Statistics are snapshots: a node's own counts
 * are renewed when an application is added, the totals only by recalculateDeepCountStatistics.
 * Each node guards its state with its own lock and copies what it needs before it descends to
 * children or tells a listener.
 */
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleTreeNode.h"

#include "Core/NSUserDefaultsSettings.h"
#include "Model/AppDependenciesSearch/AppDependencyGroupName.h"
#include "Model/AppDependenciesSearch/BundleDepFileItem.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/RootTreeNode.h"
#include "Model/AppDependenciesSearch/DomainIdentifierBuilder.h"
#include "Model/KnowledgeBase/BundleExcludeList.h"
#include "Model/KnowledgeBase/KnowledgeBase.h"

#include <map>
#include <vector>

namespace {

// For example, "my-app_2" becomes "myapp2"; letters and digits of any script stay.
QString onlyAlphaNumeric(const QString& text)
{
    QString filtered;
    filtered.reserve(text.size());
    for (const QChar character : text) {
        if (character.isLetterOrNumber())
            filtered.append(character);
    }
    return filtered;
}

// The static cast rests on isBundleDepItem() alone; null and plain files give null.
std::shared_ptr<BundleDepFileItem> asBundle(const std::shared_ptr<DepFileItem>& item)
{
    if (!item || !item->isBundleDepItem())
        return nullptr;
    return std::static_pointer_cast<BundleDepFileItem>(item);
}

// Skipped files and applications the user may not see are never handed
// over.
bool isDelivered(const std::shared_ptr<DepFileItem>& item)
{
    if (item->isInSkipList())
        return false;
    const std::shared_ptr<BundleDepFileItem> bundle = asBundle(item);
    return !bundle || bundle->isVisibleByUser();
}

} // namespace

BundleTreeNode::BundleTreeNode()
    : BundleTreeNode(QString(""), nullptr, nullptr)
{
}

// The level name is stored in lower case because the look-ups lower their key. Below an unnamed
// parent "com" gives "com" in both forms; "My-App" below that gives the full name "com.my-app" and
// the alphanumeric form "com.myapp". Both names and the level are derived from the parent here, so
// the parent must be complete before its children are made.
BundleTreeNode::BundleTreeNode(const QString& levelName, const std::shared_ptr<BundleTreeNode>& parent,
    const std::shared_ptr<BundleTreeListener>& listener)
    : m_pListener(listener)
    , m_pParent(parent)
    , m_sLevelName(levelName.toLower())
{
    if (!parent) {
        m_sFullName = m_sLevelName;
        m_sFullNameAlphaNumeric = m_sLevelName;
        return;
    }
    m_nLevel = parent->getLevel() + 1;
    const QString& parentName = parent->getFullName();
    const QString& parentAlphaNumeric = parent->getFullNameOnlyAlphaNumeric();
    // Below an unnamed level (the bundle sub-root) the first component keeps
    // its punctuation in both forms.
    m_sFullName = parentName.isEmpty() ? m_sLevelName : parentName + QLatin1Char('.') + m_sLevelName;
    m_sFullNameAlphaNumeric = parentAlphaNumeric.isEmpty()
        ? m_sLevelName
        : parentAlphaNumeric + QLatin1Char('.') + onlyAlphaNumeric(m_sLevelName);
}

std::shared_ptr<BundleTreeNode> BundleTreeNode::initWithLevelName(const QString& levelName,
    const std::shared_ptr<BundleTreeNode>& parent, const std::shared_ptr<BundleTreeListener>& listener)
{
    return std::make_shared<BundleTreeNode>(levelName, parent, listener);
}

std::shared_ptr<BundleTreeNode> BundleTreeNode::GetTreeWithDomainIdentifier(
    const std::shared_ptr<DomainIdentifier>& domain, const std::shared_ptr<RootTreeNode>& usingRootTree,
    bool createIfNotExist)
{
    if (!domain || !usingRootTree)
        return nullptr;
    // Walks down one level per entry from the sub-root chosen for the domain. With
    // createIfNotExist each missing level is added on the way and announced through addSubNode;
    // without it the first missing level ends the search with null.
    const QStringList levels = RootTreeNode::treeLevelsForDomainIdentifier(domain);
    std::shared_ptr<BundleTreeNode> node = usingRootTree->subRootTreeNodeFor(domain);
    if (levels.isEmpty() || !node)
        return nullptr;
    for (const QString& level : levels) {
        node = node->getSubLevelWithName(level, createIfNotExist);
        if (!node)
            return nullptr;
    }
    return node;
}

// Returns a copy, so callers can walk the children without the lock while others are added. The
// const on the result keeps a range-for over it from detaching the shared Qt container.
const BundleTreeNode::SubTrees BundleTreeNode::getSubTrees() const
{
    std::lock_guard lock(m_lock);
    return m_arrSubTrees;
}

bool BundleTreeNode::hasSubTrees() const
{
    std::lock_guard lock(m_lock);
    return !m_arrSubTrees.isEmpty();
}

// Uses the name as given, so the caller must have lowered it: "Com" finds nothing although "com"
// exists.
std::shared_ptr<BundleTreeNode> BundleTreeNode::getSubLevelWithLowecaseName(const QString& name) const
{
    if (name.isNull())
        return nullptr;
    std::lock_guard lock(m_lock);
    return m_arrSubTrees.value(name);
}

std::shared_ptr<BundleTreeNode> BundleTreeNode::getSubLevelWithName(const QString& name) const
{
    if (name.isNull())
        return nullptr;
    return getSubLevelWithLowecaseName(name.toLower());
}

std::shared_ptr<BundleTreeNode> BundleTreeNode::getSubLevelWithName(const QString& name, bool createIfNotExist)
{
    if (name.isNull())
        return nullptr;
    const QString lowercaseName = name.toLower();
    if (std::shared_ptr<BundleTreeNode> existing = getSubLevelWithLowecaseName(lowercaseName))
        return existing;
    return createIfNotExist ? createSubContainerWithName(lowercaseName) : nullptr;
}

std::shared_ptr<BundleTreeNode> BundleTreeNode::createSubContainerWithName(const QString& name)
{
    if (name.isNull())
        return nullptr;
    // Needs this node to be owned by a shared_ptr already, so children cannot be added from a
    // constructor. The child gets this node twice, as parent and as listener, because addSubNode
    // refuses it otherwise.
    const std::shared_ptr<BundleTreeNode> self = shared_from_this();
    auto child = std::make_shared<BundleTreeNode>(name, self, self);
    return addSubNode(child) ? child : nullptr;
}

bool BundleTreeNode::addSubNode(const std::shared_ptr<BundleTreeNode>& node)
{
    // A node whose events would go elsewhere, or which was built for another parent, would break
    // the chain to the root. The cast makes both sides pointers to the listener base before the
    // addresses are compared.
    if (!node || node->getParent().get() != this
        || node->getListener().get() != static_cast<const BundleTreeListener*>(this))
        return false;
    {
        std::lock_guard lock(m_lock);
        // A node of the same level name is replaced here. The lock ends with this block, since
        // isSystemBundleID() below takes it again and the listener is called without it.
        m_arrSubTrees.insert(node->getLevelName(), node);
    }
    const std::shared_ptr<DomainIdentifier> domain = node->buildDomainIdentifier();
    // The exclude list is asked first and its yes is final. In unsafe uninstall mode the knowledge
    // base is not asked at all, which also switches off the inheritance from this node.
    bool isSystem = BundleExcludeList::GetInstance().isSystemDomainIdentifier(domain);
    // A domain the knowledge base does not decide inherits this node's flag,
    // so system status passes down to sub-domains.
    if (!isSystem && !NSUserDefaultsSettings::unsafeUninstallMode())
        isSystem = KnowledgeBase::sharedInstance()->isSystemDomainIdentifier(domain, isSystemBundleID());
    // Set before the listener is told, so that it already sees the flag of the new node.
    node->setIsSystemBundleID(isSystem);
    if (const std::shared_ptr<BundleTreeListener> listener = getListener())
        listener->onAddedSubBundleTree(node);
    return true;
}

// Null and the node itself give false. The climb ends as soon as it reaches this node, so links
// above it are not checked.
bool BundleTreeNode::isHasChildTreeNode(const BundleTreeNode* node) const
{
    if (!node || node == this)
        return false;
    // Up the parent chain, checking that each step is still a child of its
    // parent: a node replaced by a namesake is no longer part of the tree.
    const BundleTreeNode* current = node;
    std::shared_ptr<BundleTreeNode> parent = current->getParent();
    while (parent) {
        if (parent->getSubLevelWithLowecaseName(current->getLevelName()).get() != current)
            return false;
        if (parent.get() == this)
            return true;
        current = parent.get();
        parent = parent->getParent();
    }
    return false;
}

std::shared_ptr<DomainIdentifier> BundleTreeNode::buildDomainIdentifier() const
{
    return buildDomainIdentifierForTreeNode(this);
}

std::shared_ptr<DomainIdentifier> BundleTreeNode::buildDomainIdentifierForTreeNode(const BundleTreeNode* node) const
{
    // Each level hands the same starting node on to its parent, so whoever answers further up
    // knows which node was asked about. Here the climb ends with null at a node without a parent.
    const std::shared_ptr<BundleTreeNode> parent = getParent();
    return parent && node ? parent->buildDomainIdentifierForTreeNode(node) : nullptr;
}

void BundleTreeNode::addDepFileItem(const std::shared_ptr<DepFileItem>& item)
{
    // The item must already name this node as its current tree; one that names another node or
    // none is refused.
    if (!item || item->getCurrentBundleTree().get() != this)
        return;
    const QString path = item->getPath();
    if (path.isEmpty())
        return;
    const std::shared_ptr<BundleDepFileItem> bundle = asBundle(item);
    if (!bundle) {
        // Most files: one look-up finds the path or takes its place.
        std::lock_guard lock(m_lock);
        const qsizetype count = m_arrDependencies.size();
        // operator[] adds an empty entry when the path is new, and only then does the size grow.
        // For a known path the size stays the same and the file held first is kept.
        std::shared_ptr<DepFileItem>& held = m_arrDependencies[path];
        if (m_arrDependencies.size() != count)
            held = item;
        return;
    }
    {
        std::lock_guard lock(m_lock);
        // Checked before the application steps, so that a second bundle of the same path neither
        // reaches the listener nor renews the statistics.
        if (m_arrDependencies.contains(path))
            return;
    }
    if (BundleDepFileItem::IsAppInfoDepGroup(bundle->getGroupType())) {
        // Set before the nesting check, so a domain seen only through an application inside
        // another one still counts as strongly referenced.
        markAsTreeWithStrongAppReference();
        bool isApplicationOfNode = true;
        if (bundle->isInOtherApp()) {
            const std::shared_ptr<DomainIdentifier> container
                = DomainIdentifierBuilder::shared().findIdentifierForBundleAt(bundle->parentAppPath());
            // When the containing application's domain is known, only that link is recorded and
            // the bundle itself is not held by this node. When it is unknown, the bundle is still
            // held as a file below, but is neither listed nor announced as an application of the
            // node.
            if (container) {
                addParentDomainIdentifier(container,
                    QStringLiteral("contains in app id=%1 path=%2").arg(container->uniqueIdentifier(), path));
                return;
            }
            isApplicationOfNode = false;
        }
        if (isApplicationOfNode) {
            {
                std::lock_guard lock(m_lock);
                // The application enters the set before the listener is told and before the
                // statistics, which count from this set. Its entry in the path map follows only at
                // the end, so a listener that reads getDependencies() during the call does not
                // find it there yet.
                m_arrAppInfos.insert(bundle);
            }
            if (const std::shared_ptr<BundleTreeListener> listener = getListener())
                listener->onAddedBundleDepItem(bundle, shared_from_this());
            updateTreeStatistics();
        }
    }
    std::lock_guard lock(m_lock);
    if (bundle->getGroupType() == APP_DEPENDENCY_GROUP_TYPE_PLUGINS)
        m_pluginsDependenciesSet.insert(bundle);
    m_arrDependencies.insert(path, item);
}

// Takes the item out of the path map and, for a bundle, out of both sets. The statistics and the
// strong-reference mark stay as they were until something renews them.
void BundleTreeNode::removeDepFileItem(const std::shared_ptr<DepFileItem>& item)
{
    if (!item)
        return;
    const QString path = item->getPath();
    std::lock_guard lock(m_lock);
    const auto found = m_arrDependencies.constFind(path);
    // Only the file that is held leaves: another found file of the same path
    // (refused when it came) must not take the held one with it.
    if (found == m_arrDependencies.cend() || found.value() != item)
        return;
    if (const std::shared_ptr<BundleDepFileItem> bundle = asBundle(found.value())) {
        m_arrAppInfos.erase(bundle);
        if (bundle->getGroupType() == APP_DEPENDENCY_GROUP_TYPE_PLUGINS)
            m_pluginsDependenciesSet.erase(bundle);
    }
    // Comes last because the steps above still read the item through this iterator.
    m_arrDependencies.erase(found);
}

const BundleTreeNode::Files BundleTreeNode::getDependencies() const
{
    std::lock_guard lock(m_lock);
    return m_arrDependencies;
}

BundleTreeNode::Bundles BundleTreeNode::getAppInfos() const
{
    std::lock_guard lock(m_lock);
    return m_arrAppInfos;
}

BundleTreeNode::Bundles BundleTreeNode::getPluginsDependencies() const
{
    std::lock_guard lock(m_lock);
    return m_pluginsDependenciesSet;
}

// Adds to what the set already holds. The filter applies to each file singly: a node whose own
// files are all held back still passes the call on to its children.
void BundleTreeNode::addDependenciesToSet(DepFileItems& set, bool deep) const
{
    for (const std::shared_ptr<DepFileItem>& item : getDependencies()) {
        if (isDelivered(item))
            set.insert(item);
    }
    if (!deep)
        return;
    for (const std::shared_ptr<BundleTreeNode>& child : getSubTrees())
        child->addDependenciesToSet(set, true);
}

bool BundleTreeNode::anyDependencyInSubtree(
    const std::function<bool(const std::shared_ptr<DepFileItem>&)>& answers) const
{
    // Own files come before the children, and the first yes ends the whole search. No lock is held
    // while the predicate runs, so it may call back into the node.
    for (const std::shared_ptr<DepFileItem>& item : getDependencies()) {
        if (isDelivered(item) && answers(item))
            return true;
    }
    for (const std::shared_ptr<BundleTreeNode>& child : getSubTrees()) {
        if (child->anyDependencyInSubtree(answers))
            return true;
    }
    return false;
}

// Covers this node's own files only; the files of child nodes are left alone.
void BundleTreeNode::prepareForReseparate()
{
    // Each file detaches itself, which changes the map: work on a snapshot.
    for (const std::shared_ptr<DepFileItem>& item : getDependencies())
        item->prepareForReseparate();
}

void BundleTreeNode::addReportMark(const QString& mark, bool deep)
{
    if (mark.isNull())
        return;
    {
        std::lock_guard lock(m_lock);
        // The list exists only from the first mark on, so reportMarks() can tell a node never
        // marked from a marked one.
        if (!m_reportMarks)
            m_reportMarks.emplace();
        m_reportMarks->append(mark);
    }
    if (!deep)
        return;
    for (const std::shared_ptr<BundleTreeNode>& child : getSubTrees())
        child->addReportMark(mark, true);
}

std::optional<QStringList> BundleTreeNode::reportMarks() const
{
    std::lock_guard lock(m_lock);
    return m_reportMarks;
}

void BundleTreeNode::markAsTreeWithStrongAppReference()
{
    std::lock_guard lock(m_lock);
    m_isStrongAppReference = true;
}

void BundleTreeNode::markAsCommonDomain()
{
    std::lock_guard lock(m_lock);
    m_isCommonDomain = true;
}

bool BundleTreeNode::isStrongAppReference() const
{
    std::lock_guard lock(m_lock);
    return m_isStrongAppReference;
}

bool BundleTreeNode::isCommonDomain() const
{
    std::lock_guard lock(m_lock);
    return m_isCommonDomain;
}

bool BundleTreeNode::isSystemBundleID() const
{
    std::lock_guard lock(m_lock);
    return m_bIsSystemBundleID;
}

void BundleTreeNode::setIsSystemBundleID(bool isSystem)
{
    std::lock_guard lock(m_lock);
    m_bIsSystemBundleID = isSystem;
}

void BundleTreeNode::addParentDomainIdentifier(
    const std::shared_ptr<DomainIdentifier>& domain, const QString& reportMark)
{
    if (!domain)
        return;
    // Called before the lock is taken, because it takes the same lock itself. The mark is appended
    // on each call, while a container domain recorded twice stays one entry under its unique
    // identifier.
    addReportMark(reportMark, false);
    std::lock_guard lock(m_lock);
    if (!m_containsInDomains)
        m_containsInDomains.emplace();
    m_containsInDomains->insert(domain->uniqueIdentifier(), domain);
}

std::optional<BundleTreeNode::ParentDomains> BundleTreeNode::containsInDomains() const
{
    std::lock_guard lock(m_lock);
    return m_containsInDomains;
}

std::shared_ptr<BundleTreeNode> BundleTreeNode::destinationTree() const
{
    std::lock_guard lock(m_lock);
    // The destination is held weakly: once that node is gone this gives null, and the domain
    // counts as not moved.
    return m_destinationTree.lock();
}

void BundleTreeNode::setDestinationTree(const std::shared_ptr<BundleTreeNode>& destination)
{
    std::lock_guard lock(m_lock);
    m_destinationTree = destination;
}

bool BundleTreeNode::searchMainBundleIdRecursionFix() const
{
    std::lock_guard lock(m_lock);
    return m_searchMainBundleIdRecursionFix;
}

void BundleTreeNode::setSearchMainBundleIdRecursionFix(bool isFollowing)
{
    std::lock_guard lock(m_lock);
    m_searchMainBundleIdRecursionFix = isFollowing;
}

std::shared_ptr<BundleTreeNodeStatistics> BundleTreeNode::calculateOwnStatistics()
{
    auto stats = std::make_shared<BundleTreeNodeStatistics>();
    // Works on a copy, so that the applications are questioned without the lock.
    const Bundles apps = getAppInfos();
    for (const std::shared_ptr<BundleDepFileItem>& app : apps) {
        // One application may count in several columns.
        if (app->isVisibleByUser())
            ++stats->countOfVisibleApps;
        if (app->isInSkipList())
            ++stats->countOfSkipApps;
        if (app->isSystem())
            ++stats->countOfSystemApps;
    }
    std::lock_guard lock(m_lock);
    if (m_bIsSystemBundleID)
        stats->countOfSystemBundleTrees = 1;
    stats->hasPluginItem = !m_pluginsDependenciesSet.empty();
    const std::shared_ptr<BundleTreeNode> self = shared_from_this();
    // The counts are independent, but the node enters at most one of these two sets. With one
    // visible and two skipped applications the counts are 1 and 2, and the node is listed among
    // the visible trees only.
    if (stats->countOfVisibleApps > 0)
        stats->visibleTrees->insert(self);
    else if (stats->countOfSkipApps > 0)
        stats->skipTrees->insert(self);
    // A domain whose files went to another domain (a helper's container)
    // is that domain's, no application of its own.
    if (m_isStrongAppReference && !m_destinationTree.lock())
        stats->strongAppTrees->insert(self);
    return stats;
}

void BundleTreeNode::updateTreeStatistics()
{
    // Counted first and swapped in under the lock afterwards, since the calculation locks the node
    // itself. A reader that fetched the old object keeps it whole.
    std::shared_ptr<const BundleTreeNodeStatistics> stats = calculateOwnStatistics();
    std::lock_guard lock(m_lock);
    m_currentNodeStats = std::move(stats);
}

// Each child finishes its own total before it is added here. With one visible application of its
// own and child totals of 2 and 0, this node ends at 3. The total is built in a fresh object and
// published last, so readers see the old total or the new one, never a partial sum.
void BundleTreeNode::recalculateDeepCountStatistics()
{
    auto deep = std::make_shared<BundleTreeNodeStatistics>();
    updateTreeStatistics();
    deep->addStatistics(currentNodeStats().get());
    for (const std::shared_ptr<BundleTreeNode>& child : getSubTrees()) {
        child->recalculateDeepCountStatistics();
        deep->addStatistics(child->currentNodeStatsPlusSubNodes().get());
    }
    std::lock_guard lock(m_lock);
    m_currentNodePlusSubNodesStats = std::move(deep);
}

void BundleTreeNode::clearStatsTreesInfo()
{
    // Readers may hold the old objects: replace them by cleared copies,
    // made of the counts alone rather than of copies of the node sets.
    const auto cleared = [](const std::shared_ptr<const BundleTreeNodeStatistics>& stats) {
        if (!stats)
            return stats;
        return std::shared_ptr<const BundleTreeNodeStatistics>(
            std::make_shared<BundleTreeNodeStatistics>(stats->withoutTreesInfo()));
    };
    {
        std::lock_guard lock(m_lock);
        m_currentNodeStats = cleared(m_currentNodeStats);
        m_currentNodePlusSubNodesStats = cleared(m_currentNodePlusSubNodesStats);
    }
    for (const std::shared_ptr<BundleTreeNode>& child : getSubTrees())
        child->clearStatsTreesInfo();
}

std::shared_ptr<const BundleTreeNodeStatistics> BundleTreeNode::currentNodeStats() const
{
    std::lock_guard lock(m_lock);
    return m_currentNodeStats;
}

std::shared_ptr<const BundleTreeNodeStatistics> BundleTreeNode::currentNodeStatsPlusSubNodes() const
{
    std::lock_guard lock(m_lock);
    return m_currentNodePlusSubNodesStats;
}

// Reads the last snapshot; a node whose statistics were never calculated answers false.
bool BundleTreeNode::hasVisibleApps() const
{
    const std::shared_ptr<const BundleTreeNodeStatistics> own = currentNodeStats();
    return own && own->countOfVisibleApps > 0;
}

bool BundleTreeNode::hasVisibleAppsInSubNodes() const
{
    const std::shared_ptr<const BundleTreeNodeStatistics> own = currentNodeStats();
    const std::shared_ptr<const BundleTreeNodeStatistics> deep = currentNodeStatsPlusSubNodes();
    // The total includes the node's own count, so it is larger only when something below is
    // visible: own 1 and total 3 give true, 1 and 1 give false. Without a calculated total the
    // right side is 0 and the answer is false.
    return (own ? own->countOfVisibleApps : 0) < (deep ? deep->countOfVisibleApps : 0);
}

// Asks the live application sets rather than the statistics, so it also holds before any
// recalculation. Visibility plays no part.
bool BundleTreeNode::hasAppInfosInSubtree() const
{
    if (!getAppInfos().empty())
        return true;
    const SubTrees children = getSubTrees();
    return std::any_of(
        children.cbegin(), children.cend(), [](const auto& child) { return child->hasAppInfosInSubtree(); });
}

// Goes down level by level through children whose full name, in either form, occurs in the text,
// and returns the matches that end deepest. Below a level 0 sub-root, "com.acme.tool.helper"
// passes "com", "com.acme" and "com.acme.tool"; if "tool" has no matching child, it becomes a
// candidate at level 3, and one that ended at level 2 is dropped. The starting node's own name is
// not tested.
std::optional<std::unordered_set<std::shared_ptr<BundleTreeNode>>> BundleTreeNode::findSubBundleTreesThatInString(
    const QString& text) const
{
    if (text.isNull())
        return std::nullopt;
    const QString lowercaseText = text.toLower();
    std::vector<std::shared_ptr<const BundleTreeNode>> frontier { shared_from_this() };
    std::multimap<int32_t, std::shared_ptr<BundleTreeNode>> candidates;
    int32_t deepestLevel = 0;
    while (!frontier.empty()) {
        std::vector<std::shared_ptr<const BundleTreeNode>> next;
        for (const std::shared_ptr<const BundleTreeNode>& node : frontier) {
            bool descended = false;
            for (const std::shared_ptr<BundleTreeNode>& child : node->getSubTrees()) {
                // Nodes of level 0 are passed through without a test. The names are sought as
                // plain substrings, without regard to component borders, so "com.acmetools" also
                // matches "com.acme".
                if (child->getLevel() == 0 || lowercaseText.contains(child->getFullName())
                    || lowercaseText.contains(child->getFullNameOnlyAlphaNumeric())) {
                    next.push_back(child);
                    descended = true;
                }
            }
            const int32_t level = node->getLevel();
            // Only a node where the descent stops can be a candidate, and level 1, such as "com"
            // alone, is too general to count.
            if (!descended && level >= 2 && level >= deepestLevel) {
                deepestLevel = level;
                candidates.emplace(level, std::const_pointer_cast<BundleTreeNode>(node));
            }
        }
        frontier = std::move(next);
    }
    std::unordered_set<std::shared_ptr<BundleTreeNode>> deepest;
    // With no candidate this looks up level 0, finds an empty range and leads to nullopt.
    const auto [first, last] = candidates.equal_range(deepestLevel);
    for (auto candidate = first; candidate != last; ++candidate)
        deepest.insert(candidate->second);
    if (deepest.empty())
        return std::nullopt;
    return deepest;
}

// Passes the event on unchanged, so the root receives the node that was added and not the one that
// relayed it. The chain ends at a node without a listener.
void BundleTreeNode::onAddedSubBundleTree(const std::shared_ptr<BundleTreeNode>& node)
{
    if (const std::shared_ptr<BundleTreeListener> listener = getListener())
        listener->onAddedSubBundleTree(node);
}

void BundleTreeNode::onAddedBundleDepItem(
    const std::shared_ptr<BundleDepFileItem>& bundle, const std::shared_ptr<BundleTreeNode>& addedToTree)
{
    // addedToTree stays the node that took the application, however many levels the event climbs.
    if (const std::shared_ptr<BundleTreeListener> listener = getListener())
        listener->onAddedBundleDepItem(bundle, addedToTree);
}
