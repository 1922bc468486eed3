#pragma once

#include <QString>
#include <QStringList>

#include <optional>

namespace Platform {

// How a folder spells the names a bundle is read by ("Contents",
// "Info.plist", "MacOS", "Resources"): the Mac's file system ignores case,
// so any spelling counts, and only a pass over the folder tells them here.
// A scan asks this of thousands of folders that are no bundle, some of them
// holding thousands of files, and asks again at every scan: what a pass
// found is kept for as long as the folder's identity and its modification
// and change times stay as they were (any entry added, removed or renamed
// changes them). A folder changed in the last seconds is read afresh every
// time, since a change within one tick of its clock would not show. A folder
// being read on one thread is read on no other at the same time (but on the
// main thread, which never waits for another).
class BundleFolderNames {
public:
    // The folder's entries named like one of the bundle names, ignoring
    // case, in the order of a case-ignoring listing by name; none when the
    // folder cannot be listed.
    static std::optional<QStringList> entriesOf(const QString& folder);

    // What is kept of a folder's bundle names is kept with whether the
    // folder carries the package mark, which setting or clearing changes
    // the folder's change time: the folders at the edge of a search are
    // asked both at every scan.
    struct PackageMark {
        bool marked = false;
        // The folder's entries as entriesOf tells them, when a pass over the
        // folder at this version was kept; unknown otherwise.
        std::optional<std::optional<QStringList>> entries;
    };
    // The package mark, read when nothing is kept of it; the folder is not
    // read for its entries.
    static PackageMark packageMarkOf(const QString& folder);

    // Reads both what entriesOf and packageMarkOf tell of the folder, where
    // nothing is kept of them yet: a walk asks them next.
    static void readAhead(const QString& folder);

    // Whether a listed entry's own bytes name the wanted name, ignoring case
    // as the Mac's file system does.
    static bool nameMatches(const char* entry, QLatin1String wanted);

    // Forgets every folder read (tests).
    static void clear();
};

} // namespace Platform
