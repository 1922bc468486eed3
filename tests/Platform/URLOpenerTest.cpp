#include <gtest/gtest.h>

#include "Core/NSURLLastAccessDate.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Spotlight/LastUsedDate.h"
#include "Platform/Workspace/URLOpener.h"
#include "PlatformTestUtil.h"
#include "PrivateSessionBus.h"

#include <QDBusConnection>
#include <QDBusVirtualObject>
#include <QDBusMessage>
#include <QDir>
#include <QFile>

#include <sys/xattr.h>

namespace URLOpenerTestFile {

namespace {

// The desktop's file manager as the session bus offers it: it records what
// it is asked to show, or refuses.
class FakeFileManager : public QDBusVirtualObject {
public:
    // Items to select, and folders to open.
    QList<QStringList> shown;
    QList<QStringList> foldersShown;
    bool refuse = false;

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.interface() != QStringLiteral("org.freedesktop.FileManager1"))
            return false;
        QList<QStringList>* record = message.member() == QStringLiteral("ShowItems") ? &shown
            : message.member() == QStringLiteral("ShowFolders")                      ? &foldersShown
                                                                                     : nullptr;
        if (!record)
            return false;
        if (refuse)
            return connection.send(message.createErrorReply(QDBusError::Failed, QStringLiteral("no window")));
        *record << message.arguments().value(0).toStringList();
        return connection.send(message.createReply());
    }
    QString introspect(const QString&) const override { return {}; }
};

// Opens nothing: records the addresses it is given, so that the folder
// window of the fallback can be seen.
class RecordingOpener : public Platform::URLOpener {
public:
    bool openURL(const QUrl& url) override
    {
        opened << url;
        return true;
    }
    QList<QUrl> opened;
};

class URLOpenerTest : public testing::Test {
protected:
    void SetUp() override { Platform::URLOpener::setShared(opener); }
    void TearDown() override
    {
        Platform::URLOpener::setShared(nullptr);
        // The bus stays for the next case of the process; the file manager
        // leaves it.
        if (peer) {
            peer->unregisterService(QStringLiteral("org.freedesktop.FileManager1"));
            peer->unregisterObject(QStringLiteral("/org/freedesktop/FileManager1"));
            QDBusConnection::disconnectFromBus(peer->name());
        }
    }

    // Puts the fake file manager on the private bus.
    void offerFileManager()
    {
        ASSERT_TRUE(bus.isRunning());
        peer = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(bus.address(), QStringLiteral("file-manager")));
        ASSERT_TRUE(peer->isConnected());
        ASSERT_TRUE(peer->registerVirtualObject(QStringLiteral("/org/freedesktop/FileManager1"), &fileManager));
        ASSERT_TRUE(peer->registerService(QStringLiteral("org.freedesktop.FileManager1")));
    }

    PrivateSessionBus bus;
    FakeFileManager fileManager;
    std::unique_ptr<QDBusConnection> peer;
    std::shared_ptr<RecordingOpener> opener = std::make_shared<RecordingOpener>();
};

const QUrl kItem = QUrl::fromLocalFile(QStringLiteral("/Applications/Bolt & Nut #2.app"));
const QUrl kFolder = QUrl::fromLocalFile(QStringLiteral("/Applications"));
const QUrl kOther = QUrl::fromLocalFile(QStringLiteral("/Users/Shared/Other.app"));
const QUrl kOtherFolder = QUrl::fromLocalFile(QStringLiteral("/Users/Shared"));

} // namespace

TEST_F(URLOpenerTest, RevealAsksTheSessionsFileManagerToSelectTheItems)
{
    offerFileManager();
    ASSERT_TRUE(opener->activateFileViewerSelectingURLs({ kItem }));
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !fileManager.shown.isEmpty(); }, 10.0));
    // The whole path is one encoded address: nothing in the name splits it.
    EXPECT_EQ(
        fileManager.shown.first(), QStringList { QStringLiteral("file:///Applications/Bolt%20&%20Nut%20%232.app") });
    EXPECT_EQ(QUrl(fileManager.shown.first().first()).toLocalFile(), kItem.toLocalFile());
    // The answers come in the order of the calls: once a later refusal has
    // been acted on, so has the first answer, and it opened nothing.
    fileManager.refuse = true;
    ASSERT_TRUE(opener->activateFileViewerSelectingURLs({ kOther }));
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return opener->opened.contains(kOtherFolder); }, 30.0));
    EXPECT_EQ(opener->opened, QList<QUrl> { kOtherFolder });
}

