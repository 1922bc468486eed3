#include "Model/Removal/RemoveDisplayInfoRemoveTree.h"

#include <QStringList>

#include <optional>
#include <unordered_map>
#include <vector>

class RemoveDisplayInfoRemoveTree::Node {
public:
    explicit Node(QString name)
        : m_name(std::move(name))
    {
    }

    // The child of that name, made when missing; names are kept composed,
    // so both spellings of an accent find the same child.
    Node& child(const QString& name)
    {
        std::unique_ptr<Node>& child = m_children[name.normalized(QString::NormalizationForm_C)];
        if (!child)
            child = std::make_unique<Node>(name);
        return *child;
    }

    void setSize(int64_t size) { m_size = size; }
    const std::optional<int64_t>& size() const { return m_size; }
    const std::unordered_map<QString, std::unique_ptr<Node>>& children() const { return m_children; }

private:
    const QString m_name;
    std::optional<int64_t> m_size;
    std::unordered_map<QString, std::unique_ptr<Node>> m_children;
};

namespace {

// "/" for the root folder, then each name; empty components (doubled or
// trailing slashes) do not occur.
QStringList componentsOf(const QUrl& url)
{
    const QString path = url.isLocalFile() ? url.toLocalFile() : url.path();
    QStringList components = path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (path.startsWith(QLatin1Char('/')))
        components.prepend(QStringLiteral("/"));
    return components;
}

} // namespace

RemoveDisplayInfoRemoveTree::RemoveDisplayInfoRemoveTree()
    : m_root(std::make_unique<Node>(QString()))
{
}

RemoveDisplayInfoRemoveTree::~RemoveDisplayInfoRemoveTree() = default;

void RemoveDisplayInfoRemoveTree::addURL(const QUrl& url, int64_t size)
{
    Node* node = m_root.get();
    for (const QString& component : componentsOf(url))
        node = &node->child(component);
    node->setSize(size);
}

int64_t RemoveDisplayInfoRemoveTree::calculateTotalSizeSuitableForDisplay() const
{
    // A work list rather than recursion: deep trees need no call stack.
    int64_t total = 0;
    std::vector<const Node*> pending { m_root.get() };
    while (!pending.empty()) {
        const Node* node = pending.back();
        pending.pop_back();
        if (node->size())
            total += *node->size();
        for (const auto& [name, child] : node->children())
            pending.push_back(child.get());
    }
    return total;
}
