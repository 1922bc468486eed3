#pragma once

#include <QByteArray>

namespace Platform {

// The POSIX access check as the Mac offers it, with its mode that asks for
// the right to delete an entry.
class FileAccess {
public:
    // The Mac's _DELETE_OK.
    static constexpr int DeleteOK = 0x1000;

    // 0 when the calling user has the rights the mode asks for, else -1
    // with errno set. R_OK, W_OK and X_OK are checked with the effective
    // user, following links. DeleteOK asks what the Mac's kernel asks
    // before it removes the entry itself (a final link is not followed):
    // write and search permission on its folder, the sticky-bit rule of
    // that folder (only the owner of the entry or of the folder, or root,
    // may remove it), and no immutable flag on that folder.
    static int access(const QByteArray& path, int mode);
};

} // namespace Platform
