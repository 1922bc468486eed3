/*
 * Sums application counts and the node sets behind them, so that the figures of single nodes can
 * be added up into those of a subtree. Counts are plain sums, while sets merge by node address:
 * adding the same statistics twice doubles the counts but leaves the sets as they were. Once the
 * sets are dropped, only the counts go on growing.
 */
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleTreeNodeStatistics.h"

namespace {

void addTrees(
    std::optional<BundleTreeNodeStatistics::Trees>& into, const std::optional<BundleTreeNodeStatistics::Trees>& from)
{
    // Both sides must still have their set; if only the other's was dropped, this one keeps its
    // nodes unchanged.
    if (into && from)
        into->unite(*from);
}

} // namespace

void BundleTreeNodeStatistics::Trees::insert(const std::shared_ptr<BundleTreeNode>& node)
{
    if (node)
        m_nodes.emplace(node.get(), node);
}

std::vector<std::shared_ptr<BundleTreeNode>> BundleTreeNodeStatistics::Trees::nodes() const
{
    // Can be shorter than size(), which also counts nodes that no longer live.
    std::vector<std::shared_ptr<BundleTreeNode>> alive;
    alive.reserve(m_nodes.size());
    for (const auto& [key, node] : m_nodes) {
        if (std::shared_ptr<BundleTreeNode> strong = node.lock())
            alive.push_back(std::move(strong));
    }
    return alive;
}

void BundleTreeNodeStatistics::Trees::unite(const Trees& other)
{
    m_nodes.insert(other.m_nodes.begin(), other.m_nodes.end());
}

void BundleTreeNodeStatistics::addStatistics(const BundleTreeNodeStatistics* other)
{
    if (!other)
        return;
    hasPluginItem = hasPluginItem || other->hasPluginItem;
    countOfVisibleApps += other->countOfVisibleApps;
    countOfSkipApps += other->countOfSkipApps;
    countOfSystemApps += other->countOfSystemApps;
    countOfSystemBundleTrees += other->countOfSystemBundleTrees;
    addTrees(visibleTrees, other->visibleTrees);
    addTrees(skipTrees, other->skipTrees);
    addTrees(strongAppTrees, other->strongAppTrees);
}

void BundleTreeNodeStatistics::clearStatsTreesInfo()
{
    visibleTrees.reset();
    skipTrees.reset();
    strongAppTrees.reset();
}

BundleTreeNodeStatistics BundleTreeNodeStatistics::withoutTreesInfo() const
{
    // Adding to statistics without node sets adds the counts alone.
    BundleTreeNodeStatistics counts;
    // New statistics start with empty sets, not absent ones, so without this step the addition
    // would fill them.
    counts.clearStatsTreesInfo();
    counts.addStatistics(this);
    return counts;
}
