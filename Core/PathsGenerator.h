#pragma once

#include <QString>

// The user's name and home folder, taken from the password database so that
// they name the real home of the logged-in user, and the standard folders
// below it. Computed once, when the shared object is created.
class PathsGenerator {
public:
    static PathsGenerator& GetInstance();

    const QString& userName() const { return m_userName; }
    const QString& getHomeDirectory() const { return m_homeDirectory; }
    const QString& buildUserApplicationsDirectory() const { return m_userApplicationsDirectory; }
    const QString& buildUserDownloadsDirectory() const { return m_userDownloadsDirectory; }
    const QString& buildUserLibraryDirectory() const { return m_userLibraryDirectory; }
    const QString& buildTrashDirectory() const { return m_trashDirectory; }
    const QString& buildUserApplicationSupportDirectory() const { return m_userApplicationSupportDirectory; }

    // True when the path lies strictly inside the user's Trash folder.
    bool pathInTrash(const QString& path) const;

    // The user's Application Support folder joined with the main bundle's
    // identifier; null when either is missing. Nothing is created.
    QString buildApplicationFolderPathInApplicationSupport() const;
    // The application's own folder joined with the name, created with any
    // missing parents on every call; null when there is no own folder.
    QString buildFolderInApplicationSupportWithName(const QString& name) const;

    // "~/rest" becomes the home folder joined with "rest"; "~" alone and
    // "~user/…" stay unchanged.
    QString expandTildeInPath(const QString& path) const;

    // Joins two path parts with exactly one "/" between them.
    static QString joinPath(const QString& base, const QString& component);

private:
    PathsGenerator();

    static QString findUserName();
    static QString findHomeDirectory();

    QString m_homeDirectory;
    QString m_userApplicationsDirectory;
    QString m_userDownloadsDirectory;
    QString m_userLibraryDirectory;
    QString m_trashDirectory;
    QString m_userApplicationSupportDirectory;
    QString m_userName;
};
