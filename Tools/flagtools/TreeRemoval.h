#pragma once

#include <string>
#include <sys/types.h>

// Removes a tree depth first as the host's rm -r would, except that an
// entry the immutable flags keep (FlagRefusal) stays, with the Mac's
// "Operation not permitted", and so do the folders above it. Links are
// removed as links, never followed. Messages go to standard error under
// the program's name.
class TreeRemoval {
public:
    TreeRemoval(const char* program, bool oneFileSystem, bool verbose);

    // The entry `name` of the open folder (or AT_FDCWD), shown as
    // `display`; the folder's own immutability as the caller knows it, and
    // the device the removal stays on. True when it is gone.
    bool remove(int folder, const std::string& name, const std::string& display, bool folderImmutable, dev_t device);
    // Reports a failure for the entry.
    void fail(const std::string& display, int err) const;

private:
    bool removeFolderContents(int folder, const std::string& display, bool immutable, dev_t device);

    const char* m_program;
    bool m_oneFileSystem;
    bool m_verbose;
};
