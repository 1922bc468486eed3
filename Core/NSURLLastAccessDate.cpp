#include "Core/NSURLLastAccessDate.h"

#include "Platform/Foundation/FileManager.h"
#include "Platform/Spotlight/LastUsedDate.h"

#include <QHash>

#include <mutex>
#include <optional>

namespace {

// The last-used dates read, by path, each with the entry's identity and
// change time then. Recording a date changes the entry's change time, so
// while both are the same the date read still holds; an entry changed in
// the last seconds is asked afresh, as a change within one tick of the file
// system's clock would not show. The lists ask for the dates of every file
// a scan delivers to a leftover, on the main queue, and a rescan then asks
// each such file one look at its entry instead of two calls.
struct KnownLastUse {
    uint64_t device = 0;
    uint64_t inode = 0;
    QDateTime changed;
    QDateTime lastUsed;
};

constexpr qint64 kRecentChangeMs = 2000;
// Beyond that many files the dates start over.
constexpr qsizetype kMaximumKnownLastUses = 65536;

std::mutex& knownLastUsesLock()
{
    static std::mutex lock;
    return lock;
}

QHash<QString, KnownLastUse>& knownLastUses()
{
    static QHash<QString, KnownLastUse> known;
    return known;
}

bool isSameEntry(const KnownLastUse& known, const Platform::ResourceValues& values)
{
    return known.device == values.device && known.inode == values.inode
        && known.changed == values.attributeModificationDate;
}

std::optional<QDateTime> knownLastUse(const QString& path, const Platform::ResourceValues& values)
{
    std::lock_guard lock(knownLastUsesLock());
    const auto found = knownLastUses().constFind(path);
    if (found == knownLastUses().constEnd() || !isSameEntry(*found, values))
        return std::nullopt;
    return found->lastUsed;
}

void keepLastUse(const QString& path, const Platform::ResourceValues& values, const QDateTime& lastUsed)
{
    if (!values.attributeModificationDate.isValid()
        || values.attributeModificationDate.msecsTo(QDateTime::currentDateTimeUtc()) < kRecentChangeMs)
        return;
    std::lock_guard lock(knownLastUsesLock());
    if (knownLastUses().size() >= kMaximumKnownLastUses)
        knownLastUses().clear();
    knownLastUses().insert(
        path, KnownLastUse { values.device, values.inode, values.attributeModificationDate, lastUsed });
}

} // namespace

QDateTime NSURLLastAccessDate::filesLastAccessDate(const QUrl& url)
{
    if (url.scheme() != QLatin1String("file"))
        return {};
    return filesDatesAtPath(url.toLocalFile()).lastAccess;
}

QDateTime NSURLLastAccessDate::filesCreationDate(const QUrl& url)
{
    if (!url.isLocalFile())
        return {};
    return filesDatesAtPath(url.toLocalFile()).creation;
}

NSURLLastAccessDate::Dates NSURLLastAccessDate::filesDatesAtPath(const QString& path)
{
    if (path.isEmpty())
        return {};
    // The lists ask this of every leftover file on the main queue: the
    // dates need no file flags, which would cost a second call.
    const Platform::ResourceValues values = Platform::FileManager::defaultManager().resourceValuesWithoutFlags(path);
    Dates dates;
    if (values.exists)
        dates.creation = values.creationDate;
    QDateTime lastUsed;
    if (!values.exists) {
        lastUsed = metadataLastUsedDate(path);
    } else if (const std::optional<QDateTime> known = knownLastUse(path, values)) {
        lastUsed = *known;
    } else {
        lastUsed = metadataLastUsedDate(path);
        keepLastUse(path, values, lastUsed);
    }
    dates.lastAccess = lastUsed.isValid() ? lastUsed : (values.exists ? values.attributeModificationDate : QDateTime());
    return dates;
}

QDateTime NSURLLastAccessDate::metadataLastUsedDate(const QString& path)
{
    // Only launches through the platform record a use; other files have none.
    return Platform::LastUsedDate::read(path);
}
