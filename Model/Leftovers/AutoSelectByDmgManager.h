#pragma once

// Selects, after a scan, the application named by this program's own disk
// image found in the Downloads folder at start-up.
//
// The start-up look into Downloads is not made yet, so no disk image is
// ever recorded and no selection happens; the scan still forgets and asks
// at the points where a recorded one will matter.
class AutoSelectByDmgManager {
public:
    static AutoSelectByDmgManager& shared();

    // Looks into the Downloads folder for this program's own disk images
    // (at start-up); not made yet, so nothing is recorded.
    void scanDownloads();
    // Forgets the recorded disk image, so that no selection is made from it.
    void resetCurrentData();
    // Selects the application named by the recorded disk image, if any,
    // then forgets it.
    void tryToSelectSomeContent();

private:
    AutoSelectByDmgManager() = default;
};
