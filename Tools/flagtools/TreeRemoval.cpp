/*
 * Removes an entry and everything below it, depth first, while honouring the immutable flags.
 * Removing a folder and emptying it call each other: each level hands down an open descriptor, the
 * path to show in messages and whether the folder itself is immutable. A failure is reported where
 * it happens and passed up as false, so the folders above it stay while their other entries are
 * still tried.
 */
#include "TreeRemoval.h"

#include "Platform/Foundation/FileFlags.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

TreeRemoval::TreeRemoval(const char* program, bool oneFileSystem, bool verbose)
    : m_program(program)
    , m_oneFileSystem(oneFileSystem)
    , m_verbose(verbose)
{
}

void TreeRemoval::fail(const std::string& display, int err) const
{
    std::fprintf(stderr, "%s: cannot remove '%s': %s\n", m_program, display.c_str(), std::strerror(err));
}

// True only when the entry is gone. The name is resolved against the open folder, and display
// serves messages alone. The caller passes folderImmutable because a flag on the folder protects
// its entries even when they carry none.
bool TreeRemoval::remove(
    int folder, const std::string& name, const std::string& display, bool folderImmutable, dev_t device)
{
    struct stat status { };
    if (fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
        fail(display, errno);
        return false;
    }
    const bool isLink = S_ISLNK(status.st_mode);
    const bool immutable = !isLink
        && (Platform::FileFlags::flagsAt(folder, name.c_str()).value_or(0) & Platform::FileFlags::Immutable) != 0;
    if (S_ISDIR(status.st_mode)) {
        // Checked before the folder is opened, so nothing on the other device is touched; the
        // false result also keeps the parent folder.
        if (m_oneFileSystem && status.st_dev != device) {
            std::fprintf(stderr, "%s: skipping '%s', since it's on a different device\n", m_program, display.c_str());
            return false;
        }
        const int inner = openat(folder, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (inner < 0) {
            fail(display, errno);
            return false;
        }
        // A folder that keeps something stays, without a word of its own.
        if (!removeFolderContents(inner, display, immutable, device))
            return false;
        // Comes after the contents, so an immutable folder "a" holding a file "b" is reported as
        // "a/b" alone, while an empty one is reported itself.
        if (immutable || folderImmutable) {
            fail(display, EPERM);
            return false;
        }
        if (unlinkat(folder, name.c_str(), AT_REMOVEDIR) != 0) {
            fail(display, errno);
            return false;
        }
        if (m_verbose)
            std::printf("removed directory '%s'\n", display.c_str());
        return true;
    }
    if (immutable || folderImmutable) {
        fail(display, EPERM);
        return false;
    }
    if (unlinkat(folder, name.c_str(), 0) != 0) {
        fail(display, errno);
        return false;
    }
    if (m_verbose)
        std::printf("removed '%s'\n", display.c_str());
    return true;
}

// Takes over the descriptor and closes it on every way out. An empty folder gives true.
bool TreeRemoval::removeFolderContents(int folder, const std::string& display, bool immutable, dev_t device)
{
    DIR* listing = fdopendir(folder);
    if (!listing) {
        fail(display, errno);
        close(folder);
        return false;
    }
    // The names are gathered before anything is removed, since deleting entries while readdir is
    // still going may affect what it returns.
    std::vector<std::string> names;
    while (const dirent* raw = readdir(listing)) {
        const std::string name = raw->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    bool all = true;
    // The call stands left of &&, so it is made even after an earlier failure; the other way
    // round, the first failure would skip the remaining entries.
    for (const std::string& name : names)
        all = remove(dirfd(listing), name, display + "/" + name, immutable, device) && all;
    closedir(listing);
    return all;
}
