#pragma once

// A removal torture test: a random Mac grown from a seed (hostile names,
// links into and out of the selection, links put in place of folders after
// the scan, folders on the way of selected files swapped for links to
// decoys elsewhere before or while the removal goes, hard links across the
// selection's edge, locked items, read-only
// folders, names already taken in the Trash, an application on another
// volume), a random selection of the related files of random applications,
// removed through the removal job in the mode the seed picks, and then the
// checks: nothing outside the selection changed, every item moved to the
// Trash is where the removal log says with its contents unchanged, every
// item reported removed is gone and every item reported failed is still
// there.
//
// Runs inside the sandbox only (it writes and removes at the Mac's paths);
// needs the writable volume "Backup" of the removal tests.

#include <QStringList>

#include <cstdint>

namespace RemovalTorture {

inline const char* const kVolume = "Backup";

struct TreeResult {
    // What was selected and how it went, for the report.
    int selected = 0;
    int removed = 0;
    int failed = 0;
    bool permanently = false;
    // Folders on the way that became links to decoys.
    int parentSwaps = 0;
    // One line per violation found.
    QStringList violations;
};

// Builds the tree of the seed (clearing the last one first), removes and
// checks.
TreeResult runTree(uint64_t seed);

} // namespace RemovalTorture
