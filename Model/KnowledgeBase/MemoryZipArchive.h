#pragma once

#include <QByteArray>
#include <QList>
#include <QPair>

#include <optional>

// Zip archives read and written in memory (minizip over a byte buffer), so
// that no layer of protected data ever touches the disk. Entry names are
// compared as bytes and never become paths.
class MemoryZipArchive {
public:
    // The content of the archive's single entry. None unless the archive
    // holds exactly one entry, named exactly `name`, stored or deflated,
    // not encrypted, at most maxSize bytes long (checked while inflating,
    // whatever the archive claims) and matching its CRC.
    static std::optional<QByteArray> singleEntryContent(
        const QByteArray& archive, const QByteArray& name, qint64 maxSize);

    using Entry = QPair<QByteArray, QByteArray>; // name, content
    // A deflated archive with the entries in order; none when minizip fails.
    static std::optional<QByteArray> archiveWithEntries(const QList<Entry>& entries);
};
