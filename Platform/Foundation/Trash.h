#pragma once

#include "Platform/Foundation/Error.h"
#include "Platform/Foundation/RemovalSession.h"

#include <QString>

namespace Platform {

// Moving entries into the user's Trash ("~/.Trash"), as the Mac does.
class Trash {
public:
    // "~/.Trash" below the home folder of the password database.
    static QString trashDirectory();

    // The Trash folder for the entry at the path: "~/.Trash" on the startup
    // volume, "/Volumes/<name>/.Trashes/<uid>" on another local volume (its
    // ".Trashes" made 01333 and the user's folder 0700 when missing and
    // create is set). A network volume has none (ENOTSUP), nor has a volume
    // where it cannot be made (a read-only one) or where something else
    // than the user's own folder stands in its place.
    static QString trashDirectoryForItemAtPath(const QString& path, bool create, Error* error);
    // The path lies inside the user's Trash of its volume.
    static bool isInsideTrash(const QString& path);
    static bool isInsideTrash(RemovalSession& session, const QString& path);

    // Moves the entry at the path (a symbolic link is moved itself, never
    // followed) into the Trash of its volume, creating it when missing. A
    // name already in the Trash gets " 2", " 3"… before its extension, or
    // after the whole name for an ordinary folder. Across devices the tree
    // is copied (modes, times, links as links, hard links kept together)
    // and the source removed only once the copy is complete; a failed copy
    // leaves the source untouched and no partial copy behind. The move is
    // recorded for FileReference. Refuses "/", the Trash, anything inside
    // it and any folder that holds it, and, as the Mac's kernel does, an
    // immutable entry (FileFlags), one in an immutable folder, one whose
    // tree holds an immutable entry when it must be copied, and an
    // immutable Trash. resultingPath receives the new path
    // (also when the copy succeeded but the source could not be removed
    // completely, which is still a failure); null otherwise.
    static bool trashItemAtPath(const QString& path, QString* resultingPath, Error* error);
    // The same for an entry just looked up in the session: the entry is
    // moved relative to the folder it was looked up in, and the Trash
    // folder, its real path and its flags are those of the session.
    static bool trashEntry(
        RemovalSession& session, const RemovalSession::Entry& entry, QString* resultingPath, Error* error);
};

} // namespace Platform
