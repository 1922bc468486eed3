#pragma once

#include <QString>
#include <QUrl>

// The product's campaign marks on addresses of the maker's web site.
class NSURLUTMmarks {
public:
    // The URL of the text with the marks appended as they are; an invalid
    // URL when the result is none.
    static QUrl URLWithUTMmarksFromString(const QString& address);
};
