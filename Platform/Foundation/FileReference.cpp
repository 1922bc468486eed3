#include "Platform/Foundation/FileReference.h"

#include "Platform/Foundation/PathText.h"

#include <QByteArray>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <atomic>
#include <bitset>
#include <climits>
#include <cstdio>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <map>
#include <memory>
#include <limits>
#include <mutex>
#include <shared_mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

namespace {

using IdentityKey = std::pair<uint64_t, uint64_t>;

constexpr std::size_t kNoEntry = std::numeric_limits<std::size_t>::max();

struct JournalEntry {
    QString from;
    QString to;
    // Empty for a rename, which keeps every identity.
    std::map<IdentityKey, FileReference::Identity> identityChanges;
    // The entry before this one whose `from` has the same hash, or none.
    std::size_t earlierOfSameHash = kNoEntry;
};

// The entries of the journal, in chunks that never move once made, so
// that an entry can be appended while others are read: the log looks at
// the journal while a removal records its moves. An entry is written once,
// before the count that includes it is published, and read only below a
// count the reader has seen.
class JournalEntries {
public:
    static constexpr std::size_t kChunkBits = 10;
    static constexpr std::size_t kChunkSize = std::size_t(1) << kChunkBits;
    static constexpr std::size_t kChunks = std::size_t(1) << 16;

    JournalEntry& operator[](std::size_t index) const
    {
        return m_chunks[index >> kChunkBits][index & (kChunkSize - 1)];
    }
    // Room for the entry at the index (the next one), made by the appender;
    // false when the journal is full (tens of millions of moves).
    bool makeRoomFor(std::size_t index)
    {
        const std::size_t chunk = index >> kChunkBits;
        if (chunk >= kChunks)
            return false;
        if (!m_chunks)
            m_chunks = std::make_unique<std::unique_ptr<JournalEntry[]>[]>(kChunks);
        if (!m_chunks[chunk])
            m_chunks[chunk] = std::make_unique<JournalEntry[]>(kChunkSize);
        return true;
    }

private:
    std::unique_ptr<std::unique_ptr<JournalEntry[]>[]> m_chunks;
};

// Every move our own code made in this process, oldest first. A reference
// only follows the moves recorded after it was made.
struct MoveJournal {
    // Shared by the readers: many references are resolved at once. The
    // table below and the entries' chains are written under it alone.
    std::shared_mutex mutex;
    // Taken by the code that records a move, which never waits for the
    // readers: an entry goes into room of its own, then `count` tells it.
    std::mutex appending;
    JournalEntries entries;
    // The latest entry moved from a path of each hash (an open-addressing
    // table of hash and position + 1, 0 for a free slot); the earlier ones
    // are chained through the entries. A reference looks up the moves of
    // its path and of the folders above it, instead of reading the whole
    // journal, and names those folders without copying them.
    std::vector<std::pair<std::size_t, std::size_t>> latestByHash;
    std::size_t usedSlots = 0;
    // The lengths of the paths moved from, as far as kLongPath (which
    // stands for every longer one): a path of another length was never
    // moved, and is not looked up.
    static constexpr std::size_t kLongPath = 4096;
    std::bitset<kLongPath + 1> fromLengths;
    // The shortest and the longest of those lengths: the folders of a path
    // outside them are not looked at either.
    std::size_t shortestFrom = std::numeric_limits<std::size_t>::max();
    std::size_t longestFrom = 0;
    // The entries in the table so far.
    std::size_t indexed = 0;
    std::atomic<std::size_t> indexedCount { 0 };
    // The number of entries, for a new reference to read without waiting
    // for the lock while moves are recorded, and for the readers to know
    // which entries are there.
    std::atomic<std::size_t> count { 0 };

    static std::size_t keyOf(QStringView path) { return PathText::hashOf(path); }

