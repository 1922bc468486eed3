#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

class BundleTreeNode;

// What a node (or a node and everything below it) holds in applications:
// the counts the settling decides by, and the nodes behind them.
class BundleTreeNodeStatistics {
public:
    // A set of tree nodes by identity. The nodes are held weakly: a node's
    // own statistics list the node itself, and the tree owns its nodes
    // anyway, so strong references would only keep a dropped tree alive.
    class Trees {
    public:
        void insert(const std::shared_ptr<BundleTreeNode>& node);
        bool contains(const BundleTreeNode* node) const { return m_nodes.count(node) != 0; }
        bool contains(const std::shared_ptr<BundleTreeNode>& node) const { return contains(node.get()); }
        std::size_t size() const { return m_nodes.size(); }
        bool empty() const { return m_nodes.empty(); }
        // The nodes that still live, in no defined order.
        std::vector<std::shared_ptr<BundleTreeNode>> nodes() const;
        void unite(const Trees& other);

    private:
        std::unordered_map<const BundleTreeNode*, std::weak_ptr<BundleTreeNode>> m_nodes;
    };

    bool hasPluginItem = false;
    int64_t countOfVisibleApps = 0;
    int64_t countOfSkipApps = 0;
    int64_t countOfSystemApps = 0;
    int64_t countOfSystemBundleTrees = 0;
    // Absent once clearStatsTreesInfo dropped them.
    std::optional<Trees> visibleTrees = Trees {};
    std::optional<Trees> skipTrees = Trees {};
    std::optional<Trees> strongAppTrees = Trees {};

    int64_t countOfAllTypeApps() const { return countOfVisibleApps + countOfSkipApps + countOfSystemApps; }

    // Adds the other's counts and nodes; none changes nothing. A set that
    // was dropped here stays dropped.
    void addStatistics(const BundleTreeNodeStatistics* other);

    // Frees the node sets once the settling used them; the counts stay.
    void clearStatsTreesInfo();
    // A copy with the counts and without the node sets, as a copy
    // cleared of them would be.
    BundleTreeNodeStatistics withoutTreesInfo() const;
};
