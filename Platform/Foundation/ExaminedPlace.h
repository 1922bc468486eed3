#pragma once

#include "Platform/Foundation/FileReference.h"

#include <QString>

namespace Platform {

// Where an entry was when it was examined (found by the scan, shown for
// review): the real path of its folder, every link on the way resolved,
// and the identities of that folder and of the entry itself. A removal
// acts only there: it opens that real path without following a link and
// refuses the entry when the folder or the entry is no longer the one
// examined (RemovalSession). A folder that already was a link then keeps
// working: its real place was taken then.
class ExaminedPlace {
public:
    // Null when the entry's folder could not be reached.
    QString realFolder;
    FileReference::Identity folder;
    FileReference::Identity entry;
    // Whether an entry was at the path at all.
    bool entryFound = false;

    // Examines the entry at the absolute path now (its last component
    // itself, never a link's target). The facts of the last few folders
    // asked on this thread are used again for a moment, as the files found
    // lie in a few folders; what was found of an entry is used again while
    // its folder, at rest, keeps the version it had then.
    static ExaminedPlace examine(const QString& path);
    // For tests that run many cases in one process, where a case's folders
    // are taken away and made anew between cases: every thread forgets the
    // facts of the folders it examined last.
    static void forgetRecentFoldersForTesting();

    // Opens the folder (O_PATH), links on the way followed, and reads its
    // real path; -1 with errno when it cannot be opened.
    static int openFolder(const QString& path, QString* realPath);
    // Opens a real folder path (absolute, no "." or ".." component) without
    // following any link, as O_PATH or, for reading its entries, O_RDONLY:
    // ELOOP in errno when a link is on the way now (also where the kernel
    // has no openat2: the components are walked with O_NOFOLLOW then); -1
    // on failure.
    static int openRealFolder(const QString& realFolder, bool forReading = false);
};

} // namespace Platform