    // The slot of the hash in the table: its own, or the free one where it
    // would go.
    template <typename Table> static auto* slotIn(Table& table, std::size_t hash)
    {
        const std::size_t mask = table.size() - 1;
        for (std::size_t index = (hash * 0x9E3779B97F4A7C15ULL) >> 20 & mask;; index = (index + 1) & mask) {
            auto& slot = table[index];
            if (slot.second == 0 || slot.first == hash)
                return &slot;
        }
    }

    const std::pair<std::size_t, std::size_t>* findSlot(std::size_t hash) const
    {
        if (latestByHash.empty())
            return nullptr;
        const auto* slot = slotIn(latestByHash, hash);
        return slot->second == 0 ? nullptr : slot;
    }

    // Under `appending`.
    void add(JournalEntry entry)
    {
        const std::size_t index = count.load();
        if (!entries.makeRoomFor(index)) {
            qWarning("FileReference: the journal of moves is full; a move is not followed");
            return;
        }
        entries[index] = std::move(entry);
        count.store(index + 1);
    }

    // Enters the entries recorded since the last look in the table. Done
    // when a reference is resolved rather than at every move: a removal of
    // many files records one move after another, and resolving comes later.
    void indexNewEntries()
    {
        for (const std::size_t total = count.load(); indexed < total; ++indexed) {
            // At most half full, so that a look stops soon.
            if ((usedSlots + 1) * 2 > latestByHash.size()) {
                std::vector<std::pair<std::size_t, std::size_t>> old(
                    std::max<std::size_t>(1024, latestByHash.size() * 2));
                old.swap(latestByHash);
                for (const auto& slot : old) {
                    if (slot.second != 0)
                        *slotIn(latestByHash, slot.first) = slot;
                }
            }
            JournalEntry& entry = entries[indexed];
            fromLengths.set(std::min(std::size_t(entry.from.size()), kLongPath));
            shortestFrom = std::min(shortestFrom, std::size_t(entry.from.size()));
            longestFrom = std::max(longestFrom, std::size_t(entry.from.size()));
            const std::size_t hash = keyOf(entry.from);
            auto* slot = slotIn(latestByHash, hash);
            if (slot->second == 0) {
                slot->first = hash;
                ++usedSlots;
            } else {
                entry.earlierOfSameHash = slot->second - 1;
            }
            slot->second = indexed + 1;
        }
        indexedCount.store(indexed);
    }

    // The position of the first entry in the table at or after `from` that
    // moved the path or a folder above it; `indexed` when there is none.
    std::size_t nextMoveOf(const QString& path, std::size_t from) const
    {
        std::size_t next = indexed;
        if (from >= next)
            return next;
        const auto consider = [&](QStringView candidate) {
            if (!fromLengths.test(std::min(std::size_t(candidate.size()), kLongPath)))
                return;
            const auto* slot = findSlot(keyOf(candidate));
            if (!slot)
                return;
            // Paths of the same hash share the chain, newest first: the
            // earliest of this path at or after `from`.
            for (std::size_t position = slot->second - 1; position != kNoEntry && position >= from;
                 position = entries[position].earlierOfSameHash) {
                if (position < next && entries[position].from == candidate)
                    next = position;
            }
        };
        const QStringView whole(path);
        consider(whole);
        // A path of one character has no folder above it (and the bounds
        // below need at least two).
        if (whole.size() < 2)
            return next;
        // Each folder above it ends at a slash; only the slashes where a
        // moved path of that length could end are looked at.
        const qsizetype lowest = qsizetype(std::clamp<std::size_t>(shortestFrom, 1, std::size_t(whole.size())));
        for (qsizetype slash = std::min(whole.size() - 1, qsizetype(std::min(longestFrom, std::size_t(whole.size()))));
             slash >= lowest; --slash) {
            if (whole[slash] == QLatin1Char('/'))
                consider(whole.left(slash));
        }
        return next;
    }
};

MoveJournal& journal()
{
    static MoveJournal instance;
    return instance;
}

} // namespace

FileReference::FileReference(const QString& givenPath)
{
    CanonicalFolders folders;
    *this = FileReference(givenPath, folders);
}

