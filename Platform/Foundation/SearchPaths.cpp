/*
 * Resolves the user's home folder, login name and standard folders. Both look-ups ask the password
 * database by real user id first and fall back to Qt's home path or the environment. A folder's
 * path is put together from the home look-up, with no check that it exists.
 */
#include "Platform/Foundation/SearchPaths.h"

#include <QDir>

#include <pwd.h>
#include <unistd.h>

namespace Platform {

QString SearchPaths::homeDirectoryForCurrentUser()
{
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir && *entry->pw_dir)
        return QString::fromUtf8(entry->pw_dir);
    return QDir::homePath();
}

QString SearchPaths::userNameForCurrentUser()
{
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_name && *entry->pw_name)
        return QString::fromUtf8(entry->pw_name);
    // LOGNAME is read when USER is unset or empty, so the name is empty when neither is set.
    QString name = qEnvironmentVariable("USER");
    return name.isEmpty() ? qEnvironmentVariable("LOGNAME") : name;
}

QStringList SearchPaths::userDomainDirectories(Directory directory)
{
    const QString home = homeDirectoryForCurrentUser();
    switch (directory) {
    case Directory::ApplicationSupport:
        return {home + QStringLiteral("/Library/Application Support")};
    case Directory::Caches:
        return {home + QStringLiteral("/Library/Caches")};
    case Directory::Library:
        return {home + QStringLiteral("/Library")};
    case Directory::Preferences:
        return {home + QStringLiteral("/Library/Preferences")};
    case Directory::Applications:
        return {home + QStringLiteral("/Applications")};
    case Directory::Downloads:
        return {home + QStringLiteral("/Downloads")};
    }
    return {};
}

} // namespace Platform
