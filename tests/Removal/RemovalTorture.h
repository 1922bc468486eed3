#pragma once

// A removal torture test: a random Mac grown from a seed (hostile names,
// links into and out of the selection, links put in place of folders after
// the scan, folders on the way of selected files swapped for links to
// decoys elsewhere before or while the removal goes, hard links across the
// selection's edge, hard links to locked files outside it, locked items,
// locked folders holding locked files, read-only folders, folders on the
// way or inside the selection whose modes change before or while the
// removal goes, names that are not UTF-8 beside their U+FFFD spellings,
// names already taken in the Trash, an application on another volume), a
// random selection of the related files of random applications, removed
// through the removal job in the mode the seed picks, and then the checks:
// nothing outside the selection changed, its locks included, every item
// moved to the Trash is where the removal log says with its contents
// unchanged, every item reported removed is gone and logged, every item
// reported failed is still there with its locks (also one unlocked for the
// Trash and left behind a link put on its way), every file the log names
// is gone, and a row whose text spells two entries removes neither.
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
    // Folders whose modes changed.
    int modeChanges = 0;
    // Rows whose text spells two entries.
    int ambiguous = 0;
    // One line per violation found.
    QStringList violations;
};

// Builds the tree of the seed (clearing the last one first), removes and
// checks.
TreeResult runTree(uint64_t seed);

} // namespace RemovalTorture
