#include "Model/AppDependenciesSearch/BundlesAtRest.h"

#include "Core/FileItem.h"
#include "Model/AppDependenciesSearch/BundleDepFileItem.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/FileVersionCache.h"

#include <QHash>

#include <mutex>
#include <optional>
#include <sys/stat.h>

namespace {

using Platform::FileVersion;

// Enough for every bundle of a large Mac, its applications' helpers too.
constexpr qsizetype kMaximumBundles = 4096;

// The three entries a bundle's reading asks about, each by its own version.
struct Versions {
    FileVersion bundle;
    FileVersion contents;
    FileVersion info;

    bool operator==(const Versions& other) const
    {
        return bundle == other.bundle && contents == other.contents && info == other.info;
    }
};

// The entry's own version (a link is none), when it is of the kind and at
// rest.
std::optional<FileVersion> restingVersionOf(const QString& path, mode_t kind)
{
    const std::optional<FileVersion> version = FileVersion::ofEntry(path, kind);
    if (!version || version->isRecent())
        return std::nullopt;
    return version;
}

// None unless the bundle is a folder holding "Contents/Info.plist", spelled
// so, none of the three a link and all at rest: the other spellings and
// layouts are read every time.
std::optional<Versions> versionsOf(const QString& path)
{
    const auto bundle = restingVersionOf(path, S_IFDIR);
    if (!bundle)
        return std::nullopt;
    const QString contentsPath = path + QStringLiteral("/Contents");
    const auto contents = restingVersionOf(contentsPath, S_IFDIR);
    if (!contents)
        return std::nullopt;
    const auto info = restingVersionOf(contentsPath + QStringLiteral("/Info.plist"), S_IFREG);
    if (!info)
        return std::nullopt;
    return Versions { *bundle, *contents, *info };
}

// What the reading found: everything it asked of the disk lies in the three
// entries (their kinds, the names in the two folders, the dictionary).
struct Kept {
    Versions versions;
    int32_t groupType = 0;
    bool hasItem = false;
    std::shared_ptr<Platform::Bundle> bundle;
    BundleDepFileItem::DiskFacts facts;
};

std::mutex& keptLock()
{
    static std::mutex lock;
    return lock;
}

QHash<QString, Kept>& kept()
{
    static QHash<QString, Kept> bundles;
    return bundles;
}

std::optional<Kept> keptFor(const QString& path, const Versions& versions)
{
    std::lock_guard lock(keptLock());
    const auto found = kept().constFind(path);
    if (found == kept().cend() || !(found->versions == versions))
        return std::nullopt;
    return *found;
}

void keep(const QString& path, Kept value)
{
    std::lock_guard lock(keptLock());
    if (kept().size() >= kMaximumBundles && !kept().contains(path))
        kept().clear();
    kept().insert(path, std::move(value));
}

std::shared_ptr<BundleDepFileItem> itemFromKept(const QString& path, const Kept& found)
{
    if (!found.hasItem)
        return nullptr;
    // The entry is the folder the versions saw; what the item asks of the
    // knowledge base and the settings is asked again.
    std::shared_ptr<FileItem> fileItem
        = FileItem::createTreeForListedEntry(path, 0, Platform::ListedEntry::Kind::Folder);
    if (!fileItem)
        return nullptr;
    return BundleDepFileItem::initWithDiskFacts(std::move(fileItem), found.bundle, found.groupType, found.facts);
}

} // namespace

std::shared_ptr<BundleDepFileItem> BundlesAtRest::itemAtPath(const QString& path)
{
    if (path.isEmpty())
        return nullptr;
    // Taken before the reading: a change while it reads gives the next look
    // another version.
    const std::optional<Versions> versions = versionsOf(path);
    if (versions) {
        if (const std::optional<Kept> found = keptFor(path, *versions))
            return itemFromKept(path, *found);
    }
    const int32_t groupType = BundleDepFileItem::GroupTypeByFileName(path);
    if (groupType == -1)
        return nullptr;
    const std::shared_ptr<FileItem> fileItem = FileItem::createTreeForPath(path, 0);
    std::shared_ptr<BundleDepFileItem> item = BundleDepFileItem::CreateFromFileItemOfKind(fileItem, groupType);
    // A path the tree refused (the system's skip list) is not kept: that
    // list is not on the disk.
    if (versions && fileItem) {
        Kept value { *versions, groupType, item != nullptr, item ? item->bundleReadWithInfo() : nullptr,
            item ? item->diskFacts() : BundleDepFileItem::DiskFacts {} };
        keep(path, std::move(value));
    }
    return item;
}

void BundlesAtRest::clear()
{
    std::lock_guard lock(keptLock());
    kept().clear();
}
