#pragma once

#include <string>

// The Mac's rule for the immutable flags (uchg, schg; Platform::FileFlags):
// an entry that carries one, or lies in a folder that carries one, may not
// be unlinked or renamed away, and nothing may be added to such a folder.
// It binds root too. The host's commands know nothing of the flags, so the
// stand-ins ask here before they let them act.
class FlagRefusal {
public:
    // The entry itself is immutable (a symbolic link never is).
    static bool isImmutable(const std::string& path);
    // The folder that holds the entry (as the path names it) is immutable.
    static bool isInImmutableFolder(const std::string& path);
    // Unlinking or renaming the entry away is refused.
    static bool refusesRemoval(const std::string& path) { return isImmutable(path) || isInImmutableFolder(path); }
    // Some entry at or below the path (links not followed; not leaving the
    // path's device when asked) may not be unlinked.
    static bool treeHoldsRefusal(const std::string& path, bool oneFileSystem);
    // The folder that holds the path, as the path names it, and the
    // path's last component (trailing slashes ignored).
    static std::string folderOf(const std::string& path);
    static std::string lastComponent(const std::string& path);
};
