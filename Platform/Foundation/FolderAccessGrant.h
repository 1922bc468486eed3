#pragma once

#include <QString>

namespace Platform {

// The access to a folder that the user grants by choosing it in a panel or
// dropping it on a window, as the Mac's sandbox extends it to the program.
// Here the folder's owner rights stand for that access: a folder of the
// user's that the sandbox laid out unreadable becomes readable again.
class FolderAccessGrant {
public:
    // Whether the user may list the folder (read and search rights).
    static bool isReadable(const QString& path);
    // Adds the owner rights `ownerRights` (of S_IRWXU) to the folder when it
    // is a folder of the calling user's, never through a link; true when it
    // has them afterwards.
    static bool grant(const QString& path, unsigned ownerRights);
};

} // namespace Platform
