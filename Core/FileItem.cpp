#include "Core/FileItem.h"

#include "Core/FileItemData.h"
#include "Core/FileTreeReading.h"
#include "Core/FolderListings.h"
#include "Core/NSFileManagerUtils.h"
#include "Model/KnowledgeBase/SystemSkipList.h"
#include "Platform/Foundation/BundleFolderNames.h"
#include "Platform/Workspace/FilePackages.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <mutex>

namespace {

// One lock for the lazily made data of every node: it is set once and
// rarely contended, and a mutex per node would cost more memory than the
// node itself.
std::mutex& lazyFieldsMutex()
{
    static std::mutex mutex;
    return mutex;
}

QString lastPathComponent(const QString& path)
{
    qsizetype end = path.size();
    while (end > 1 && path.at(end - 1) == QLatin1Char('/'))
        --end;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'), end - 1);
    if (slash == 0 && end == 1)
        return QStringLiteral("/");
    return path.mid(slash + 1, end - slash - 1);
}

// Every listed entry's path is made here: in one allocation of its final
// size, not a copy of the folder's path grown twice.
QString appendingPathComponent(const QString& folder, const QString& name)
{
    if (folder.isEmpty())
        return name;
    const bool slash = !folder.endsWith(QLatin1Char('/'));
    QString path(folder.size() + (slash ? 1 : 0) + name.size(), Qt::Uninitialized);
    QChar* end = std::copy(folder.cbegin(), folder.cend(), path.data());
    if (slash)
        *end++ = QLatin1Char('/');
    std::copy(name.cbegin(), name.cend(), end);
    return path;
}

} // namespace

FileItem::~FileItem() = default;

std::shared_ptr<FileItem> FileItem::createTreeForPath(const QString& path)
{
    return createTreeForPath(path, -1);
}

std::shared_ptr<FileItem> FileItem::createTreeForPath(const QString& path, int32_t deep)
{
    auto item = std::make_shared<FileItem>(PassKey {});
    item->loadInfoUsingPath(path, deep, Platform::ListedEntry::Kind::Unknown, Reading {});
    return item->m_exists ? item : nullptr;
}

std::shared_ptr<FileItem> FileItem::createTreeForListedEntry(
    const QString& path, int32_t deep, Platform::ListedEntry::Kind kind)
{
    auto item = std::make_shared<FileItem>(PassKey {});
    item->loadInfoUsingPath(path, deep, kind, Reading {});
    return item->m_exists ? item : nullptr;
}

std::shared_ptr<FileItem> FileItem::createTreeForPath(const QString& path, int32_t deep, const FileTreeReading& reading)
{
    auto item = std::make_shared<FileItem>(PassKey {});
    item->loadInfoUsingPath(path, deep, Platform::ListedEntry::Kind::Unknown, Reading { &reading, 0 });
    return item->m_exists ? item : nullptr;
}

void FileItem::readFolderAhead(const ListedFolder& folder, const FileTreeReading& reading,
    std::chrono::steady_clock::time_point since, const std::function<void(ListedFolder)>& goOn)
{
    using Kind = Platform::ListedEntry::Kind;
    if (folder.deep == 0 || folder.path.isEmpty() || SystemSkipList::shared().contains(folder.path))
        return;
    // The tree does not list a root that is a link.
    bool isFolder = false;
    if (folder.level == 0
        && (!NSFileManagerUtils::fileExistsWithoutTraversingSymbolicLinkAtPath(folder.path, &isFolder) || !isFolder))
        return;
    const Reading at { &reading, folder.level };
    const FolderListings::Listing listing = FolderListings::listingOf(folder.path, readsPlainFilesBelow(at));
    if ((folder.level > 0 && listing.packageMark) || listing.readAt < since)
        return;
    // Each folder below is asked what the tree asks it, as a folder listed
    // without a package's name. Links and entries of unknown kind are left
    // to the walk, which examines them.
    FileItem below(PassKey {});
    below.m_exists = true;
    below.m_isDir = true;
    const Reading belowReading = at.below();
    const int32_t belowDeep = folder.deep > 0 ? folder.deep - 1 : folder.deep;
    for (const Platform::ListedEntry& entry : *listing.entries) {
        if (entry.kind != Kind::Folder)
            continue;
        QString path = appendingPathComponent(folder.path, entry.name);
        if (SystemSkipList::shared().contains(path) || Platform::FilePackages::hasPackageExtension(path))
            continue;
        below.m_nameWithExt = entry.name;
        if (below.readsChildren(belowDeep, belowReading))
            goOn({ std::move(path), belowDeep, belowReading.level });
        else
            Platform::BundleFolderNames::readAhead(path);
    }
}

