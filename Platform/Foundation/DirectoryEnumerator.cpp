/*
 * Walks a folder tree one entry per call, keeping a stack of open folders instead of recursing.
 * nextObject() reads from the folder on top and pops it when its listing ends. A folder it returns
 * is only noted as pending and is opened at the start of the following call, which leaves the
 * caller time to call skipDescendants(). Failures go through reportError(), which can end the walk
 * by emptying the stack.
 */
#include "Platform/Foundation/DirectoryEnumerator.h"

#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/FolderListing.h"
#include "Platform/Workspace/FilePackages.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

QString joined(const QString& folder, const QString& name)
{
    if (folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

} // namespace

struct DirectoryEnumerator::Frame {
    FolderListing listing;
    QString path;
    QString prefix; // the path ending with "/": one allocation per entry path
    int level = 0; // of the entries listed in this folder

    Frame(int fd, FolderListing::Buffers& spare)
        : listing(fd, spare)
    {
    }
};

DirectoryEnumerator::DirectoryEnumerator(const QString& rootPath, unsigned options, ErrorHandler errorHandler)
    : m_rootPath(rootPath)
    , m_options(options)
    , m_errorHandler(std::move(errorHandler))
{
}

DirectoryEnumerator::~DirectoryEnumerator() = default;

bool DirectoryEnumerator::reportError(const QString& path, int errnoValue)
{
    // Clearing the stack destroys the frames, so a caller must not touch a Frame reference after
    // this returns false.
    if (m_errorHandler && !m_errorHandler(path, Error::posix(errnoValue, path))) {
        m_stopped = true;
        m_stack.clear();
        m_pendingFolder.reset();
    }
    return !m_stopped;
}

void DirectoryEnumerator::openRoot()
{
    m_started = true;
    if (m_rootPath.isEmpty()) {
        reportError(m_rootPath, ENOENT);
        return;
    }
    // O_NOFOLLOW: a root that is a symbolic link is not walked either.
    const int fd = open(m_rootPath.toUtf8().constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        // A link as root is reported as ENOTDIR, whichever of the two errnos open gives for it.
        reportError(m_rootPath, errno == ELOOP ? ENOTDIR : errno);
        return;
    }
    pushFrame(fd, m_rootPath, 1);
}

void DirectoryEnumerator::pushFrame(int fd, const QString& path, int level)
{
    auto frame = std::make_unique<Frame>(fd, m_spareBuffers);
    frame->path = path;
    // Joining an empty name only adds the slash: "/a" gives "/a/", while "/" stays "/".
    frame->prefix = joined(path, QString());
    frame->level = level;
    m_stack.push_back(std::move(frame));
}

void DirectoryEnumerator::popFrame()
{
    // The buffer must be handed back before the frame that holds it is destroyed.
    m_stack.back()->listing.returnBuffer(m_spareBuffers);
    m_stack.pop_back();
}

void DirectoryEnumerator::descendIntoPending()
{
    if (!m_pendingFolder || m_stack.empty())
        return;
    // Taken out and cleared first, so a folder that fails to open is not tried again at the next
    // call.
    const PendingFolder pending = std::move(*m_pendingFolder);
    m_pendingFolder.reset();
    Frame& parent = *m_stack.back();
    // The top frame is still the folder's parent, since nothing was pushed or popped after the
    // entry was returned. Opening by the raw name bytes also works for names that are not valid
    // UTF-8, and O_NOFOLLOW refuses a link put in the folder's place meanwhile.
    const int fd = openat(
        parent.listing.descriptor(), pending.name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        reportError(pending.path, errno);
        return;
    }
    pushFrame(fd, pending.path, pending.level + 1);
}

void DirectoryEnumerator::skipDescendants()
{
    m_pendingFolder.reset();
}

std::optional<DirectoryEntry> DirectoryEnumerator::nextObject()
{
    if (m_stopped)
        return std::nullopt;
    if (!m_started)
        openRoot();
    descendIntoPending();

    while (!m_stack.empty() && !m_stopped) {
        Frame& frame = *m_stack.back();
        // A null from next() means either the end or a failure; only errno tells them apart, so it
        // must start at 0.
        errno = 0;
        const struct dirent64* raw = frame.listing.next();
        if (!raw) {
            // The errno and the path are saved first: popFrame() may change the one and destroys
            // the other. After a failed read the walk goes on in the parent folder.
            const int failure = errno;
            const QString path = frame.path;
            popFrame();
            if (failure != 0)
                reportError(path, failure);
            continue;
        }
        if (std::strcmp(raw->d_name, ".") == 0 || std::strcmp(raw->d_name, "..") == 0)
            continue;

        DirectoryEntry entry;
        entry.name = QString::fromUtf8(raw->d_name);
        entry.path = frame.prefix + entry.name;
        entry.level = frame.level;
        struct statx stx { };
        if (statx(frame.listing.descriptor(), raw->d_name, AT_SYMLINK_NOFOLLOW, STATX_BASIC_STATS | STATX_BTIME, &stx)
            != 0) {
            // Gone since the folder was listed, or not readable: not an entry.
            reportError(entry.path, errno);
            continue;
        }
        entry.values = FileManager::resourceValuesFromStatx(stx, entry.name);
        entry.isAlias = entry.values.isSymbolicLink;
        if (entry.values.isDirectory) {
            entry.isPackage = FilePackages::hasPackageExtension(entry.name) || FilePackages::hasPackageMark(entry.path);
            if (!(entry.isPackage && (m_options & SkipsPackageDescendants)))
                m_pendingFolder = PendingFolder { entry.path, QByteArray(raw->d_name), entry.level };
        } else if (entry.values.linkCount >= 2) {
            // Inode numbers are unique only within a device, hence the pair. Files with a single
            // link are not remembered, which keeps the set small. The lookup comes before the
            // insert: of two links to one file, the first gets false and the second true.
            const auto key = std::make_pair(entry.values.device, entry.values.inode);
            entry.isRepeatedHardLink = m_seenHardLinks.contains(key);
            m_seenHardLinks.insert(key);
        }
        return entry;
    }
    return std::nullopt;
}

std::vector<DirectoryEntry> DirectoryEnumerator::allEntries(
    const QString& rootPath, unsigned options, ErrorHandler errorHandler)
{
    std::vector<DirectoryEntry> entries;
    DirectoryEnumerator enumerator(rootPath, options, std::move(errorHandler));
    while (auto entry = enumerator.nextObject())
        entries.push_back(std::move(*entry));
    return entries;
}

} // namespace Platform
