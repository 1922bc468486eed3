#pragma once

#include <memory>

class BundleTreeNode;
class DepFileItem;
class DomainIdentifier;
class FileItem;

// The separation of one scan, as the knowledge base and its search rules
// feed it: domains to create and mark, file trees to keep, and found files
// to hand over. Every call comes on the separation's working queue.
class DependenciesTreeSeparator {
public:
    virtual ~DependenciesTreeSeparator() = default;

    // The tree node of that domain, created when absent; none for none.
    virtual std::shared_ptr<BundleTreeNode> createDomainWithIdentifier(
        const std::shared_ptr<DomainIdentifier>& domain)
        = 0;

    // Keeps a walked file tree alive as long as the separator lives, so that
    // found files made from it keep their file items; none is ignored.
    virtual void saveFileItemsTree(const std::shared_ptr<FileItem>& root) = 0;

    // Each answers whether the found file was accepted.
    virtual bool addSystemDepItem(const std::shared_ptr<DepFileItem>& item) = 0;
    virtual bool addDepItem(
        const std::shared_ptr<DepFileItem>& item, const std::shared_ptr<DomainIdentifier>& toDomainIdentifier)
        = 0;
    virtual bool addDepItem(
        const std::shared_ptr<DepFileItem>& item, const std::shared_ptr<DepFileItem>& withParentDepItem)
        = 0;
};
