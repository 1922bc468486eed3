/*
 * Recreates a directory tree on another device, working depth-first through directory descriptors
 * instead of full paths. copyEntry picks a routine by file type, and copyFolder calls copyEntry
 * again for each child, so an error anywhere unwinds to the first caller as an errno value. Each
 * routine creates its entry, reports it through created(), fills it, then sets owner, mode and
 * times, in that order because the earlier steps disturb the later ones. The identity pairs, the
 * map of hard links and the depth are shared by the whole recursion, so one object serves one
 * tree.
 */
#include "Platform/Foundation/TreeCopier.h"

#include "Platform/Foundation/FileFlags.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace Platform {

namespace {

// Owns one descriptor, so that the many early returns on errors below cannot leak it. It cannot be
// copied, as two owners would close the same number twice.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd = -1)
        : m_fd(fd)
    {
    }
    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return m_fd; }
    bool isValid() const { return m_fd >= 0; }
    // Closes now, reporting the error close gives (a delayed write error).
    int close()
    {
        const int result = ::close(m_fd);
        // Cleared whatever close returned, so the destructor does not close a number that may by
        // then belong to another file.
        m_fd = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

FileReference::Identity identityOf(const struct stat& st)
{
    return { uint64_t(st.st_dev), uint64_t(st.st_ino) };
}

} // namespace

// Dispatches on the type in st, which the caller must have read without following links. A link
// skips the flag check and is recreated as a link.
int TreeCopier::copyEntry(int srcDir, const std::string& srcName, const struct stat& st, int dstDir,
    const std::string& dstName, const std::string& dstPath)
{
    // An immutable entry could not be removed once copied, and the move
    // would end with the tree in two places.
    if (!S_ISLNK(st.st_mode) && (FileFlags::flagsAt(srcDir, srcName).value_or(0) & FileFlags::Immutable))
        return EPERM;
    if (S_ISREG(st.st_mode))
        return copyFile(srcDir, srcName, st, dstDir, dstName, dstPath);
    if (S_ISLNK(st.st_mode))
        return copyLink(srcDir, srcName, st, dstDir, dstName);
    if (S_ISDIR(st.st_mode))
        return copyFolder(srcDir, srcName, st, dstDir, dstName, dstPath);
    // Pipes and sockets; device nodes need privileges, and without them
    // the move fails with the source untouched.
    if (mknodat(dstDir, dstName.c_str(), st.st_mode, st.st_rdev) != 0)
        return errno;
    created();
    return finishNonFolder(dstDir, dstName, st);
}

// Called as soon as an entry exists and before any step that can still fail, so topCreated is
// already right when a later step returns an error. Only depth 0, the top entry, sets it.
void TreeCopier::created()
{
    if (m_depth == 0)
        topCreated = true;
}

