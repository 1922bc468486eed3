/*
 * Answers, without changing anything, whether the immutable flags forbid removing an entry or
 * something in the tree below it. The path questions come down to one flag test, on the entry or
 * on the folder that its path names. The tree question asks these first for the top entry, then
 * walks down through open folder descriptors and stops at the first refusal.
 */
#include "FlagRefusal.h"

#include "Platform/Foundation/FileFlags.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Platform::FileFlags;

// Flags that cannot be read count as none, so an entry that is absent or unreadable is never
// reported as immutable.
bool carriesFlags(int folder, const char* name)
{
    return (FileFlags::flagsAt(folder, name).value_or(0) & FileFlags::Immutable) != 0;
}

// The folder open for listing; every entry below it, depth first.
bool holdsRefusalBelow(int folder, bool folderImmutable, dev_t device, bool oneFileSystem)
{
    // From here the listing owns the descriptor, and closedir closes it too; only when fdopendir
    // fails must it be closed by hand.
    DIR* listing = fdopendir(folder);
    if (!listing) {
        close(folder);
        return false;
    }
    bool refused = false;
    while (!refused) {
        const dirent* raw = readdir(listing);
        if (!raw)
            break;
        const std::string name = raw->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat status { };
        if (fstatat(dirfd(listing), raw->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        if (folderImmutable)
            refused = true;
        else if (S_ISLNK(status.st_mode))
            continue;
        else if (carriesFlags(dirfd(listing), raw->d_name))
            refused = true;
        else if (S_ISDIR(status.st_mode) && (!oneFileSystem || status.st_dev == device)) {
            // Opening relative to the listed folder with O_NOFOLLOW keeps the walk inside the tree
            // even if the entry is swapped for a link after the check above. The inner call takes
            // over the descriptor.
            const int inner = openat(dirfd(listing), raw->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (inner >= 0)
                refused = holdsRefusalBelow(inner, false, device, oneFileSystem);
        }
    }
    closedir(listing);
    return refused;
}

} // namespace

// "/a/b//" gives "/a", "/b" gives "/" and a bare "b" gives ".".
std::string FlagRefusal::folderOf(const std::string& givenPath)
{
    std::string path = givenPath;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// "/a/b//" gives "b"; "/" alone keeps its slash in the loop and so gives an empty string.
std::string FlagRefusal::lastComponent(const std::string& givenPath)
{
    std::string path = givenPath;
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool FlagRefusal::isImmutable(const std::string& path)
{
    struct stat status { };
    if (lstat(path.c_str(), &status) != 0 || S_ISLNK(status.st_mode))
        return false;
    return carriesFlags(AT_FDCWD, path.c_str());
}

bool FlagRefusal::isInImmutableFolder(const std::string& path)
{
    return carriesFlags(AT_FDCWD, folderOf(path).c_str());
}

bool FlagRefusal::treeHoldsRefusal(const std::string& path, bool oneFileSystem)
{
    struct stat status { };
    if (lstat(path.c_str(), &status) != 0)
        return false;
    if (refusesRemoval(path))
        return true;
    if (!S_ISDIR(status.st_mode))
        return false;
    // A folder that cannot be opened counts as holding no refusal, as do unreadable ones further
    // down.
    const int folder = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return false;
    return holdsRefusalBelow(folder, carriesFlags(AT_FDCWD, path.c_str()), status.st_dev, oneFileSystem);
}
