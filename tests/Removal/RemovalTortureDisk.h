#pragma once

// The removal torture test's looks at the disk, by the bytes of each name:
// snapshots of trees (with each entry's flags), the ways a path's text may
// be spelled on the disk, and taking a tree away whatever its flags and
// modes say.

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace RemovalTorture {

using Path = std::string;

Path bytes(const QString& path);
QString text(const Path& path);
Path home();

// One entry as the checks compare it: its kind, the digest of a file's
// bytes, a link's target, and its immutable flags (links carry none).
struct Entry {
    char kind = '?';
    QByteArray digest;
    std::string target;
    uint32_t flags = 0;
    bool operator==(const Entry&) const = default;
    // The same but for the flags (what goes to the Trash loses its lock).
    bool sameButFlags(const Entry& other) const
    {
        return kind == other.kind && digest == other.digest && target == other.target;
    }
};
using Snapshot = std::map<Path, Entry>;
using Skip = std::function<bool(const Path&)>;

// Every entry from the path down, links never followed, by path relative to
// the start ("" for the start itself).
Snapshot snapshotOf(const Path& path, const Skip& skip = nullptr);
bool exists(const Path& path);
uint32_t flagsOf(const Path& path);

// Every path on the disk whose text is the given one: a name whose bytes
// are not UTF-8 reads as U+FFFD, and so does U+FFFD itself in UTF-8. Only
// components holding U+FFFD are looked up in their folder's listing.
std::vector<Path> spellingsOf(const QString& path);

// Takes the tree away whatever its flags and permissions say: the flags
// bind only the program's own file operations, and folders are made
// writable first.
void forceRemove(const Path& path);
void clearFolder(const Path& folder, const std::set<std::string>& keep = {});

} // namespace RemovalTorture
