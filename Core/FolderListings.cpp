#include "Core/FolderListings.h"

#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/BundleFolderNames.h"
#include "Platform/Foundation/FileVersionCache.h"
#include "Platform/Workspace/FilePackages.h"

#include <sys/stat.h>

namespace {

using Kind = Platform::ListedEntry::Kind;

bool mayWaitForAnotherReading()
{
    return !Platform::DispatchQueue::isMainThread();
}

// Enough for the folders the search rules of a large Mac list; one cache for
// each kind of listing, so that neither is taken for the other.
Platform::FileVersionCache<FolderListings::Listing>& cache(bool plainFiles)
{
    static Platform::FileVersionCache<FolderListings::Listing> all(65536, mayWaitForAnotherReading);
    static Platform::FileVersionCache<FolderListings::Listing> withoutPlainFiles(65536, mayWaitForAnotherReading);
    return plainFiles ? all : withoutPlainFiles;
}

// Whether an entry's own bytes name one of the entries that tell a bundle.
bool tellsBundle(const char* name)
{
    return Platform::BundleFolderNames::nameMatches(name, QLatin1String("Contents"))
        || Platform::BundleFolderNames::nameMatches(name, QLatin1String("Info.plist"));
}

FolderListings::Listing read(const QString& folder, bool plainFiles)
{
    // A folder that cannot be read simply has no entries. Plain files left
    // out are dropped as they are met, before their names are made.
    std::vector<Platform::ListedEntry> entries = plainFiles
        ? Platform::FileManager::defaultManager().listedEntriesOfDirectoryAtPath(folder)
        : Platform::FileManager::defaultManager().listedEntriesOfDirectoryAtPath(
            folder, [](const char* name, Kind kind) {
                return (kind != Kind::File && kind != Kind::Other) || tellsBundle(name);
            });
    entries.shrink_to_fit();
    return { std::make_shared<const std::vector<Platform::ListedEntry>>(std::move(entries)),
        Platform::FilePackages::hasPackageMark(folder), std::chrono::steady_clock::now() };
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
    // Folding the case keeps the length: most names are told by it alone.
    static const QLatin1String contents("Contents");
    static const QLatin1String infoPlist("Info.plist");
    return (name.size() == contents.size() && name.compare(contents, Qt::CaseInsensitive) == 0)
        || (name.size() == infoPlist.size() && name.compare(infoPlist, Qt::CaseInsensitive) == 0);
}

void FolderListings::clear()
{
    cache(true).clear();
    cache(false).clear();
}
