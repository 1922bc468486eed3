#pragma once

#include "Platform/Foundation/FileManager.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <optional>

// One folder of a browser's profile as it was listed once a scan, asked
// for entries by name instead of asking the disk for each of them: most of
// the folders a scan asks about are missing, and a look at the disk for
// each cost more than the rest of the scan's reading.
class BrowserFolderListing {
public:
    using Kind = Platform::ListedEntry::Kind;

    // Lists the folder now.
    static BrowserFolderListing of(const QString& folder);

    // None when nothing of the name lies there; its kind as listed (a link
    // or an entry of unknown kind is to be examined by its path); Unknown
    // when the disk is to be asked: the folder could not be listed, or the
    // name is listed only in another case (the Mac's disks compare names
    // without case), or it goes beyond ASCII (which such a disk also
    // compares by its composed form).
    std::optional<Kind> kindOf(const QString& name) const;

private:
    struct Entries {
        QHash<QString, Kind> kinds;
        QSet<QString> foldedNames;
    };
    // None when the folder could not be listed.
    std::optional<Entries> m_entries;
};
