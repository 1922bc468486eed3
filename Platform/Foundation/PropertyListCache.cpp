#include "Platform/Foundation/PropertyListCache.h"

#include "Platform/Foundation/PropertyList.h"

#include <QFile>
#include <QHash>

#include <mutex>
#include <sys/stat.h>
#include <time.h>

namespace Platform {

namespace {

// Enough for every bundle of a large Mac; beyond it the cache starts over.
constexpr qsizetype kMaximumEntries = 8192;
// A file changed this recently may change again unseen within its tick.
constexpr int64_t kRecentSeconds = 2;

struct Version {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    timespec modified {};
    timespec changed {};

    bool operator==(const Version& other) const
    {
        return device == other.device && inode == other.inode && size == other.size
            && modified.tv_sec == other.modified.tv_sec && modified.tv_nsec == other.modified.tv_nsec
            && changed.tv_sec == other.changed.tv_sec && changed.tv_nsec == other.changed.tv_nsec;
    }
};

struct Entry {
    Version version;
    std::optional<QVariant> value;
};

std::mutex g_mutex;
QHash<QString, Entry> g_entries;

bool isRecent(const Version& version)
{
    timespec now {};
    clock_gettime(CLOCK_REALTIME, &now);
    const int64_t newest = std::max(int64_t(version.modified.tv_sec), int64_t(version.changed.tv_sec));
    return int64_t(now.tv_sec) - newest < kRecentSeconds;
}

} // namespace

std::optional<QVariant> PropertyListCache::readFile(const QString& path)
{
    struct stat info { };
    if (path.isEmpty() || stat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode))
        return PropertyList::readFile(path);
    const Version version { info.st_dev, info.st_ino, info.st_size, info.st_mtim, info.st_ctim };
    {
        std::lock_guard lock(g_mutex);
        const auto found = g_entries.constFind(path);
        if (found != g_entries.constEnd() && found->version == version)
            return found->value;
    }
    std::optional<QVariant> value = PropertyList::readFile(path);
    if (isRecent(version))
        return value;
    std::lock_guard lock(g_mutex);
    if (g_entries.size() >= kMaximumEntries)
        g_entries.clear();
    g_entries.insert(path, Entry { version, value });
    return value;
}

void PropertyListCache::clear()
{
    std::lock_guard lock(g_mutex);
    g_entries.clear();
}

} // namespace Platform
