#include "Platform/Foundation/Trash.h"

#include "Platform/Foundation/PathText.h"

#include "Platform/Foundation/FileFlags.h"
#include "Platform/Foundation/FileReference.h"
#include "Platform/Foundation/SearchPaths.h"
#include "Platform/Foundation/Volumes.h"
#include "Platform/Workspace/FilePackages.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace Platform {

namespace {

// Enough for any Trash; a name taken this often means something is wrong.
constexpr int kMaxNameAttempts = 10000;

using IdentityKey = std::pair<uint64_t, uint64_t>;

bool fail(Error* error, int err, const QString& path)
{
    if (error)
        *error = Error::posix(err, path);
    return false;
}

// "Report 2.pdf", "Notes 2.app", "Photos 2": the number goes before the
// extension, except for an ordinary folder, whose whole name is kept.
QString numberedName(const QString& name, int number, bool keepWholeName)
{
    const QString suffix = QLatin1Char(' ') + QString::number(number);
    if (!keepWholeName) {
        const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
        if (dot > 0 && dot < name.size() - 1)
            return name.left(dot) + suffix + name.mid(dot);
    }
    return name + suffix;
}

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

// One copy of a tree to another device.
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
        const std::string& dstPath)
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

private:
    void created()
    {
        if (m_depth == 0)
            topCreated = true;
    }

    static timespec accessTime(const struct stat& st) { return st.st_atim; }
    static timespec modificationTime(const struct stat& st) { return st.st_mtim; }

    int finishNonFolder(int dstDir, const std::string& name, const struct stat& st)
    {
        const timespec times[2] = { accessTime(st), modificationTime(st) };
        // Ownership is kept where we may; an unprivileged copy is ours.
        (void)fchownat(dstDir, name.c_str(), st.st_uid, st.st_gid, AT_SYMLINK_NOFOLLOW);
        if (!S_ISLNK(st.st_mode) && fchmodat(dstDir, name.c_str(), st.st_mode & 07777, 0) != 0)
            return errno;
        if (utimensat(dstDir, name.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
            return errno;
        return recordIdentity(dstDir, name, st);
    }

    // Gives the open copy of a file or folder the extended attributes of
    // its source (its quarantine, the Finder's information, its comments):
    // a move on one device keeps them. Those of the user's namespace must
    // arrive; the others (security labels and the like, which the kernel
    // or its policy may keep to itself) are kept where we may, as the
    // owner is.
    static int copyAttributes(int source, int target)
    {
        std::vector<char> names;
        for (;;) {
            const ssize_t size = flistxattr(source, nullptr, 0);
            if (size < 0)
                return errno == ENOTSUP ? 0 : errno;
            names.resize(size_t(size));
            const ssize_t listed = size == 0 ? 0 : flistxattr(source, names.data(), names.size());
            if (listed >= 0) {
                names.resize(size_t(listed));
                break;
            }
            if (errno != ERANGE) // grew while we looked
                return errno;
        }
        std::vector<char> value;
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

    // Gives an open copy the source's owner (where we may), mode and times,
    // and reads what the copy now is.
    static int finishOpenCopy(int fd, const struct stat& st, struct stat& copied)
    {
        (void)fchown(fd, st.st_uid, st.st_gid);
        if (fchmod(fd, st.st_mode & 07777) != 0)
            return errno;
        const timespec times[2] = { accessTime(st), modificationTime(st) };
        if (futimens(fd, times) != 0)
            return errno;
        return fstat(fd, &copied) != 0 ? errno : 0;
    }

    int recordIdentity(int dstDir, const std::string& name, const struct stat& st)
    {
        struct stat copied { };
        if (fstatat(dstDir, name.c_str(), &copied, AT_SYMLINK_NOFOLLOW) != 0)
            return errno;
        identityChanges.emplace_back(identityOf(st), identityOf(copied));
        return 0;
    }

    int copyFile(int srcDir, const std::string& name, const struct stat& st, int dstDir, const std::string& dstName,
        const std::string& dstPath)
    {
        const IdentityKey key { uint64_t(st.st_dev), uint64_t(st.st_ino) };
        if (st.st_nlink > 1) {
            // A second name of a file already copied becomes a second name
            // of its copy, not a second copy.
            const auto first = m_copiedLinks.find(key);
            if (first != m_copiedLinks.end()) {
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
        FileDescriptor target(
            openat(dstDir, dstName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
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
        if (st.st_nlink > 1)
            m_copiedLinks[key] = dstPath;
        return 0;
    }

    static int copyContent(int source, int target)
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

    int copyLink(int srcDir, const std::string& name, const struct stat& st, int dstDir, const std::string& dstName)
    {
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

    int copyFolder(int srcDir, const std::string& name, const struct stat& st, int dstDir, const std::string& dstName,
        const std::string& dstPath)
    {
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

    std::map<IdentityKey, std::string> m_copiedLinks;
    int m_depth = 0;
};

// Removes an entry and, for a folder, everything inside it; links are
// removed, never followed. Stops at the first failure.
int removeTree(int dir, const std::string& name)
{
    struct stat st { };
    if (fstatat(dir, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode))
        return unlinkat(dir, name.c_str(), 0) == 0 ? 0 : errno;
    const int folder = openat(dir, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder < 0)
        return errno;
    DIR* listing = fdopendir(folder);
    if (!listing) {
        const int err = errno;
        close(folder);
        return err;
    }
    std::vector<std::string> children;
    errno = 0;
    while (const dirent* entry = readdir(listing)) {
        const std::string child = entry->d_name;
        if (child != "." && child != "..")
            children.push_back(child);
    }
    int result = errno;
    for (const std::string& child : children) {
        if (result != 0)
            break;
        result = removeTree(dirfd(listing), child);
    }
    closedir(listing);
    if (result != 0)
        return result;
    return unlinkat(dir, name.c_str(), AT_REMOVEDIR) == 0 ? 0 : errno;
}

// The path of an open folder with its links resolved, as realpath gives
// it: from the kernel, or resolved again when the kernel cannot say.
QString canonicalPathOfOpenFolder(int fd, const QString& path)
{
    const QString resolved = FileReference::pathOfOpenFolder(fd);
    return resolved.isNull() ? FileReference::resolvedFolderPath(path) : resolved;
}

QString childPath(const QString& folder, const QString& name)
{
    return PathText::childPath(folder, name);
}

int renameWithoutReplacing(int sourceFolder, const char* source, int destinationFolder, const char* destination)
{
    if (renameat2(sourceFolder, source, destinationFolder, destination, RENAME_NOREPLACE) == 0)
        return 0;
    const int err = errno;
    if (err != EINVAL && err != ENOSYS)
        return err;
    // A file system without that flag: check, then rename.
    struct stat st { };
    if (fstatat(destinationFolder, destination, &st, AT_SYMLINK_NOFOLLOW) == 0)
        return EEXIST;
    return renameat(sourceFolder, source, destinationFolder, destination) == 0 ? 0 : errno;
}

// A Trash folder, created with the mode when missing and create is set;
// never a symbolic link. ownedByUser: it must be the user's own.
int prepareTrash(const QString& trash, bool create, mode_t mode, bool ownedByUser)
{
    const QByteArray native = trash.toUtf8();
    struct stat st { };
    if (lstat(native.constData(), &st) != 0) {
        if (errno != ENOENT || !create)
            return errno;
        if (mkdir(native.constData(), mode) != 0 && errno != EEXIST)
            return errno;
        if (lstat(native.constData(), &st) != 0)
            return errno;
        if (S_ISDIR(st.st_mode) && (st.st_mode & 07777) != mode)
            chmod(native.constData(), mode); // past the umask
    }
    if (!S_ISDIR(st.st_mode))
        return ENOTDIR;
    return ownedByUser && st.st_uid != getuid() ? EACCES : 0;
}

// Where the search for a free name in a Trash starts. A Trash that
// collects many entries of one name ("Info.plist", "file 1.dat") would
// otherwise have every taken number tried again for each new entry. The
// hints of a Trash folder are trusted only while the folder's change time
// is the one our own last moves there left: any change by anyone else (an
// emptied Trash, a file put back) forgets them, and the search starts at
// the name itself again. A session checks the time before its first move
// into a Trash and notes it after its last. Moves never replace anything,
// so a hint that is out of date costs a higher number, never a file.
class FreeNameHints {
public:
    static FreeNameHints& shared()
    {
        static FreeNameHints* instance = new FreeNameHints; // lives for the whole process
        return *instance;
    }

    // Forgets the hints of the folder unless its change time is ours.
    void check(const struct stat& st)
    {
        std::lock_guard lock(m_mutex);
        Folder& folder = m_folders[{ uint64_t(st.st_dev), uint64_t(st.st_ino) }];
        if (!folder.isCurrent(st))
            folder.next.clear();
    }

    // The first attempt for the name (1 is the name itself, n is
    // numberedName(name, n)) in either way of numbering: a plain name's
    // and a whole name's (a folder's).
    std::pair<int, int> firstAttempts(const IdentityKey& key, const QString& name)
    {
        std::lock_guard lock(m_mutex);
        const Folder& folder = m_folders[key];
        if (folder.next.empty())
            return { 1, 1 };
        const auto found = folder.next.find(name);
        if (found == folder.next.end())
            return { 1, 1 };
        return { std::max(1, found->second.plain), std::max(1, found->second.whole) };
    }

    // The name took the attempt's number in the numbering given, or in
    // both when none is; every attempt before it was taken.
    void noteUsed(const IdentityKey& key, const QString& name, std::optional<bool> keepWholeName, int attempt)
    {
        std::lock_guard lock(m_mutex);
        Folder& folder = m_folders[key];
        if (folder.next.size() >= kMaxHintsPerFolder)
            folder.next.clear();
        Next& next = folder.next[name];
        if (!keepWholeName || !*keepWholeName)
            next.plain = attempt + 1;
        if (!keepWholeName || *keepWholeName)
            next.whole = attempt + 1;
    }

    // The folder's change time after our moves.
    void settle(const struct stat& st)
    {
        std::lock_guard lock(m_mutex);
        m_folders[{ uint64_t(st.st_dev), uint64_t(st.st_ino) }].changed = st.st_ctim;
    }

private:
    static constexpr size_t kMaxHintsPerFolder = 1 << 16;

    // The next attempt of a name in each numbering; 0 when not known.
    struct Next {
        int plain = 0;
        int whole = 0;
    };

    // The names' own hash, kept with each entry: a Trash collects
    // thousands of names, and the table grows while they come.
    struct NameHash {
        std::size_t operator()(const QString& name) const
        {
            return std::hash<std::u16string_view>()(
                std::u16string_view(reinterpret_cast<const char16_t*>(name.constData()), std::size_t(name.size())));
        }
    };

    struct Folder {
        timespec changed { -1, 0 };
        std::unordered_map<QString, Next, NameHash> next;

        bool isCurrent(const struct stat& st) const
        {
            return st.st_ctim.tv_sec == changed.tv_sec && st.st_ctim.tv_nsec == changed.tv_nsec;
        }
    };

    std::mutex m_mutex;
    std::map<IdentityKey, Folder> m_folders;
};

QString trashDirectoryOfVolume(const std::optional<VolumeInfo>& volume, const QString& path, bool create, Error* error)
{
    if (!volume) {
        fail(error, EINVAL, path);
        return {};
    }
    if (volume->isStartupVolume()) {
        const QString trash = Trash::trashDirectory();
        if (const int err = prepareTrash(trash, create, 0700, false)) {
            fail(error, err, trash);
            return {};
        }
        return trash;
    }
    // The Mac keeps no Trash on a server's volume.
    if (!volume->isLocal) {
        fail(error, ENOTSUP, volume->path);
        return {};
    }
    const QString trashes = volume->path + QStringLiteral("/.Trashes");
    const QString trash = trashes + QLatin1Char('/') + QString::number(getuid());
    int err = prepareTrash(trashes, create, 01333, false);
    if (err == 0)
        err = prepareTrash(trash, create, 0700, true);
    if (err != 0) {
        fail(error, err, trash);
        return {};
    }
    return trash;
}

QString trashPathOfVolume(const VolumeInfo& volume)
{
    return volume.isStartupVolume() ? Trash::trashDirectory()
                                    : volume.path + QStringLiteral("/.Trashes/") + QString::number(getuid());
}

bool isInsideTrashOfVolume(const std::optional<VolumeInfo>& volume, const QString& path)
{
    if (!volume)
        return false;
    const QString trash = trashPathOfVolume(*volume);
    return path != trash && PathText::isSameOrInside(path, trash);
}

// The Trash folder of the entry's volume in the session: made when
// missing, checked (not immutable, its real path) and opened once.
std::shared_ptr<RemovalSession::TrashFolder> trashFolderOf(
    RemovalSession& session, const QString& path, bool again = false)
{
    const std::optional<VolumeInfo> volume = session.volumeForPath(path);
    const QString key = volume ? volume->path : QString();
    if (!again) {
        if (auto last = session.lastTrashFolder(key))
            return last;
    }
    auto& folders = session.trashFolders();
    if (const auto known = folders.constFind(key); known != folders.constEnd() && !again) {
        session.setLastTrashFolder(key, *known);
        return *known;
    }
    auto folder = std::make_shared<RemovalSession::TrashFolder>();
    folders.insert(key, folder);
    session.setLastTrashFolder(key, folder);
    Error error;
    folder->path = trashDirectoryOfVolume(volume, path, true, &error);
    if (folder->path.isEmpty()) {
        folder->error = int(error.code());
        folder->errorPath = error.userInfo().value(Error::FilePathKey).toString();
        return folder;
    }
    folder->errorPath = folder->path;
    if (const int refusal = FileFlags::refusalToAddTo(folder->path)) {
        folder->error = refusal;
        return folder;
    }
    folder->fd = open(folder->path.toUtf8().constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (folder->fd < 0) {
        folder->error = errno;
        return folder;
    }
    // Compared with links resolved, so that no other spelling of a path
    // slips into the Trash or moves the Trash into itself.
    struct stat st { };
    if (fstat(folder->fd, &st) != 0) {
        folder->error = errno;
        return folder;
    }
    folder->device = uint64_t(st.st_dev);
    folder->inode = uint64_t(st.st_ino);
    folder->canonicalPath = canonicalPathOfOpenFolder(folder->fd, folder->path);
    if (folder->canonicalPath.isEmpty())
        folder->error = errno != 0 ? errno : ENOENT;
    return folder;
}

} // namespace

QString Trash::trashDirectory()
{
    // The user's home does not change while the program runs.
    static const QString path = SearchPaths::homeDirectoryForCurrentUser() + QStringLiteral("/.Trash");
    return path;
}

QString Trash::trashDirectoryForItemAtPath(const QString& path, bool create, Error* error)
{
    return trashDirectoryOfVolume(Volumes::volumeForPath(path), path, create, error);
}

bool Trash::isInsideTrash(const QString& givenPath)
{
    const QString path = PathText::withoutTrailingSlashes(givenPath);
    return isInsideTrashOfVolume(Volumes::volumeForPath(path), path);
}

bool Trash::isInsideTrash(RemovalSession& session, const QString& givenPath)
{
    const QString path = PathText::withoutTrailingSlashes(givenPath);
    return isInsideTrashOfVolume(session.volumeForPath(path), path);
}

RemovalSession::TrashFolder::~TrashFolder()
{
    if (fd < 0)
        return;
    struct stat st { };
    if (hintsChecked && fstat(fd, &st) == 0)
        FreeNameHints::shared().settle(st);
    ::close(fd);
}

bool Trash::trashItemAtPath(const QString& path, QString* resultingPath, Error* error)
{
    RemovalSession session;
    return trashEntry(session, session.lookUp(path), resultingPath, error);
}

bool Trash::trashEntry(
    RemovalSession& session, const RemovalSession::Entry& entry, QString* resultingPath, Error* error)
{
    if (resultingPath)
        *resultingPath = QString();
    const QString& path = entry.path;
    if (path.isEmpty() || !path.startsWith(QLatin1Char('/')))
        return fail(error, EINVAL, path);
    if (path == QLatin1String("/"))
        return fail(error, EPERM, path);
    const QString& name = entry.name;
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return fail(error, EINVAL, path);
    if (!entry.exists())
        return fail(error, entry.error, path);
    const auto parentPath = [&path] {
        const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
        return slash == 0 ? QStringLiteral("/") : path.left(slash);
    };

    // As the Mac's kernel: an immutable entry, or one in an immutable
    // folder, stays.
    if ((entry.flags & FileFlags::Immutable) || (entry.folder->flags & FileFlags::Immutable))
        return fail(error, EPERM, path);
    QString canonicalSource;
    if (!entry.folder->realPath.isNull()) {
        canonicalSource = entry.canonicalPath();
    } else {
        const QString canonicalParent = FileReference::resolvedFolderPath(parentPath());
        canonicalSource = canonicalParent.isEmpty() ? path : childPath(canonicalParent, name);
    }
    // The Trash of the volume the entry lies on: a folder on the way may
    // be a link to another volume.
    std::shared_ptr<RemovalSession::TrashFolder> trash = trashFolderOf(session, canonicalSource);
    if (trash->error != 0)
        return fail(error, trash->error, trash->errorPath);
    if (canonicalSource == QLatin1String("/") || PathText::isSameOrInside(canonicalSource, trash->canonicalPath)
        || PathText::isSameOrInside(trash->canonicalPath, canonicalSource))
        return fail(error, EPERM, path);

    const int sourceFolder = entry.folder->fd;
    const char* sourceName = entry.nativeName.constData();
    FreeNameHints& hints = FreeNameHints::shared();
    // Whether a folder keeps its whole name matters only once the name is
    // taken; it is asked then, unless the folder's listing gave the type.
    std::optional<bool> keepWholeName;
    const auto keepsWholeName = [&] {
        if (!keepWholeName) {
            struct stat st { };
            const bool isFolder = entry.listedAsFolder ? *entry.listedAsFolder
                                                       : session.statusOf(entry, &st) == 0 && S_ISDIR(st.st_mode);
            keepWholeName = isFolder && !FilePackages::isFilePackageAtPath(path);
        }
        return *keepWholeName;
    };
    for (int trashTry = 1;; ++trashTry) {
        const IdentityKey trashKey { trash->device, trash->inode };
        struct stat trashStatus { };
        if (!trash->hintsChecked && fstat(trash->fd, &trashStatus) == 0) {
            hints.check(trashStatus);
            trash->hintsChecked = true;
        }
        // The name itself first, unless a hint says it is taken.
        int attempt = 1;
        if (const auto [plain, whole] = hints.firstAttempts(trashKey, name); plain > 1 || whole > 1)
            attempt = keepsWholeName() ? whole : plain;
        bool trashGone = false;
        for (; attempt <= kMaxNameAttempts; ++attempt) {
            const QString candidate = attempt == 1 ? name : numberedName(name, attempt, keepsWholeName());
            const QByteArray nativeCandidate = attempt == 1 ? entry.nativeName : QFile::encodeName(candidate);
            const int renamed
                = renameWithoutReplacing(sourceFolder, sourceName, trash->fd, nativeCandidate.constData());
            if (renamed == EEXIST)
                continue;
            // A name free at its first try is not noted: most names come
            // once, and a second entry of the name finds it taken and
            // notes the number it got (its numbering known by then).
            const auto noteUsed = [&] {
                if (attempt > 1)
                    hints.noteUsed(trashKey, name, keepWholeName, attempt);
            };
            if (renamed == 0) {
                noteUsed();
                FileReference::recordCanonicalMove(canonicalSource, childPath(trash->canonicalPath, candidate));
                if (resultingPath)
                    *resultingPath = trash->path + QLatin1Char('/') + candidate;
                return true;
            }
            struct stat source { };
            if (renamed == ENOENT && trashTry == 1 && session.statusOf(entry, &source) == 0) {
                // The entry is there, so the Trash went away meanwhile (an
                // emptied Trash removed as a whole): made again, once.
                trashGone = true;
                break;
            }
            if (renamed != EXDEV)
                return fail(error, renamed, path);

            // Another device: copy, then remove the source.
            const QString destination = trash->path + QLatin1Char('/') + candidate;
            const std::string targetName = nativeCandidate.toStdString();
            if (faccessat(sourceFolder, ".", W_OK | X_OK, AT_EACCESS) != 0)
                return fail(error, errno, parentPath());
            struct stat current { };
            if (fstatat(sourceFolder, sourceName, &current, AT_SYMLINK_NOFOLLOW) != 0)
                return fail(error, errno, path);
            TreeCopier copier;
            const int copied = copier.copyEntry(
                sourceFolder, sourceName, current, trash->fd, targetName, QFile::encodeName(destination).toStdString());
            if (copied == EEXIST && !copier.topCreated)
                continue;
            if (copied == 0 && syncfs(trash->fd) == 0) {
                noteUsed();
                const int removed = removeTree(sourceFolder, sourceName);
                FileReference::recordCanonicalMove(
                    canonicalSource, childPath(trash->canonicalPath, candidate), std::move(copier.identityChanges));
                if (resultingPath)
                    *resultingPath = destination;
                if (removed != 0)
                    return fail(error, removed, path);
                return true;
            }
            const int err = copied != 0 ? copied : errno;
            if (copier.topCreated)
                removeTree(trash->fd, targetName);
            return fail(error, err, path);
        }
        if (!trashGone)
            break;
        trash = trashFolderOf(session, canonicalSource, true);
        if (trash->error != 0)
            return fail(error, trash->error, trash->errorPath);
    }
    return fail(error, EEXIST, trash->path + QLatin1Char('/') + name);
}

} // namespace Platform
