/*
 * Checks the messages by which a helper hands over paths for removal: a header line and JSON
 * items, in a file in a private folder. Loading judges the file's place, kind and permissions, its
 * bytes and the path in each item, and deletes the file only when a message came out of it;
 * saveForTransmit() is the way back. The tests use real files under the home directory and the
 * Trash that PathsGenerator answers, so what one test leaves there can be met by another. Two
 * further tests cover a single item, its parsing and its removed state.
 */
#include <gtest/gtest.h>

#include "Core/NSUserDefaultsSettings.h"
#include "Core/PathsGenerator.h"
#include "Model/Leftovers/PathForRemove.h"
#include "Model/KnowledgeBase/SystemSkipList.h"
#include "Model/Leftovers/WatcherMessage.h"
#include "Platform/Foundation/PrivateFolder.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/stat.h>

namespace WatcherMessageTestFile {

namespace {

QString header()
{
    return WatcherMessage::getProtocolName2() + QLatin1Char('\n');
}

QString home()
{
    return PathsGenerator::GetInstance().getHomeDirectory();
}

QString trash()
{
    return PathsGenerator::GetInstance().buildTrashDirectory();
}

// Writes a file with exactly these bytes and answers its path.
QString writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    // The destructor closes the file on return, so the bytes are written out before a caller opens
    // the path.
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
}

// The helper's folder as the helper makes it: the user's, 0700.
QString messagePath(const QString& name = QStringLiteral("random_1-1.trforzv"))
{
    // Makes the folder on demand, so a caller may write to the answered path at once. The opened
    // folder is a temporary that ends with this statement.
    EXPECT_TRUE(Platform::PrivateFolder::openCreating(WatcherMessage::messagesFolder()).isOpen());
    return WatcherMessage::messagesFolder() + QLatin1Char('/') + name;
}

QString writeMessage(const QString& json, const QString& name = QStringLiteral("random_1-1.trforzv"))
{
    return writeFile(messagePath(name), (header() + json).toUtf8());
}

QString item(int type, const QString& path, const QString& bundleId = QStringLiteral("com.maker.tool"))
{
    return QString::fromUtf8(QJsonDocument(
        QJsonObject { { QStringLiteral("type"), type }, { QStringLiteral("path"), path },
            { QStringLiteral("bundleId"),
                bundleId } }).toJson(QJsonDocument::Compact));
}

// Joins raw JSON texts without parsing them, which lets a test place a bare 7 among the objects.
QString items(const QStringList& objects)
{
    return QStringLiteral("{\"items\":[%1]}").arg(objects.join(QLatin1Char(',')));
}

// An application the user moved to the Trash and one of its leftovers, as
// the helper finds them.
struct ThrownApplication {
    // The constructor makes both paths exist on disk, because an absent item is dropped from a
    // message as long as another one is still there.
    QString bundle = trash() + QStringLiteral("/Tool.app");
    QString support = home() + QStringLiteral("/Library/Application Support/Tool");

    ThrownApplication()
    {
        writeFile(bundle + QStringLiteral("/Contents/Info.plist"), "<plist/>");
        QDir().mkpath(support);
    }
};

} // namespace

TEST(WatcherMessage, KeepsTheValidItemsAndDeletesTheFile)
{
    const ThrownApplication thrown;
    // Three items, two of them valid. The first gives its numbers as texts and its identifier in
    // mixed case, the second has type 18, one past the largest accepted, and the third has no
    // size. arg() with two values replaces them in a single pass, so a %2 inside the first path
    // would not be taken for a marker.
    const QString path
        = writeMessage(QStringLiteral(R"({"items":[{"type":"0","size":"1024","path":"%1","bundleId":"Com.Maker.Tool"},)"
                                      R"({"type":18,"path":"%2","bundleId":"b"},)"
                                      R"({"type":3,"path":"%2","bundleId":"com.maker.tool"}]})")
                           .arg(thrown.bundle, thrown.support));
    WatcherMessage message;
    ASSERT_TRUE(message.loadFromPath(path));
    EXPECT_FALSE(QFile::exists(path));
    const auto& items = message.getPathsForRemove();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->path(), thrown.bundle);
    EXPECT_EQ(items[0]->type(), 0);
    EXPECT_EQ(items[0]->bundleId(), "com.maker.tool");
    EXPECT_TRUE(items[0]->isSizeCalculated());
    EXPECT_EQ(items[0]->getSize(), 1024u);
    EXPECT_EQ(items[1]->type(), 3);
    EXPECT_FALSE(items[1]->isSizeCalculated());
}