TEST_F(URLOpenerTest, RevealOpensTheFolderWhenNoFileManagerOrARefusingOneAnswers)
{
    // None on the bus: the folder at once.
    ASSERT_TRUE(bus.isRunning());
    ASSERT_TRUE(opener->activateFileViewerSelectingURLs({ kItem }));
    EXPECT_EQ(opener->opened, QList<QUrl> { kFolder });

    // One that refuses: the folder once it has answered.
    offerFileManager();
    fileManager.refuse = true;
    ASSERT_TRUE(opener->activateFileViewerSelectingURLs({ kItem }));
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return opener->opened.size() == 2; }, 10.0));
    EXPECT_EQ(opener->opened.last(), kFolder);

    // Nothing local is shown at all.
    EXPECT_FALSE(opener->activateFileViewerSelectingURLs({ QUrl(QStringLiteral("https://example.com/a")) }));
    EXPECT_FALSE(opener->activateFileViewerSelectingURLs({}));
}

TEST_F(URLOpenerTest, AFolderIsOpenedByTheFileManagerOrElseByTheOpener)
{
    const QString folder = QStringLiteral("/Users/user/Library/Application Support/Brisko/Removed");
    const QUrl url = QUrl::fromLocalFile(folder);
    // None on the bus: the opener at once.
    ASSERT_TRUE(bus.isRunning());
    ASSERT_TRUE(opener->openFolderInFileViewer(folder));
    EXPECT_EQ(opener->opened, QList<QUrl> { url });

    offerFileManager();
    ASSERT_TRUE(opener->openFolderInFileViewer(folder));
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !fileManager.foldersShown.isEmpty(); }, 10.0));
    EXPECT_EQ(fileManager.foldersShown.first(),
        QStringList { QStringLiteral("file:///Users/user/Library/Application%20Support/Brisko/Removed") });
    EXPECT_TRUE(fileManager.shown.isEmpty());

    // One that refuses: the opener once it has answered. The answers come
    // in the order of the calls, so the one before opened nothing.
    fileManager.refuse = true;
    const QString other = QStringLiteral("/Users/Shared");
    ASSERT_TRUE(opener->openFolderInFileViewer(other));
    ASSERT_TRUE(
        Platform::RunLoop::runUntil([&] { return opener->opened.contains(QUrl::fromLocalFile(other)); }, 30.0));
    EXPECT_EQ(opener->opened, (QList<QUrl> { url, QUrl::fromLocalFile(other) }));
    EXPECT_FALSE(opener->openFolderInFileViewer(QString()));
}

TEST(LaunchTest, LaunchingABundleRecordsItsLastUsedDateForItsFileItem)
{
    const QString bundle = QStringLiteral("/Applications/Launched.app");
    ASSERT_TRUE(QDir().mkpath(bundle + QStringLiteral("/Contents/MacOS")));
    ASSERT_TRUE(Platform::PropertyList::writeFile(bundle + QStringLiteral("/Contents/Info.plist"),
        QVariantMap { { QStringLiteral("CFBundleExecutable"), QStringLiteral("Launched") },
            { QStringLiteral("CFBundleIdentifier"), QStringLiteral("com.example.launched") } },
        Platform::PropertyList::Format::Xml));
    const QString executable = bundle + QStringLiteral("/Contents/MacOS/Launched");
    ASSERT_TRUE(PlatformTestUtil::writeFile(executable, "#!/bin/sh\nexit 0\n"));
    ASSERT_TRUE(QFile::setPermissions(executable, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    EXPECT_FALSE(Platform::LastUsedDate::read(bundle).isValid());

    const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-1);
    Platform::URLOpener opener;
    ASSERT_TRUE(opener.launchApplication(bundle));
    const QDateTime used = Platform::LastUsedDate::read(bundle);
    ASSERT_TRUE(used.isValid());
    EXPECT_GE(used, before);
    EXPECT_LE(used, QDateTime::currentDateTimeUtc());
    EXPECT_EQ(NSURLLastAccessDate::filesLastAccessDate(QUrl::fromLocalFile(bundle)), used);

    // A bundle that cannot start keeps no date.
    const QString broken = QStringLiteral("/Applications/Broken.app");
    ASSERT_TRUE(QDir().mkpath(broken + QStringLiteral("/Contents")));
    EXPECT_FALSE(opener.launchApplication(broken));
    EXPECT_FALSE(Platform::LastUsedDate::read(broken).isValid());
}

TEST(LastUsedDateTest, AValueThatIsNotOursIsNoDate)
{
    const QString file = QStringLiteral("/private/tmp/last-used");
    ASSERT_TRUE(PlatformTestUtil::writeFile(file, "x"));
    const QByteArray path = QFile::encodeName(file);
    for (const QByteArray& value : { QByteArray("yesterday"), QByteArray(200, '9'), QByteArray("\0\0\0", 3) }) {
        ASSERT_EQ(lsetxattr(path.constData(), Platform::LastUsedDate::AttributeName, value.constData(),
                      size_t(value.size()), 0),
            0);
        EXPECT_FALSE(Platform::LastUsedDate::read(file).isValid()) << value.toStdString();
    }
    EXPECT_FALSE(Platform::LastUsedDate::read(QStringLiteral("/private/tmp/none")).isValid());
    EXPECT_FALSE(Platform::LastUsedDate::record(QStringLiteral("/private/tmp/none"), QDateTime::currentDateTimeUtc()));
}

} // namespace URLOpenerTestFile