FileReference::FileReference(const QString& givenPath, CanonicalFolders& folders)
{
    const QString path = PathText::withoutTrailingSlashes(givenPath);
    if (path.isEmpty() || !identityAtPath(path, &m_identity))
        return;
    m_path = path;
    m_canonicalPath = folders.canonicalPath(path);
    m_journalPosition = journal().count.load();
}

QString FileReference::resolvedPath() const
{
    Resolver resolver;
    return resolvedPath(resolver);
}

QString FileReference::resolvedPath(Resolver& resolver) const
{
    if (isNull())
        return {};
    Identity now;
    const bool found = resolver.identityAtPath(m_path, &now);
    if (found && now == m_identity)
        return m_path;
    const int looked = found ? 0 : resolver.lastError();
    QString moved = movedPath(resolver);
    if (!moved.isNull())
        return moved;
    // Only "no such entry" (or another entry there) says it went, and only
    // of the folder it was in.
    if (looked != 0 && looked != ENOENT && looked != ENOTDIR)
        return m_path;
    if (!resolver.leadsWhereItLed(m_path, m_canonicalPath))
        return m_path;
    return {};
}

QString FileReference::movedPath(Resolver& resolver) const
{
    if (isNull())
        return {};
    QString current;
    Identity identity;
    Identity now;
    if (followMoves(&current, &identity) && resolver.identityAtPath(current, &now) && now == identity)
        return current;
    return {};
}

bool FileReference::followMoves(QString* path, Identity* identityThere) const
{
    QString current = m_canonicalPath;
    Identity identity = m_identity;
    bool moved = false;
    MoveJournal& moves = journal();
    if (moves.indexedCount.load() < moves.count.load()) {
        std::lock_guard indexing(moves.mutex);
        moves.indexNewEntries();
    }
    std::shared_lock lock(moves.mutex);
    for (std::size_t i = moves.nextMoveOf(current, m_journalPosition); i < moves.indexed;
         i = moves.nextMoveOf(current, i + 1)) {
        const JournalEntry& entry = moves.entries[i];
        if (!entry.identityChanges.empty()) {
            const auto found = entry.identityChanges.find({ identity.device, identity.inode });
            // Not copied by that move: whatever was at the path then was
            // another entry, ours had gone already.
            if (found == entry.identityChanges.end())
                continue;
            identity = found->second;
        }
        // The entry itself moved (a file moved by its own name, as most
        // are) lies at the move's destination, shared rather than copied.
        const QStringView below = QStringView(current).mid(entry.from.size());
        if (below.isEmpty()) {
            current = entry.to;
        } else {
            QString next;
            next.reserve(entry.to.size() + below.size());
            next.append(entry.to).append(below);
            current = std::move(next);
        }
        moved = true;
    }
    if (moved) {
        *path = std::move(current);
        *identityThere = identity;
    }
    return moved;
}

void FileReference::recordMove(const QString& from, const QString& to, std::vector<IdentityChange> identityChanges)
{
    recordCanonicalMove(canonicalPath(PathText::withoutTrailingSlashes(from)),
        canonicalPath(PathText::withoutTrailingSlashes(to)), std::move(identityChanges));
}

void FileReference::recordCanonicalMove(
    const QString& canonicalFrom, const QString& canonicalTo, std::vector<IdentityChange> identityChanges)
{
    JournalEntry entry;
    entry.from = canonicalFrom;
    entry.to = canonicalTo;
    if (entry.from.isEmpty() || entry.to.isEmpty() || entry.from == QLatin1String("/"))
        return;
    for (const auto& [before, after] : identityChanges)
        entry.identityChanges[{ before.device, before.inode }] = after;
    MoveJournal& moves = journal();
    std::lock_guard lock(moves.appending);
    moves.add(std::move(entry));
}

bool FileReference::identityAtPath(const QString& path, Identity* identity)
{
    struct stat st { };
    if (path.isEmpty() || lstat(PathText::Utf8ForCall(path).constData(), &st) != 0)
        return false;
    if (identity)
        *identity = { uint64_t(st.st_dev), uint64_t(st.st_ino) };
    return true;
}

