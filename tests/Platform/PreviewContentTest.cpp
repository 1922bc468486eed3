/*
 * Checks what a preview shows for a path or for bytes in memory: a picture, the start of a text,
 * or an icon with a line of facts. The first test writes one sample of each case below the home
 * folder, runs them through forPath against a table of expected results, then looks closer at
 * image sizes and text. The second gives similar bytes to fromData, where there is no file to ask.
 * The helpers make the PNG data, one real and one that is just a header.
 */
#include <gtest/gtest.h>

#include "Platform/UI/PreviewContent.h"
#include "PlatformTestUtil.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QtEndian>

#include <sys/stat.h>
#include <zlib.h>

namespace PreviewContentTestFile {

using Platform::PreviewContent;

namespace {

QString home(const QString& relative)
{
    return QDir::homePath() + QLatin1Char('/') + relative;
}

// The buffer must be open for writing before the save, which encodes into bytes through it. The
// fill matters because a new QImage has uninitialized pixels.
QByteArray pngOf(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A PNG that declares a picture of the given size and holds no pixels: a
// reader that trusted it would allocate gigabytes.
QByteArray pngHeaderClaiming(quint32 width, quint32 height)
{
    // The length field counts the 13 bytes of data (8 for the size, 5 after it) and not the four
    // letters of the type. The whole comes to 8 + 4 + 17 + 4 = 33 bytes, the number expected in
    // the facts for huge.png.
    QByteArray ihdr("IHDR");
    char size[8];
    qToBigEndian(width, size);
    qToBigEndian(height, size + 4);
    ihdr.append(size, 8);
    ihdr.append("\x08\x02\x00\x00\x00", 5);
    char length[4];
    qToBigEndian(quint32(13), length);
    char crc[4];
    // A PNG checksum covers the type and the data, here 17 bytes. It is computed correctly so that
    // a wrong checksum cannot be the reason the picture is turned down.
    qToBigEndian(quint32(crc32(0, reinterpret_cast<const Bytef*>(ihdr.constData()), uInt(ihdr.size()))), crc);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(length, 4) + ihdr + QByteArray(crc, 4);
}

} // namespace

TEST(PreviewContent, EachKindOfFileShowsWhatCanBeReadOfIt)
{
    // One byte short of the limit, so the two bytes of "é" lie on either side of the cut.
    const QByteArray longText = QByteArray(PreviewContent::MaxTextBytes - 1, 'a') + "\xC3\xA9 and more";
    ASSERT_TRUE(PlatformTestUtil::writeFile(home("Preview/picture.png"), pngOf(40, 30)));
    ASSERT_TRUE(PlatformTestUtil::writeFile(home("Preview/wide.png"), pngOf(3000, 1000)));
    ASSERT_TRUE(PlatformTestUtil::writeFile(home("Preview/notes.txt"), "Hello, \xC3\xA9t\xC3\xA9\n"));
    ASSERT_TRUE(PlatformTestUtil::writeFile(home("Preview/long.log"), longText));
    // The length is given because the text holds a NUL; without it the array would end after "ab".
    // That NUL is also what sets this file apart from the plain text ones.
    ASSERT_TRUE(PlatformTestUtil::writeFile(home("Preview/data.bin"), QByteArray("ab\0cd", 5)));
    // The byte E9 on its own is not valid UTF-8, so this is expected as an icon and not as text
    // with a wrong character.
    ASSERT_TRUE(PlatformTestUtil::writeFile(home("Preview/latin1.txt"), "caf\xE9"));
    ASSERT_TRUE(PlatformTestUtil::writeFile(home("Preview/huge.png"), pngHeaderClaiming(100000, 100000)));
    ASSERT_TRUE(QDir().mkpath(home("Preview/Folder")));
    ASSERT_TRUE(QDir().mkpath(home("Preview/Tool.app/Contents")));
    // mkfifo fails when the name is taken, so the test needs a home folder that has no
    // Preview/pipe yet. The writes above have made the Preview folder by now.
    ASSERT_EQ(::mkfifo(QFile::encodeName(home("Preview/pipe")).constData(), 0600), 0);

    struct Case {
        const char* name;
        PreviewContent::Kind kind;
        QString facts;
        bool truncated;
    };
    const QList<Case> cases {
        { "picture.png", PreviewContent::Kind::Image, {}, false },
        { "notes.txt", PreviewContent::Kind::Text, {}, false },
        { "long.log", PreviewContent::Kind::Text, {}, true },
        { "data.bin", PreviewContent::Kind::Icon, QStringLiteral("Document – 5 bytes"), false },
        { "latin1.txt", PreviewContent::Kind::Icon, QStringLiteral("Document – 4 bytes"), false },
        { "huge.png", PreviewContent::Kind::Icon, QStringLiteral("Document – 33 bytes"), false },
        { "Folder", PreviewContent::Kind::Icon, QStringLiteral("Folder"), false },
        { "Tool.app", PreviewContent::Kind::Icon, QStringLiteral("Application"), false },
        // A pipe is never opened: reading it would wait for a writer.
        { "pipe", PreviewContent::Kind::Icon, QStringLiteral("Special file"), false },
        { "missing", PreviewContent::Kind::None, {}, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PreviewContent content = PreviewContent::forPath(home(QStringLiteral("Preview/") + c.name));
        EXPECT_EQ(content.kind, c.kind);
        EXPECT_EQ(content.facts, c.facts);
        EXPECT_EQ(content.truncated, c.truncated);
        // An icon preview must still bring a picture to draw, even for the pipe and the huge PNG,
        // whose contents are not shown.
        if (c.kind == PreviewContent::Kind::Icon) {
            EXPECT_FALSE(content.image.isNull());
        }
    }

    EXPECT_EQ(PreviewContent::forPath(home("Preview/picture.png")).image.size(), QSize(40, 30));
    // A wide picture is scaled down to 1024 with its proportions kept: 1000 * 1024 / 3000 is
    // 341.3, so 341. The 40 by 30 one above keeps its size.
    EXPECT_EQ(PreviewContent::forPath(home("Preview/wide.png")).image.size(), QSize(1024, 341));
    EXPECT_EQ(PreviewContent::forPath(home("Preview/notes.txt")).text, QStringLiteral("Hello, été\n"));
    // The cut falls inside "é": the half character is dropped, not shown as
    // a replacement.
    const QString start = PreviewContent::forPath(home("Preview/long.log")).text;
    EXPECT_EQ(start, QString(PreviewContent::MaxTextBytes - 1, QLatin1Char('a')));
}

TEST(PreviewContent, BytesWithoutAFileAreReadTheSameWay)
{
    EXPECT_EQ(PreviewContent::fromData(pngOf(8, 8), QStringLiteral("x.png")).kind, PreviewContent::Kind::Image);
    EXPECT_EQ(PreviewContent::fromData(pngHeaderClaiming(70000, 70000), QStringLiteral("x.png")).kind,
        PreviewContent::Kind::Icon);
    const PreviewContent text = PreviewContent::fromData("plain", QStringLiteral("x.txt"));
    EXPECT_EQ(text.kind, PreviewContent::Kind::Text);
    EXPECT_EQ(text.text, QStringLiteral("plain"));
    // The third argument marks the result as truncated: a caller that holds just the start of some
    // data can say so.
    EXPECT_TRUE(PreviewContent::fromData("plain", QStringLiteral("x.txt"), true).truncated);
    // Empty data counts as text, so an empty document shows an empty page and not an icon.
    EXPECT_EQ(PreviewContent::fromData({}, QStringLiteral("empty")).kind, PreviewContent::Kind::Text);
    EXPECT_EQ(PreviewContent::fromData(QByteArray("\xFF\xFE\x00", 3), QStringLiteral("x.doc")).kind,
        PreviewContent::Kind::Icon);
}

} // namespace PreviewContentTestFile
