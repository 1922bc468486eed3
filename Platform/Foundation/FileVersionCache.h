#pragma once

#include <QFile>
#include <QHash>
#include <QSet>
#include <QString>

#include <algorithm>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <sys/stat.h>
#include <time.h>

namespace Platform {

// What a file or folder was when something was read from it: its identity,
// size and modification and change times. Any write, any entry added to a
// folder, removed or renamed in it, and any change of the entry's own
// attributes gives another version.
struct FileVersion {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified {};
    timespec changed {};

    // The version of the entry at the path (links followed) when it is of
    // the kind (S_IFREG, S_IFDIR); none otherwise.
    static std::optional<FileVersion> of(const QString& path, mode_t kind)
    {
        struct stat info { };
        if (path.isEmpty() || stat(QFile::encodeName(path).constData(), &info) != 0 || (info.st_mode & S_IFMT) != kind)
            return std::nullopt;
        return ofStatus(info);
    }
    // The same of the entry itself: a link is of no kind but a link's.
    static std::optional<FileVersion> ofEntry(const QString& path, mode_t kind)
    {
        struct stat info { };
        if (path.isEmpty() || lstat(QFile::encodeName(path).constData(), &info) != 0 || (info.st_mode & S_IFMT) != kind)
            return std::nullopt;
        return ofStatus(info);
    }
    // The version a status read of the entry gives.
    static FileVersion ofStatus(const struct stat& info)
    {
        return FileVersion { info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim };
    }

    // Changed so recently that another change within the same tick of the
    // file system's clock, coarse on some, would leave the version as it is.
    bool isRecent() const
    {
        constexpr int64_t kRecentSeconds = 2;
        timespec now {};
        clock_gettime(CLOCK_REALTIME, &now);
        return int64_t(now.tv_sec) - std::max(int64_t(modified.tv_sec), int64_t(changed.tv_sec)) < kRecentSeconds;
    }

    bool operator==(const FileVersion& other) const
    {
        return device == other.device && inode == other.inode && size == other.size
            && modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec
            && changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

// What was read from files or folders, by path, kept for as long as the
// entry keeps its version; an entry changed in the last seconds is read
// afresh every time. Entries of another kind are always read afresh.
// Safe to use from any thread.
template <typename Value> class FileVersionCache {
public:
    // Whether the calling thread may wait for another's reading of an entry.
    using MayWait = bool (*)();

    // Beyond that many entries the cache starts over. With `mayWait`, an
    // entry being read on one thread is not read on another at the same
    // time: a thread that may wait takes what the first one kept instead
    // (threads reading ahead of a walk would otherwise read the folders it
    // is at twice); one that may not reads it itself. A reading must then
    // ask no other entry of the same cache.
    explicit FileVersionCache(qsizetype maximumEntries, MayWait mayWait = nullptr)
        : m_maximumEntries(maximumEntries)
        , m_mayWait(mayWait)
    {
    }

    template <typename Read> Value value(const QString& path, mode_t kind, Read read)
    {
        const std::optional<FileVersion> version = FileVersion::of(path, kind);
        if (!version)
            return read(path);
        return valueOfVersion(path, *version, read);
    }

    // The same, for a version the caller has just seen of the entry (from
    // a look at it it needed anyway), which saves the cache its own.
    template <typename Read> Value valueOfVersion(const QString& path, const FileVersion& version, Read read)
    {
        std::optional<Value> found;
        const Claim claim(*this, path, keptOrClaimed(path, version, found, [](const Value&) { return false; }));
        if (found)
            return *std::move(found);
        // The entry may change while it is read: what is kept goes with the
        // version seen before, so the next look sees the change.
        Value value = read(path);
        keep(path, version, value);
        return value;
    }

    // The value kept for the entry's version, completed where it lacks
    // what is asked: `lacks(kept)` tells whether it does, and
    // `complete(path, kept)` answers the value to keep, given what is kept
    // of this version (a value of its own when nothing is).
    template <typename Lacks, typename Complete>
    Value completed(const QString& path, mode_t kind, Lacks lacks, Complete complete)
    {
        const std::optional<FileVersion> version = FileVersion::of(path, kind);
        if (!version)
            return complete(path, Value {});
        std::optional<Value> found;
        const Claim claim(*this, path, keptOrClaimed(path, *version, found, lacks));
        if (found && !lacks(*found))
            return *std::move(found);
        Value value = complete(path, found ? *std::move(found) : Value {});
        keep(path, *version, value);
        return value;
    }

    void clear()
    {
        std::lock_guard lock(m_mutex);
        m_entries.clear();
    }

private:
    struct Entry {
        FileVersion version;
        Value value;
    };

    // What is kept of the version, in `found`; when it is none or lacks
    // what is asked, the entry is claimed for this caller to read (true),
    // once another's reading of it is over where the caller may wait.
    template <typename Lacks>
    bool keptOrClaimed(const QString& path, const FileVersion& version, std::optional<Value>& found, Lacks lacks)
    {
        const bool mayWait = m_mayWait && m_mayWait();
        std::unique_lock lock(m_mutex);
        while (true) {
            const auto kept = m_entries.constFind(path);
            found = kept != m_entries.constEnd() && kept->version == version ? std::optional<Value>(kept->value)
                                                                             : std::nullopt;
            if ((found && !lacks(*found)) || !m_mayWait)
                return false;
            if (!m_reading.contains(path)) {
                m_reading.insert(path);
                return true;
            }
            if (!mayWait)
                return false;
            m_readingEnded.wait(lock);
        }
    }

    // Lets others read a claimed entry once the claimer is done with it,
    // whatever way its reading ends.
    class Claim {
    public:
        Claim(FileVersionCache& cache, const QString& path, bool claimed)
            : m_cache(claimed ? &cache : nullptr)
            , m_path(path)
        {
        }
        ~Claim()
        {
            if (!m_cache)
                return;
            {
                std::lock_guard lock(m_cache->m_mutex);
                m_cache->m_reading.remove(m_path);
            }
            m_cache->m_readingEnded.notify_all();
        }
        Claim(const Claim&) = delete;
        Claim& operator=(const Claim&) = delete;

    private:
        FileVersionCache* m_cache;
        const QString& m_path;
    };

    void keep(const QString& path, const FileVersion& version, const Value& value)
    {
        if (version.isRecent())
            return;
        std::lock_guard lock(m_mutex);
        if (m_entries.size() >= m_maximumEntries)
            m_entries.clear();
        m_entries.insert(path, Entry { version, value });
    }

    const qsizetype m_maximumEntries;
    const MayWait m_mayWait;
    std::mutex m_mutex;
    QHash<QString, Entry> m_entries;
    // Entries being read by a caller that claimed them.
    QSet<QString> m_reading;
    std::condition_variable m_readingEnded;
};

} // namespace Platform
