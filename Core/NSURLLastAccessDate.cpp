#include "Core/NSURLLastAccessDate.h"

#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/FileVersionCache.h"
#include "Platform/Spotlight/LastUsedDate.h"

namespace {

// The last-used dates read, by path, with the entry's version then.
// Recording a date changes the entry's change time, so while the version is
// the same the date read still holds; an entry changed in the last seconds
// is asked afresh. The lists ask for the dates of every file a scan
// delivers to a leftover, on the main queue, and a rescan then asks each
// such file one look at its entry instead of two calls.
Platform::FileVersionCache<QDateTime>& knownLastUses()
{
    // Beyond that many files the dates start over.
    static Platform::FileVersionCache<QDateTime> known(65536);
    return known;
}

timespec timeOf(const QDateTime& date)
{
    const qint64 ms = date.toMSecsSinceEpoch();
    return timespec { time_t(ms / 1000), long(ms % 1000) * 1000000 };
}

// The version of the entry the values were read of.
Platform::FileVersion versionOf(const Platform::ResourceValues& values)
{
    return Platform::FileVersion { dev_t(values.device), ino_t(values.inode), off_t(values.fileSize),
        timeOf(values.contentModificationDate), timeOf(values.attributeModificationDate) };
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
    const QDateTime lastUsed = values.exists
        ? knownLastUses().valueOfVersion(path, versionOf(values), metadataLastUsedDate)
        : metadataLastUsedDate(path);
    dates.lastAccess = lastUsed.isValid() ? lastUsed : (values.exists ? values.attributeModificationDate : QDateTime());
    return dates;
}

QDateTime NSURLLastAccessDate::metadataLastUsedDate(const QString& path)
{
    // Only launches through the platform record a use; other files have none.
    return Platform::LastUsedDate::read(path);
}
