#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>

class BundleTreeNode;
class FileItem;
class KnowledgeRecord;

// How a found file was assigned to its domain-tree node. A higher value is a
// stronger assignment and replaces a lower one.
enum SEPARATOR_TYPE : int32_t {
    SEPARATOR_TYPE_NONE = 0,
    SEPARATOR_TYPE_PART_DOMAIN = 1,
    SEPARATOR_TYPE_PART_NAME = 2,
    SEPARATOR_TYPE_FULL_DOMAIN = 3,
    SEPARATOR_TYPE_FULL_NAME = 4,
    SEPARATOR_TYPE_KNOWLEDGE_BASE = 5,
    SEPARATOR_TYPE_DIRECT = 6,
};

// Which rule put a found file on a node, for measuring the separation: a
// file remembers every rule that ever placed it (a search, then a move).
enum class PlacingRule : uint8_t {
    None,
    KnowledgeBase,
    GivenDomain, // the domain its finder named (a bundle, a package)
    FrameworkBuild,
    FullName,
    FullDomain,
    PartDomain,
    PartName,
    EditionStem,
    ShortenedName,
    VariantName, // an installed application's name followed by a helper's or a platform's words
    TeamJoining,
    Settling, // moved with its node into the application holding it
    Count,
};

// A file or folder met by the related-file search, wrapped for the length of
// one separation run: the file-system node, the kind of related file it
// would be, the name the separators match, the found file it was found
// under, and the domain-tree node it is assigned to with how strongly.
//
// Assignments happen on the separator's working queue; the values that views
// read on the main thread (group type, flags) are atomic, and the links to
// parent and node are guarded, so reading them elsewhere is safe.
class DepFileItem : public std::enable_shared_from_this<DepFileItem> {
public:
    DepFileItem(std::shared_ptr<FileItem> fileItem, int32_t groupType);
    virtual ~DepFileItem() = default;

    // A found file holding the file item and group type, not yet separated,
    // not skipped, without parent.
    static std::shared_ptr<DepFileItem> initWithFileItem(std::shared_ptr<FileItem> fileItem, int32_t groupType);

    const std::shared_ptr<FileItem>& getFileItem() const { return m_pFileItem; }
    int32_t getGroupType() const { return m_eType.load(); }
    void setGroupType(int32_t groupType) { m_eType.store(groupType); }
    int32_t getCurrentSeparatorType() const { return m_eSeparatorType.load(); }
    // The domain-tree node the file is assigned to; none while unassigned.
    std::shared_ptr<BundleTreeNode> getCurrentBundleTree() const;

    // The file item's full path; empty without a file item.
    QString getPath() const;
    // The path existed, or was a symbolic link (a dangling link counts),
    // when the file item was read.
    bool isExist() const;
    virtual bool isBundleDepItem() const { return false; }

    // The stored name (a report's process, a help book's application);
    // else the file item's name with extension; else "".
    QString getNameUsedToSeparateItem() const;

    std::shared_ptr<DepFileItem> getParentDepFileItem() const;
    void setParentDepFileItem(const std::shared_ptr<DepFileItem>& parent);

    // Moves the file to the node when the type is stronger than the current
    // one and, for a file found under another, the node lies strictly below
    // the parent's node (a knowledge-base assignment need not). Then the
    // node is asked to hold it. Nothing for no node.
    void addToBundleTreeNode(
        const std::shared_ptr<BundleTreeNode>& node, int32_t withSeparatorType, PlacingRule rule = PlacingRule::None);
    // The rule that placed the file last, and a bit (1 << rule) of every
    // rule that placed it; the rule follows from the type when not given.
    PlacingRule lastPlacingRule() const { return PlacingRule(m_lastPlacingRule.load()); }
    uint32_t placingRules() const { return m_placingRules.load(); }
    static const char* placingRuleName(PlacingRule rule);
    // Forgets the parent, leaves the node, back to unassigned.
    void prepareForReseparate();
    // Changes the group type and forgets how strongly the file was
    // assigned, staying in its node, so that a move to another node with
    // any type succeeds.
    void clearSeparatorTypeAndChangeGroupType(int32_t groupType);
    // Same file item, group type, parent, skip flag and listed folders;
    // unassigned.
    std::shared_ptr<DepFileItem> createCopyOfDepFileItem() const;
    // The record's group type becomes the file's; nothing for none.
    void applyKnowledgeRecord(const std::shared_ptr<KnowledgeRecord>& record);

    // Notes on the file's node (not its sub-nodes) that a list dropped the
    // file because it already holds the folder above it.
    void addReportMarkThatWasRemovedDueToParentFolder(const QString& folderPath) const;

    // The names of the folders in the folder, as the file search listed
    // them before it let go of its entries (in name order); empty when it
    // listed none. Set by the search before the file's separation ends.
    const QStringList& getListedFolderNames() const { return m_listedFolderNames; }
    void setListedFolderNames(QStringList names) { m_listedFolderNames = std::move(names); }

    // In the user's skip list: kept in the tree, never delivered.
    bool isInSkipList() const { return m_isInSkipList.load(); }
    void setIsInSkipList(bool inSkipList) { m_isInSkipList.store(inSkipList); }

    // A folder (packages included) keeps its whole name, anything else loses
    // its last extension; a leading "." is dropped from names longer than one
    // character.
    static QString nameUsedToSeparate(const QString& nameWithExt, bool isDir);
    // The process a crash or diagnostic report names: the name before its
    // date stamp or report identifier, without a helper process's role.
    static QString nameOfReportedProcess(const QString& name);
    // The application a help book's cache names ("<id>.help*<version>",
    // "<title> Help*<version>"); other names unchanged.
    static QString nameOfHelpBook(const QString& name);

private:
    static PlacingRule ruleOfType(int32_t separatorType);

    const std::shared_ptr<FileItem> m_pFileItem;
    std::atomic<int32_t> m_eType = -1;
    QString m_sNameUsedToSeparateItem;
    QStringList m_listedFolderNames;
    mutable std::mutex m_linksLock;
    std::weak_ptr<DepFileItem> m_pParentDepFileItem;
    std::weak_ptr<BundleTreeNode> m_pTreeNode;
    std::atomic<int32_t> m_eSeparatorType = SEPARATOR_TYPE_NONE;
    std::atomic<bool> m_isInSkipList = false;
    std::atomic<uint8_t> m_lastPlacingRule = 0;
    std::atomic<uint32_t> m_placingRules = 0;
};
