#pragma once

#include <QString>

#include <optional>

namespace Platform {

// What the Mac's resource values say about a volume.
struct VolumeInfo {
    QString path; // "/" for the startup volume, else "/Volumes/<name>"
    bool isReadOnly = false;
    bool isLocal = true;
    QString formatDescription;
    bool isStartupVolume() const { return path == QLatin1String("/"); }
};

// The volumes of the Mac. Everything of the Mac's own folders lies on the
// startup volume "/"; each "/Volumes/<name>" that is a mount point of its own
// is a further volume. Whether such a volume is read-only is asked of the
// mount itself; whether it is local and how it is formatted comes from the
// sandbox's volume table (see docs/sandbox.md), since those are facts of
// hardware the sandbox only pretends to have.
class Volumes {
public:
    // The table macbox leaves for the platform: one line per volume,
    // "<name><TAB><flags>", the flags separated by "," ("read-only",
    // "network", "format=<text>").
    static QString volumeTablePath();

    // The volume that holds the entry at the path (a final symbolic link is
    // not followed: the link lies where its name is); none for a path that
    // is not absolute.
    static std::optional<VolumeInfo> volumeForPath(const QString& path);
    // The values of the volume mounted at the path ("/" or a mounted
    // "/Volumes/<name>"); none for any other path.
    static std::optional<VolumeInfo> volumeAtPath(const QString& volumePath);

    // The format the startup volume and volumes without one in the table
    // report.
    static QString defaultFormatDescription() { return QStringLiteral("APFS"); }
};

} // namespace Platform
