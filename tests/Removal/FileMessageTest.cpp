#include <gtest/gtest.h>

#include "Model/Leftovers/FileMessage.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/KeyedArchive.h"
#include "RemovalTestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

#include <functional>

namespace FileMessageTestFile {

using namespace RemovalTest;

namespace {

QStringList messageFiles()
{
    return QDir(FileMessage::messageFolder()).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name);
}

QByteArray plistutilXml(const QString& path)
{
    QProcess tool;
    tool.start(
        QStringLiteral("plistutil"), { QStringLiteral("-i"), path, QStringLiteral("-f"), QStringLiteral("xml") });
    tool.waitForFinished(10000);
    return tool.readAllStandardOutput();
}

} // namespace

TEST(FileMessageTest, TheArchiveHasTheShapeOfTheMacsKeyedArchiver)
{
    const auto message = FileMessage::CreateMessageForHelperToExcludeRemovedPaths(
        QVariantList { QStringLiteral("/Applications/Notes.app"), 7, QStringLiteral("/Users/x/a b") });
    const QString path = message->saveToFile();
    ASSERT_FALSE(path.isEmpty());
    EXPECT_EQ(QFileInfo(path).path(), FileMessage::messageFolder());
    EXPECT_TRUE(QFileInfo(path).fileName().endsWith(QStringLiteral(".msgforzvhelp")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith("bplist00"));

    // Read by a reader that is not ours. The dictionary takes the first
    // place, its keys, values and classes follow in the order met.
    const QByteArray expected = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
	<key>$version</key>
	<integer>100000</integer>
	<key>$archiver</key>
	<string>NSKeyedArchiver</string>
	<key>$top</key>
	<dict>
		<key>root</key>
		<dict>
			<key>CF$UID</key>
			<integer>1</integer>
		</dict>
	</dict>
	<key>$objects</key>
	<array>
		<string>$null</string>
		<dict>
			<key>NS.keys</key>
			<array>
				<dict>
					<key>CF$UID</key>
					<integer>2</integer>
				</dict>
				<dict>
					<key>CF$UID</key>
					<integer>3</integer>
				</dict>
			</array>
			<key>NS.objects</key>
			<array>
				<dict>
					<key>CF$UID</key>
					<integer>4</integer>
				</dict>
				<dict>
					<key>CF$UID</key>
					<integer>5</integer>
				</dict>
			</array>
			<key>$class</key>
			<dict>
				<key>CF$UID</key>
				<integer>9</integer>
			</dict>
		</dict>
		<string>command</string>
		<string>paths</string>
		<string>exclude-paths</string>
		<dict>
			<key>NS.objects</key>
			<array>
				<dict>
					<key>CF$UID</key>
					<integer>6</integer>
				</dict>
				<dict>
					<key>CF$UID</key>
					<integer>7</integer>
				</dict>
			</array>
			<key>$class</key>
			<dict>
				<key>CF$UID</key>
				<integer>8</integer>
			</dict>
		</dict>
		<string>/Applications/Notes.app</string>
		<string>/Users/x/a b</string>
		<dict>
			<key>$classes</key>
			<array>
				<string>NSArray</string>
				<string>NSObject</string>
			</array>
			<key>$classname</key>
			<string>NSArray</string>
		</dict>
		<dict>
			<key>$classes</key>
			<array>
				<string>NSDictionary</string>
				<string>NSObject</string>
			</array>
			<key>$classname</key>
			<string>NSDictionary</string>
		</dict>
	</array>
</dict>
</plist>
)";
    EXPECT_EQ(plistutilXml(path).toStdString(), expected.toStdString());

    // Read back, the message is of type 0 and is gone from the folder.
    const auto read = FileMessage::loadFromFile(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->type(), FileMessage::kTypeRead);
    EXPECT_FALSE(QFileInfo::exists(path));
    QStringList paths { QStringLiteral("untouched") };
    EXPECT_TRUE(FileMessage::ReadExcludePaths(&paths, read));
    EXPECT_EQ(paths, (QStringList { QStringLiteral("/Applications/Notes.app"), QStringLiteral("/Users/x/a b") }));
    EXPECT_FALSE(FileMessage::ReadCancelExcludeRemovedPathsFromMessage(read));
}

