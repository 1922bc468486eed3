#include "Platform/Foundation/Trash.h"

#include "Platform/Foundation/PathText.h"

#include "Platform/Foundation/FileFlags.h"
#include "Platform/Foundation/FileReference.h"
#include "Platform/Foundation/SearchPaths.h"
#include "Platform/Foundation/TreeCopier.h"
#include "Platform/Foundation/Volumes.h"
#include "Platform/Workspace/FilePackages.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <optional>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <sys/stat.h>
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
// missing, checked (not immutable, its real path) and opened once. Where
// this call opened it, `opened` gets the open folder's status.
std::shared_ptr<RemovalSession::TrashFolder> trashFolderOf(
    RemovalSession& session, const QString& path, bool again = false, std::optional<struct stat>* opened = nullptr)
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
    else if (opened)
        *opened = st;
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
    // The status of the Trash folder where it is opened for this entry:
    // the change time that its free-name hints are checked against before
    // the first move, which nothing between the opening and that move
    // touches.
    std::optional<struct stat> openedTrashStatus;
    std::shared_ptr<RemovalSession::TrashFolder> trash
        = trashFolderOf(session, canonicalSource, false, &openedTrashStatus);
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
        if (!trash->hintsChecked && (openedTrashStatus || fstat(trash->fd, &trashStatus) == 0)) {
            hints.check(openedTrashStatus ? *openedTrashStatus : trashStatus);
            trash->hintsChecked = true;
        }
        // The name itself first, unless a hint says it is taken.
        int attempt = 1;
        if (const auto [plain, whole] = hints.firstAttempts(trashKey, name); plain > 1 || whole > 1)
            attempt = keepsWholeName() ? whole : plain;
        bool trashGone = false;
        for (; attempt <= kMaxNameAttempts; ++attempt) {
            const QString candidate = attempt == 1 ? name : numberedName(name, attempt, keepsWholeName());
            const QByteArray nativeCandidate = attempt == 1 ? entry.nativeName : PathText::encodedName(candidate);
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
        openedTrashStatus.reset();
        trash = trashFolderOf(session, canonicalSource, true, &openedTrashStatus);
        if (trash->error != 0)
            return fail(error, trash->error, trash->errorPath);
    }
    return fail(error, EEXIST, trash->path + QLatin1Char('/') + name);
}

} // namespace Platform
