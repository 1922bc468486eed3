#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace Platform {

// Property-list files that are read again and again, like the Info.plist of
// a bundle, which a scan reads from several places: each version of a file
// is parsed once. A version is the file's identity, size and modification
// and change times; a file changed in the last seconds is read afresh every
// time, since a change within one tick of its clock would not show.
// Anything but a regular file is read as PropertyList::readFile reads it.
class PropertyListCache {
public:
    static std::optional<QVariant> readFile(const QString& path);

    // Forgets every file read (tests).
    static void clear();
};

} // namespace Platform
