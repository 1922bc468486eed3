#pragma once

#include "Platform/Foundation/FileManager.h"

#include <QString>

#include <chrono>
#include <memory>
#include <vector>

// The entries of folders as file trees list them, kept for as long as a
// folder is at rest: a folder keeps its identity and its modification and
// change times until an entry is added, removed or renamed in it, so a
// rescan asks an unchanged folder one `stat` instead of reading it again. A
// folder changed in the last seconds is read afresh every time, since a
// change within one tick of its clock would not show. Safe to use from any
// thread; a folder being read on one thread is read on no other at the
// same time (but on the main thread, which never waits for another).
class FolderListings {
public:
    using Entries = std::shared_ptr<const std::vector<Platform::ListedEntry>>;
    struct Listing {
        Entries entries;
        // Whether the folder carries the package mark: read with its
        // entries and kept with them, since setting or clearing the mark
        // changes the folder's change time.
        bool packageMark = false;
        // When the entries were read from the disk.
        std::chrono::steady_clock::time_point readAt;
    };

    // The folder's entries in name order, each with the kind its listing
    // tells, and its package mark; without plain files (entries of the File and Other kinds) when
    // `plainFiles` is false, but for those named like the entries that tell
    // a bundle ("Contents", "Info.plist", in any case). Empty for a folder
    // that cannot be read.
    static Listing listingOf(const QString& folder, bool plainFiles);

    // Whether the name is one of the entries that tell a bundle.
    static bool tellsBundle(const QString& name);

    // Forgets every folder read (tests).
    static void clear();
};
