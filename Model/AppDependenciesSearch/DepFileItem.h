#pragma once

#include <QString>

#include <cstdint>
#include <memory>

class BundleTreeNode;
class FileItem;

// A file or folder met by the related-file search, wrapped for the length of
// one separation run: the file-system node, the kind of related file it
// would be, the name the separators match, and the found file it was found
// under.
class DepFileItem : public std::enable_shared_from_this<DepFileItem> {
public:
    DepFileItem(std::shared_ptr<FileItem> fileItem, int32_t groupType);
    virtual ~DepFileItem() = default;

    // A found file holding the file item and group type, not yet separated,
    // not skipped, without parent.
    static std::shared_ptr<DepFileItem> initWithFileItem(std::shared_ptr<FileItem> fileItem, int32_t groupType);

    const std::shared_ptr<FileItem>& getFileItem() const { return m_pFileItem; }
    int32_t getGroupType() const { return m_eType; }
    void setGroupType(int32_t groupType) { m_eType = groupType; }

    // The file item's full path; empty without a file item.
    QString getPath() const;
    // The path exists, or is a symbolic link (a dangling link counts).
    bool isExist() const;
    virtual bool isBundleDepItem() const { return false; }

    // The stored name; else the file item's name with extension; else "".
    QString getNameUsedToSeparateItem() const;

    std::shared_ptr<DepFileItem> getParentDepFileItem() const { return m_pParentDepFileItem.lock(); }
    void setParentDepFileItem(const std::shared_ptr<DepFileItem>& parent) { m_pParentDepFileItem = parent; }

    // The domain-tree node the file is assigned to; none while unassigned.
    std::shared_ptr<BundleTreeNode> getCurrentBundleTree() const { return m_pTreeNode.lock(); }
    int32_t getCurrentSeparatorType() const { return m_eSeparatorType; }

    // Notes on the file's node (not its sub-nodes) that a list dropped the
    // file because it already holds the folder above it.
    void addReportMarkThatWasRemovedDueToParentFolder(const QString& folderPath) const;

    bool isInSkipList() const { return m_isInSkipList; }
    void setIsInSkipList(bool inSkipList) { m_isInSkipList = inSkipList; }

    // A folder (packages included) keeps its whole name, anything else loses
    // its last extension; a leading "." is dropped from names longer than one
    // character.
    static QString nameUsedToSeparate(const QString& nameWithExt, bool isDir);

private:
    std::shared_ptr<FileItem> m_pFileItem;
    int32_t m_eType = -1;
    QString m_sNameUsedToSeparateItem;
    std::weak_ptr<DepFileItem> m_pParentDepFileItem;
    std::weak_ptr<BundleTreeNode> m_pTreeNode;
    int32_t m_eSeparatorType = 0;
    bool m_isInSkipList = false;
};
