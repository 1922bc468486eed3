#include <gtest/gtest.h>

#include "Core/NSUserDefaultsSettings.h"
#include "Core/PathsGenerator.h"
#include "Model/Leftovers/PathForRemove.h"
#include "Model/Leftovers/WatcherMessage.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace {

QString header()
{
    return WatcherMessage::getProtocolName2() + QLatin1Char('\n');
}

// Writes a file with exactly these bytes and answers its path.
QString writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    return path;
}

QString messagePath(const QString& name = QStringLiteral("random_1-1.trforzv"))
{
    return WatcherMessage::messagesFolder() + QLatin1Char('/') + name;
}

QString writeMessage(const QString& json, const QString& name = QStringLiteral("random_1-1.trforzv"))
{
    return writeFile(messagePath(name), (header() + json).toUtf8());
}

} // namespace

TEST(WatcherMessage, KeepsTheValidItemsAndDeletesTheFile)
{
    const QString path = writeMessage(QStringLiteral(
        R"({"items":[{"type":"0","size":"1024","path":"/Users/a/.Trash/Tool.app","bundleId":"Com.Maker.Tool"},)"
        R"({"type":18,"path":"/x","bundleId":"b"},)"
        R"({"type":3,"path":"/Users/a/Library/Application Support/Tool","bundleId":"com.maker.tool"}]})"));
    WatcherMessage message;
    ASSERT_TRUE(message.loadFromPath(path));
    EXPECT_FALSE(QFile::exists(path));
    const auto& items = message.getPathsForRemove();
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0]->path(), "/Users/a/.Trash/Tool.app");
    EXPECT_EQ(items[0]->type(), 0);
    EXPECT_EQ(items[0]->bundleId(), "com.maker.tool");
    EXPECT_TRUE(items[0]->isSizeCalculated());
    EXPECT_EQ(items[0]->getSize(), 1024u);
    EXPECT_EQ(items[1]->type(), 3);
    EXPECT_FALSE(items[1]->isSizeCalculated());
}

TEST(WatcherMessage, AFileThatIsNoMessageStaysUntouched)
{
    const QString valid = QStringLiteral(R"({"items":[{"type":1,"path":"/p","bundleId":"b"}]})");
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        { "no header", valid.toUtf8() },
        { "carriage return before the line feed", (WatcherMessage::getProtocolName2() + "\r\n" + valid).toUtf8() },
        { "not JSON", (header() + "{items").toUtf8() },
        { "a JSON array", (header() + "[1,2]").toUtf8() },
        { "no items", (header() + "{}").toUtf8() },
        { "items not an array", (header() + R"({"items":{"type":1}})").toUtf8() },
        { "only invalid items", (header() + R"({"items":[{"type":-1,"path":"/p","bundleId":"b"},7]})").toUtf8() },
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
    const QByteArray valid = (header() + R"({"items":[{"type":1,"path":"/p","bundleId":"b"}]})").toUtf8();
    const QString elsewhere = writeFile(QDir::homePath() + QStringLiteral("/Documents/random_1-1.trforzv"), valid);
    const QString otherName = writeFile(messagePath(QStringLiteral("notes.txt")), valid);
    const QString target = writeFile(QDir::homePath() + QStringLiteral("/precious.trforzv"), valid);
    const QString link = messagePath(QStringLiteral("link.trforzv"));
    ASSERT_TRUE(QFile::link(target, link));
    const QString folder = messagePath(QStringLiteral("folder.trforzv"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString inSubfolder = writeFile(messagePath(QStringLiteral("sub/random_2-2.trforzv")), valid);

    for (const QString& path : { elsewhere, otherName, link, folder, inSubfolder, QStringLiteral("/nonexistent") }) {
        WatcherMessage message;
        EXPECT_FALSE(message.loadFromPath(path)) << path.toStdString();
    }
    for (const QString& path : { elsewhere, otherName, target, inSubfolder })
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    EXPECT_TRUE(QFileInfo(link).isSymLink());
}

TEST(WatcherMessage, ATooLargeFileIsNoMessage)
{
    QByteArray bytes = (header() + R"({"items":[{"type":1,"path":"/p","bundleId":"b"}],"pad":")").toUtf8();
    bytes.append(QByteArray(WatcherMessage::kMaximumFileSize, 'x'));
    bytes.append("\"}");
    const QString path = writeFile(messagePath(), bytes);
    WatcherMessage message;
    EXPECT_FALSE(message.loadFromPath(path));
    EXPECT_TRUE(QFile::exists(path));
}

TEST(PathForRemove, ReadsTypeAndSizeFromNumbersOrTexts)
{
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
    EXPECT_FALSE(PathForRemove::initFromDictionary(QStringLiteral("text")));
    EXPECT_FALSE(PathForRemove::initFromDictionary(
        QVariantMap { { QStringLiteral("type"), 1 }, { QStringLiteral("bundleId"), QStringLiteral("b") } }));
}

TEST(WatcherMessage, WhatIsWrittenReadsBackInOrder)
{
    WatcherMessage written;
    auto first = PathForRemove::initWithPath(QStringLiteral("/Users/a/.Trash/Tool.app"), 0, QStringLiteral("Com.Tool"));
    first->setSize(4096);
    auto second = PathForRemove::initWithPath(
        QStringLiteral("/Users/a/Library/Caches/com.tool"), 8, QStringLiteral("com.tool"));
    written.setPathsForRemove({ first, second });
    const QString path = written.saveForTransmit();
    ASSERT_FALSE(path.isNull());
    EXPECT_TRUE(QFileInfo(path).fileName().startsWith(QStringLiteral("random_")));
    EXPECT_TRUE(path.endsWith(QStringLiteral(".trforzv")));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll().startsWith(header().toUtf8() + "{\"items\":[{"));
    file.close();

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
    NSUserDefaultsSettings::setRemoveFilesPermanently(false);
    EXPECT_TRUE(item->checkIsRemovedByUser());
    NSUserDefaultsSettings::setRemoveFilesPermanently(true);
    EXPECT_FALSE(item->checkIsRemovedByUser());
    EXPECT_TRUE(PathForRemove::initWithPath(QStringLiteral("/gone"), 0, QStringLiteral("t"))->checkIsRemovedByUser());
}