TEST(FileMessageTest, CommandsAndTheirReaders)
{
    const auto clear = FileMessage::CreateMessageForHelperToCancelExcludeRemovedPaths();
    EXPECT_EQ(clear->type(), FileMessage::kTypeForHelper);
    EXPECT_EQ(
        clear->data().toMap(), (QVariantMap { { QStringLiteral("command"), QStringLiteral("clear-exclude-paths") } }));
    EXPECT_TRUE(FileMessage::ReadCancelExcludeRemovedPathsFromMessage(clear));
    QStringList paths { QStringLiteral("untouched") };
    EXPECT_FALSE(FileMessage::ReadExcludePaths(&paths, clear));
    EXPECT_EQ(paths, QStringList { QStringLiteral("untouched") });

    const auto empty = FileMessage::CreateMessageForHelperToExcludeRemovedPaths(QStringList {});
    EXPECT_TRUE(FileMessage::ReadExcludePaths(&paths, empty));
    EXPECT_TRUE(paths.isEmpty());
    EXPECT_EQ(empty->data().toMap().value(QStringLiteral("paths")).typeId(), QMetaType::QVariantList);

    // Only a message for the helper has a receiver and an extension.
    EXPECT_EQ(clear->receiverAppBundleId(), QStringLiteral("com.oruvex.Brisko-Pro-Helper"));
    EXPECT_EQ(clear->messageExtension(), QStringLiteral("msgforzvhelp"));
    for (const int64_t type : { int64_t(0), int64_t(2), int64_t(-1) }) {
        const auto other = FileMessage::initWithType(type);
        other->setData(clear->data());
        EXPECT_TRUE(other->receiverAppBundleId().isNull());
        EXPECT_TRUE(other->messageExtension().isNull());
        EXPECT_TRUE(other->saveToFile().isNull());
    }
    // Commands that are not texts, or other texts, are neither.
    const auto odd = FileMessage::initWithType(0);
    odd->setData(QVariantMap { { QStringLiteral("command"), 1 }, { QStringLiteral("paths"), QVariantList {} } });
    EXPECT_FALSE(FileMessage::ReadExcludePaths(&paths, odd));
    EXPECT_FALSE(FileMessage::ReadCancelExcludeRemovedPathsFromMessage(odd));
    odd->setData(QVariantList { QStringLiteral("exclude-paths") });
    EXPECT_FALSE(FileMessage::ReadExcludePaths(&paths, odd));
}

TEST(FileMessageTest, NamesCountUpAndNeverReuseAnEntry)
{
    const qint64 before = QDateTime::currentSecsSinceEpoch() - 978307200;
    const QString first = FileMessage::getRandomString();
    const QString second = FileMessage::getRandomString();
    const qint64 after = QDateTime::currentSecsSinceEpoch() - 978307200;
    const QRegularExpression pattern(QStringLiteral("^random_(\\d+)-(\\d+)$"));
    const auto a = pattern.match(first);
    const auto b = pattern.match(second);
    ASSERT_TRUE(a.hasMatch()) << first.toStdString();
    ASSERT_TRUE(b.hasMatch()) << second.toStdString();
    EXPECT_EQ(b.captured(1).toULongLong(), a.captured(1).toULongLong() + 1);
    EXPECT_GE(a.captured(2).toLongLong(), before);
    EXPECT_LE(b.captured(2).toLongLong(), after);

    // A broken link under the next name makes the name after it drawn.
    const QString folder = FileMessage::messageFolder();
    QDir().mkpath(folder);
    const qint64 seconds = QDateTime::currentSecsSinceEpoch() - 978307200;
    const unsigned long long next = b.captured(1).toULongLong() + 1;
    const QString taken = folder + QStringLiteral("/random_%1-%2.msgforzvhelp").arg(next).arg(seconds);
    ASSERT_TRUE(QFile::link(QStringLiteral("/nowhere"), taken));
    const QString chosen = FileMessage::createUniqueFileNameInFolder(folder, QStringLiteral("msgforzvhelp"));
    if (QDateTime::currentSecsSinceEpoch() - 978307200 == seconds) {
        EXPECT_NE(chosen, taken);
    }
    EXPECT_FALSE(QFileInfo(chosen).isSymLink());
    EXPECT_TRUE(QFileInfo(taken).isSymLink()) << "the link stays as it was";
}

TEST(FileMessageTest, TheReaderTouchesOnlyItsOwnMessages)
{
    const QString folder = FileMessage::messageFolder();
    QDir().mkpath(folder);
    // The helper's folder as the program makes it: the user's own, 0700.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray archive = Platform::KeyedArchive::archivedDataWithRootObject(
        QVariantMap { { QStringLiteral("command"), QStringLiteral("clear-exclude-paths") } });
    // Elsewhere, of another extension, a link to a message: all left alone.
    const QString elsewhere = caches() + QStringLiteral("/random_1-1.msgforzvhelp");
    const QString otherExtension = folder + QStringLiteral("/notes.txt");
    const QString target = folder + QStringLiteral("/target.msgforzvhelp");
    const QString link = folder + QStringLiteral("/link.msgforzvhelp");
    writeFile(elsewhere, archive);
    writeFile(otherExtension, archive);
    writeFile(target, archive);
    ASSERT_TRUE(QFile::link(target, link));
    for (const QString& path : { elsewhere, otherExtension, link }) {
        EXPECT_FALSE(FileMessage::loadFromFile(path)) << path.toStdString();
        EXPECT_TRUE(existsWithoutFollowing(path)) << path.toStdString();
    }
    EXPECT_TRUE(QFileInfo::exists(target));
    EXPECT_FALSE(FileMessage::loadFromFile(QString()));

    // A message file that is no archive is read as nothing, and goes.
    const QString garbage = folder + QStringLiteral("/garbage.msgforzvhelp");
    writeFile(garbage, QByteArrayLiteral("bplist00 and then nothing of the kind"));
    EXPECT_FALSE(FileMessage::loadFromFile(garbage));
    EXPECT_FALSE(existsWithoutFollowing(garbage));

    const auto read = FileMessage::loadFromFile(target);
    ASSERT_TRUE(read);
    EXPECT_TRUE(FileMessage::ReadCancelExcludeRemovedPathsFromMessage(read));
    EXPECT_FALSE(existsWithoutFollowing(target));
}

