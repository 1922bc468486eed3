/*
 * Writes the archive to a temporary folder through minizip and reads the file back whole; the
 * folder goes on return.
 */
#include "TestZip.h"

#include <minizip/zip.h>

#include <QFile>
#include <QTemporaryDir>

namespace TestZip {

QByteArray archive(const QList<Entry>& entries)
{
    QTemporaryDir folder;
    if (!folder.isValid())
        return {};
    const QByteArray path = QFile::encodeName(folder.filePath(QStringLiteral("test.zip")));
    zipFile zip = zipOpen64(path.constData(), APPEND_STATUS_CREATE);
    if (!zip)
        return {};
    // Made by a Unix system, so that the mode counts.
    constexpr uLong kMadeByUnix = (3 << 8) | 20;
    bool ok = true;
    for (const Entry& entry : entries) {
        zip_fileinfo info {};
        // A regular file with mode 0644 is 0x81A4, stored as 0x81A40000.
        info.external_fa = uLong(entry.mode) << 16;
        // After one failure the remaining entries are skipped.
        ok = ok
            && zipOpenNewFileInZip4_64(zip, entry.name.constData(), &info, nullptr, 0, nullptr, 0, nullptr,
                   entry.deflated ? Z_DEFLATED : 0, Z_DEFAULT_COMPRESSION, 0, -MAX_WBITS, DEF_MEM_LEVEL,
                   Z_DEFAULT_STRATEGY, nullptr, 0, kMadeByUnix, 0, 0)
                == ZIP_OK
            && zipWriteInFileInZip(zip, entry.content.constData(), unsigned(entry.content.size())) == ZIP_OK
            && zipCloseFileInZip(zip) == ZIP_OK;
    }
    // Closing comes first in the condition so that it runs even after a failure. It also writes
    // the central directory, so the file is complete only afterwards.
    ok = zipClose(zip, nullptr) == ZIP_OK && ok;
    QFile file(QFile::decodeName(path));
    if (!ok || !file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace TestZip