std::shared_ptr<FileItem> FileItem::createTreeForPath(
    const QString& path, int32_t deep, const std::shared_ptr<FileItemListener>& parent, const QString& name)
{
    auto item = std::make_shared<FileItem>(PassKey {});
    item->loadInfoUsingPath(path, deep, parent, name, Platform::ListedEntry::Kind::Unknown, Reading {});
    return item->m_exists ? item : nullptr;
}

void FileItem::createChildTree(const QString& path, int32_t deep, const std::shared_ptr<FileItem>& parent,
    const QString& name, Platform::ListedEntry::Kind listedKind, Reading reading)
{
    auto item = std::make_shared<FileItem>(PassKey {});
    item->loadInfoUsingPath(path, deep, parent, name, listedKind, reading);
}

void FileItem::loadInfoUsingPath(
    const QString& path, int32_t deep, Platform::ListedEntry::Kind listedKind, Reading reading)
{
    m_depth = deep;
    m_fullPath = path;
    m_listener.reset();
    m_nameWithExt = lastPathComponent(path);
    loadStandartInfoForPath(path, deep, listedKind, reading);
}

void FileItem::loadInfoUsingPath(const QString& path, int32_t deep, const std::shared_ptr<FileItemListener>& parent,
    const QString& name, Platform::ListedEntry::Kind listedKind, Reading reading)
{
    // The path the parent's listing built to read the entry: the path its
    // parent's path and its name make.
    m_fullPath = path;
    m_listener = parent;
    m_nameWithExt = name;
    loadStandartInfoForPath(path, deep, listedKind, reading);
}

void FileItem::loadStandartInfoForPath(
    const QString& path, int32_t deep, Platform::ListedEntry::Kind listedKind, Reading reading)
{
    using Kind = Platform::ListedEntry::Kind;
    m_isDir = false;
    if (path.isNull() || SystemSkipList::shared().contains(path)) {
        m_exists = false;
        return;
    }
    // What the parent's listing told of an entry that is no link is what
    // asking the disk again would tell; links and entries of unknown kind
    // are examined.
    bool folder = false;
    if (listedKind == Kind::File || listedKind == Kind::Other || listedKind == Kind::Folder) {
        m_exists = true;
        folder = listedKind == Kind::Folder;
    } else {
        m_exists = NSFileManagerUtils::fileExistsWithoutTraversingSymbolicLinkAtPath(path, &folder);
    }
    m_isDir = m_exists && folder;
    if (!m_exists)
        return;

    // Announced before its own children, so that listeners hear of a
    // folder before anything inside it.
    if (const std::shared_ptr<FileItem> parent = getParent())
        parent->addChild(shared_from_this());

    if (m_isDir && listedKind == Kind::Folder && reading.reading) {
        loadListedFolderOfReader(path, deep, reading);
    } else if (m_isDir) {
        if (listedKind == Kind::Folder)
            m_isPackage = Platform::FilePackages::isFilePackageFolderAtPath(path);
        else
            takeMoreCatalogInfoWithPath(path);
        if (m_isDir)
            loadChildrenUsingPath(path, deep, reading);
    }
}

FileItem::CatalogFlags FileItem::catalogFlags(
    bool isDirByExistence, const std::optional<Platform::ResourceValues>& values)
{
    CatalogFlags flags { isDirByExistence, false };
    if (!values)
        return flags;
    // The entry itself, not a link's target: a link to a folder becomes a
    // plain entry with the link flag.
    flags.isDir = values->isDirectory;
    flags.isSymLink = values->isSymbolicLink;
    // A folder reached through more than one hard link is never entered.
    if (values->linkCount >= 2)
        flags.isDir = false;
    return flags;
}

void FileItem::takeMoreCatalogInfoWithPath(const QString& path)
{
    Platform::Error error;
    const Platform::ResourceValues values = Platform::FileManager::defaultManager().resourceValues(path, &error);
    const CatalogFlags flags
        = catalogFlags(m_isDir, values.exists ? std::optional<Platform::ResourceValues>(values) : std::nullopt);
    m_isDir = flags.isDir;
    m_isSymLink = flags.isSymLink;
    if (m_isDir)
        m_isPackage = Platform::FilePackages::isFilePackageAtPath(path);
}

