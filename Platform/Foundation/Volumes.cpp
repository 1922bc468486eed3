/*
 * Answers which volume a path lies on and what that volume is like. volumeForPath cuts the path
 * down to its "/Volumes/<name>" folder and hands that to volumeAtPath, which accepts it only when
 * the kernel's mount list has it as a mount point; otherwise the startup volume answers. The mount
 * supplies the read-only state, and a text table adds flags the mount cannot tell. Nothing is
 * cached: the mount list and the table are read again for each question about such a folder.
 */
#include "Platform/Foundation/Volumes.h"

#include "Platform/Foundation/PathText.h"

#include <QFile>
#include <QSet>
#include <QStringList>

#include <sys/statvfs.h>

namespace Platform {

namespace {

const QString kVolumesFolder = QStringLiteral("/Volumes/");

// "\040" and the like stand for the characters mountinfo cannot show.
QString unescapeMountPath(const QByteArray& field)
{
    // Bytes are collected first and decoded as UTF-8 at the end, because an escape stands for one
    // byte and a character may take several.
    QByteArray result;
    for (qsizetype i = 0; i < field.size(); ++i) {
        // A backslash needs three more characters to be an escape. "My\040Disk" becomes "My Disk",
        // since octal 040 is 32, the space; a value above 255, such as "\777", is copied as it
        // stands.
        if (field[i] == '\\' && i + 3 < field.size()) {
            bool ok = false;
            const int value = field.mid(i + 1, 3).toInt(&ok, 8);
            if (ok && value >= 0 && value < 256) {
                result.append(char(value));
                i += 3;
                continue;
            }
        }
        result.append(field[i]);
    }
    return QString::fromUtf8(result);
}

// The mount points of this process's mount namespace.
QSet<QString> mountPoints()
{
    QSet<QString> points;
    QFile file(QStringLiteral("/proc/self/mountinfo"));
    if (!file.open(QIODevice::ReadOnly))
        return points;
    // A line: id parent major:minor root mount-point options ...
    const QList<QByteArray> lines = file.readAll().split('\n');
    for (const QByteArray& line : lines) {
        const QList<QByteArray> fields = line.split(' ');
        if (fields.size() > 4)
            points.insert(unescapeMountPath(fields[4]));
    }
    return points;
}

struct TableEntry {
    bool readOnly = false;
    bool network = false;
    QString format;
};

// The first line with the name wins and later ones are not looked at. Lines starting with "#" are
// skipped, as are lines without a tab or with nothing before it; unknown flags are ignored.
std::optional<TableEntry> tableEntryForVolume(const QString& name)
{
    QFile file(Volumes::volumeTablePath());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // At most 1 MiB is read, which bounds the memory a very large table could take.
    const QList<QByteArray> lines = file.read(1 << 20).split('\n');
    for (const QByteArray& line : lines) {
        const qsizetype tab = line.indexOf('\t');
        if (line.startsWith('#') || tab <= 0 || QString::fromUtf8(line.left(tab)) != name)
            continue;
        TableEntry entry;
        for (const QByteArray& flag : line.mid(tab + 1).split(',')) {
            const QByteArray word = flag.trimmed();
            if (word == "read-only")
                entry.readOnly = true;
            else if (word == "network")
                entry.network = true;
            else if (word.startsWith("format="))
                entry.format = QString::fromUtf8(word.mid(7));
        }
        return entry;
    }
    return std::nullopt;
}

// A failed statvfs answers false, so a volume that cannot be asked counts as writable unless the
// table says otherwise.
bool isMountedReadOnly(const QString& path)
{
    struct statvfs info { };
    return statvfs(QFile::encodeName(path).constData(), &info) == 0 && (info.f_flag & ST_RDONLY) != 0;
}

// "/Volumes/<name>" for a path inside such a folder; null otherwise.
QString volumeFolderOfPath(const QString& path)
{
    if (!path.startsWith(kVolumesFolder))
        return {};
    // The search starts behind the prefix of 9 characters: in "/Volumes/Disk/a" the next slash is
    // at 13, which leaves "/Volumes/Disk". "/Volumes/" alone names no volume and gives null.
    const qsizetype end = path.indexOf(QLatin1Char('/'), kVolumesFolder.size());
    const QString folder = end < 0 ? path : path.left(end);
    return folder.size() > kVolumesFolder.size() ? folder : QString();
}

} // namespace

QString Volumes::volumeTablePath()
{
    return QStringLiteral("/private/var/db/macbox/volumes");
}

std::optional<VolumeInfo> Volumes::volumeAtPath(const QString& givenPath)
{
    const QString path = PathText::withoutTrailingSlashes(givenPath);
    if (path == QLatin1String("/"))
        return VolumeInfo { path, false, true, defaultFormatDescription() };
    // The first test turns away deeper paths such as "/Volumes/Disk/a" before the mount list is
    // read.
    if (volumeFolderOfPath(path) != path || !mountPoints().contains(path))
        return std::nullopt;
    VolumeInfo info { path, isMountedReadOnly(path), true, defaultFormatDescription() };
    if (const auto entry = tableEntryForVolume(path.mid(kVolumesFolder.size()))) {
        // The table can make a writable mount read-only but cannot lift the read-only state of the
        // mount itself.
        info.isReadOnly = info.isReadOnly || entry->readOnly;
        info.isLocal = !entry->network;
        if (!entry->format.isEmpty())
            info.formatDescription = entry->format;
    }
    return info;
}

// Works on the path's text alone, so the entry need not exist. A folder in "/Volumes" that is not
// a mount point belongs to the startup volume.
std::optional<VolumeInfo> Volumes::volumeForPath(const QString& givenPath)
{
    const QString path = PathText::withoutTrailingSlashes(givenPath);
    if (!path.startsWith(QLatin1Char('/')))
        return std::nullopt;
    const QString folder = volumeFolderOfPath(path);
    if (!folder.isEmpty()) {
        if (const auto volume = volumeAtPath(folder))
            return volume;
    }
    return volumeAtPath(QStringLiteral("/"));
}

} // namespace Platform
