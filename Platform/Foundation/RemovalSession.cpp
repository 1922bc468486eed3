#include "Platform/Foundation/RemovalSession.h"

#include "Platform/Foundation/ExaminedPlace.h"
#include "Platform/Foundation/FileFlags.h"
#include "Platform/Foundation/FileReference.h"
#include "Platform/Foundation/PathText.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <string_view>
#include <sys/syscall.h>
#include <unistd.h>
#include <unordered_map>
#include <vector>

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

} // namespace

// The entries of a folder as its listing gives them, read a piece at a
// time: most lookups find their entry in the first piece, and a folder of
// many entries of which few are removed is not read to its end for them.
// The larger pieces are kept by the thread from folder to folder: taking
// and freeing 32 KiB for each of a run's folders cost more than their
// look-ups. A listing of a few entries is kept whole for the next folder
// (its first piece and the room of its list), by whichever thread lets it
// go: a folder opened ahead is listed on one thread and let go on another,
// and giving that memory back to the allocator of the thread that took it
// made both threads wait for that allocator's lock.
struct RemovalSession::Folder::Listing {
    static constexpr size_t kPieceSize = 32 * 1024;
    static constexpr size_t kFirstPieceSize = 4 * 1024;
    // A folder of a few entries (most folders of an application's files)
    // finds a name faster by a look along them than by hashing them all.
    static constexpr size_t kMostEntriesUnhashed = 32;
    using Pieces = std::vector<std::unique_ptr<char[]>>;
    struct Listed {
        std::string_view name;
        uint64_t inode = 0;
        unsigned char type = DT_UNKNOWN;
    };
    // The first piece, read short; kept when the listing is used again.
    std::unique_ptr<char[]> firstPiece;
    bool firstRead = false;
    // The pieces after it.
    Pieces pieces;
    std::vector<Listed> listed;
    // By name, once there are more than a few.
    std::unordered_map<std::string_view, size_t> byName;
    size_t hashed = 0;
    bool complete = false;

    ~Listing()
    {
        for (auto& piece : pieces)
            giveBack(std::move(piece));
    }

    // A listing ready for another folder: a kept one when there is one.
    static std::unique_ptr<Listing> make()
    {
        {
            const std::lock_guard hold(keptLock());
            Kept& kept = keptListings();
            if (!kept.empty()) {
                std::unique_ptr<Listing> listing = std::move(kept.back());
                kept.pop_back();
                return listing;
            }
        }
        return std::make_unique<Listing>();
    }

    // Kept for another folder when it listed a few entries only.
    static void letGo(std::unique_ptr<Listing> listing)
    {
        if (!listing->byName.empty() || listing->listed.capacity() > kMostEntriesUnhashed)
            return;
        for (auto& piece : listing->pieces)
            giveBack(std::move(piece));
        listing->pieces.clear();
        listing->listed.clear();
        listing->firstRead = false;
        listing->hashed = 0;
        listing->complete = false;
        const std::lock_guard hold(keptLock());
        Kept& kept = keptListings();
        if (kept.size() < kMostKept)
            kept.push_back(std::move(listing));
        // Else freed on return, once the hold is let go.
    }

    const Listed* find(std::string_view name) const
    {
        if (listed.size() <= kMostEntriesUnhashed) {
            for (const Listed& entry : listed) {
                if (entry.name == name)
                    return &entry;
            }
            return nullptr;
        }
        const auto found = byName.find(name);
        return found == byName.end() ? nullptr : &listed[found->second];
    }

    // Reads the next piece; false at the end (or when it cannot be read).
    bool readMore(int fd)
    {
        // Not cleared: the kernel fills what it returns. The first pieces
        // are read short, as the kernel's time goes by the entries it
        // gives: a folder of many entries of which a run wants the first
        // few (the files of the last run went) is read only that far.
        std::unique_ptr<char[]> piece;
        char* buffer = nullptr;
        size_t wanted = kFirstPieceSize;
        if (!firstRead) {
            if (!firstPiece)
                firstPiece = std::make_unique_for_overwrite<char[]>(kFirstPieceSize);
            buffer = firstPiece.get();
        } else {
            piece = takePiece();
            buffer = piece.get();
            wanted = pieces.size() < 2 ? kFirstPieceSize << (pieces.size() + 1) : kPieceSize;
        }
        const long length = ::syscall(SYS_getdents64, fd, buffer, wanted);
        if (length <= 0) {
            complete = true;
            if (piece)
                giveBack(std::move(piece));
            return false;
        }
        if (listed.empty())
            listed.reserve(16);
        for (long offset = 0; offset < length;) {
            const auto* record = reinterpret_cast<const dirent64*>(buffer + offset);
            listed.push_back(Listed { std::string_view(record->d_name), uint64_t(record->d_ino), record->d_type });
            offset += record->d_reclen;
        }
        if (piece)
            pieces.push_back(std::move(piece));
        firstRead = true;
        if (listed.size() > kMostEntriesUnhashed) {
            // The first of a name is the one found, as a look along them.
            for (; hashed < listed.size(); ++hashed)
                byName.emplace(listed[hashed].name, hashed);
        }
        return true;
    }

private:
    // Enough for the folders a run lists one after another.
    static constexpr size_t kSparePieces = 4;
    // The folders opened ahead of a run and those its threads hold open;
    // about 5 KiB each.
    static constexpr size_t kMostKept = 96;

