#pragma once

#include <QStringList>

namespace Platform {

// The standard folders of the user's domain, tilde expanded, as the Mac's
// search for standard folders gives them.
class SearchPaths {
public:
    enum class Directory { ApplicationSupport, Caches, Library, Preferences, Applications, Downloads };
    // In the user's domain: folders below the home folder from the password
    // database. Nothing is created.
    static QStringList userDomainDirectories(Directory directory);
    static QString homeDirectoryForCurrentUser();
    static QString userNameForCurrentUser();
};

} // namespace Platform