TEST(FileMessageTest, AMessageIsReadOnlyFromTheHelpersOwnClosedFolder)
{
    // A folder that others may write to, or a link in the folder's place,
    // may hold anyone's message: nothing in it is read, nor deleted.
    const QString folder = FileMessage::messageFolder();
    const QString real = caches() + QStringLiteral("/message folder elsewhere");
    const QByteArray archive = Platform::KeyedArchive::archivedDataWithRootObject(
        QVariantMap { { QStringLiteral("command"), QStringLiteral("clear-exclude-paths") } });
    const auto owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    struct Case {
        const char* what;
        std::function<void()> make;
        bool read;
    };
    const Case cases[] = {
        { "the user's own, closed to others",
            [&] {
                QDir().mkpath(folder);
                QFile::setPermissions(folder, owner);
            },
            true },
        { "writable by the group",
            [&] {
                QDir().mkpath(folder);
                QFile::setPermissions(folder, owner | QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup);
            },
            false },
        { "open to everyone",
            [&] {
                QDir().mkpath(folder);
                QFile::setPermissions(folder, QFile::Permissions(0x7777));
            },
            false },
        { "a link to a closed folder elsewhere",
            [&] {
                QDir().mkpath(real);
                QFile::setPermissions(real, owner);
                QFile::link(real, folder);
            },
            false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(folder);
        QDir(folder).removeRecursively();
        QDir(real).removeRecursively();
        c.make();
        const QString message = folder + QStringLiteral("/random_7-7.msgforzvhelp");
        writeFile(message, archive);
        EXPECT_EQ(bool(FileMessage::loadFromFile(message)), c.read);
        EXPECT_EQ(existsWithoutFollowing(message), !c.read);
    }
    QFile::remove(folder);
    QDir(real).removeRecursively();
}

TEST(FileMessageTest, NothingIsWrittenWhileTheHelperDoesNotRun)
{
    FileMessage::CreateMessageForHelperToExcludeRemovedPaths(QStringList { QStringLiteral("/Applications/A.app") })
        ->transmit();
    FileMessage::CreateMessageForHelperToCancelExcludeRemovedPaths()->transmit();
    EXPECT_TRUE(messageFiles().isEmpty());
    EXPECT_TRUE(FileMessage::CreateMessageForHelperToCancelExcludeRemovedPaths()->getAppPathForMessage().isNull());
}

TEST(FileMessageTest, TheRunningHelperReceivesEachMessageOnce)
{
    RunningHelper helper;
    ASSERT_TRUE(helper.isReady());
    const auto probe = FileMessage::CreateMessageForHelperToCancelExcludeRemovedPaths();
    // The running program's path comes with its links resolved (a build
    // below "/tmp" runs from "/private/tmp").
    EXPECT_EQ(probe->getAppPathForMessage(),
        QFileInfo(RunningHelper::bundlePath() + QStringLiteral("/Contents/MacOS/Brisko Helper")).canonicalFilePath());

    const QString odd = QStringLiteral("/Users/x/Library/it's \"odd\"\n$(name)");
    FileMessage::CreateMessageForHelperToExcludeRemovedPaths(QStringList { odd })->transmit();
    FileMessage::CreateMessageForHelperToCancelExcludeRemovedPaths()->transmit();
    ASSERT_TRUE(helper.waitForClearMessages(1));
    const QStringList lines = helper.lines();
    const auto exclude = lines.indexOf(QStringLiteral("exclude-paths: /Users/x/Library/it's \"odd\""));
    ASSERT_GE(exclude, 0) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.value(exclude + 1), QStringLiteral("$(name)"));
    EXPECT_LT(exclude, lines.indexOf(QStringLiteral("clear-exclude-paths")));
    // The helper read each file, and reading deletes it.
    EXPECT_TRUE(Platform::RunLoop::runUntil([] { return messageFiles().isEmpty(); }, 10))
        << messageFiles().join(' ').toStdString();

    // A message read back is of type 0: it goes nowhere.
    const QString saved = FileMessage::CreateMessageForHelperToCancelExcludeRemovedPaths()->saveToFile();
    const auto read = FileMessage::loadFromFile(saved);
    ASSERT_TRUE(read);
    read->transmit();
    // A message sent after it, heard: the helper hears them in order.
    FileMessage::CreateMessageForHelperToExcludeRemovedPaths(QStringList { QStringLiteral("/Users/x/after") })
        ->transmit();
    ASSERT_TRUE(Platform::RunLoop::runUntil(
        [&] { return helper.excludedPaths().contains(QStringLiteral("/Users/x/after")); }, 20));
    EXPECT_EQ(helper.clearMessages(), 1);
}

} // namespace FileMessageTestFile
