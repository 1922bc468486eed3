#pragma once

#include "Platform/Foundation/FileReference.h"

#include <cstdint>
#include <map>
#include <string>
#include <sys/stat.h>
#include <utility>
#include <vector>

namespace Platform {

// One copy of a tree to another device, for a move into the Trash of a
// volume the tree is not on (Trash): modes, times, owners where we may,
// extended attributes, links as links and hard links kept together. The
// copy stops at the first failure; what it made is for the caller to take
// away.
class TreeCopier {
public:
    // The identity of every entry copied, before and after.
    std::vector<FileReference::IdentityChange> identityChanges;

    // Whether the top entry of the copy exists: only then is there a
    // partial copy to take away after a failure.
    bool topCreated = false;

    // Copies the entry srcName of srcDir to dstName of dstDir (whose path
    // is dstPath). Returns 0 or an errno value.
    int copyEntry(int srcDir, const std::string& srcName, const struct stat& st, int dstDir, const std::string& dstName,
        const std::string& dstPath);

private:
    void created();

    static timespec accessTime(const struct stat& st) { return st.st_atim; }
    static timespec modificationTime(const struct stat& st) { return st.st_mtim; }

    int finishNonFolder(int dstDir, const std::string& name, const struct stat& st);

    // Gives the open copy of a file or folder the extended attributes of
    // its source (its quarantine, the Finder's information, its comments):
    // a move on one device keeps them. Those of the user's namespace must
    // arrive; the others (security labels and the like, which the kernel
    // or its policy may keep to itself) are kept where we may, as the
    // owner is.
    static int copyAttributes(int source, int target);

    // Gives an open copy the source's owner (where we may), mode and times,
    // and reads what the copy now is.
    static int finishOpenCopy(int fd, const struct stat& st, struct stat& copied);

    int recordIdentity(int dstDir, const std::string& name, const struct stat& st);

    int copyFile(int srcDir, const std::string& name, const struct stat& st, int dstDir, const std::string& dstName,
        const std::string& dstPath);

    static int copyContent(int source, int target);

    int copyLink(int srcDir, const std::string& name, const struct stat& st, int dstDir, const std::string& dstName);

    int copyFolder(int srcDir, const std::string& name, const struct stat& st, int dstDir, const std::string& dstName,
        const std::string& dstPath);

    // The copy of each file with more than one name, by its source's
    // device and inode.
    std::map<std::pair<uint64_t, uint64_t>, std::string> m_copiedLinks;
    int m_depth = 0;
};

} // namespace Platform
