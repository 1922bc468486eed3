#pragma once

#include "Platform/Foundation/Error.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <optional>

namespace Platform {

// Opening a file that other programs put in place (anything inside a bundle
// or a Library folder) for reading: only a regular file is read, and the
// open never waits. A named pipe opened the usual way blocks until someone
// writes to it, so such a file in place of an Info.plist or an icon would
// stop the reader for ever.
//
// A refusal is reported as a POSIX error naming the path: the open's own
// errno (ENOENT, EACCES, ELOOP for a link where none may be, EMFILE, ...),
// EISDIR for a folder, and EINVAL for a named pipe, a socket or a device,
// whose description names the kind of file.
class RegularFile {
public:
    enum class Links { Follow, Refuse };

    // A descriptor (close-on-exec) to read the file from, or -1 with the
    // error. `size` receives the file's size at the open.
    static int open(const QString& path, Links links, Error* error = nullptr, qint64* size = nullptr);
    // The same, as a QFile open for reading that owns the descriptor (it
    // has no file name).
    static bool open(const QString& path, QFile& file, Links links, Error* error = nullptr);

    // The file's bytes when it holds at most `limit` of them; EFBIG when it
    // holds more (or grew past them while it was read).
    static std::optional<QByteArray> read(
        const QString& path, qint64 limit, Links links = Links::Follow, Error* error = nullptr);
};

} // namespace Platform
