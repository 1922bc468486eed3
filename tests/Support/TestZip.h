#pragma once

#include <QByteArray>
#include <QList>

#include <sys/stat.h>

// Zip archives built for tests with minizip, entry by entry, with the
// Unix mode and the name bytes each entry should carry.
namespace TestZip {

struct Entry {
    QByteArray name;
    QByteArray content = {};
    // Stored in the upper half of the external attributes, as Unix zip
    // tools do (S_IFLNK for a link, whose content is its target).
    mode_t mode = S_IFREG | 0644;
    bool deflated = true;
};

// The archive's bytes; empty when minizip failed.
QByteArray archive(const QList<Entry>& entries);

} // namespace TestZip
