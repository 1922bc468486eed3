#include "Platform/Foundation/RemovalSession.h"

#include "Platform/Foundation/FileFlags.h"
#include "Platform/Foundation/FileReference.h"
#include "Platform/Foundation/PathText.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace Platform {

namespace {

const QString kVolumesFolder = QStringLiteral("/Volumes/");

// The key of the volume a path lies on: "/Volumes/<name>" for a path below
// such a folder, "/" for any other.
QString volumeKeyOf(const QString& path)
{
    if (!path.startsWith(kVolumesFolder))
        return QStringLiteral("/");
    const qsizetype end = path.indexOf(QLatin1Char('/'), kVolumesFolder.size());
    return end < 0 ? path : path.left(end);
}

// An absolute path without "." or ".." components or doubled slashes: a
// folder reached by it through no link lies at that very path.
bool isPlainAbsolutePath(QStringView path)
{
    if (!path.startsWith(QLatin1Char('/')) || path.contains(QLatin1String("//")))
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

// Opens the folder (O_PATH) and reads its real path. A plain path that
// opens without following a link is its own real path, which then needs
// no asking of the kernel; any other (a link on the way, a kernel or a
// sandbox without openat2) is opened as usual and its path read from the
// descriptor.
int openFolder(const QString& path, QString* realPath)
{
    const QByteArray native = QFile::encodeName(path);
    if (isPlainAbsolutePath(path)) {
        open_how how {};
        how.flags = O_PATH | O_DIRECTORY | O_CLOEXEC;
        how.resolve = RESOLVE_NO_SYMLINKS;
        const int fd = int(syscall(SYS_openat2, AT_FDCWD, native.constData(), &how, sizeof(how)));
        if (fd >= 0) {
            *realPath = path.size() > 1 && path.endsWith(QLatin1Char('/')) ? path.chopped(1) : path;
            return fd;
        }
    }
    const int fd = ::open(native.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0)
        *realPath = FileReference::pathOfOpenFolder(fd);
    return fd;
}

} // namespace

RemovalSession::Folder::~Folder()
{
    if (fd >= 0)
        ::close(fd);
}

const QString& RemovalSession::Entry::canonicalPath() const
{
    if (!folder || folder->realPath.isNull())
        return path;
    if (m_canonicalPath.isNull())
        m_canonicalPath = PathText::childPath(folder->realPath, name);
    return m_canonicalPath;
}

RemovalSession::RemovalSession() = default;

RemovalSession::~RemovalSession() = default;

void RemovalSession::forgetFolder()
{
    m_folder.reset();
    m_folderPath = QString();
    m_folderError = 0;
}

std::shared_ptr<const RemovalSession::Folder> RemovalSession::folderAt(QStringView folderPath, int* error, bool* opened)
{
    *opened = false;
    if (m_folderPath.isNull() || folderPath != m_folderPath) {
        *opened = true;
        // One folder at a time: an entry of another folder ends the last
        // one, so that a folder this session moved or removed meanwhile is
        // never used again through an earlier opening.
        m_folder.reset();
        m_folderPath = folderPath.toString();
        m_folderError = 0;
        auto folder = std::make_shared<Folder>();
        folder->fd = openFolder(m_folderPath, &folder->realPath);
        if (folder->fd < 0) {
            m_folderError = errno;
        } else {
            folder->flags = FileFlags::flagsOfOpenFolder(folder->fd).value_or(0);
            m_folder = std::move(folder);
        }
    }
    *error = m_folderError;
    return m_folder;
}

RemovalSession::Entry RemovalSession::lookUp(const QString& givenPath)
{
    Entry entry;
    entry.path = PathText::withoutTrailingSlashes(givenPath);
    const qsizetype slash = entry.path.lastIndexOf(QLatin1Char('/'));
    entry.name = entry.path.mid(slash + 1);
    // A NUL would end the path on its way to the kernel, which would then
    // name the folder or file before it.
    if (entry.path.isEmpty() || entry.path == QLatin1String("/") || entry.name == QLatin1String(".")
        || entry.name == QLatin1String("..") || entry.path.contains(QChar(0))) {
        entry.error = entry.path.isEmpty() ? ENOENT : EINVAL;
        return entry;
    }
    entry.nativeName = QFile::encodeName(entry.name);
    const QStringView folder = slash < 0 ? QStringView(u".") : QStringView(entry.path).left(slash == 0 ? 1 : slash);
    for (int attempt = 1;; ++attempt) {
        bool opened = false;
        entry.folder = folderAt(folder, &entry.error, &opened);
        if (!entry.folder)
            return entry;
        // The attribute answers for the entry's existence too: one call.
        int err = 0;
        const std::optional<uint32_t> flags
            = FileFlags::flagsAt(entry.folder->fd, entry.nativeName.constData(), &err);
        if (flags) {
            entry.flags = *flags;
            entry.error = 0;
            return entry;
        }
        // An attribute that cannot be read (no read permission on the
        // entry) counts as no flags; whether the entry is there the status
        // says.
        if (err != ENOENT && err != ENOTDIR) {
            struct stat status { };
            err = statusOf(entry, &status);
        }
        entry.error = err;
        // Missing from a folder opened for an earlier entry: the folder may
        // have been removed and made again since. Asked once more of the
        // folder the path names now, opened and checked afresh.
        if (err == 0 || opened || attempt > 1)
            return entry;
        forgetFolder();
    }
}

int RemovalSession::statusOf(const Entry& entry, struct stat* status) const
{
    if (!entry.folder)
        return entry.error != 0 ? entry.error : EINVAL;
    return fstatat(entry.folder->fd, entry.nativeName.constData(), status, AT_SYMLINK_NOFOLLOW) == 0 ? 0 : errno;
}

std::optional<VolumeInfo> RemovalSession::volumeForPath(const QString& path)
{
    if (!path.startsWith(QLatin1Char('/')))
        return std::nullopt;
    if (!path.startsWith(kVolumesFolder)) {
        // The startup volume, asked most.
        if (!m_startupVolume)
            m_startupVolume.emplace(Volumes::volumeForPath(QStringLiteral("/")));
        return *m_startupVolume;
    }
    const QString key = volumeKeyOf(path);
    const auto known = m_volumes.constFind(key);
    if (known != m_volumes.constEnd())
        return *known;
    const std::optional<VolumeInfo> volume = Volumes::volumeForPath(key);
    m_volumes.insert(key, volume);
    return volume;
}

} // namespace Platform
