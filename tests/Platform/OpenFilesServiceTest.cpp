#include <gtest/gtest.h>

#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Workspace/OpenFilesService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QtEndian>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <vector>

namespace OpenFilesServiceTestFile {

using Platform::OpenFilesService;

namespace {

QString socketPath(const QString& name)
{
    return QDir::tempPath() + QLatin1Char('/') + name;
}

} // namespace

TEST(OpenFilesService, ALaterStartHandsItsPathsToTheRunningOneAndAPlainStartToo)
{
    const QString name = QStringLiteral("open-files-test-handover");
    OpenFilesService running(name);
    std::vector<QStringList> received;
    ASSERT_TRUE(running.listen([&](const QStringList& paths) { received.push_back(paths); }));
    // Only the user may reach the socket.
    EXPECT_EQ(QFileInfo(socketPath(name)).permissions() & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup),
        QFileDevice::Permissions());

    OpenFilesService later(name);
    const QStringList paths { QStringLiteral("/Applications/Ünïcode Tool.app"),
        QStringLiteral("/private/var/folders/x y/z.trforzv") };
    EXPECT_TRUE(later.handOver(paths));
    EXPECT_TRUE(later.handOver({}));
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return received.size() == 2; }, 30));
    EXPECT_EQ(received[0], paths);
    EXPECT_TRUE(received[1].isEmpty());
}

// The running instance works in a folder of its own: a later start's
// relative path names the file of the later start's folder.
TEST(OpenFilesService, ARelativePathIsHandedOverAbsolute)
{
    const QString name = QStringLiteral("open-files-test-relative");
    OpenFilesService running(name);
    std::vector<QStringList> received;
    ASSERT_TRUE(running.listen([&](const QStringList& paths) { received.push_back(paths); }));
    const QString before = QDir::currentPath();
    const QString folder = QDir::tempPath() + QStringLiteral("/open-files-later-start");
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QDir::setCurrent(folder));
    const bool handed = OpenFilesService(name).handOver(
        { QStringLiteral("Tool.app"), QStringLiteral("Sub/Other.app/"), QStringLiteral("/Applications/A.app") });
    QDir::setCurrent(before);
    EXPECT_TRUE(handed);
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return received.size() == 1; }, 30));
    const QString absolute = QDir(folder).absolutePath();
    EXPECT_EQ(received[0],
        QStringList({ absolute + QStringLiteral("/Tool.app"), absolute + QStringLiteral("/Sub/Other.app/"),
            QStringLiteral("/Applications/A.app") }));
}

TEST(OpenFilesService, WithoutARunningOneNothingIsHandedAndALeftSocketIsTakenOver)
{
    const QString name = QStringLiteral("open-files-test-stale");
    EXPECT_FALSE(OpenFilesService(name).handOver({ QStringLiteral("/Applications/A.app") }));
    {
        OpenFilesService ended(name);
        ASSERT_TRUE(ended.listen({}));
    }
    // A socket file an instance that ended (say, crashed) left behind.
    QFile stale(socketPath(name));
    if (!stale.exists()) {
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.close();
    }
    EXPECT_FALSE(OpenFilesService(name).handOver({ QStringLiteral("/Applications/A.app") }));
    OpenFilesService next(name);
    EXPECT_TRUE(next.listen({}));
    EXPECT_TRUE(next.isListening());
}

TEST(OpenFilesService, AnOversizedHandOverIsDroppedUnread)
{
    const QString name = QStringLiteral("open-files-test-oversized");
    OpenFilesService running(name);
    int calls = 0;
    ASSERT_TRUE(running.listen([&](const QStringList&) { ++calls; }));
    QLocalSocket socket;
    socket.connectToServer(name);
    ASSERT_TRUE(socket.waitForConnected(2000));
    const qint64 size = qToBigEndian(qint64(OpenFilesService::kMaximumMessageSize + 1));
    socket.write(reinterpret_cast<const char*>(&size), sizeof size);
    socket.write(QByteArray(64, 'x'));
    socket.flush();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return socket.state() == QLocalSocket::UnconnectedState; }, 30));
    EXPECT_EQ(calls, 0);
    // The service still answers the next start.
    EXPECT_TRUE(OpenFilesService(name).handOver({ QStringLiteral("/Applications/B.app") }));
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return calls == 1; }, 30));
}

namespace {

int openDescriptors()
{
    return int(QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
}

// A sender of the same user that sends a length and part of its message
// and then waits; -1 when it could not connect.
int stalledSender(const QString& socketPath)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    const QByteArray path = QFile::encodeName(socketPath);
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    const qint64 size = qToBigEndian(qint64(100));
    QByteArray start(reinterpret_cast<const char*>(&size), sizeof size);
    start += "/App";
    if (::send(fd, start.constData(), size_t(start.size()), MSG_NOSIGNAL) != start.size()) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// The service closed the sender's connection (reset, when what it sent was
// never read).
bool seesItsConnectionClosed(int fd)
{
    char byte = 0;
    const ssize_t received = ::recv(fd, &byte, 1, MSG_DONTWAIT | MSG_PEEK);
    return received == 0 || (received < 0 && errno == ECONNRESET);
}

} // namespace

// Senders that never finish are dropped after 5 s, and only a few are heard
// at once: two hundred of them must not hold two hundred descriptors of the
// program's own.
TEST(OpenFilesService, SendersThatStallAreDroppedAndCannotHoldTheProgramsDescriptors)
{
    const QString name = QStringLiteral("open-files-test-stalled");
    OpenFilesService running(name);
    int calls = 0;
    ASSERT_TRUE(running.listen([&](const QStringList&) { ++calls; }));
    const int before = openDescriptors();
    std::vector<int> senders;
    while (senders.size() < 200) {
        const int fd = stalledSender(socketPath(name));
        if (fd >= 0)
            senders.push_back(fd);
        else
            Platform::RunLoop::runFor(0.01); // the queue of connections is full: let them be taken
    }
    Platform::RunLoop::runFor(0.5);
    // Every connection the program took and still holds is one of the few.
    EXPECT_LE(openDescriptors() - before - int(senders.size()), OpenFilesService::kMaximumWaitingSenders);
    // Each is dropped after its time; then the program holds none of theirs
    // (descriptors of earlier work of the process may have closed too).
    EXPECT_TRUE(Platform::RunLoop::runUntil(
        [&] { return std::all_of(senders.begin(), senders.end(), seesItsConnectionClosed); }, 60));
    EXPECT_LE(openDescriptors() - int(senders.size()), before);
    // Each sender finds its connection closed (reset, when what it sent
    // was never read).
    for (const int fd : senders) {
        char byte = 0;
        const ssize_t received = ::recv(fd, &byte, 1, MSG_DONTWAIT);
        EXPECT_TRUE(received == 0 || (received < 0 && errno == ECONNRESET)) << std::strerror(errno);
        ::close(fd);
    }
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(OpenFilesService(name).handOver({ QStringLiteral("/Applications/B.app") }));
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return calls == 1; }, 30));
}

} // namespace OpenFilesServiceTestFile
