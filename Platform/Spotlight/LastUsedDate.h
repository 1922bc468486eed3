#pragma once

#include <QDateTime>
#include <QString>

namespace Platform {

// When an application was last opened, kept as the Mac's metadata keeps it:
// with the item itself, in an extended attribute of ours holding the UTC
// time in ISO 8601 with milliseconds. Launching through the platform records
// it; the file items read it as their last-used date.
class LastUsedDate {
public:
    static constexpr const char* AttributeName = "user.brisko.lastuseddate";

    // Records the date for the item (a link itself, never its target);
    // answers whether it was stored. An item the user may not write keeps
    // no date.
    static bool record(const QString& path, const QDateTime& date);
    // The recorded date, or a null date when none is recorded or it cannot
    // be read.
    static QDateTime read(const QString& path);
};

} // namespace Platform
