#include "Platform/Foundation/BundleFolderNames.h"

#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/FileVersionCache.h"
#include "Platform/Foundation/FolderListing.h"
#include "Platform/Workspace/FilePackages.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace Platform {

namespace {

const QLatin1String kBundleNames[]
    = { QLatin1String("Contents"), QLatin1String("Info.plist"), QLatin1String("MacOS"), QLatin1String("Resources") };

// What is known of a folder at one version: its bundle names, when a pass
// was made, and its package mark, when it was read.
struct Kept {
    std::optional<std::optional<QStringList>> entries;
    std::optional<bool> packageMark;
};

// Enough for the folders of a large Mac.
FileVersionCache<Kept>& cache()
{
    static FileVersionCache<Kept> folders(65536, [] { return !DispatchQueue::isMainThread(); });
    return folders;
}

bool isBundleName(const char* entry)
{
    return std::any_of(std::begin(kBundleNames), std::end(kBundleNames),
        [entry](QLatin1String name) { return BundleFolderNames::nameMatches(entry, name); });
}

// One pass over the folder; no entry is examined.
std::optional<QStringList> readEntries(const QString& folder)
{
    QStringList names;
    if (!FolderListing::eachEntryOf(QFile::encodeName(folder).constData(), [&names](const struct dirent64& entry) {
            if (isBundleName(entry.d_name))
                names << QFile::decodeName(entry.d_name);
        }))
        return std::nullopt;
    std::sort(names.begin(), names.end(), [](const QString& left, const QString& right) {
        const int ignoringCase = left.compare(right, Qt::CaseInsensitive);
        return ignoringCase != 0 ? ignoringCase < 0 : left < right;
    });
    return names;
}

} // namespace

bool BundleFolderNames::nameMatches(const char* entry, QLatin1String wanted)
{
    // ASCII names are compared byte by byte; any other name goes through
    // Qt's case folding, which also matches letters that fold to ASCII ones.
    // Either takes one to three bytes for each letter wanted.
    const size_t length = std::strlen(entry);
    if (length < size_t(wanted.size()) || length > 3 * size_t(wanted.size()))
        return false;
    const bool ascii = std::all_of(
        entry, entry + length, [](char character) { return static_cast<unsigned char>(character) < 0x80; });
    if (ascii)
        return length == size_t(wanted.size()) && strncasecmp(entry, wanted.data(), length) == 0;
    return QFile::decodeName(entry).compare(wanted, Qt::CaseInsensitive) == 0;
}

std::optional<QStringList> BundleFolderNames::entriesOf(const QString& folder)
{
    return *cache()
                .completed(
                    folder, S_IFDIR, [](const Kept& kept) { return !kept.entries; },
                    [](const QString& path, Kept kept) {
                        kept.entries = readEntries(path);
                        return kept;
                    })
                .entries;
}

BundleFolderNames::PackageMark BundleFolderNames::packageMarkOf(const QString& folder)
{
    const Kept kept = cache().completed(
        folder, S_IFDIR, [](const Kept& known) { return !known.packageMark; },
        [](const QString& path, Kept known) {
            known.packageMark = FilePackages::hasPackageMark(path);
            return known;
        });
    return { *kept.packageMark, kept.entries };
}

void BundleFolderNames::readAhead(const QString& folder)
{
    cache().completed(
        folder, S_IFDIR, [](const Kept& kept) { return !kept.entries || !kept.packageMark; },
        [](const QString& path, Kept kept) {
            if (!kept.entries)
                kept.entries = readEntries(path);
            if (!kept.packageMark)
                kept.packageMark = FilePackages::hasPackageMark(path);
            return kept;
        });
}

void BundleFolderNames::clear()
{
    cache().clear();
}

} // namespace Platform
