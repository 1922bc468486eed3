#pragma once

// Keeps a related file that several leftovers share in one leftover only:
// the one whose unique identifier sorts first. Installed applications keep
// their claim. Runs once per scan on the main queue, after the groups.
class DuplicateRemainsFilter {
public:
    static void removeDuplicates();
};
