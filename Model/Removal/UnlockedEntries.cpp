/*
 * Remembers entries that are locked now and puts back the locks that have gone by the time
 * giveBack runs. note opens a descriptor that only names the entry and keeps it together with the
 * entry's device and inode. giveBack reads the flags and link count through that descriptor, so a
 * rename in between does not matter. Call note before the unlocking step and giveBack after it;
 * the list is empty again afterwards.
 */
#include "Model/Removal/UnlockedEntries.h"

#include "Platform/Foundation/FileFlags.h"
#include "Platform/Foundation/Trash.h"

#include <QFile>
#include <QtGlobal>

#include <algorithm>
#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace {

// Where the descriptor's entry lies now, as the kernel names it; none when
// its name was removed (the kernel then adds " (deleted)").
std::optional<QString> currentPathOf(int fd)
{
    const QByteArray link = QByteArray("/proc/self/fd/") + QByteArray::number(fd);
    char buffer[PATH_MAX];
    const ssize_t length = ::readlink(link.constData(), buffer, sizeof(buffer));
    // readlink adds no terminator, and a full buffer may hold a cut path. Either case gives an
    // empty string, meaning "place unknown", unlike none, which means "name removed".
    if (length <= 0 || size_t(length) >= sizeof(buffer))
        return QString();
    const QByteArray path(buffer, int(length));
    if (path.endsWith(" (deleted)"))
        return std::nullopt;
    return QFile::decodeName(path);
}

} // namespace

UnlockedEntries::~UnlockedEntries()
{
    // Only entries that giveBack never took over are left here; they are closed without being
    // locked again.
    for (const Held& held : m_entries)
        ::close(held.fd);
}

void UnlockedEntries::note(const QString& path, const std::optional<Platform::FileReference::Identity>& identity)
{
    if (path.isEmpty())
        return;
    const int fd = ::open(QFile::encodeName(path).constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat status { };
    // With O_PATH, O_NOFOLLOW opens a link itself instead of failing, so links have to be sorted
    // out here.
    const bool opened = ::fstat(fd, &status) == 0 && !S_ISLNK(status.st_mode);
    const Platform::FileReference::Identity found { uint64_t(status.st_dev), uint64_t(status.st_ino) };
    const bool noted = std::any_of(
        m_entries.begin(), m_entries.end(), [&found](const Held& held) { return held.identity == found; });
    // Flags that cannot be read count as 0, so such an entry is not noted.
    if (!opened || noted || (identity && *identity != found)
        || !(Platform::FileFlags::flagsOfOpenEntry(fd).value_or(0) & Platform::FileFlags::UserImmutable)) {
        ::close(fd);
        return;
    }
    m_entries.push_back({ fd, found });
}

int UnlockedEntries::giveBack()
{
    int locked = 0;
    // The list is emptied first, so the destructor cannot close these descriptors a second time.
    for (const Held& held : std::exchange(m_entries, {})) {
        struct stat status { };
        const std::optional<uint32_t> flags = Platform::FileFlags::flagsOfOpenEntry(held.fd);
        if (::fstat(held.fd, &status) == 0 && status.st_nlink > 0 && flags
            && !(*flags & Platform::FileFlags::UserImmutable)) {
            const std::optional<QString> now = currentPathOf(held.fd);
            // A file whose name went has other names still (its link count
            // is not 0); a folder whose name went is gone.
            const bool otherNames = !S_ISDIR(status.st_mode) && (!now || status.st_nlink > 1);
            // A file in the Trash with link count 1 stays unlocked; with count 2 it is locked, for
            // its other name's sake.
            const bool inTrash = now && !now->isEmpty() && Platform::Trash::isInsideTrash(*now);
            Platform::Error error;
            if ((now || otherNames) && (!inTrash || otherNames)) {
                if (Platform::FileFlags::setFlagsOfOpenEntry(
                        held.fd, *flags | Platform::FileFlags::UserImmutable, &error))
                    ++locked;
                else
                    qWarning("UnlockedEntries: a lock could not be given back to %s: %s",
                        qUtf8Printable(now.value_or(QString())), qUtf8Printable(error.localizedDescription()));
            }
        }
        ::close(held.fd);
    }
    return locked;
}
