/*
 * Reads and writes zip archives held in byte buffers by giving minizip callbacks that act on a
 * MemoryStream instead of a file. Both public methods keep such a stream on their own stack, hand
 * its address over through memoryFunctions and close the archive before returning, so calls share
 * no state. Reading checks bounds, entry count, name, flags, method and size before inflating,
 * then that the directory really ends. Writing adds the entries in turn and finishes with the
 * directory. Content gathered before a failure is wiped.
 */
#include "Model/KnowledgeBase/MemoryZipArchive.h"

#include "Model/KnowledgeBase/ProtectedDataFormat.h"

#include <minizip/ioapi.h>
#include <minizip/unzip.h>
#include <minizip/zip.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// A file over a byte buffer, positioned like a stream. Writes past the end
// grow it; writes inside overwrite (minizip patches local headers).
struct MemoryStream {
    // Not owned: the buffer must outlive the archive handle that works on this stream.
    QByteArray* buffer = nullptr;
    qint64 position = 0;
    bool writable = false;
    bool failed = false;
};

// The opaque pointer is the MemoryStream itself, and returning it makes it the stream argument of
// the other callbacks.
voidpf ZCALLBACK openStream(voidpf opaque, const void*, int)
{
    return opaque;
}

uLong ZCALLBACK readStream(voidpf, voidpf stream, void* buf, uLong size)
{
    auto* s = static_cast<MemoryStream*>(stream);
    // A position past the end gives 0 here, not a negative count. With 100 bytes, position 90 and
    // size 16, 10 bytes are copied and the position becomes 100.
    const qint64 available = std::max<qint64>(0, s->buffer->size() - s->position);
    const qint64 count = std::min<qint64>(available, static_cast<qint64>(size));
    if (count > 0)
        std::memcpy(buf, s->buffer->constData() + s->position, static_cast<size_t>(count));
    s->position += count;
    return static_cast<uLong>(count);
}

uLong ZCALLBACK writeStream(voidpf, voidpf stream, const void* buf, uLong size)
{
    auto* s = static_cast<MemoryStream*>(stream);
    // A count below the requested size tells minizip that the write failed.
    if (!s->writable || size == 0)
        return 0;
    const qint64 end = s->position + static_cast<qint64>(size);
    // Only the part past the end grows the buffer: 20 bytes at position 90 of 100 make it 110,
    // while 4 bytes at position 14 leave its size alone. data() is called afterwards because
    // growing can move the bytes.
    if (end > s->buffer->size())
        s->buffer->resize(end);
    std::memcpy(s->buffer->data() + s->position, buf, size);
    s->position = end;
    return size;
}

ZPOS64_T ZCALLBACK tellStream(voidpf, voidpf stream)
{
    return static_cast<ZPOS64_T>(static_cast<MemoryStream*>(stream)->position);
}

long ZCALLBACK seekStream(voidpf, voidpf stream, ZPOS64_T offset, int origin)
{
    auto* s = static_cast<MemoryStream*>(stream);
    // Refusing large offsets first keeps the cast below from turning a huge unsigned value
    // negative.
    if (offset > static_cast<ZPOS64_T>(std::numeric_limits<qint32>::max()))
        return -1;
    const auto delta = static_cast<qint64>(offset);
    qint64 target = 0;
    switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
        target = delta;
        break;
    case ZLIB_FILEFUNC_SEEK_CUR:
        target = s->position + delta;
        break;
    // The offset is unsigned, so a reader can only pass 0 here; anything more lies past the end
    // and is refused below.
    case ZLIB_FILEFUNC_SEEK_END:
        target = s->buffer->size() + delta;
        break;
    default:
        return -1;
    }
    // Reading never goes past the end; a writer may leave a gap it fills.
    if (target < 0 || (!s->writable && target > s->buffer->size()))
        return -1;
    s->position = target;
    return 0;
}

// Nothing to release: the stream and its buffer belong to the method that opened the archive.
int ZCALLBACK closeStream(voidpf, voidpf)
{
    return 0;
}

int ZCALLBACK streamError(voidpf, voidpf stream)
{
    return static_cast<MemoryStream*>(stream)->failed ? 1 : 0;
}

zlib_filefunc64_def memoryFunctions(MemoryStream* stream)
{
    zlib_filefunc64_def functions {};
    functions.zopen64_file = openStream;
    functions.zread_file = readStream;
    functions.zwrite_file = writeStream;
    functions.ztell64_file = tellStream;
    functions.zseek64_file = seekStream;
    functions.zclose_file = closeStream;
    functions.zerror_file = streamError;
    functions.opaque = stream;
    return functions;
}

// minizip wants a non-null name to open; it is never used as a path.
constexpr char kStreamName[] = "memory";
// Length of a zip end record without its trailing comment.
constexpr qsizetype kEndRecordLength = 22;

