#include "Core/FolderListings.h"

#include "Platform/Foundation/FileVersionCache.h"
#include "Platform/Workspace/FilePackages.h"

#include <sys/stat.h>

namespace {

using Kind = Platform::ListedEntry::Kind;

// Enough for the folders the search rules of a large Mac list; one cache for
// each kind of listing, so that neither is taken for the other.
Platform::FileVersionCache<FolderListings::Listing>& cache(bool plainFiles)
{
    static Platform::FileVersionCache<FolderListings::Listing> all(65536);
    static Platform::FileVersionCache<FolderListings::Listing> withoutPlainFiles(65536);
    return plainFiles ? all : withoutPlainFiles;
}

FolderListings::Listing read(const QString& folder, bool plainFiles)
{
    // A folder that cannot be read simply has no entries.
    std::vector<Platform::ListedEntry> entries
        = Platform::FileManager::defaultManager().listedEntriesOfDirectoryAtPath(folder);
    if (!plainFiles) {
        std::erase_if(entries, [](const Platform::ListedEntry& entry) {
            return (entry.kind == Kind::File || entry.kind == Kind::Other) && !FolderListings::tellsBundle(entry.name);
        });
    }
    entries.shrink_to_fit();
    return { std::make_shared<const std::vector<Platform::ListedEntry>>(std::move(entries)),
        Platform::FilePackages::hasPackageMark(folder) };
}

} // namespace

FolderListings::Listing FolderListings::listingOf(const QString& folder, bool plainFiles)
{
    return cache(plainFiles).value(folder, S_IFDIR, [plainFiles](const QString& path) {
        return read(path, plainFiles);
    });
}

bool FolderListings::tellsBundle(const QString& name)
{
    return name.compare(QLatin1String("Contents"), Qt::CaseInsensitive) == 0
        || name.compare(QLatin1String("Info.plist"), Qt::CaseInsensitive) == 0;
}

void FolderListings::clear()
{
    cache(true).clear();
    cache(false).clear();
}
