/*
 * Answers in place of a real separator and keeps what it was given, so a test can look at it
 * afterwards. The three add overloads turn their arguments into one text form and go through
 * record(), which stores the entry and then lets accept decide the answer. Domain requests are
 * served from a map of nodes, and file trees are kept as they arrive. Nothing here empties these
 * records, so they grow over the life of the object.
 */
#pragma once

// A separator that records what the knowledge base and its rules hand it.

#include "Core/FileItem.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/DependenciesTreeSeparator.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleTreeNode.h"
#include "Model/AppDependenciesSearch/DomainIdentifier.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class RecordingSeparator : public DependenciesTreeSeparator {
public:
    struct Handed {
        QString path;
        int32_t group = -1;
        // "system", "domain <unique identifier>" or "parent <path or none>".
        QString how;
        // Shared ownership keeps the item alive after the code that handed it over has let go of
        // it.
        std::shared_ptr<DepFileItem> item;
    };

    std::shared_ptr<BundleTreeNode> createDomainWithIdentifier(const std::shared_ptr<DomainIdentifier>& domain) override
    {
        if (!domain)
            return nullptr;
        // The lookup inserts an empty entry for a new identifier, and the reference lets the node
        // be filled in place. Asking twice for one identifier therefore gives the same node.
        auto& node = nodes[domain->uniqueIdentifier()];
        if (!node)
            node = std::make_shared<BundleTreeNode>();
        return node;
    }
    void saveFileItemsTree(const std::shared_ptr<FileItem>& root) override
    {
        if (root)
            trees.push_back(root);
    }
    bool addSystemDepItem(const std::shared_ptr<DepFileItem>& item) override
    {
        return record(item, QStringLiteral("system"));
    }
    bool addDepItem(const std::shared_ptr<DepFileItem>& item, const std::shared_ptr<DomainIdentifier>& domain) override
    {
        return record(item, QStringLiteral("domain ") + (domain ? domain->uniqueIdentifier() : QStringLiteral("none")));
    }
    bool addDepItem(const std::shared_ptr<DepFileItem>& item, const std::shared_ptr<DepFileItem>& parent) override
    {
        return record(item, QStringLiteral("parent ") + (parent ? parent->getPath() : QStringLiteral("none")));
    }

    // Handed paths, in the order they came.
    QStringList paths() const
    {
        QStringList result;
        for (const Handed& handed : handedItems)
            result << handed.path;
        return result;
    }
    // Returns the first entry for the path, even if it was handed over again later. The pointer
    // goes into handedItems, so it holds only until the next item is recorded.
    const Handed* find(const QString& path) const
    {
        for (const Handed& handed : handedItems) {
            if (handed.path == path)
                return &handed;
        }
        return nullptr;
    }

    // Decides whether a found file is accepted; all are by default.
    std::function<bool(const DepFileItem&)> accept;
    std::vector<Handed> handedItems;
    QHash<QString, std::shared_ptr<BundleTreeNode>> nodes;
    std::vector<std::shared_ptr<FileItem>> trees;

private:
    bool record(const std::shared_ptr<DepFileItem>& item, const QString& how)
    {
        // Stored before accept is asked, so refused items are on record too. The item must not be
        // null.
        handedItems.push_back({ item->getPath(), item->getGroupType(), how, item });
        return !accept || accept(*item);
    }
};