// Finishes entries that are handled by name, without being opened: links, pipes, sockets and
// device nodes. Opening a pipe, for instance, could block.
int TreeCopier::finishNonFolder(int dstDir, const std::string& name, const struct stat& st)
{
    const timespec times[2] = { accessTime(st), modificationTime(st) };
    // Ownership is kept where we may; an unprivileged copy is ours.
    (void)fchownat(dstDir, name.c_str(), st.st_uid, st.st_gid, AT_SYMLINK_NOFOLLOW);
    // Without a flag fchmodat follows links and would change the target's mode, so links are left
    // out. The mask drops the type bits and keeps the special ones: 0100644 becomes 0644.
    if (!S_ISLNK(st.st_mode) && fchmodat(dstDir, name.c_str(), st.st_mode & 07777, 0) != 0)
        return errno;
    if (utimensat(dstDir, name.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    return recordIdentity(dstDir, name, st);
}

int TreeCopier::copyAttributes(int source, int target)
{
    std::vector<char> names;
    for (;;) {
        // Asks for the size first, then fetches the list. If the list grew in between, the second
        // call fails with ERANGE and both are repeated. A source without support for attributes
        // has nothing to copy.
        const ssize_t size = flistxattr(source, nullptr, 0);
        if (size < 0)
            return errno == ENOTSUP ? 0 : errno;
        names.resize(size_t(size));
        // A size of 0 would make the call report the size again instead of reading, so an empty
        // list is settled here.
        const ssize_t listed = size == 0 ? 0 : flistxattr(source, names.data(), names.size());
        if (listed >= 0) {
            names.resize(size_t(listed));
            break;
        }
        if (errno != ERANGE) // grew while we looked
            return errno;
    }
    std::vector<char> value;
    // The list is a run of names each ended by a zero byte, so a step is the name's length plus
    // one: "user.a" moves on by 7.
    for (size_t at = 0; at < names.size(); at += std::strlen(names.data() + at) + 1) {
        const char* name = names.data() + at;
        ssize_t length = -1;
        for (;;) {
            const ssize_t size = fgetxattr(source, name, nullptr, 0);
            if (size < 0)
                break;
            value.resize(size_t(size));
            length = size == 0 ? 0 : fgetxattr(source, name, value.data(), value.size());
            if (length >= 0 || errno != ERANGE)
                break;
        }
        const bool ours = std::strncmp(name, "user.", 5) == 0;
        // errno still holds the reason from whichever fgetxattr call failed last; nothing between
        // resets it.
        if (length < 0) {
            if (errno == ENODATA) // removed while we looked
                continue;
            if (ours)
                return errno;
            continue;
        }
        if (fsetxattr(target, name, value.data(), size_t(length), 0) != 0 && ours)
            return errno;
    }
    return 0;
}

// Owner first, since changing it may clear the setuid and setgid bits that fchmod then restores.
// The final fstat gives the caller the copy's identity without looking up its name again.
int TreeCopier::finishOpenCopy(int fd, const struct stat& st, struct stat& copied)
{
    (void)fchown(fd, st.st_uid, st.st_gid);
    if (fchmod(fd, st.st_mode & 07777) != 0)
        return errno;
    const timespec times[2] = { accessTime(st), modificationTime(st) };
    if (futimens(fd, times) != 0)
        return errno;
    return fstat(fd, &copied) != 0 ? errno : 0;
}

int TreeCopier::recordIdentity(int dstDir, const std::string& name, const struct stat& st)
{
    struct stat copied { };
    if (fstatat(dstDir, name.c_str(), &copied, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    identityChanges.emplace_back(identityOf(st), identityOf(copied));
    return 0;
}

int TreeCopier::copyFile(int srcDir, const std::string& name, const struct stat& st, int dstDir,
    const std::string& dstName, const std::string& dstPath)
{
    const std::pair<uint64_t, uint64_t> key { uint64_t(st.st_dev), uint64_t(st.st_ino) };
    if (st.st_nlink > 1) {
        // A second name of a file already copied becomes a second name
        // of its copy, not a second copy.
        const auto first = m_copiedLinks.find(key);
        if (first != m_copiedLinks.end()) {
            // The first copy is found by its full path, so that path must still lead to it. With
            // names a and b for one file, a is copied and b is linked to a's copy; the identity
            // pair is then recorded for both.
            if (linkat(AT_FDCWD, first->second.c_str(), dstDir, dstName.c_str(), 0) != 0)
                return errno;
            created();
            return recordIdentity(dstDir, dstName, st);
        }
    }
    FileDescriptor source(openat(srcDir, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!source.isValid())
        return errno;
    struct stat opened { };
    if (fstat(source.get(), &opened) != 0)
        return errno;
    if (opened.st_dev != st.st_dev || opened.st_ino != st.st_ino)
        return EAGAIN; // replaced while we looked at it
    // O_EXCL makes an existing entry an error instead of overwriting it. The copy stays private to
    // its owner until finishOpenCopy sets the real mode.
    FileDescriptor target(openat(dstDir, dstName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!target.isValid())
        return errno;
    created();
    if (const int err = copyContent(source.get(), target.get()))
        return err;
    // Before the mode, which may forbid writing them.
    if (const int err = copyAttributes(source.get(), target.get()))
        return err;
    struct stat copied { };
    if (const int err = finishOpenCopy(target.get(), st, copied))
        return err;
    if (const int err = target.close())
        return err;
    identityChanges.emplace_back(identityOf(st), identityOf(copied));
    // Remembered only once the copy is complete, so no later name is linked to a half-written
    // file.
    if (st.st_nlink > 1)
        m_copiedLinks[key] = dstPath;
    return 0;
}

int TreeCopier::copyContent(int source, int target)
{
    char buffer[1 << 16];
    for (;;) {
        const ssize_t got = read(source, buffer, sizeof(buffer));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (got == 0)
            return 0;
        // write may take less than it was given: of 65536 bytes it may accept 40000, and the next
        // round sends the other 25536 from offset 40000.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = write(target, buffer + done, size_t(got - done));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            done += put;
        }
    }
}

int TreeCopier::copyLink(
    int srcDir, const std::string& name, const struct stat& st, int dstDir, const std::string& dstName)
{
    // One byte more than the link's length, to notice growth: a 5-byte target gets a 6-byte
    // buffer, and a result of 6 means it may have been cut off. Where the size is given as 0,
    // PATH_MAX is assumed.
    std::string target(size_t(st.st_size > 0 ? st.st_size : PATH_MAX) + 1, '\0');
    const ssize_t length = readlinkat(srcDir, name.c_str(), target.data(), target.size());
    if (length < 0)
        return errno;
    if (size_t(length) >= target.size())
        return EAGAIN; // the link grew while we read it
    target.resize(size_t(length));
    if (symlinkat(target.c_str(), dstDir, dstName.c_str()) != 0)
        return errno;
    created();
    return finishNonFolder(dstDir, dstName, st);
}

int TreeCopier::copyFolder(int srcDir, const std::string& name, const struct stat& st, int dstDir,
    const std::string& dstName, const std::string& dstPath)
{
    // Writable for us while it is being filled, even when the source is, say, 0555; finishOpenCopy
    // sets the real mode at the end.
    if (mkdirat(dstDir, dstName.c_str(), 0700) != 0)
        return errno;
    created();
    FileDescriptor source(openat(srcDir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    FileDescriptor target(openat(dstDir, dstName.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!source.isValid() || !target.isValid())
        return errno;
    // Its content must be removable once copied, or the move would end
    // with the tree in two places.
    if (faccessat(source.get(), ".", W_OK | X_OK, AT_EACCESS) != 0)
        return errno;
    // closedir closes the descriptor it was given, while source is still needed for the children
    // and the attributes, so the listing gets a duplicate.
    const int listed = dup(source.get());
    if (listed < 0)
        return errno;
    DIR* listing = fdopendir(listed);
    if (!listing) {
        const int err = errno;
        ::close(listed);
        return err;
    }
    int result = 0;
    errno = 0;
    while (const dirent* entry = readdir(listing)) {
        const std::string child = entry->d_name;
        if (child == "." || child == "..")
            continue;
        struct stat childStat { };
        if (fstatat(source.get(), child.c_str(), &childStat, AT_SYMLINK_NOFOLLOW) != 0) {
            result = errno;
            break;
        }
        ++m_depth;
        result = copyEntry(source.get(), child, childStat, target.get(), child, dstPath + "/" + child);
        --m_depth;
        if (result != 0)
            break;
        // readdir returns null both at the end and on an error, and only errno tells them apart.
        // Copying a child may have left a value there, so it is cleared before the next call.
        errno = 0;
    }
    if (result == 0 && errno != 0)
        result = errno;
    closedir(listing);
    if (result != 0)
        return result;
    if (const int err = copyAttributes(source.get(), target.get()))
        return err;
    // Last, as adding the content changed the times.
    struct stat copied { };
    if (const int err = finishOpenCopy(target.get(), st, copied))
        return err;
    identityChanges.emplace_back(identityOf(st), identityOf(copied));
    return 0;
}

} // namespace Platform
