#pragma once

#include <QDateTime>
#include <QString>
#include <QUrl>

// The last-use and creation dates of a file, as the file items show them.
class NSURLLastAccessDate {
public:
    // A null date unless the URL is a file URL; the file's last-used date
    // from its metadata where one is kept, else its attribute-modification
    // date, or a null date when the file cannot be read.
    static QDateTime filesLastAccessDate(const QUrl& url);
    // The file's creation date, or a null date.
    static QDateTime filesCreationDate(const QUrl& url);

    // Both dates of a local file from one look at it, as the two above
    // give them.
    struct Dates {
        QDateTime creation;
        QDateTime lastAccess;
    };
    static Dates filesDatesAtPath(const QString& path);

private:
    // The metadata store's last-used date of the file; the one place that
    // consults it.
    static QDateTime metadataLastUsedDate(const QString& path);
};