TEST(WatcherMessage, AValidMessageIsConsumedOnce)
{
    const ThrownApplication thrown;
    const QString path = writeMessage(items({ item(0, thrown.bundle) }));
    WatcherMessage first;
    ASSERT_TRUE(first.loadFromPath(path));
    // The same message opened again (a second hand-over of one file) is
    // not reviewed again, even when the very same bytes are back.
    WatcherMessage second;
    // The first load deleted the file, so nothing is left at this path for the second object.
    EXPECT_FALSE(second.loadFromPath(path));
    EXPECT_TRUE(second.getPathsForRemove().empty());
}

TEST(WatcherMessage, AFileThatIsNoMessageStaysUntouched)
{
    const ThrownApplication thrown;
    const QString valid = items({ item(1, thrown.support) });
    // Among the only invalid items, -1 is out of range and 7 is no object. The only refused item
    // is well formed but names the Documents folder. In both cases no item is left, which makes
    // the file no message, so it must not be deleted.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        { "no header", valid.toUtf8() },
        { "carriage return before the line feed", (WatcherMessage::getProtocolName2() + "\r\n" + valid).toUtf8() },
        { "a blank before the header", (QStringLiteral(" ") + header() + valid).toUtf8() },
        { "not JSON", (header() + "{items").toUtf8() },
        { "a JSON array", (header() + "[1,2]").toUtf8() },
        { "no items", (header() + "{}").toUtf8() },
        { "items not an array", (header() + R"({"items":{"type":1}})").toUtf8() },
        { "only invalid items", (header() + items({ item(-1, thrown.support), QStringLiteral("7") })).toUtf8() },
        { "only refused items", (header() + items({ item(3, home() + QStringLiteral("/Documents")) })).toUtf8() },
        { "invalid UTF-8", header().toUtf8() + QByteArray("\xff\xfe{}") },
    };
    for (const auto& c : cases) {
        const QString path = writeFile(messagePath(), c.bytes);
        WatcherMessage message;
        EXPECT_FALSE(message.loadFromPath(path)) << c.what;
        EXPECT_TRUE(QFile::exists(path)) << c.what;
        EXPECT_TRUE(message.getPathsForRemove().empty()) << c.what;
    }
}

