#pragma once

#include "Core/FileItemListener.h"

#include "Platform/Foundation/FileManager.h"

#include <QHash>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class FileItemData;
class FileTreeReading;

// One node of a file-system tree as it was when the tree was built: name,
// whether it exists, is a folder, a package or a symbolic link, and, down to
// the depth asked for, its children by name. Packages and folders reached
// through several hard links are never entered; paths of the system skip
// list are never part of a tree.
//
// A folder keeps its children in name order, as its listing gives them.
// A node owns its children; a child reaches its parent only weakly, through
// its listener, so a tree lives while someone holds its root. A tree is
// built, read and changed by one thread at a time; only the full path and
// the data, created on first request, may be asked for from any thread.
class FileItem : public FileItemListener, public std::enable_shared_from_this<FileItem> {
    struct PassKey { };

public:
    using Children = QHash<QString, std::shared_ptr<FileItem>>;
    using ChildList = std::vector<std::shared_ptr<FileItem>>;

    // The folder and symbolic-link flags that the catalogue information
    // gives an entry the existence test reported as a folder; none stands
    // for a failed request.
    struct CatalogFlags {
        bool isDir = false;
        bool isSymLink = false;
    };
    static CatalogFlags catalogFlags(bool isDirByExistence, const std::optional<Platform::ResourceValues>& values);

    // Depth 0 examines the entry alone, 1 adds its direct children, n adds n
    // levels; a negative depth sets no limit. None for a null path, a path
    // of the system skip list, or a missing entry.
    static std::shared_ptr<FileItem> createTreeForPath(const QString& path);
    static std::shared_ptr<FileItem> createTreeForPath(const QString& path, int32_t deep);
    // The same for an entry whose kind its folder's listing told, as a
    // folder's children are built: what the disk would tell again is not
    // asked (a link, or an entry of unknown kind, is examined by its path).
    static std::shared_ptr<FileItem> createTreeForListedEntry(
        const QString& path, int32_t deep, Platform::ListedEntry::Kind kind);
    // The same, holding only what the reader uses of the tree.
    static std::shared_ptr<FileItem> createTreeForPath(
        const QString& path, int32_t deep, const FileTreeReading& reading);
    // A folder that a reader's tree lists: its path, the depth left below
    // it as createTreeForPath counts it, and its level (the root's is 0).
    struct ListedFolder {
        QString path;
        int32_t deep = -1;
        int32_t level = 0;
    };
    // Reads ahead what the reader's tree lists of the folder, into the
    // listings kept of folders at rest, and what a walk asks of the folders
    // at the tree's edge below it, and hands on the folders below it that
    // the tree lists, to be read the same way; unless the folder's entries
    // were read before `since`, as those of a folder at rest were (its
    // folders then most likely are too). Asks the reader only what a walk
    // never changes, so it may run beside the walk on any thread.
    static void readFolderAhead(const ListedFolder& folder, const FileTreeReading& reading,
        std::chrono::steady_clock::time_point since, const std::function<void(ListedFolder)>& goOn);
    // A child node; one that exists adds itself to its parent.
    static std::shared_ptr<FileItem> createTreeForPath(
        const QString& path, int32_t deep, const std::shared_ptr<FileItemListener>& parent, const QString& name);

    explicit FileItem(PassKey) { }
    ~FileItem() override;

    bool isExist() const { return m_exists; }
    bool isDir() const { return m_isDir; }
    bool isPackage() const { return m_isPackage; }
    bool isSymLink() const { return m_isSymLink; }

