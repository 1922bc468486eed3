#include "Platform/Foundation/FileManager.h"

#include "Platform/Foundation/FileFlags.h"
#include "Platform/Foundation/FolderListing.h"
#include "Platform/Foundation/PathText.h"

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QTimeZone>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <ftw.h>
#include <string>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace Platform {

namespace {

QByteArray encoded(const QString& path)
{
    return path.toUtf8();
}

// Qt::UTC rather than a QTimeZone: the same moment, without building a time
// zone for every date of a walk.
QDateTime fromTimestamp(const statx_timestamp& ts)
{
    return QDateTime::fromMSecsSinceEpoch(qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000, Qt::UTC);
}

void setError(Error* error, int err, const QString& path)
{
    if (error)
        *error = Error::posix(err, path);
}

// The last folder of a removal walk asked for its flags, so that each
// folder is asked once; nftw calls back on the walking thread.
thread_local std::string lastFolder;
thread_local bool lastAnswer = false;

// Asked of the walk's own bytes: a name that is not UTF-8 would name
// nothing once turned into text and back, and read as unlocked.
bool isImmutableAt(const char* path)
{
    return (FileFlags::flagsAt(AT_FDCWD, path).value_or(0) & FileFlags::Immutable) != 0;
}

bool isInImmutableFolder(const char* path, int base)
{
    const std::string folder(path, size_t(base > 1 ? base - 1 : base));
    if (folder != lastFolder) {
        lastFolder = folder;
        lastAnswer = isImmutableAt(folder.c_str());
    }
    return lastAnswer;
}

int removeWalkedEntry(const char* path, const struct stat* st, int typeflag, struct FTW* ftw)
{
    // Links carry no flags; anything else is refused as on the Mac.
    if ((!S_ISLNK(st->st_mode) && isImmutableAt(path)) || isInImmutableFolder(path, ftw->base))
        return EPERM;
    // A folder that may not be read (the walk reports only that refusal
    // so): what it holds cannot be reached, and the removal fails for that
    // reason, not as an unlink of a folder.
    if (typeflag == FTW_DNR)
        return EACCES;
    const int result = (typeflag == FTW_DP) ? rmdir(path) : unlink(path);
    return result == 0 ? 0 : errno;
}

// The path without trailing slashes: "link/" would make lstat follow a
// symbolic link, and the folder it points to would be taken for the entry.

} // namespace

FileManager& FileManager::defaultManager()
{
    static FileManager manager;
    return manager;
}

bool FileManager::fileExistsAtPath(const QString& path, bool* isDirectory) const
{
    struct stat st { };
    if (path.isEmpty() || stat(encoded(path).constData(), &st) != 0) {
        if (isDirectory)
            *isDirectory = false;
        return false;
    }
    if (isDirectory)
        *isDirectory = S_ISDIR(st.st_mode);
    return true;
}

bool FileManager::isSymbolicLinkAtPath(const QString& path) const
{
    struct stat st { };
    return !path.isEmpty() && lstat(encoded(PathText::withoutTrailingSlashes(path)).constData(), &st) == 0
        && S_ISLNK(st.st_mode);
}

bool FileManager::isFolderNotFollowingLinksAtPath(const QString& path) const
{
    struct stat st { };
    return !path.isEmpty() && lstat(encoded(PathText::withoutTrailingSlashes(path)).constData(), &st) == 0
        && S_ISDIR(st.st_mode);
}

ResourceValues FileManager::resourceValues(const QString& givenPath, Error* error) const
{
    ResourceValues values = resourceValuesWithoutFlags(givenPath, error);
    if (values.exists)
        values.flags = FileFlags::flagsAtPath(PathText::withoutTrailingSlashes(givenPath));
    return values;
}

ResourceValues FileManager::resourceValuesWithoutFlags(const QString& givenPath, Error* error) const
{
    const QString path = PathText::withoutTrailingSlashes(givenPath);
    struct statx stx { };
    if (path.isEmpty()
        || statx(AT_FDCWD, encoded(path).constData(), AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &stx)
            != 0) {
        setError(error, path.isEmpty() ? ENOENT : errno, path);
        return {};
    }
    return resourceValuesFromStatx(stx, path.section(QLatin1Char('/'), -1));
}

std::optional<bool> ResourceValues::isUserImmutable() const
{
    return flags ? std::optional<bool>((*flags & FileFlags::UserImmutable) != 0) : std::nullopt;
}

std::optional<bool> ResourceValues::isSystemImmutable() const
{
    return flags ? std::optional<bool>((*flags & FileFlags::SystemImmutable) != 0) : std::nullopt;
}

