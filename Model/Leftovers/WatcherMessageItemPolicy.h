#pragma once

#include <QString>
#include <QStringList>

class PathForRemove;

// Which paths of a watcher message the main application takes for review.
// Any program of the user's can write a file into the helper's folder, so a
// message is outside input: its paths are kept only where the helper itself
// could have found them.
//
// A path is accepted when it is absolute and in plain form (no ".", ".." or
// empty component, no trailing "/"), something (a link too) is there, it lies
// strictly inside the user's Trash or inside one of the folders that the
// helper's fixed rules search (ruleFolders), also after the links of its
// parent folders are followed, and it is not protected: neither covered by
// the system skip list nor this program's own bundle or anything around it.
// An application (a path of the Executables kind, or an application bundle)
// is accepted only inside the Trash: the helper offers only applications the
// user moved there.
class WatcherMessageItemPolicy {
public:
    static bool isAccepted(const PathForRemove& item);
    // A path where nothing is any more that would be accepted otherwise:
    // its text passes every rule, and the nearest of its folders still
    // there lies where the path says (inside the Trash or a rule folder,
    // also after its links are followed).
    static bool isAcceptedOnceGone(const PathForRemove& item);

    // The folders, relative to the home folder, that the helper's rules look
    // into for an application's leftovers. A rule the helper gains needs its
    // folder here, or its paths are refused.
    static QStringList ruleFolders();

private:
    // Every rule but whether something is at the path; `gone`: nothing is.
    static bool isAcceptedWherever(const PathForRemove& item, bool gone);
};