    using Kept = std::vector<std::unique_ptr<Listing>>;

    // Never destroyed: a thread may let a listing go while the process
    // ends.
    static Kept& keptListings()
    {
        static Kept* const kept = [] {
            auto* listings = new Kept;
            listings->reserve(kMostKept);
            return listings;
        }();
        return *kept;
    }

    // Held for a push or a pop only. A lock that sleeps rather than spins:
    // the folder thread runs at the lowest priority, and a spinning remove
    // thread would keep it from the processor it needs to let go. Never
    // destroyed, as the listings.
    static std::mutex& keptLock()
    {
        static std::mutex* const lock = new std::mutex;
        return *lock;
    }

    static Pieces& spareOfThread()
    {
        thread_local Pieces spare;
        return spare;
    }

    static void giveBack(std::unique_ptr<char[]> piece)
    {
        Pieces& spare = spareOfThread();
        if (spare.size() < kSparePieces)
            spare.push_back(std::move(piece));
    }

    static std::unique_ptr<char[]> takePiece()
    {
        Pieces& spare = spareOfThread();
        if (spare.empty())
            return std::make_unique_for_overwrite<char[]>(kPieceSize);
        std::unique_ptr<char[]> piece = std::move(spare.back());
        spare.pop_back();
        return piece;
    }
};

RemovalSession::Folder::Folder() = default;

RemovalSession::Folder::~Folder()
{
    if (fd >= 0)
        ::close(fd);
    if (m_listing)
        Listing::letGo(std::move(m_listing));
}

std::optional<uint64_t> RemovalSession::Folder::listedInode(const QByteArray& name, unsigned char* type) const
{
    if (!atRealPath || !readable)
        return std::nullopt;
    if (!m_listing)
        m_listing = Listing::make();
    const std::string_view wanted(name.constData(), size_t(name.size()));
    while (true) {
        if (const Listing::Listed* found = m_listing->find(wanted)) {
            if (type)
                *type = found->type;
            return found->inode;
        }
        if (m_listing->complete || !m_listing->readMore(fd))
            return std::nullopt;
    }
}

void RemovalSession::Folder::readListingStart() const
{
    if (!atRealPath || !readable || m_listing)
        return;
    m_listing = Listing::make();
    m_listing->readMore(fd);
}

const QString& RemovalSession::Entry::canonicalPath() const
{
    if (!folder || folder->realPath.isNull())
        return path;
    if (m_canonicalPath.isNull()) {
        // A folder that lies where the path names it gives the path itself,
        // shared rather than spelled again.
        const bool named = path.size() > name.size() && QStringView(path).chopped(name.size() + 1) == folder->realPath;
        m_canonicalPath = named ? path : PathText::childPath(folder->realPath, name);
    }
    return m_canonicalPath;
}

RemovalSession::RemovalSession()
    : m_startedAt(std::chrono::steady_clock::now())
{
}

RemovalSession::~RemovalSession() = default;

void RemovalSession::forgetFolder()
{
    m_folder.reset();
    m_folderPath = QString();
    m_folderAtRealPath = false;
    m_folderError = 0;
}

std::shared_ptr<RemovalSession::Folder> RemovalSession::openFolder(const QString& folderPath, bool atRealPath)
{
    auto folder = std::make_shared<Folder>();
    struct stat status { };
    if (atRealPath) {
        // Opened for reading, so that its listing can tell the identities
        // of its entries; one that may not be read is still searched.
        folder->fd = ExaminedPlace::openRealFolder(folderPath, true);
        folder->readable = folder->fd >= 0;
        if (folder->fd < 0 && errno == EACCES)
            folder->fd = ExaminedPlace::openRealFolder(folderPath);
        folder->atRealPath = true;
        folder->realPath = folderPath;
        if (folder->fd >= 0 && ::fstat(folder->fd, &status) != 0) {
            const int err = errno;
            ::close(folder->fd);
            folder->fd = -1;
            errno = err;
        }
        folder->identity = { uint64_t(status.st_dev), uint64_t(status.st_ino) };
    } else {
        folder->fd = ExaminedPlace::openFolder(folderPath, &folder->realPath);
    }
    if (folder->fd < 0)
        return nullptr;
    folder->flags = FileFlags::flagsOfOpenFolder(folder->fd).value_or(0);
    return folder;
}

