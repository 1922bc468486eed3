#include "Core/NSURLLastAccessDate.h"

#include "Platform/Foundation/FileManager.h"

QDateTime NSURLLastAccessDate::filesLastAccessDate(const QUrl& url)
{
    if (url.scheme() != QLatin1String("file"))
        return {};
    const QString path = url.toLocalFile();
    const QDateTime lastUsed = metadataLastUsedDate(path);
    if (lastUsed.isValid())
        return lastUsed;
    const Platform::ResourceValues values = Platform::FileManager::defaultManager().resourceValues(path);
    if (!values.exists)
        return {};
    return values.attributeModificationDate;
}

QDateTime NSURLLastAccessDate::filesCreationDate(const QUrl& url)
{
    if (!url.isLocalFile())
        return {};
    const Platform::ResourceValues values = Platform::FileManager::defaultManager().resourceValues(url.toLocalFile());
    if (!values.exists)
        return {};
    return values.creationDate;
}

QDateTime NSURLLastAccessDate::metadataLastUsedDate(const QString& path)
{
    // No metadata store is indexed on this platform yet, so no file has a
    // recorded last use.
    Q_UNUSED(path);
    return {};
}
