/*
 * Writes the entries of a zip archive as files below one folder and stops at the first entry it
 * can't accept. Each call builds its own Unpacker, which holds the limits, the running byte total
 * and the reason for a refusal. For an entry the name is standardised first, then the header is
 * judged, then the folders are opened one by one, each relative to the descriptor of the one
 * before, and last the content is copied.
 */
#include "Network/PageBundleArchive.h"

#include <minizip/unzip.h>

#include <QFile>
#include <QStringDecoder>
#include <QStringList>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <vector>

namespace {

// The systems whose zip tools store a Unix mode in the upper half of the
// external attributes.
constexpr int kHostUnix = 3;
constexpr int kHostMac = 19;
constexpr uLong kFlagEncrypted = 1;
constexpr int kMethodStored = 0;

// Owns one file descriptor. Copying is deleted because two owners would close the same number
// twice, and by then it may belong to another file.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int value)
        : fd(value)
    {
    }
    ~Descriptor()
    {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
};

class Unpacker {
public:
    Unpacker(const QString& folder, const QString& excludedName, const PageBundleArchive::Limits& limits)
        : m_folder(folder)
        , m_excludedName(excludedName)
        , m_limits(limits)
    {
    }

    bool unpack(const QString& archivePath)
    {
        std::unique_ptr<void, int (*)(unzFile)> zip(unzOpen64(QFile::encodeName(archivePath).constData()), &unzClose);
        if (!zip)
            return refuse(QStringLiteral("no zip archive"));
        unz_global_info64 global {};
        if (unzGetGlobalInfo64(zip.get(), &global) != UNZ_OK)
            return refuse(QStringLiteral("unreadable archive"));
        if (global.number_entry > ZPOS64_T(m_limits.maxEntries))
            return refuse(QStringLiteral("too many entries"));
        Descriptor root(
            ::open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
        if (root.fd < 0)
            return refuse(QStringLiteral("no folder to unpack into"));

        int entries = 0;
        for (int status = unzGoToFirstFile(zip.get()); status != UNZ_END_OF_LIST_OF_FILE;
             status = unzGoToNextFile(zip.get())) {
            if (status != UNZ_OK)
                return refuse(QStringLiteral("unreadable entry"));
            // Counted again during the walk, so that the limit does not rest on the number the
            // archive declares. With a limit of 2000 the 2001st entry is refused.
            if (++entries > m_limits.maxEntries)
                return refuse(QStringLiteral("too many entries"));
            if (!unpackCurrentEntry(zip.get(), root.fd))
                return false;
        }
        return true;
    }

    const QString& why() const { return m_why; }

private:
    bool refuse(const QString& why)
    {
        m_why = why;
        return false;
    }

    bool unpackCurrentEntry(unzFile zip, int rootFd)
    {
        unz_file_info64 info {};
        if (unzGetCurrentFileInfo64(zip, &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK)
            return refuse(QStringLiteral("unreadable entry"));
        // The first call gives only the length, the second fills in the bytes. The buffer has
        // exactly that length, so a zero byte inside the name stays visible to
        // standardisedEntryPath, which refuses it.
        QByteArray name(qsizetype(info.size_filename), '\0');
        if (unzGetCurrentFileInfo64(zip, &info, name.data(), uLong(name.size()), nullptr, 0, nullptr, 0) != UNZ_OK)
            return refuse(QStringLiteral("unreadable entry name"));

        const std::optional<QString> path = PageBundleArchive::standardisedEntryPath(name);
        if (!path)
            return refuse(QStringLiteral("refused entry name"));
        if (*path == m_excludedName)
            return refuse(QStringLiteral("an entry in place of the archive"));
        if (info.flag & kFlagEncrypted)
            return refuse(QStringLiteral("encrypted entry"));
        if (info.compression_method != kMethodStored && info.compression_method != Z_DEFLATED)
            return refuse(QStringLiteral("unknown compression"));

        // Taken from the raw name, because the standardised path has lost its closing slash:
        // "img/" has become "img".
        bool isFolder = name.endsWith('/');
        const int host = int(info.version >> 8);
        if (host == kHostUnix || host == kHostMac) {
            // An external_fa of 0x81A40000 gives the octal mode 0100644, a regular file. A type of
            // 0 means that none was stored; then only the slash tells a folder from a file.
            const mode_t mode = mode_t(info.external_fa >> 16);
            const mode_t type = mode & S_IFMT;
            if (type != 0 && type != S_IFREG && type != S_IFDIR)
                return refuse(QStringLiteral("a link or special file"));
            isFolder = isFolder || type == S_IFDIR;
        }

        const QStringList components = path->split(QLatin1Char('/'));
        // For "a/b/c.html" the first two components are folders and the last is the file; for the
        // folder entry "a/b/" both are folders.
        const int folderCount = isFolder ? int(components.size()) : int(components.size()) - 1;
        // parentFd is a bare number, so its owners are kept here until the entry is finished;
        // otherwise the folder would be closed before the file is created in it.
        std::vector<std::unique_ptr<Descriptor>> opened;
        int parentFd = rootFd;
        for (int i = 0; i < folderCount; ++i) {
            const QByteArray component = components.at(i).toUtf8();
            // EEXIST says only that something has this name. The openat below decides whether it
            // is a real folder, and fails for a file or a link.
            if (::mkdirat(parentFd, component.constData(), 0755) != 0 && errno != EEXIST)
                return refuse(QStringLiteral("cannot create a folder"));
            auto next = std::make_unique<Descriptor>(
                ::openat(parentFd, component.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
            if (next->fd < 0)
                return refuse(QStringLiteral("a folder of the entry is no folder"));
            parentFd = next->fd;
            opened.push_back(std::move(next));
        }
        if (isFolder)
            return true;
        return writeCurrentEntry(zip, parentFd, components.last().toUtf8(), info);
    }

    bool writeCurrentEntry(unzFile zip, int folderFd, const QByteArray& fileName, const unz_file_info64& info)
    {
        // Subtracting can't overflow, while adding a huge declared size to m_written could. With
        // 60 bytes left, 60 pass and 61 are refused; a size beyond the signed range turns negative
        // and is refused too.
        if (qint64(info.uncompressed_size) < 0 || qint64(info.uncompressed_size) > m_limits.maxTotalBytes - m_written)
            return refuse(QStringLiteral("too large"));
        if (unzOpenCurrentFile(zip) != UNZ_OK)
            return refuse(QStringLiteral("unreadable entry content"));
        // O_TRUNC lets a later entry replace an earlier one, O_NOFOLLOW fails on a link of that
        // name, and O_NONBLOCK keeps the open from waiting on a named pipe.
        Descriptor file(::openat(
            folderFd, fileName.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0644));
        if (file.fd < 0) {
            unzCloseCurrentFile(zip);
            return refuse(QStringLiteral("cannot create a file"));
        }
        std::vector<char> buffer(64 * 1024);
        for (;;) {
            const int count = unzReadCurrentFile(zip, buffer.data(), unsigned(buffer.size()));
            if (count < 0) {
                unzCloseCurrentFile(zip);
                return refuse(QStringLiteral("damaged entry"));
            }
            if (count == 0)
                break;
            // The declared size may be too small, so the bytes really unpacked are counted, and
            // before the write: the chunk that passes the limit never reaches the file.
            m_written += count;
            if (m_written > m_limits.maxTotalBytes) {
                unzCloseCurrentFile(zip);
                return refuse(QStringLiteral("too large"));
            }
            if (!writeAll(file.fd, buffer.data(), size_t(count))) {
                unzCloseCurrentFile(zip);
                return refuse(QStringLiteral("cannot write a file"));
            }
        }
        // Also reports a wrong checksum of the whole entry.
        if (unzCloseCurrentFile(zip) != UNZ_OK)
            return refuse(QStringLiteral("damaged entry"));
        return true;
    }

    static bool writeAll(int fd, const char* data, size_t size)
    {
        // A write may take only part of the data: if 40000 of 65536 bytes were taken, the next
        // round offers the remaining 25536.
        while (size > 0) {
            const ssize_t written = ::write(fd, data, size);
            if (written < 0 && errno == EINTR)
                continue;
            if (written <= 0)
                return false;
            data += written;
            size -= size_t(written);
        }
        return true;
    }

    QString m_folder;
    QString m_excludedName;
    PageBundleArchive::Limits m_limits;
    qint64 m_written = 0;
    QString m_why;
};

} // namespace

std::optional<QString> PageBundleArchive::standardisedEntryPath(const QByteArray& name)
{
    if (name.isEmpty() || name.startsWith('/') || name.contains('\0'))
        return std::nullopt;
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder(name);
    if (decoder.hasError())
        return std::nullopt;
    QStringList kept;
    // "pages//./index.html" becomes "pages/index.html". A ".." is refused and not resolved, even
    // where the result would stay inside, as in "a/../b".
    for (const QString& component : text.split(QLatin1Char('/'))) {
        if (component.isEmpty() || component == QLatin1String("."))
            continue;
        if (component == QLatin1String(".."))
            return std::nullopt;
        kept.append(component);
    }
    if (kept.isEmpty())
        return std::nullopt;
    return kept.join(QLatin1Char('/'));
}

bool PageBundleArchive::unpackArchive(
    const QString& archivePath, const QString& folder, const QString& excludedName, const Limits& limits, QString* why)
{
    Unpacker unpacker(folder, excludedName, limits);
    const bool unpacked = unpacker.unpack(archivePath);
    // Also set on success, then to an empty text, so that a reason from an earlier call does not
    // stay behind.
    if (why)
        *why = unpacker.why();
    return unpacked;
}
