/*
 * Makes one entry of each kind in a folder under /tmp (file, link, folder, pipe, socket) and reads
 * each through RegularFile, checking either the bytes or the POSIX error code, the path and at
 * times the text. Every read of the table runs inside a NamedPipe helper that reports whether it
 * finished without waiting. A second test checks opening a file by name and both sides of the size
 * limit.
 */
#include <gtest/gtest.h>

#include "Platform/Foundation/RegularFile.h"

#include "NamedPipe.h"
#include "PlatformTestUtil.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace RegularFileTestFile {

using Platform::Error;
using Platform::RegularFile;

namespace {

TEST(RegularFile, ReadsRegularFilesOnlyWithoutWaitingAndNamesWhatItRefused)
{
    const QString folder = QStringLiteral("/tmp/regular-file");
    ASSERT_TRUE(PlatformTestUtil::writeFile(folder + "/file", "contents"));
    ASSERT_EQ(::symlink("file", QFile::encodeName(folder + "/link").constData()), 0);
    ASSERT_TRUE(QDir().mkpath(folder + "/folder"));
    ASSERT_TRUE(NamedPipe::make(folder + "/pipe"));
    // Binding is what creates the socket's entry in the folder; nothing has to listen or connect,
    // since Linux answers open() on such a path with ENXIO.
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(folder + "/socket");
    // No terminator is copied: the address was zeroed above, so the byte after the 24 of this path
    // is already NUL. A longer folder name must still fit sun_path.
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    // A socket outlives its process's cases, as those of running programs
    // must: the one an earlier run in this process bound is ours to take.
    ::unlink(socketPath.constData());
    ASSERT_EQ(::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

    struct Case {
        const char* path;
        RegularFile::Links links;
        // "contents" is 8 bytes, so a limit of 8 reads it whole and 7 gives EFBIG.
        qint64 limit;
        int code; // 0: read
        // Empty where the text isn't compared, only the code.
        const char* description;
    };
    const Case cases[] = {
        { "file", RegularFile::Links::Follow, 8, 0, "" },
        { "link", RegularFile::Links::Follow, 8, 0, "" },
        { "link", RegularFile::Links::Refuse, 8, ELOOP, "" },
        { "file", RegularFile::Links::Follow, 7, EFBIG, "" },
        { "missing", RegularFile::Links::Follow, 8, ENOENT, "" },
        { "folder", RegularFile::Links::Follow, 8, EISDIR, "" },
        { "pipe", RegularFile::Links::Follow, 8, EINVAL, "Not a regular file: a named pipe" },
        { "socket", RegularFile::Links::Follow, 8, ENXIO, "" },
        { "/dev/null", RegularFile::Links::Follow, 8, EINVAL, "Not a regular file: a character device" },
    };
    for (const Case& c : cases) {
        const QString path = c.path[0] == '/' ? QString::fromLatin1(c.path) : folder + QLatin1Char('/') + c.path;
        const std::string what = std::string(c.path) + (c.links == RegularFile::Links::Refuse ? " (no link)" : "");
        Error error;
        std::optional<QByteArray> bytes;
        // A plain blocking open of a pipe nobody writes to would hang the test. The results are
        // captured by reference and looked at afterwards.
        EXPECT_TRUE(NamedPipe::readsWithoutWaiting(path, [&] {
            bytes = RegularFile::read(path, c.limit, c.links, &error);
        })) << what;
        if (c.code == 0) {
            EXPECT_EQ(bytes, QByteArray("contents")) << what;
            EXPECT_TRUE(error.isNull()) << what;
            continue;
        }
        EXPECT_FALSE(bytes.has_value()) << what;
        EXPECT_EQ(error.domain(), Error::PosixDomain) << what;
        EXPECT_EQ(error.code(), c.code) << what << ": " << error.localizedDescription().toStdString();
        // The path reported is the one asked for, so a refused link is named itself, not its
        // target.
        EXPECT_EQ(error.userInfo().value(Error::FilePathKey).toString(), path) << what;
        if (*c.description) {
            EXPECT_EQ(error.localizedDescription(), QString::fromLatin1(c.description)) << what;
        }
    }
    ::close(listener);
    ::unlink(socketPath.constData());
}

TEST(RegularFile, OpensANamedFileAndReadsUpToTheLimit)
{
    const QString path = QStringLiteral("/tmp/regular-file-growing");
    ASSERT_TRUE(PlatformTestUtil::writeFile(path, "abc"));
    QFile file;
    ASSERT_TRUE(RegularFile::open(path, file, RegularFile::Links::Follow));
    EXPECT_EQ(file.readAll(), QByteArray("abc"));
    // Within the limit a longer file is read whole; past it, not at all.
    ASSERT_TRUE(PlatformTestUtil::writeFile(path, QByteArray(5000, 'x')));
    EXPECT_EQ(RegularFile::read(path, 5000)->size(), 5000);
    Error error;
    // One byte less than the file's 5000 refuses it entirely; no first 4999 bytes are handed back.
    EXPECT_FALSE(RegularFile::read(path, 4999, RegularFile::Links::Follow, &error).has_value());
    EXPECT_EQ(error.code(), EFBIG);
}

} // namespace

} // namespace RegularFileTestFile
