#pragma once

#include <QString>
#include <QStringList>

// Which found paths may become related-file items. Removing an item removes
// its whole path, so a malformed path, or one that is or holds a folder the
// system or the user cannot do without, must never reach a list.
class DependencyPathPolicy {
public:
    // True for an absolute path without empty, "." or ".." components that
    // neither equals nor encloses a protected folder.
    static bool isAcceptableItemPath(const QString& path);

    // An absolute path, "/" alone or components separated by single "/",
    // none of them "." or "..", no trailing "/", no NUL.
    static bool isWellFormedAbsolutePath(const QString& path);

    // The path is a protected folder or a folder that holds one (compared
    // without case, as the Mac's file system does).
    static bool isOrEnclosesProtectedFolder(const QString& path);
    // "/Volumes" or a volume's own folder "/Volumes/<name>".
    static bool isVolumeRoot(const QString& path);

    // "/", "/Applications", "/System", "/Library", "/Users", "/private"
    // with its "etc", "tmp", "var" and "var/folders", "/tmp", "/var", the
    // home folder, its Library with the standard folders in it, the Trash,
    // Applications, Desktop, Documents, Downloads, Movies, Music, Pictures
    // and Public (and, beside the list, "/Volumes" and each volume).
    static QStringList protectedFolders();
};