// Only files the helper could have written are read and deleted: anything
// else opened with the program must survive.
TEST(WatcherMessage, ReadsOnlyRegularFilesOfItsOwnKindInTheHelpersFolder)
{
    const ThrownApplication thrown;
    // The same valid bytes go into each file written here, so only place, name, kind or
    // permissions can lead to a refusal.
    const QByteArray valid = (header() + items({ item(0, thrown.bundle) })).toUtf8();
    const QString elsewhere = writeFile(home() + QStringLiteral("/Documents/random_1-1.trforzv"), valid);
    const QString otherName = writeFile(messagePath(QStringLiteral("notes.txt")), valid);
    const QString target = writeFile(home() + QStringLiteral("/precious.trforzv"), valid);
    const QString link = messagePath(QStringLiteral("link.trforzv"));
    // Right name and right folder, but a link: following it would read a file that lies elsewhere.
    ASSERT_TRUE(QFile::link(target, link));
    const QString folder = messagePath(QStringLiteral("folder.trforzv"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString inSubfolder = writeFile(messagePath(QStringLiteral("sub/random_2-2.trforzv")), valid);
    const QString writableByOthers = writeFile(messagePath(QStringLiteral("open.trforzv")), valid);
    ASSERT_EQ(::chmod(QFile::encodeName(writableByOthers).constData(), 0666), 0);
    const QString pipe = messagePath(QStringLiteral("pipe.trforzv"));
    // Opening a pipe for reading normally waits for a writer. None comes here, so a loader that
    // opened it in the ordinary blocking way would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);

    for (const QString& path :
        { elsewhere, otherName, link, folder, inSubfolder, writableByOthers, pipe, QStringLiteral("/nonexistent") }) {
        WatcherMessage message;
        EXPECT_FALSE(message.loadFromPath(path)) << path.toStdString();
    }
    for (const QString& path : { elsewhere, otherName, target, inSubfolder, writableByOthers })
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    // Asks about the link itself, since exists() follows links and would only tell of the target.
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

// The helper's folder itself must be the user's private one: a folder that
// others may enter, or a link to a folder elsewhere, holds no messages.
TEST(WatcherMessage, AMessageInAFolderOpenToOthersOrBehindALinkIsRefused)
{
    const ThrownApplication thrown;
    const QByteArray valid = (header() + items({ item(0, thrown.bundle) })).toUtf8();
    const QString folder = WatcherMessage::messagesFolder();

    const QString inOpenFolder = writeFile(messagePath(), valid);
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0777), 0);
    WatcherMessage message;
    EXPECT_FALSE(message.loadFromPath(inOpenFolder));
    EXPECT_TRUE(QFile::exists(inOpenFolder));

    // The writer closes the user's own folder to others again.
    WatcherMessage written;
    written.setPathsForRemove({ PathForRemove::initWithPath(thrown.bundle, 0, QStringLiteral("t")) });
    EXPECT_FALSE(written.saveForTransmit().isNull());
    // Masks out the owner's bits, which Qt reports twice, as Owner and as User for the current
    // user. What remains are the bits for group and others, and there must be none.
    EXPECT_EQ(QFileInfo(folder).permissions()
            & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::WriteUser
                | QFile::ExeUser),
        QFile::Permissions());
    // The same file loads once the folder is private again, which shows that the folder's mode
    // alone was the reason for the refusal.
    EXPECT_TRUE(message.loadFromPath(inOpenFolder));

    ASSERT_TRUE(QDir(folder).removeRecursively());
    const QString elsewhere = home() + QStringLiteral("/Elsewhere");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    // Private as well, so that the mode cannot be the reason for the refusals below.
    ASSERT_EQ(::chmod(QFile::encodeName(elsewhere).constData(), 0700), 0);
    ASSERT_TRUE(QFile::link(elsewhere, folder));
    const QString behindLink = writeFile(elsewhere + QStringLiteral("/random_1-1.trforzv"), valid);
    // Refused under both names: by way of the link, and by the real path, which is not in the
    // messages folder.
    EXPECT_FALSE(message.loadFromPath(folder + QStringLiteral("/random_1-1.trforzv")));
    EXPECT_FALSE(message.loadFromPath(behindLink));
    EXPECT_TRUE(QFile::exists(behindLink));
    // Nor is anything written through the link.
    EXPECT_TRUE(written.saveForTransmit().isNull());
    // The one entry is the message placed by the test. Hidden files count too, so a temporary file
    // left by the writer would show.
    EXPECT_EQ(QDir(elsewhere).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).size(), 1);
    // Removes the link and not the folder it leads to, so that a real messages folder can be made
    // here again.
    QFile::remove(folder);
}