QString FileReference::canonicalPath(const QString& givenPath)
{
    CanonicalFolders folders;
    return folders.canonicalPath(givenPath);
}

QString FileReference::CanonicalFolders::canonicalPath(const QString& givenPath)
{
    const QString path = PathText::withoutTrailingSlashes(givenPath);
    if (path.isEmpty() || path == QLatin1String("/"))
        return path;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const QStringView name = QStringView(path).mid(slash + 1);
    // A folder that lies where it is named (no link on the way) gives the
    // path itself, shared rather than spelled again.
    if (slash > 0 && !m_lastFolder.isNull() && QStringView(path).left(slash) == m_lastFolder)
        return m_lastResolved.isNull() || m_lastIsNamed ? path : QString(m_lastResolved).append(name);
    const QString parent = slash < 0 ? QStringLiteral(".") : (slash == 0 ? QStringLiteral("/") : path.left(slash));
    const QString folder = resolvedFolder(parent);
    m_lastFolder = parent;
    m_lastResolved = folder;
    m_lastIsNamed = QStringView(folder) == QStringView(path).left(slash + 1);
    return folder.isNull() || m_lastIsNamed ? path : QString(folder).append(name);
}

QString FileReference::CanonicalFolders::resolvedFolder(const QString& folder)
{
    const auto known = m_resolvedFolders.constFind(folder);
    if (known != m_resolvedFolders.constEnd())
        return *known;
    QString resolved;
    if (folder == QLatin1String("/")) {
        resolved = folder;
    } else {
        const qsizetype slash = folder.lastIndexOf(QLatin1Char('/'));
        const QString name = folder.mid(slash + 1);
        struct stat st { };
        // A plain folder of a plain absolute path: its folder's real path
        // and its name. Anything else (a link, "..") is asked of the kernel.
        const bool plain = slash >= 0 && !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
            && !folder.contains(QStringView(u"//")) && lstat(PathText::encodedName(folder).constData(), &st) == 0
            && S_ISDIR(st.st_mode);
        if (plain) {
            const QString above = resolvedFolder(slash == 0 ? QStringLiteral("/") : folder.left(slash));
            if (!above.isNull())
                resolved = above + name;
        }
        if (resolved.isNull())
            resolved = resolvedFolderPath(folder);
    }
    if (!resolved.isNull() && !resolved.endsWith(QLatin1Char('/')))
        resolved += QLatin1Char('/');
    m_resolvedFolders.insert(folder, resolved);
    return resolved;
}

FileReference::Resolver::~Resolver()
{
    for (const Recent& recent : m_recent) {
        if (recent.fd >= 0)
            close(recent.fd);
    }
}

bool FileReference::Resolver::identityAtPath(const QString& path, Identity* identity)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash > 0) {
        const QStringView folder = QStringView(path).left(slash);
        if (m_recent[0].folder.isNull() || folder != m_recent[0].folder) {
            std::swap(m_recent[0], m_recent[1]);
            if (m_recent[0].folder.isNull() || folder != m_recent[0].folder) {
                Recent& recent = m_recent[0];
                if (recent.fd >= 0)
                    close(recent.fd);
                recent.fd = -1;
                recent.folder = folder.toString();
                auto known = m_reachableFolders.find(recent.folder);
                if (known == m_reachableFolders.end() || *known) {
                    // Opened as stat would look: through links. A folder
                    // that cannot be opened otherwise (no search right) is
                    // asked by its whole path.
                    recent.fd = open(PathText::utf8(recent.folder).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
                    const bool gone = recent.fd < 0 && (errno == ENOENT || errno == ENOTDIR);
                    if (known == m_reachableFolders.end())
                        known = m_reachableFolders.insert(recent.folder, !gone);
                    else if (gone)
                        *known = false;
                }
                recent.reachable = *known;
            }
        }
        if (!m_recent[0].reachable) {
            m_lastError = ENOENT;
            return false;
        }
    }
    if (path.isEmpty()) {
        m_lastError = ENOENT;
        return false;
    }
    struct stat st { };
    const QStringView name = QStringView(path).mid(slash + 1);
    const bool inOpenFolder = slash > 0 && m_recent[0].fd >= 0 && !name.isEmpty();
    const PathText::Utf8ForCall native(inOpenFolder ? name : QStringView(path));
    const int looked = inOpenFolder ? fstatat(m_recent[0].fd, native.constData(), &st, AT_SYMLINK_NOFOLLOW)
                                    : lstat(native.constData(), &st);
    if (looked != 0) {
        m_lastError = errno;
        // Gone, so is everything inside it: a folder's own entry comes
        // before its files.
        if (m_lastError == ENOENT || m_lastError == ENOTDIR)
            m_reachableFolders.insert(path, false);
        return false;
    }
    m_lastError = 0;
    if (identity)
        *identity = { uint64_t(st.st_dev), uint64_t(st.st_ino) };
    return true;
}

