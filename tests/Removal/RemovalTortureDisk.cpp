/*
 * Reads folder trees into maps that can be compared entry by entry, finds the byte spellings
 * behind a decoded path, and takes trees away whatever locks and modes they carry. Paths stay raw
 * bytes on their way to the system calls, since a name that is not UTF-8 would not survive a round
 * trip through QString. The snapshot walk and the deletion both decide by lstat before they list a
 * folder, so a symbolic link counts as an entry of its own and is not descended into.
 */
#include "RemovalTortureDisk.h"

#include "Core/PathsGenerator.h"
#include "Platform/Foundation/FileFlags.h"

#include <QCryptographicHash>
#include <QFile>
#include <QStringList>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace RemovalTorture {

namespace {

QByteArray digestOf(const Path& path)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    // With O_NOFOLLOW the open fails if the name has become a link, so the bytes of the link's
    // target are not digested in its place.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return QByteArrayLiteral("unreadable");
    char buffer[65536];
    ssize_t got = 0;
    while ((got = ::read(fd, buffer, sizeof(buffer))) > 0)
        hash.addData(QByteArrayView(buffer, got));
    ::close(fd);
    return hash.result();
}

// A folder that cannot be opened gives the same empty list as an empty one. The names are
// collected before the folder is closed, so a recursing caller holds no open folder per level.
std::vector<std::string> namesIn(const Path& folder)
{
    std::vector<std::string> names;
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return names;
    while (const dirent* raw = ::readdir(dir)) {
        const std::string name = raw->d_name;
        if (name != "." && name != "..")
            names.push_back(name);
    }
    ::closedir(dir);
    return names;
}

void snapshot(const Path& path, const Path& relative, Snapshot& into, const Skip& skip)
{
    // Asked before the entry is looked at: a skipped folder takes its whole subtree out of the
    // snapshot.
    if (skip && skip(path))
        return;
    struct stat status { };
    if (::lstat(path.c_str(), &status) != 0)
        return;
    Entry entry;
    if (S_ISLNK(status.st_mode)) {
        entry.kind = 'l';
        char target[4096];
        const ssize_t length = ::readlink(path.c_str(), target, sizeof(target));
        entry.target = length > 0 ? std::string(target, static_cast<size_t>(length)) : std::string();
    } else {
        entry.flags = flagsOf(path);
        if (S_ISDIR(status.st_mode)) {
            entry.kind = 'd';
        } else if (S_ISREG(status.st_mode)) {
            entry.kind = 'f';
            entry.digest = digestOf(path);
        }
    }
    // Anything but a link, folder or regular file is still recorded, with the kind '?' and its
    // flags.
    into[relative] = entry;
    if (entry.kind != 'd')
        return;
    // Keys below the start begin with a slash: "a" in the start is "/a", and "b" inside it "/a/b".
    for (const std::string& name : namesIn(path))
        snapshot(path + "/" + name, relative + "/" + name, into, skip);
}

} // namespace

Path bytes(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

QString text(const Path& path)
{
    return QFile::decodeName(QByteArray::fromStdString(path));
}

Path home()
{
    return bytes(PathsGenerator::GetInstance().getHomeDirectory());
}

Snapshot snapshotOf(const Path& path, const Skip& skip)
{
    Snapshot result;
    snapshot(path, "", result, skip);
    return result;
}

bool exists(const Path& path)
{
    struct stat status { };
    return ::lstat(path.c_str(), &status) == 0;
}

uint32_t flagsOf(const Path& path)
{
    char value[64];
    const ssize_t length = ::lgetxattr(path.c_str(), Platform::FileFlags::AttributeName, value, sizeof(value));
    return length > 0 ? Platform::FileFlags::decode(QByteArray(value, length)) : 0;
}

std::vector<Path> spellingsOf(const QString& path)
{
    // The empty start stands for the root, and each round extends every candidate by one
    // component. If a folder lists one name with a stray byte and one with a real U+FFFD, both
    // decoding to the same text, one candidate becomes two.
    std::vector<Path> found { "" };
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        std::vector<Path> next;
        for (const Path& folder : found) {
            if (!part.contains(QChar::ReplacementCharacter)) {
                next.push_back(folder + "/" + bytes(part));
                continue;
            }
            for (const std::string& name : namesIn(folder.empty() ? "/" : folder)) {
                if (QFile::decodeName(QByteArray::fromStdString(name)) == part)
                    next.push_back(folder + "/" + name);
            }
        }
        found = std::move(next);
    }
    // Components without U+FFFD were appended unchecked, so paths that are not on the disk drop
    // out only here.
    std::erase_if(found, [](const Path& each) { return !exists(each); });
    return found;
}

void forceRemove(const Path& path)
{
    struct stat status { };
    if (::lstat(path.c_str(), &status) != 0)
        return;
    if (!S_ISLNK(status.st_mode))
        ::lremovexattr(path.c_str(), Platform::FileFlags::AttributeName);
    if (!S_ISDIR(status.st_mode)) {
        ::unlink(path.c_str());
        return;
    }
    // Listed only once it may be: a run may have left it closed.
    ::chmod(path.c_str(), 0700);
    // Children go first, because rmdir takes only an empty folder.
    for (const std::string& name : namesIn(path))
        forceRemove(path + "/" + name);
    ::rmdir(path.c_str());
}

// The names to keep are compared with direct children only, and a kept folder keeps all it holds.
// The folder itself stays.
void clearFolder(const Path& folder, const std::set<std::string>& keep)
{
    for (const std::string& name : namesIn(folder)) {
        if (!keep.contains(name))
            forceRemove(folder + "/" + name);
    }
}

} // namespace RemovalTorture