// A message's paths are outside input: only what the helper could have
// found is reviewed.
TEST(WatcherMessage, KeepsOnlyPathsWhereTheHelperFindsThem)
{
    const ThrownApplication thrown;
    const QString caches = home() + QStringLiteral("/Library/Caches");
    writeFile(caches + QStringLiteral("/com.maker.tool/Cache.db"), "x");
    writeFile(home() + QStringLiteral("/Library/Preferences/com.maker.tool.plist"), "x");
    writeFile(home() + QStringLiteral("/Documents/Thesis.pages"), "x");
    writeFile(home() + QStringLiteral("/Library/Application Support/Other.app/Contents/Info.plist"), "<plist/>");
    QDir().mkpath(home() + QStringLiteral("/Documents/Secret"));
    // One link leads to a folder, the other to a file. A link is followed where it is a parent of
    // the named path, so escape/Secret counts as lying in Documents. The last part is not
    // followed, so thesis is judged as an entry of Caches.
    ASSERT_TRUE(QFile::link(home() + QStringLiteral("/Documents"), caches + QStringLiteral("/escape")));
    ASSERT_TRUE(QFile::link(home() + QStringLiteral("/Documents/Thesis.pages"), caches + QStringLiteral("/thesis")));
    // value(0) gives an empty string for an empty list, which the next line catches. The path is
    // then created, so that it is refused for what it is and not for being absent.
    const QString protectedPath = SystemSkipList::builtInPaths().value(0);
    ASSERT_FALSE(protectedPath.isEmpty());
    QDir().mkpath(protectedPath);

    // Type 0 needs the Trash: the bundle there and a file inside it pass, but type 0 in Caches is
    // refused. An .app folder in Application Support is refused with type 3 too. Caches, Library
    // and the Trash are not accepted themselves, only things inside them. Paths have to be
    // absolute and in plain form, so /./, /../ and a trailing slash are refused although they lead
    // to an item that exists.
    const struct {
        int type;
        QString path;
        bool accepted;
    } cases[] = {
        { 0, thrown.bundle, true },
        { 0, thrown.bundle + QStringLiteral("/Contents/Info.plist"), true },
        { 8, caches + QStringLiteral("/com.maker.tool"), true },
        { 10, home() + QStringLiteral("/Library/Preferences/com.maker.tool.plist"), true },
        // The link itself goes, never what it points to.
        { 8, caches + QStringLiteral("/thesis"), true },
        { 8, QStringLiteral("Library/Caches/com.maker.tool"), false },
        { 8, caches + QStringLiteral("/../Caches/com.maker.tool"), false },
        { 8, caches + QStringLiteral("/./com.maker.tool"), false },
        { 8, caches + QStringLiteral("/com.maker.tool/"), false },
        { 8, caches + QStringLiteral("/gone"), false },
        { 8, caches, false },
        { 3, home() + QStringLiteral("/Documents/Thesis.pages"), false },
        { 3, home() + QStringLiteral("/Library"), false },
        { 3, trash(), false },
        { 8, caches + QStringLiteral("/escape/Thesis.pages"), false },
        { 8, caches + QStringLiteral("/escape/Secret"), false },
        { 0, caches + QStringLiteral("/com.maker.tool"), false },
        { 3, home() + QStringLiteral("/Library/Application Support/Other.app"), false },
        { 3, protectedPath, false },
        { 3, QStringLiteral("/"), false },
        { 3, QString(), false },
    };
    for (const auto& c : cases) {
        // One item per message, so the answer has one element or none. An absent path such as
        // Caches/gone is dropped here, whereas loadFromPath() keeps absent items when no accepted
        // one is left on disk, as the next test shows.
        const QByteArray bytes = (header() + items({ item(c.type, c.path) })).toUtf8();
        EXPECT_EQ(WatcherMessage::readItems(bytes).size(), c.accepted ? 1u : 0u) << c.path.toStdString();
    }
}