bool FileReference::Resolver::leadsWhereItLed(const QString& path, const QString& canonicalThen)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    const qsizetype slashThen = canonicalThen.lastIndexOf(QLatin1Char('/'));
    if (slash < 0 || slashThen < 0)
        return true;
    const QString now = canonicalFolderNow(slash == 0 ? QStringLiteral("/") : path.left(slash));
    return !now.isNull() && QStringView(now) == QStringView(canonicalThen).left(slashThen + 1);
}

QString FileReference::Resolver::canonicalFolderNow(const QString& folder)
{
    if (folder == QLatin1String("/"))
        return folder;
    const auto known = m_canonicalFolders.constFind(folder);
    if (known != m_canonicalFolders.constEnd())
        return *known;
    const qsizetype slash = folder.lastIndexOf(QLatin1Char('/'));
    const QString name = folder.mid(slash + 1);
    QString resolved;
    struct stat st { };
    const bool plainName = slash >= 0 && !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..");
    const int looked = lstat(QFile::encodeName(folder).constData(), &st) == 0 ? 0 : errno;
    // A plain folder, or one that is gone, lies in its folder's real place;
    // a link (or "..") is asked of the kernel.
    if (plainName && (looked == ENOENT || looked == ENOTDIR || (looked == 0 && S_ISDIR(st.st_mode)))) {
        const QString above = canonicalFolderNow(slash == 0 ? QStringLiteral("/") : folder.left(slash));
        if (!above.isNull())
            resolved = above + name + QLatin1Char('/');
    } else if (looked == 0) {
        resolved = resolvedFolderPath(folder);
        if (!resolved.isNull() && !resolved.endsWith(QLatin1Char('/')))
            resolved += QLatin1Char('/');
    }
    m_canonicalFolders.insert(folder, resolved);
    return resolved;
}

QString FileReference::resolvedFolderPath(const QString& folder)
{
    const QByteArray native = folder.toUtf8();
    // realpath reads each component's link on its own; the kernel names an
    // opened folder by its real path at once.
    const int fd = open(native.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        const QString resolved = pathOfOpenFolder(fd);
        close(fd);
        if (!resolved.isNull())
            return resolved;
    }
    char resolved[PATH_MAX];
    return realpath(native.constData(), resolved) ? QString::fromUtf8(resolved) : QString();
}

QString FileReference::pathOfOpenFolder(int fd)
{
    char link[32];
    std::snprintf(link, sizeof(link), "/proc/self/fd/%d", fd);
    char buffer[PATH_MAX];
    const ssize_t length = readlink(link, buffer, sizeof(buffer));
    if (length <= 0 || size_t(length) >= sizeof(buffer) || buffer[0] != '/')
        return {};
    // A folder removed meanwhile reads with a mark after its path.
    const QString resolved = QString::fromUtf8(buffer, qsizetype(length));
    return resolved.endsWith(QLatin1String(" (deleted)")) ? QString() : resolved;
}

} // namespace Platform
