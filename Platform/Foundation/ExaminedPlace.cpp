#include "Platform/Foundation/ExaminedPlace.h"

#include "Platform/Foundation/FileVersionCache.h"
#include "Platform/Foundation/PathText.h"

#include <QFile>
#include <QList>

#include <array>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Platform {

namespace {

// An absolute path without "." or ".." components or doubled slashes: a
// folder reached by it through no link lies at that very path.
bool isPlainAbsolutePath(QStringView path)
{
    if (!path.startsWith(QLatin1Char('/')) || path.contains(QStringView(u"//")))
        return false;
    for (qsizetype start = 1; start <= path.size();) {
        qsizetype end = path.indexOf(QLatin1Char('/'), start);
        if (end < 0)
            end = path.size();
        const QStringView component = path.mid(start, end - start);
        if (component == QLatin1String(".") || component == QLatin1String(".."))
            return false;
        start = end + 1;
    }
    return true;
}

FileReference::Identity identityOf(const struct stat& status)
{
    return { uint64_t(status.st_dev), uint64_t(status.st_ino) };
}

int openWithoutLinks(const QByteArray& native, int access = O_PATH)
{
    open_how how {};
    how.flags = uint64_t(access | O_DIRECTORY | O_CLOEXEC);
    how.resolve = RESOLVE_NO_SYMLINKS;
    return int(syscall(SYS_openat2, AT_FDCWD, native.constData(), &how, sizeof(how)));
}

// Where the kernel (or a filter in front of it) has no openat2: each
// component opened on its own, never through a link. A link met is ELOOP,
// as openat2 says, not the ENOTDIR that O_DIRECTORY gives it.
int walkWithoutLinks(const QByteArray& native, int access)
{
    const QList<QByteArray> components = native.split('/');
    qsizetype last = components.size() - 1;
    while (last > 0 && components[last].isEmpty())
        --last;
    int fd = ::open("/", (last == 0 ? access : O_PATH) | O_DIRECTORY | O_CLOEXEC);
    for (qsizetype index = 1; index <= last; ++index) {
        const QByteArray& component = components[index];
        if (fd < 0 || component.isEmpty())
            continue;
        const int flags = (index == last ? access : O_PATH) | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
        const int next = ::openat(fd, component.constData(), flags);
        int err = errno;
        struct stat status { };
        if (next < 0 && err == ENOTDIR && ::fstatat(fd, component.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0
            && S_ISLNK(status.st_mode))
            err = ELOOP;
        ::close(fd);
        fd = next;
        if (fd < 0)
            errno = err;
    }
    return fd;
}

// The facts of the folders examined last on this thread: the files of a
// scan's delivery lie in a few folders (the preferences, the caches, the
// containers), and the folder's opening and real path are the dearer part.
// Kept briefly, so that a folder changed since is looked at afresh; an
// entry examined with stale facts can only be refused later.
struct RecentFolder {
    QString path;
    QString realPath;
    FileReference::Identity identity;
    FileVersion version;
    std::chrono::steady_clock::time_point since;
};
constexpr std::chrono::milliseconds kRecentFolderLife(500);
// Enough for the folders one application's files are spread over.
constexpr std::size_t kRecentFolderCount = 16;

// Raised to have every thread forget its recent folders.
std::atomic<unsigned> g_recentFoldersGeneration { 0 };

struct RecentFolders {
    std::array<RecentFolder, kRecentFolderCount> folders;
    // The next one to be replaced: the one kept longest.
    std::size_t next = 0;
    unsigned generation = 0;

    void forgetIfAsked()
    {
        const unsigned current = g_recentFoldersGeneration.load(std::memory_order_relaxed);
        if (generation == current)
            return;
        folders = {};
        next = 0;
        generation = current;
    }

    const RecentFolder* find(const QString& path, std::chrono::steady_clock::time_point now) const
    {
        for (const RecentFolder& folder : folders) {
            if (!folder.path.isNull() && now - folder.since < kRecentFolderLife && folder.path == path)
                return &folder;
        }
        return nullptr;
    }

    void keep(RecentFolder folder)
    {
        for (RecentFolder& kept : folders) {
            if (kept.path == folder.path) {
                kept = std::move(folder);
                return;
            }
        }
        folders[next] = std::move(folder);
        next = (next + 1) % folders.size();
    }
};
thread_local RecentFolders t_recent;

// What a look at an entry found, kept with the version of its folder: no
// entry of a folder is added, removed, renamed or replaced without giving
// the folder another version, so while the folder keeps the version it had
// (and had long enough for a change to show, FileVersion::isRecent) the
// entry is the one found then. A rescan finds most of its files where the
// last one found them, in folders at rest, and need not ask again.
struct ExaminedEntry {
    bool found = false;
    FileReference::Identity identity;
};

FileVersionCache<ExaminedEntry>& examinedEntries()
{
    static auto* cache = new FileVersionCache<ExaminedEntry>(65536);
    return *cache;
}

} // namespace

int ExaminedPlace::openFolder(const QString& path, QString* realPath)
{
    const QByteArray native = QFile::encodeName(path);
    // A plain path that opens without following a link is its own real
    // path, which then needs no asking of the kernel.
    if (isPlainAbsolutePath(path)) {
        const int fd = openWithoutLinks(native);
        if (fd >= 0) {
            *realPath = PathText::withoutTrailingSlashes(path);
            return fd;
        }
    }
    const int fd = ::open(native.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
        *realPath = FileReference::pathOfOpenFolder(fd);
    return fd;
}

int ExaminedPlace::openRealFolder(const QString& realFolder, bool forReading)
{
    if (!isPlainAbsolutePath(realFolder)) {
        errno = EINVAL;
        return -1;
    }
    const QByteArray native = PathText::encodedName(realFolder);
    const int access = forReading ? O_RDONLY : O_PATH;
    const int fd = openWithoutLinks(native, access);
    if (fd >= 0 || (errno != ENOSYS && errno != EPERM))
        return fd;
    return walkWithoutLinks(native, access);
}

void ExaminedPlace::forgetRecentFoldersForTesting()
{
    g_recentFoldersGeneration.fetch_add(1, std::memory_order_relaxed);
}

ExaminedPlace ExaminedPlace::examine(const QString& givenPath)
{
    ExaminedPlace place;
    const QString path = PathText::withoutTrailingSlashes(givenPath);
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (!path.startsWith(QLatin1Char('/')) || path.size() < 2 || path.contains(QChar(0)))
        return place;
    const QString folder = slash == 0 ? QStringLiteral("/") : path.left(slash);
    const QString name = path.mid(slash + 1);
    if (name == QLatin1String(".") || name == QLatin1String(".."))
        return place;
    const QByteArray nativeName = QFile::encodeName(name);
    struct stat status { };

    const auto now = std::chrono::steady_clock::now();
    t_recent.forgetIfAsked();
    if (const RecentFolder* recent = t_recent.find(folder, now)) {
        const ExaminedEntry examined
            = examinedEntries().valueOfVersion(path, recent->version, [](const QString& entryPath) {
                  struct stat entryStatus { };
                  ExaminedEntry entry;
                  entry.found = ::lstat(QFile::encodeName(entryPath).constData(), &entryStatus) == 0;
                  if (entry.found)
                      entry.identity = identityOf(entryStatus);
                  return entry;
              });
        // An entry on another device than its folder (a mount point) is
        // asked of the folder itself below.
        if (!examined.found || examined.identity.device == recent->identity.device) {
            place.realFolder = recent->realPath;
            place.folder = recent->identity;
            place.entryFound = examined.found;
            if (place.entryFound)
                place.entry = examined.identity;
            return place;
        }
    }

    QString realPath;
    const int fd = openFolder(folder, &realPath);
    if (fd < 0)
        return place;
    if (::fstat(fd, &status) != 0 || realPath.isNull()) {
        ::close(fd);
        return place;
    }
    place.realFolder = realPath;
    place.folder = identityOf(status);
    const FileVersion version = FileVersion::ofStatus(status);
    if (::fstatat(fd, nativeName.constData(), &status, AT_SYMLINK_NOFOLLOW) == 0) {
        place.entryFound = true;
        place.entry = identityOf(status);
    }
    ::close(fd);
    t_recent.keep(RecentFolder { folder, place.realFolder, place.folder, version, now });
    return place;
}

} // namespace Platform