TEST(WatcherMessage, AMessageWhoseItemsAreAllGoneIsTakenWithThem)
{
    // The user removed everything it names since the helper wrote it: still
    // a request, whose review tells that the uninstallation is complete.
    const QString caches = home() + QStringLiteral("/Library/Caches");
    QDir().mkpath(caches);
    QDir().mkpath(trash());
    QDir().mkpath(home() + QStringLiteral("/Documents"));
    // Neither this path nor the next is created here. The test needs both absent, so leftovers of
    // other tests in the same home would change its result.
    const QString goneApp = trash() + QStringLiteral("/Tool.app");
    const QString goneCache = caches + QStringLiteral("/com.maker.tool/Cache.db");
    const QString present = writeFile(caches + QStringLiteral("/com.maker.other"), "x");
    ASSERT_TRUE(QFile::link(home() + QStringLiteral("/Documents"), caches + QStringLiteral("/escape")));
    // The target does not exist, so a path behind this link cannot be shown to lie in an accepted
    // folder and is refused although it is gone.
    ASSERT_TRUE(QFile::link(home() + QStringLiteral("/nowhere"), caches + QStringLiteral("/dangling")));
    // kept is the expected result, in the order of the items. With one path present the absent one
    // is dropped, so goneCache and present give present alone. When the accepted ones are all
    // absent they are kept, and a refused item beside them does not change that.
    const struct {
        const char* what;
        QStringList items;
        QStringList kept; // empty: no message
    } cases[] = {
        { "all gone", { item(0, goneApp), item(8, goneCache) }, { goneApp, goneCache } },
        { "all gone, one of them refused", { item(8, goneCache), item(3, home() + QStringLiteral("/Documents/x")) },
            { goneCache } },
        { "one still there, one gone", { item(8, goneCache), item(8, present) }, { present } },
        { "gone but refused: outside the rule folders", { item(3, home() + QStringLiteral("/Documents/x")) }, {} },
        { "gone but refused: behind a link out", { item(8, caches + QStringLiteral("/escape/gone")) }, {} },
        { "gone but refused: behind a link that leads nowhere",
            { item(8, caches + QStringLiteral("/dangling/gone/deeper")) }, {} },
        { "gone but refused: an application outside the Trash",
            { item(3, home() + QStringLiteral("/Library/Application Support/Other.app")) }, {} },
    };
    for (const auto& c : cases) {
        const QString path = writeMessage(items(c.items));
        WatcherMessage message;
        EXPECT_EQ(message.loadFromPath(path), !c.kept.isEmpty()) << c.what;
        // The file is gone exactly when it was taken as a message. A refused one is still there
        // and is removed below, before the next case.
        EXPECT_EQ(QFile::exists(path), c.kept.isEmpty()) << c.what;
        QStringList kept;
        for (const auto& each : message.getPathsForRemove())
            kept << each->path();
        EXPECT_EQ(kept, c.kept) << c.what;
        QFile::remove(path);
    }
}

TEST(WatcherMessage, ATooLargeFileIsNoMessage)
{
    const ThrownApplication thrown;
    QByteArray bytes = (header() + items({ item(0, thrown.bundle) })).toUtf8();
    // Takes off the closing brace and adds a long text field, so {"items":[...]} becomes
    // {"items":[...],"pad":"xxx"}. JSON and item stay valid, and the padding alone is as long as
    // the limit, so only the size can cause the refusal.
    bytes.chop(1);
    bytes.append(",\"pad\":\"");
    bytes.append(QByteArray(WatcherMessage::kMaximumFileSize, 'x'));
    bytes.append("\"}");
    const QString path = writeFile(messagePath(), bytes);
    WatcherMessage message;
    EXPECT_FALSE(message.loadFromPath(path));
    EXPECT_TRUE(QFile::exists(path));
}

TEST(PathForRemove, ReadsTypeAndSizeFromNumbersOrTexts)
{
    // made tells whether an item results at all. The text abc holds no number and reads as type 0,
    // while a list as type or size refuses the item. 4294967299 is 2 to the power of 32 plus 3, so
    // its low 32 bits give 3. A size of 0 counts as not calculated, like an absent one.
    const struct {
        QVariant type;
        QVariant size;
        bool made;
        int expectedType;
        bool sized;
        uint64_t expectedSize;
    } cases[] = {
        { QStringLiteral("3"), QVariant(), true, 3, false, 0 },
        { 3, QVariant(), true, 3, false, 0 },
        { QStringLiteral("abc"), QVariant(), true, 0, false, 0 },
        { QStringLiteral("-1"), QVariant(), false, 0, false, 0 },
        { -1, QVariant(), false, 0, false, 0 },
        { 17, QVariant(), true, 17, false, 0 },
        { 18, QVariant(), false, 0, false, 0 },
        { 4294967299LL, QVariant(), true, 3, false, 0 }, // cut to 32 bits
        { 2, QStringLiteral("0"), true, 2, false, 0 },
        { 2, 1024, true, 2, true, 1024 },
        { 2, QStringLiteral("2048"), true, 2, true, 2048 },
        { 2, QVariantList {}, false, 0, false, 0 },
        { QVariantList {}, QVariant(), false, 0, false, 0 },
    };
    for (const auto& c : cases) {
        QVariantMap dictionary { { QStringLiteral("type"), c.type }, { QStringLiteral("path"), QStringLiteral("/p") },
            { QStringLiteral("bundleId"), QStringLiteral("B") } };
        if (c.size.isValid())
            dictionary.insert(QStringLiteral("size"), c.size);
        const auto item = PathForRemove::initFromDictionary(dictionary);
        const std::string what = QJsonDocument::fromVariant(dictionary).toJson(QJsonDocument::Compact).toStdString();
        ASSERT_EQ(bool(item), c.made) << what;
        if (!item)
            continue;
        EXPECT_EQ(item->type(), c.expectedType) << what;
        EXPECT_EQ(item->isSizeCalculated(), c.sized) << what;
        EXPECT_EQ(item->getSize(), c.expectedSize) << what;
        EXPECT_EQ(item->bundleId(), "b");
    }
    // Neither a text in place of a dictionary nor a dictionary without a path makes an item.
    EXPECT_FALSE(PathForRemove::initFromDictionary(QStringLiteral("text")));
    EXPECT_FALSE(PathForRemove::initFromDictionary(
        QVariantMap { { QStringLiteral("type"), 1 }, { QStringLiteral("bundleId"), QStringLiteral("b") } }));
}

