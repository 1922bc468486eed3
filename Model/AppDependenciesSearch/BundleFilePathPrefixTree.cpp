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

bool isAscii(QStringView text)
{
    for (const QChar character : text) {
        if (character.unicode() >= 0x80)
            return false;
    }
    return true;
}

// Calls visit with the key of each component of the path, in order, while
// it answers true; answers whether every component was visited. Every
// path of a scan goes through here several times, so a component in plain
// ASCII (its own composed form) is looked at in place: its key is valid only
// during the call, and a key that must be kept is copied by the visitor.
template <typename Visit> bool forEachComponentKey(const QString& path, Visit visit)
{
    const qsizetype size = path.size();
    for (qsizetype start = 0; start < size;) {
        qsizetype end = path.indexOf(QLatin1Char('/'), start);
        if (end < 0)
            end = size;
        if (end > start) {
            const QStringView component = QStringView(path).mid(start, end - start);
            const QString key = isAscii(component) ? QString::fromRawData(component.data(), component.size())
                                                   : keyOfComponent(component.toString());
            if (!visit(key, component))
                return false;
        }
        start = end + 1;
    }
    return true;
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

BundleFilePathPrefixTree::PathPrefixTreeNode* BundleFilePathPrefixTree::nodeForPath(const QString& path) const
{
    PathPrefixTreeNode* node = m_rootNode.get();
    const bool found = forEachComponentKey(path, [&node](const QString& key, QStringView) {
        const auto child = node->subnodes.find(key);
        if (child == node->subnodes.end())
            return false;
        node = child->second.get();
        return true;
    });
    return found ? node : nullptr;
}

bool BundleFilePathPrefixTree::addPath(const QString& path)
{
    PathPrefixTreeNode* node = m_rootNode.get();
    forEachComponentKey(path, [&node](const QString& key, QStringView component) {
        auto child = node->subnodes.find(key);
        if (child == node->subnodes.end()) {
            // Stored keys own their text; a name in plain ASCII is its own
            // key, and the two share one copy.
            auto created = std::make_unique<PathPrefixTreeNode>();
            created->parent = node;
            created->name = component.toString();
            QString storedKey = key.constData() == component.data() ? created->name : key;
            child = node->subnodes.emplace(std::move(storedKey), std::move(created)).first;
        }
        node = child->second.get();
        return true;
    });
    node->isTerminator = true;
    // Every leaf is a stored path: removals take empty folders with them.
    return !node->subnodes.empty();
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
    const PathPrefixTreeNode* terminator = nullptr;
    forEachComponentKey(path, [&node, &terminator](const QString& key, QStringView) {
        const auto child = node->subnodes.find(key);
        if (child == node->subnodes.end())
            return false;
        node = child->second.get();
        if (node->isTerminator) {
            terminator = node;
            return false;
        }
        return true;
    });
    return terminator ? pathOfNode(terminator) : QString();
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