void FileItem::loadListedFolderOfReader(const QString& path, int32_t deep, Reading reading)
{
    // A reader's trees are read again at every scan: the package mark of a
    // folder it lists comes with the listing kept of the folder at rest, so
    // that such a folder costs one look at the disk. Whether the reader
    // lists it is asked as of a folder without the mark, which is what a
    // marked one would not be asked at all: it is never entered.
    m_isPackage = Platform::FilePackages::hasPackageExtension(path);
    if (m_isPackage)
        return;
    if (!readsChildren(deep, reading)) {
        // A folder at the edge of the reader's tree: its mark is kept with
        // what a pass over it told of a bundle, all that is asked of it
        // then, so that a folder at rest costs one look here and none when
        // it is asked whether it is a bundle.
        const Platform::BundleFolderNames::PackageMark mark = Platform::BundleFolderNames::packageMarkOf(path);
        m_isPackage = mark.marked;
        if (mark.entries && *mark.entries)
            m_releasedBundleMark = std::any_of((*mark.entries)->cbegin(), (*mark.entries)->cend(),
                [](const QString& name) { return FolderListings::tellsBundle(name); });
        return;
    }
    const FolderListings::Listing listing = FolderListings::listingOf(path, readsPlainFilesBelow(reading));
    m_isPackage = listing.packageMark;
    if (!m_isPackage)
        addChildren(path, deep, *listing.entries, reading);
}

bool FileItem::readsChildren(int32_t deep, Reading reading) const
{
    if (deep == 0)
        return false;
    return !reading.reading || reading.level == 0 || reading.reading->readsEntriesOf(*this, reading.level);
}

bool FileItem::readsPlainFilesBelow(Reading reading)
{
    // Plain files the reader has no use for are left out unexamined (but
    // those that tell a bundle: BundleDepFileItem asks the children for
    // them); links and entries of unknown kind may turn out to be folders.
    const Reading below = reading.below();
    return !below.reading || below.reading->usesPlainFilesAt(below.level);
}

void FileItem::loadChildrenUsingPath(const QString& path, int32_t deep, Reading reading)
{
    if (m_isPackage || !readsChildren(deep, reading))
        return;
    // A reader's trees are read again at every scan: their folders'
    // listings are kept while the folders are at rest.
    if (reading.reading)
        addChildren(path, deep, *FolderListings::listingOf(path, readsPlainFilesBelow(reading)).entries, reading);
    else
        addChildren(path, deep, Platform::FileManager::defaultManager().listedEntriesOfDirectoryAtPath(path), reading);
}

void FileItem::addChildren(
    const QString& path, int32_t deep, const std::vector<Platform::ListedEntry>& entries, Reading reading)
{
    // In name order, so the children are appended in order.
    m_children = ChildList();
    m_children->reserve(entries.size());
    const int32_t childDeep = deep > 0 ? deep - 1 : deep;
    const Reading below = reading.below();
    const std::shared_ptr<FileItem> self = shared_from_this();
    for (const Platform::ListedEntry& entry : entries)
        createChildTree(appendingPathComponent(path, entry.name), childDeep, self, entry.name, entry.kind, below);
}

std::optional<FileItem::Children> FileItem::getChildren() const
{
    if (!m_children)
        return std::nullopt;
    Children children;
    children.reserve(qsizetype(m_children->size()));
    for (const std::shared_ptr<FileItem>& child : *m_children)
        children.insert(child->getNameWithExt(), child);
    return children;
}

FileItem::ChildList::const_iterator FileItem::childPosition(const QString& name) const
{
    return std::lower_bound(m_children->cbegin(), m_children->cend(), name,
        [](const std::shared_ptr<FileItem>& child, const QString& wanted) { return child->getNameWithExt() < wanted; });
}

std::shared_ptr<FileItem> FileItem::getChildrenWithName(const QString& name) const
{
    if (name.isNull() || !m_children)
        return nullptr;
    const auto found = childPosition(name);
    return found != m_children->cend() && (*found)->getNameWithExt() == name ? *found : nullptr;
}

void FileItem::releaseChildrenKeepingBundleMark()
{
    if (!m_children)
        return;
    m_releasedBundleMark = holdsBundleMark();
    m_children.reset();
}