TEST(WatcherMessage, WhatIsWrittenReadsBackInOrder)
{
    const ThrownApplication thrown;
    const QString cache = home() + QStringLiteral("/Library/Caches/com.tool");
    // Must exist, as loading drops an absent path while the bundle in the Trash is still there.
    QDir().mkpath(cache);
    WatcherMessage written;
    auto first = PathForRemove::initWithPath(thrown.bundle, 0, QStringLiteral("Com.Tool"));
    first->setSize(4096);
    auto second = PathForRemove::initWithPath(cache, 8, QStringLiteral("com.tool"));
    written.setPathsForRemove({ first, second });
    const QString path = written.saveForTransmit();
    ASSERT_FALSE(path.isNull());
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QStringLiteral("random_")));
    EXPECT_TRUE(path.endsWith(QStringLiteral(".trforzv")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith(header().toUtf8() + "{\"items\":[{"));
    file.close();
    // The owner's read and write bits are masked out; a bit for group or others, or an execute
    // bit, fails the check.
    EXPECT_EQ(file.permissions() & ~(QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser),
        QFile::Permissions());

    WatcherMessage read;
    ASSERT_TRUE(read.loadFromPath(path));
    ASSERT_EQ(read.getPathsForRemove().size(), 2u);
    EXPECT_EQ(read.getPathsForRemove()[0]->path(), first->path());
    EXPECT_EQ(read.getPathsForRemove()[0]->bundleId(), "com.tool");
    EXPECT_EQ(read.getPathsForRemove()[0]->getSize(), 4096u);
    EXPECT_EQ(read.getPathsForRemove()[1]->type(), 8);
    EXPECT_FALSE(read.getPathsForRemove()[1]->isSizeCalculated());
    EXPECT_NE(WatcherMessage::getRandomString(), WatcherMessage::getRandomString());
}

TEST(PathForRemove, CountsAPathMovedToTheTrashAsRemovedOnlyInTrashMode)
{
    const QString inTrash = PathsGenerator::GetInstance().buildTrashDirectory() + QStringLiteral("/Tool.app");
    ASSERT_TRUE(QDir().mkpath(inTrash));
    const auto item = PathForRemove::initWithPath(inTrash, 0, QStringLiteral("t"));
    // The folder exists all along. In Trash mode lying in the Trash counts as removed; with
    // permanent removal only absence does, which is why /gone passes there. The same item gives
    // both answers, so the setting is looked up at the call and not when the item is made.
    NSUserDefaultsSettings::setRemoveFilesPermanently(false);
    EXPECT_TRUE(item->checkIsRemovedByUser());
    NSUserDefaultsSettings::setRemoveFilesPermanently(true);
    EXPECT_FALSE(item->checkIsRemovedByUser());
    EXPECT_TRUE(PathForRemove::initWithPath(QStringLiteral("/gone"), 0, QStringLiteral("t"))->checkIsRemovedByUser());
}

} // namespace WatcherMessageTestFile