ResourceValues FileManager::resourceValuesFromStatx(const struct statx& stx, const QString& name)
{
    ResourceValues values;
    values.exists = true;
    values.mode = stx.stx_mode;
    values.isDirectory = S_ISDIR(stx.stx_mode);
    values.isRegularFile = S_ISREG(stx.stx_mode);
    values.isSymbolicLink = S_ISLNK(stx.stx_mode);
    values.isHidden = name.startsWith(QLatin1Char('.'));
    // A folder on Linux has 2 + (number of subfolders) links; on the Mac it
    // reads 1 unless the folder itself is hard-linked, which Linux forbids.
    values.linkCount = values.isDirectory ? 1 : stx.stx_nlink;
    values.fileSystemLinkCount = stx.stx_nlink;
    values.fileSize = stx.stx_size;
    values.totalAllocatedSize = uint64_t(stx.stx_blocks) * 512;
    // The number stat(2) gives as st_dev, which the removal's own checks
    // and its scripts' "stat -c %d" compare with: a made-up packing agrees
    // with it only for small minor numbers of major 0, so a lock noted
    // on a file system mounted after the 256th anonymous one read as
    // another file and stayed.
    values.device = uint64_t(makedev(stx.stx_dev_major, stx.stx_dev_minor));
    values.inode = stx.stx_ino;
    values.ownerId = stx.stx_uid;
    values.creationDate = fromTimestamp((stx.stx_mask & STATX_BTIME) ? stx.stx_btime : stx.stx_ctime);
    values.contentModificationDate = fromTimestamp(stx.stx_mtime);
    values.attributeModificationDate = fromTimestamp(stx.stx_ctime);
    values.contentAccessDate = fromTimestamp(stx.stx_atime);
    return values;
}

QStringList FileManager::contentsOfDirectoryAtPath(const QString& path, Error* error) const
{
    QStringList names;
    for (ListedEntry& entry : listedEntriesOfDirectoryAtPath(path, error))
        names << std::move(entry.name);
    return names;
}

std::vector<ListedEntry> FileManager::listedEntriesOfDirectoryAtPath(const QString& path, Error* error) const
{
    return listedEntriesOfDirectoryAtPath(path, {}, error);
}

std::vector<ListedEntry> FileManager::listedEntriesOfDirectoryAtPath(
    const QString& path, const std::function<bool(const char*, ListedEntry::Kind)>& keeps, Error* error) const
{
    std::vector<ListedEntry> entries;
    const bool listed = FolderListing::eachEntryOf(encoded(path).constData(), [&](const struct dirent64& entry) {
        const ListedEntry::Kind kind = ListedEntry::kindOfType(entry.d_type);
        if (!keeps || keeps(entry.d_name, kind))
            entries.push_back({ QString::fromUtf8(entry.d_name), kind });
    });
    if (!listed) {
        setError(error, errno, path);
        return entries;
    }
    std::sort(entries.begin(), entries.end(),
        [](const ListedEntry& left, const ListedEntry& right) { return left.name < right.name; });
    return entries;
}

ListedEntry::Kind ListedEntry::kindOfType(unsigned char type)
{
    switch (type) {
    case DT_REG:
        return Kind::File;
    case DT_DIR:
        return Kind::Folder;
    case DT_LNK:
        return Kind::SymbolicLink;
    case DT_UNKNOWN:
        return Kind::Unknown;
    default:
        return Kind::Other;
    }
}

bool FileManager::createDirectoryAtPath(
    const QString& path, bool withIntermediateDirectories, Error* error, uint32_t mode) const
{
    if (path.isEmpty()) {
        setError(error, ENOENT, path);
        return false;
    }
    if (!withIntermediateDirectories) {
        if (mkdir(encoded(path).constData(), mode) != 0) {
            setError(error, errno, path);
            return false;
        }
        return true;
    }
    const QString clean = QDir::cleanPath(path);
    QString prefix;
    const QStringList parts = clean.split(QLatin1Char('/'));
    for (int i = 0; i < parts.size(); ++i) {
        prefix += (i == 0 ? QString() : QStringLiteral("/")) + parts[i];
        if (prefix.isEmpty())
            continue;
        struct stat st { };
        if (stat(encoded(prefix).constData(), &st) == 0) {
            if (!S_ISDIR(st.st_mode)) {
                setError(error, ENOTDIR, prefix);
                return false;
            }
            continue;
        }
        if (mkdir(encoded(prefix).constData(), mode) != 0 && errno != EEXIST) {
            setError(error, errno, prefix);
            return false;
        }
    }
    return true;
}

bool FileManager::removeItemAtPath(const QString& path, Error* error) const
{
    RemovalSession session;
    return removeEntry(session, session.lookUp(path), error);
}

