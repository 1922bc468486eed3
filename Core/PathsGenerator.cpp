/*
 * Works out the user's name, home folder and the standard folders below it, and builds paths from
 * them. The constructor reads the password database once and derives the fixed folders with
 * joinPath. The Application Support methods instead ask the system search paths on every call, and
 * the one that takes a name builds on the one that finds the application's own folder.
 */
#include "Core/PathsGenerator.h"

#include "Core/NSStringParentFolder.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/SearchPaths.h"

#include <pwd.h>
#include <unistd.h>

PathsGenerator& PathsGenerator::GetInstance()
{
    static PathsGenerator instance;
    return instance;
}

// Members are initialised in the order the header declares them, so the home folder must stay
// declared before the folders joined to it, and the Library folder before Application Support.
PathsGenerator::PathsGenerator()
    : m_homeDirectory(findHomeDirectory())
    , m_userApplicationsDirectory(joinPath(m_homeDirectory, QStringLiteral("/Applications")))
    , m_userDownloadsDirectory(joinPath(m_homeDirectory, QStringLiteral("Downloads")))
    , m_userLibraryDirectory(joinPath(m_homeDirectory, QStringLiteral("Library")))
    , m_trashDirectory(joinPath(m_homeDirectory, QStringLiteral("/.Trash")))
    , m_userApplicationSupportDirectory(joinPath(m_userLibraryDirectory, QStringLiteral("Application Support")))
    , m_userName(findUserName())
{
}

QString PathsGenerator::findUserName()
{
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_name)
        return QString::fromUtf8(entry->pw_name);
    return Platform::SearchPaths::userNameForCurrentUser();
}

QString PathsGenerator::findHomeDirectory()
{
    if (const passwd* entry = getpwuid(getuid()); entry && entry->pw_dir)
        return QString::fromUtf8(entry->pw_dir);
    return joinPath(QStringLiteral("/Users"), Platform::SearchPaths::userNameForCurrentUser());
}

QString PathsGenerator::joinPath(const QString& base, const QString& component)
{
    QString head = base;
    // Stops at one character so that a base of "/" survives as the root instead of becoming empty.
    while (head.size() > 1 && head.endsWith(QLatin1Char('/')))
        head.chop(1);
    qsizetype start = 0;
    while (start < component.size() && component.at(start) == QLatin1Char('/'))
        ++start;
    const QString tail = component.mid(start);
    if (tail.isEmpty())
        return head;
    if (head.isEmpty())
        return tail;
    // The root already ends in the separator: "/" and "tmp" give "/tmp", while "/Users/ann/" and
    // "/.Trash" take the last line and give "/Users/ann/.Trash".
    if (head == QLatin1String("/"))
        return head + tail;
    return head + QLatin1Char('/') + tail;
}

bool PathsGenerator::pathInTrash(const QString& path) const
{
    if (path.isEmpty())
        return false;
    return NSStringParentFolder::isInFolder(path, m_trashDirectory);
}

QString PathsGenerator::buildApplicationFolderPathInApplicationSupport() const
{
    const QString supportFolder
        = Platform::SearchPaths::userDomainDirectories(Platform::SearchPaths::Directory::ApplicationSupport).value(0);
    const QString identifier = Platform::Bundle::mainBundle()->bundleIdentifier();
    // With an empty identifier joinPath would return the Application Support folder itself, which
    // other programs share.
    if (supportFolder.isEmpty() || identifier.isEmpty())
        return {};
    return joinPath(expandTildeInPath(supportFolder), identifier);
}

QString PathsGenerator::buildFolderInApplicationSupportWithName(const QString& name) const
{
    const QString ownFolder = buildApplicationFolderPathInApplicationSupport();
    if (ownFolder.isNull())
        return {};
    const QString folder = joinPath(ownFolder, name);
    // A failure shows when the caller uses the folder.
    Platform::FileManager::defaultManager().createDirectoryAtPath(folder, true);
    return folder;
}

QString PathsGenerator::expandTildeInPath(const QString& path) const
{
    if (!path.startsWith(QLatin1String("~/")))
        return path;
    // Drops the two characters "~/", so "~/" alone gives the home folder without a trailing slash.
    return joinPath(m_homeDirectory, path.mid(2));
}
