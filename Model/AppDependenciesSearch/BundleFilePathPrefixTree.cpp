#include "Model/AppDependenciesSearch/BundleFilePathPrefixTree.h"

#include <QChar>

struct BundleFilePathPrefixTree::PathPrefixTreeNode {
    PathPrefixTreeNode* parent = nullptr; // the parent owns its children
    QString name;
    bool isTerminator = false;
    // Keyed by the name in composed form, so that both spellings of a name
    // find one node.
    std::unordered_map<QString, std::unique_ptr<PathPrefixTreeNode>> subnodes;
};

namespace {

QString keyOfComponent(const QString& component)
{
    return component.normalized(QString::NormalizationForm_C);
}

} // namespace

BundleFilePathPrefixTree::BundleFilePathPrefixTree()
    : m_rootNode(std::make_unique<PathPrefixTreeNode>())
{
    m_rootNode->name = QStringLiteral("/");
}

BundleFilePathPrefixTree::~BundleFilePathPrefixTree() = default;
BundleFilePathPrefixTree::BundleFilePathPrefixTree(BundleFilePathPrefixTree&&) noexcept = default;
BundleFilePathPrefixTree& BundleFilePathPrefixTree::operator=(BundleFilePathPrefixTree&&) noexcept = default;

QStringList BundleFilePathPrefixTree::componentsOfPath(const QString& path)
{
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

BundleFilePathPrefixTree::PathPrefixTreeNode* BundleFilePathPrefixTree::nodeForPath(const QString& path) const
{
    PathPrefixTreeNode* node = m_rootNode.get();
    for (const QString& component : componentsOfPath(path)) {
        const auto child = node->subnodes.find(keyOfComponent(component));
        if (child == node->subnodes.end()) {
            return nullptr;
        }
        node = child->second.get();
    }
    return node;
}

void BundleFilePathPrefixTree::addPath(const QString& path)
{
    PathPrefixTreeNode* node = m_rootNode.get();
    for (const QString& component : componentsOfPath(path)) {
        std::unique_ptr<PathPrefixTreeNode>& child = node->subnodes[keyOfComponent(component)];
        if (!child) {
            child = std::make_unique<PathPrefixTreeNode>();
            child->parent = node;
            child->name = component;
        }
        node = child.get();
    }
    node->isTerminator = true;
}

void BundleFilePathPrefixTree::removePath(const QString& path)
{
    if (PathPrefixTreeNode* node = nodeForPath(path)) {
        removeNode(node);
    }
}

// Detaches the node with its subtree, then every ancestor left holding
// nothing, up to the first one that is stored, still has children, or is
// the root.
void BundleFilePathPrefixTree::removeNode(PathPrefixTreeNode* node)
{
    while (node->parent) {
        PathPrefixTreeNode* parent = node->parent;
        parent->subnodes.erase(keyOfComponent(node->name)); // destroys node
        if (parent->isTerminator || !parent->subnodes.empty()) {
            return;
        }
        node = parent;
    }
}

bool BundleFilePathPrefixTree::containsPath(const QString& path) const
{
    return nodeForPath(path) != nullptr;
}

QStringList BundleFilePathPrefixTree::subpathsForPath(const QString& path) const
{
    QStringList paths;
    if (const PathPrefixTreeNode* node = nodeForPath(path)) {
        for (const auto& [key, child] : node->subnodes) {
            collectPaths(child.get(), false, paths);
        }
    }
    return paths;
}

bool BundleFilePathPrefixTree::isEmpty() const
{
    return !m_rootNode->isTerminator && m_rootNode->subnodes.empty();
}

bool BundleFilePathPrefixTree::hasTerminatorPrefixForPath(const QString& path) const
{
    return !terminatorPrefixForPath(path).isNull();
}

QString BundleFilePathPrefixTree::terminatorPrefixForPath(const QString& path) const
{
    const PathPrefixTreeNode* node = m_rootNode.get();
    if (node->isTerminator) {
        return pathOfNode(node);
    }
    for (const QString& component : componentsOfPath(path)) {
        const auto child = node->subnodes.find(keyOfComponent(component));
        if (child == node->subnodes.end()) {
            return QString();
        }
        node = child->second.get();
        if (node->isTerminator) {
            return pathOfNode(node);
        }
    }
    return QString();
}

QStringList BundleFilePathPrefixTree::getAllPaths() const
{
    QStringList paths;
    collectPaths(m_rootNode.get(), false, paths);
    return paths;
}

QStringList BundleFilePathPrefixTree::getTopLevelPaths() const
{
    QStringList paths;
    collectPaths(m_rootNode.get(), true, paths);
    return paths;
}

QString BundleFilePathPrefixTree::pathOfNode(const PathPrefixTreeNode* node)
{
    if (!node->parent) {
        return QStringLiteral("/");
    }
    QStringList names;
    for (; node->parent; node = node->parent) {
        names.prepend(node->name);
    }
    return QLatin1Char('/') + names.join(QLatin1Char('/'));
}

void BundleFilePathPrefixTree::collectPaths(const PathPrefixTreeNode* node, bool topLevelOnly, QStringList& paths)
{
    if (node->isTerminator) {
        paths.append(pathOfNode(node));
        if (topLevelOnly) {
            return;
        }
    }
    for (const auto& [key, child] : node->subnodes) {
        collectPaths(child.get(), topLevelOnly, paths);
    }
}