std::shared_ptr<const RemovalSession::Folder> RemovalSession::prepareFolder(const QString& realFolder)
{
    // Taken before the opening: what is read of the folder is at most as
    // old as that moment. Only a folder offered to a run is asked its age.
    const auto openedAt = std::chrono::steady_clock::now();
    std::shared_ptr<Folder> folder = openFolder(realFolder, true);
    if (folder) {
        folder->openedAt = openedAt;
        folder->readListingStart();
    }
    return folder;
}

std::shared_ptr<const RemovalSession::Folder> RemovalSession::folderAt(
    QStringView folderPath, bool atRealPath, int* error, bool* opened)
{
    *opened = false;
    if (m_folderPath.isNull() || folderPath != m_folderPath || atRealPath != m_folderAtRealPath) {
        // One folder at a time: an entry of another folder ends the last
        // one, so that a folder this session moved or removed meanwhile is
        // never used again through an earlier opening.
        m_folder.reset();
        m_folderPath = folderPath.toString();
        m_folderAtRealPath = atRealPath;
        m_folderError = 0;
        std::shared_ptr<const Folder> offered = std::move(m_offered);
        if (atRealPath && offered && offered->openedAt >= m_startedAt && offered->realPath == m_folderPath) {
            m_folder = std::move(offered);
        } else {
            *opened = true;
            m_folder = openFolder(m_folderPath, atRealPath);
            if (!m_folder)
                m_folderError = errno;
        }
    }
    *error = m_folderError;
    return m_folder;
}

int RemovalSession::refusalOfExamined(Entry& entry, const ExaminedPlace& examined)
{
    if (entry.folder->identity != examined.folder)
        return ESTALE;
    if (entry.error != 0)
        return entry.error;
    if (!examined.entryFound)
        return ESTALE;
    // The folder's listing answers for an entry that is no mount point;
    // anything it does not confirm is asked of the entry itself.
    if (examined.entry.device == examined.folder.device) {
        unsigned char type = DT_UNKNOWN;
        const std::optional<uint64_t> listed = entry.folder->listedInode(entry.nativeName, &type);
        if (listed && *listed == examined.entry.inode) {
            if (type != DT_UNKNOWN)
                entry.listedAsFolder = type == DT_DIR;
            return 0;
        }
    }
    struct stat status { };
    if (::fstatat(entry.folder->fd, entry.nativeName.constData(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    return FileReference::Identity { uint64_t(status.st_dev), uint64_t(status.st_ino) } == examined.entry ? 0 : ESTALE;
}

RemovalSession::Entry RemovalSession::lookUp(const QString& givenPath, const ExaminedPlace* examined)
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
    entry.nativeName = PathText::encodedName(entry.name);
    // An examined entry is looked for only where it was examined; an
    // examination that reached no folder leaves nowhere to look.
    const bool atRealPath = examined != nullptr;
    if (examined && examined->realFolder.isNull()) {
        entry.error = ESTALE;
        return entry;
    }
    const QStringView folder = examined ? QStringView(examined->realFolder)
        : slash < 0                     ? QStringView(u".")
                                        : QStringView(entry.path).left(slash == 0 ? 1 : slash);
    for (int attempt = 1;; ++attempt) {
        bool opened = false;
        entry.folder = folderAt(folder, atRealPath, &entry.error, &opened);
        if (!entry.folder)
            return entry;
        // The attribute answers for the entry's existence too: one call.
        int err = 0;
        const std::optional<uint32_t> flags = FileFlags::flagsAt(entry.folder->fd, entry.nativeName.constData(), &err);
        if (flags) {
            entry.flags = *flags;
            entry.error = examined ? refusalOfExamined(entry, *examined) : 0;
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
        if (examined && (err == 0 || entry.folder->identity != examined->folder))
            entry.error = refusalOfExamined(entry, *examined);
        // Missing from a folder opened for an earlier entry: the folder may
        // have been removed and made again since. Asked once more of the
        // folder the path names now, opened and checked afresh.
        if (entry.error == 0 || entry.error == ESTALE || opened || attempt > 1)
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