    // None when the children were never loaded.
    std::optional<Children> getChildren() const;
    // The children in name order; none when never loaded. Valid until the
    // children change.
    const ChildList* childrenInNameOrder() const { return m_children ? &*m_children : nullptr; }
    // Keeps only the children the test answers true for.
    template <typename Keep> void keepChildren(Keep keep)
    {
        if (m_children)
            std::erase_if(*m_children, [&keep](const std::shared_ptr<FileItem>& child) { return !keep(child); });
    }
    std::shared_ptr<FileItem> getChildrenWithName(const QString& name) const;
    // Lets go of the children, keeping only whether one of them was named
    // like the entries that tell a bundle: all that is asked of a found
    // folder's entries once its search is done. The folder then answers as
    // one whose children were never loaded, but for that question.
    void releaseChildrenKeepingBundleMark();
    // Whether the children, or those let go of, hold an entry named like
    // the entries that tell a bundle ("Contents", "Info.plist", in any
    // case); none when they were never loaded, but for a folder at the edge
    // of a reader's tree over which a pass was kept while it is at rest.
    std::optional<bool> holdsBundleMark() const;
    const QString& getNameWithExt() const { return m_nameWithExt; }
    std::shared_ptr<FileItem> getParent() const;
    // The path the node was built from (for a child, its parent's path and
    // its name).
    QString buildFullPath();
    std::shared_ptr<FileItemData> getData();
    void setListener(const std::shared_ptr<FileItemListener>& listener) { m_listener = listener; }
    int32_t depth() const { return m_depth; }

    bool isHasChild(const std::shared_ptr<FileItem>& item) const;
    void addChild(const std::shared_ptr<FileItem>& item);
    void removeChild(const std::shared_ptr<FileItem>& item);
    void notifyThatRemovedChildWithName(const QString& name);
    // Reads the folder again: entries that are gone are announced as
    // removed, new entries are built and announced (each before its own
    // children); kept entries are not examined again.
    void updateContentOfDir();

    // As the listener of its children.
    std::shared_ptr<FileItem> getFileItemParent() override;
    void onAddedFileItem(const std::shared_ptr<FileItem>& item, const std::shared_ptr<FileItem>& parent) override;
    void onRemovedFileItem(const std::shared_ptr<FileItem>& item, const std::shared_ptr<FileItem>& parent) override;

private:
    // What the reader of the tree being built uses, and the level of the
    // node being built; no reading: everything.
    struct Reading {
        const FileTreeReading* reading = nullptr;
        int32_t level = 0;
        Reading below() const { return { reading, level + 1 }; }
    };

    // The steps of building, in the order they run.
    void loadInfoUsingPath(const QString& path, int32_t deep, Platform::ListedEntry::Kind listedKind, Reading reading);
    void loadInfoUsingPath(const QString& path, int32_t deep, const std::shared_ptr<FileItemListener>& parent,
        const QString& name, Platform::ListedEntry::Kind listedKind, Reading reading);
    // A child met in its parent's listing, whose kind the listing told.
    static void createChildTree(const QString& path, int32_t deep, const std::shared_ptr<FileItem>& parent,
        const QString& name, Platform::ListedEntry::Kind listedKind, Reading reading);
    void loadStandartInfoForPath(
        const QString& path, int32_t deep, Platform::ListedEntry::Kind listedKind, Reading reading);
    void takeMoreCatalogInfoWithPath(const QString& path);
    // A folder of a reader's tree that its parent's listing told: whether it
    // is a package and its children.
    void loadListedFolderOfReader(const QString& path, int32_t deep, Reading reading);
    void loadChildrenUsingPath(const QString& path, int32_t deep, Reading reading);
    // Whether the children of a folder that is no package are read.
    bool readsChildren(int32_t deep, Reading reading) const;
    static bool readsPlainFilesBelow(Reading reading);
    void addChildren(
        const QString& path, int32_t deep, const std::vector<Platform::ListedEntry>& entries, Reading reading);
    ChildList::const_iterator childPosition(const QString& name) const;

    std::shared_ptr<FileItemListener> listener() const { return m_listener.lock(); }

    QString m_fullPath; // set when the node is built, never changed
    std::weak_ptr<FileItemListener> m_listener;
    QString m_nameWithExt;
    int32_t m_depth = 0;
    bool m_exists = false;
    bool m_isDir = false;
    bool m_isSymLink = false;
    bool m_isPackage = false;
    // What the children let go of, or a kept pass over the folder, told of
    // a bundle; none while the children are held or nothing is known.
    std::optional<bool> m_releasedBundleMark;
    std::optional<ChildList> m_children; // in name order
    std::shared_ptr<FileItemData> m_data; // created lazily, guarded by the same lock
};