// Succeeds only if the inflated length equals declaredSize exactly: a chunk that would exceed it
// stops the loop, and a short entry fails the comparison after closing.
std::optional<QByteArray> readCurrentEntry(unzFile archive, uint64_t declaredSize, qint64 maxSize)
{
    if (unzOpenCurrentFile(archive) != UNZ_OK)
        return std::nullopt;
    QByteArray content;
    // The caller has to check declaredSize against maxSize beforehand, since this much memory is
    // set aside before anything is read.
    content.reserve(static_cast<qsizetype>(declaredSize));
    char chunk[16384];
    bool ok = true;
    for (;;) {
        const int read = unzReadCurrentFile(archive, chunk, sizeof(chunk));
        if (read < 0) {
            ok = false;
            break;
        }
        if (read == 0)
            break;
        // Tested before appending, so excess bytes never enter content. With 20000 declared and
        // 16384 read, a further 4000 would make 20384 and are refused.
        if (content.size() + read > maxSize || content.size() + read > static_cast<qint64>(declaredSize)) {
            ok = false;
            break;
        }
        content.append(chunk, read);
    }
    // The stack buffer still holds inflated bytes, and unlike a plain memset this call is not
    // optimised away.
    OPENSSL_cleanse(chunk, sizeof(chunk));
    // The CRC is checked here, once the whole entry was read.
    const int closed = unzCloseCurrentFile(archive);
    if (!ok || closed != UNZ_OK || static_cast<uint64_t>(content.size()) != declaredSize) {
        ProtectedDataFormat::wipeBytes(content);
        return std::nullopt;
    }
    return content;
}

// minizip tolerates bytes before the archive and a cut end record; ours
// must begin with the entry's local header and end exactly with the end
// record and its comment.
bool hasExactBounds(const QByteArray& archive, uLong commentLength)
{
    // For 150 bytes with a 10-byte comment the end record must start at 118. An overlong comment
    // makes this negative, which is tested before the position is used.
    const qsizetype endRecord = archive.size() - kEndRecordLength - static_cast<qsizetype>(commentLength);
    return archive.startsWith(QByteArrayView("PK\x03\x04", 4)) && endRecord >= 0
        && archive.mid(endRecord, 4) == QByteArrayView("PK\x05\x06", 4);
}

} // namespace

std::optional<QByteArray> MemoryZipArchive::singleEntryContent(
    const QByteArray& archive, const QByteArray& name, qint64 maxSize)
{
    if (archive.isEmpty())
        return std::nullopt;
    QByteArray source = archive; // shared, never written
    MemoryStream stream { &source, 0, false, false };
    zlib_filefunc64_def functions = memoryFunctions(&stream);
    unzFile zip = unzOpen2_64(kStreamName, &functions);
    if (!zip)
        return std::nullopt;

    std::optional<QByteArray> result;
    unz_global_info64 global {};
    unz_file_info64 info {};
    char entryName[256] = {};
    // The order of these tests matters: info is filled only after the first entry was reached, and
    // lengths are compared before bytes, so "abc" does not pass for "ab".
    if (unzGetGlobalInfo64(zip, &global) == UNZ_OK && hasExactBounds(archive, global.size_comment)
        && global.number_entry == 1 && unzGoToFirstFile(zip) == UNZ_OK
        && unzGetCurrentFileInfo64(zip, &info, entryName, sizeof(entryName) - 1, nullptr, 0, nullptr, 0) == UNZ_OK
        && info.size_filename == static_cast<uLong>(name.size())
        && std::memcmp(entryName, name.constData(), static_cast<size_t>(name.size())) == 0
        && (info.flag & 1) == 0 // encrypted entries are not ours
        && (info.compression_method == 0 || info.compression_method == Z_DEFLATED)
        && info.uncompressed_size <= static_cast<uint64_t>(maxSize)) {
        // The count in the end record may lie: the directory itself must
        // end after one entry.
        result = readCurrentEntry(zip, info.uncompressed_size, maxSize);
        // Any other answer, be it a second entry or an error, discards the content already read.
        if (result && unzGoToNextFile(zip) != UNZ_END_OF_LIST_OF_FILE) {
            ProtectedDataFormat::wipeBytes(*result);
            result.reset();
        }
    }
    unzClose(zip);
    return result;
}

std::optional<QByteArray> MemoryZipArchive::archiveWithEntries(const QList<Entry>& entries)
{
    QByteArray output;
    MemoryStream stream { &output, 0, true, false };
    zlib_filefunc64_def functions = memoryFunctions(&stream);
    zipFile zip = zipOpen2_64(kStreamName, APPEND_STATUS_CREATE, nullptr, &functions);
    if (!zip)
        return std::nullopt;

    bool ok = true;
    for (const Entry& entry : entries) {
        zip_fileinfo info {};
        // A fixed time keeps the archive free of the build's clock.
        info.tmz_date.tm_year = 2001;
        info.tmz_date.tm_mon = 0;
        info.tmz_date.tm_mday = 1;
        const QByteArray entryName = entry.first; // NUL-terminated copy
        ok = zipOpenNewFileInZip64(
                 zip, entryName.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, Z_BEST_COMPRESSION, 0)
            == ZIP_OK;
        // An empty entry skips the write but is still opened and closed, so its name appears in
        // the archive.
        if (ok && !entry.second.isEmpty())
            ok = zipWriteInFileInZip(zip, entry.second.constData(), static_cast<unsigned>(entry.second.size()))
                == ZIP_OK;
        if (ok)
            ok = zipCloseFileInZip(zip) == ZIP_OK;
        if (!ok)
            break;
    }
    // Runs after a failure too, because it frees the handle. On success it writes the central
    // directory and end record, without which the output could not be read back.
    const bool closed = zipClose(zip, nullptr) == ZIP_OK;
    if (!ok || !closed) {
        ProtectedDataFormat::wipeBytes(output);
        return std::nullopt;
    }
    return output;
}
