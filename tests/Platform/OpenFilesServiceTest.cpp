#include <gtest/gtest.h>

#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Workspace/OpenFilesService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QtEndian>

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
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return received.size() == 2; }, 5));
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
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return received.size() == 1; }, 5));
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
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return socket.state() == QLocalSocket::UnconnectedState; }, 5));
    EXPECT_EQ(calls, 0);
    // The service still answers the next start.
    EXPECT_TRUE(OpenFilesService(name).handOver({ QStringLiteral("/Applications/B.app") }));
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return calls == 1; }, 5));
}