bool FileManager::removeEntry(RemovalSession&, const RemovalSession::Entry& entry, Error* error) const
{
    const QString& path = entry.path;
    if (path == QLatin1String("/")) {
        setError(error, EPERM, path);
        return false;
    }
    if (path.isEmpty() || !entry.exists()) {
        setError(error, path.isEmpty() ? ENOENT : entry.error, path);
        return false;
    }
    // As the Mac's kernel: an immutable entry, or one in an immutable
    // folder, stays.
    if ((entry.flags & FileFlags::Immutable) || (entry.folder->flags & FileFlags::Immutable)) {
        setError(error, EPERM, path);
        return false;
    }
    const int folder = entry.folder->fd;
    const char* name = entry.nativeName.constData();
    // Depth first, without following links, without leaving the device,
    // below the open folder.
    const auto removeTree = [&] {
        const QByteArray root = QByteArray("/proc/self/fd/") + QByteArray::number(folder) + '/' + entry.nativeName;
        lastFolder.clear();
        const int result = nftw(root.constData(), removeWalkedEntry, 32, FTW_DEPTH | FTW_PHYS | FTW_MOUNT);
        if (result != 0) {
            setError(error, result > 0 ? result : errno, path);
            return false;
        }
        return true;
    };
    // A folder, as its listing showed it: an empty one goes at once, a full
    // one is walked, as below; any other answer is left to the way below,
    // which then gives the same answer as for an entry not listed.
    if (entry.listedAsFolder.value_or(false)) {
        if (unlinkat(folder, name, AT_REMOVEDIR) == 0)
            return true;
        if (errno == ENOTEMPTY || errno == EEXIST)
            return removeTree();
    }
    if (unlinkat(folder, name, 0) == 0)
        return true;
    if (errno != EISDIR) {
        setError(error, errno, path);
        return false;
    }
    // A folder; an empty one goes at once.
    if (unlinkat(folder, name, AT_REMOVEDIR) == 0)
        return true;
    return removeTree();
}

bool FileManager::moveItemAtPath(const QString& givenSource, const QString& givenDestination, Error* error) const
{
    const QString source = PathText::withoutTrailingSlashes(givenSource);
    const QString destination = PathText::withoutTrailingSlashes(givenDestination);
    if (source.isEmpty() || destination.isEmpty()) {
        setError(error, ENOENT, source.isEmpty() ? source : destination);
        return false;
    }
    if (const int refusal = FileFlags::refusalToRemove(source)) {
        setError(error, refusal, source);
        return false;
    }
    if (const int refusal = FileFlags::refusalToAddTo(QFileInfo(destination).path())) {
        setError(error, refusal, destination);
        return false;
    }
    // Refusing to overwrite must hold even if something appears at the
    // destination meanwhile: the kernel checks and renames in one step.
    if (renameat2(AT_FDCWD, encoded(source).constData(), AT_FDCWD, encoded(destination).constData(), RENAME_NOREPLACE)
        == 0)
        return true;
    const int err = errno;
    if (err != EINVAL && err != ENOSYS) {
        setError(error, err, err == EEXIST ? destination : source);
        return false;
    }
    // A file system without that flag: check, then rename.
    struct stat st { };
    if (lstat(encoded(destination).constData(), &st) == 0) {
        setError(error, EEXIST, destination);
        return false;
    }
    if (std::rename(encoded(source).constData(), encoded(destination).constData()) != 0) {
        setError(error, errno, source);
        return false;
    }
    return true;
}

bool FileManager::createSymbolicLinkAtPath(const QString& path, const QString& destination, Error* error) const
{
    if (symlink(encoded(destination).constData(), encoded(path).constData()) != 0) {
        setError(error, errno, path);
        return false;
    }
    return true;
}

QString FileManager::destinationOfSymbolicLinkAtPath(const QString& path, Error* error) const
{
    QByteArray buffer(4096, Qt::Uninitialized);
    const ssize_t length = readlink(encoded(path).constData(), buffer.data(), size_t(buffer.size()));
    if (length < 0) {
        setError(error, errno, path);
        return {};
    }
    return QString::fromUtf8(buffer.constData(), int(length));
}

bool FileManager::isReadableFileAtPath(const QString& path) const
{
    return !path.isEmpty() && access(encoded(path).constData(), R_OK) == 0;
}

bool FileManager::isWritableFileAtPath(const QString& path) const
{
    return !path.isEmpty() && access(encoded(path).constData(), W_OK) == 0;
}

bool FileManager::isDeletableFileAtPath(const QString& path) const
{
    if (path.isEmpty())
        return false;
    QString parent = QFileInfo(path).path();
    return access(encoded(parent).constData(), W_OK | X_OK) == 0;
}

QString FileManager::temporaryDirectory()
{
    QString dir = qEnvironmentVariable("TMPDIR");
    if (dir.isEmpty())
        dir = QStringLiteral("/tmp");
    while (dir.size() > 1 && dir.endsWith(QLatin1Char('/')))
        dir.chop(1);
    return dir;
}

} // namespace Platform
