#include "Core/NSURLLastAccessDate.h"

#include "Platform/Foundation/FileManager.h"
#include "Platform/Spotlight/LastUsedDate.h"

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
    const QDateTime lastUsed = metadataLastUsedDate(path);
    dates.lastAccess = lastUsed.isValid() ? lastUsed : (values.exists ? values.attributeModificationDate : QDateTime());
    return dates;
}

QDateTime NSURLLastAccessDate::metadataLastUsedDate(const QString& path)
{
    // Only launches through the platform record a use; other files have none.
    return Platform::LastUsedDate::read(path);
}