std::optional<bool> FileItem::holdsBundleMark() const
{
    if (!m_children)
        return m_releasedBundleMark;
    return std::any_of(m_children->cbegin(), m_children->cend(),
        [](const std::shared_ptr<FileItem>& child) { return FolderListings::tellsBundle(child->getNameWithExt()); });
}

std::shared_ptr<FileItem> FileItem::getParent() const
{
    const std::shared_ptr<FileItemListener> owner = listener();
    return owner ? owner->getFileItemParent() : nullptr;
}

QString FileItem::buildFullPath()
{
    return m_fullPath;
}

std::shared_ptr<FileItemData> FileItem::getData()
{
    std::lock_guard lock(lazyFieldsMutex());
    if (!m_data)
        m_data = std::make_shared<FileItemData>(shared_from_this());
    return m_data;
}

bool FileItem::isHasChild(const std::shared_ptr<FileItem>& item) const
{
    if (!item || !m_children)
        return false;
    const auto found = childPosition(item->getNameWithExt());
    return found != m_children->cend() && *found == item;
}

void FileItem::addChild(const std::shared_ptr<FileItem>& item)
{
    if (!item)
        return;
    // Most often at the end: children are built in their listing's order,
    // and a name after the last child's is no child yet.
    const QString& name = item->getNameWithExt();
    const bool atEnd = !m_children || m_children->empty() || m_children->back()->getNameWithExt() < name;
    if (!atEnd && isHasChild(item))
        return;
    if (!m_children)
        m_children = ChildList();
    auto position = m_children->end();
    if (!atEnd)
        position = m_children->begin() + (childPosition(name) - m_children->cbegin());
    if (position != m_children->end() && (*position)->getNameWithExt() == name)
        *position = item;
    else
        m_children->insert(position, item);
    if (const std::shared_ptr<FileItemListener> owner = listener())
        owner->onAddedFileItem(item, shared_from_this());
}

void FileItem::removeChild(const std::shared_ptr<FileItem>& item)
{
    if (!isHasChild(item))
        return;
    m_children->erase(childPosition(item->getNameWithExt()));
    if (const std::shared_ptr<FileItemListener> owner = listener())
        owner->onRemovedFileItem(item, shared_from_this());
}

void FileItem::notifyThatRemovedChildWithName(const QString& name)
{
    const std::shared_ptr<FileItem> child = getChildrenWithName(name);
    if (!child)
        return;
    if (const std::shared_ptr<FileItemListener> owner = listener())
        owner->onRemovedFileItem(child, shared_from_this());
}

void FileItem::updateContentOfDir()
{
    if (!m_isDir)
        return;
    const QString path = buildFullPath();
    Platform::Error error;
    const QStringList names = Platform::FileManager::defaultManager().contentsOfDirectoryAtPath(path, &error);
    if (error)
        return;

    if (!m_children)
        m_children = ChildList();
    QSet<QString> listed(names.cbegin(), names.cend());
    ChildList kept;
    QStringList added;
    QStringList gone;
    for (const std::shared_ptr<FileItem>& child : *m_children) {
        if (listed.remove(child->getNameWithExt()))
            kept.push_back(child);
        else
            gone << child->getNameWithExt();
    }
    for (const QString& name : names) {
        if (listed.contains(name))
            added << name;
    }
    // Announced while still held, in name order so that listeners hear of
    // removals the same way every time.
    for (const QString& name : gone)
        notifyThatRemovedChildWithName(name);
    m_children = std::move(kept);

    const std::shared_ptr<FileItem> self = shared_from_this();
    for (const QString& name : added)
        createTreeForPath(appendingPathComponent(path, name), m_depth, self, name);
}

std::shared_ptr<FileItem> FileItem::getFileItemParent()
{
    return shared_from_this();
}

void FileItem::onAddedFileItem(const std::shared_ptr<FileItem>& item, const std::shared_ptr<FileItem>& parent)
{
    if (const std::shared_ptr<FileItemListener> owner = listener())
        owner->onAddedFileItem(item, parent);
}

void FileItem::onRemovedFileItem(const std::shared_ptr<FileItem>& item, const std::shared_ptr<FileItem>& parent)
{
    if (const std::shared_ptr<FileItemListener> owner = listener())
        owner->onRemovedFileItem(item, parent);
}
