#include "Core/NSURLLastAccessDate.h"

#include "Platform/Foundation/FileManager.h"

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
    const Platform::ResourceValues values = Platform::FileManager::defaultManager().resourceValues(path);
    Dates dates;
    if (values.exists)
        dates.creation = values.creationDate;
    const QDateTime lastUsed = metadataLastUsedDate(path);
    dates.lastAccess = lastUsed.isValid() ? lastUsed : (values.exists ? values.attributeModificationDate : QDateTime());
    return dates;
}

QDateTime NSURLLastAccessDate::metadataLastUsedDate(const QString& path)
{
    // No metadata store is indexed on this platform yet, so no file has a
    // recorded last use.
    Q_UNUSED(path);
    return {};
}
