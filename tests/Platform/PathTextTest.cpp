#include <gtest/gtest.h>

#include "Platform/Foundation/PathText.h"

#include <QFile>
#include <QString>

namespace PathTextTestFile {

namespace {

// The bytes given to the kernel are those of the general converters, for
// plain names and for text that is not ASCII (a name with an accent, a
// letter outside the first plane, a lone surrogate, a character just past
// ASCII), and a NUL stays in place for the callers that refuse it.
TEST(PathTextTest, EncodesAsTheConvertersDo)
{
    const QString texts[] = {
        QString(),
        QString(""),
        QStringLiteral("/Users/someone/Library/Caches/com.vendor.Tool/file 1-2.dat"),
        QStringLiteral("name"),
        QString::fromUtf8("/Library/Cach\u00E9s/Notes"),
        QString::fromUtf8("\U0001F600 notes"),
        QString(QChar(0xD800)) + QStringLiteral("x"),
        QString(QChar(0x80)),
        QString(QChar(0x7F)),
        QStringLiteral("a") + QChar(0) + QStringLiteral("b"),
        // About as long as the room of a call's bytes on the stack, plain
        // and with a last character that is not ASCII.
        QString(1023, QLatin1Char('a')),
        QString(1024, QLatin1Char('a')),
        QString(1022, QLatin1Char('a')) + QChar(0xE9),
        QString(1023, QLatin1Char('a')) + QChar(0xE9),
    };
    for (const QString& text : texts) {
        EXPECT_EQ(Platform::PathText::encodedName(text), QFile::encodeName(text)) << text.toStdString();
        EXPECT_EQ(Platform::PathText::utf8(text), text.toUtf8()) << text.toStdString();
        // The kernel reads a call's bytes as far as the first NUL.
        const Platform::PathText::Utf8ForCall forCall(text);
        EXPECT_EQ(QByteArray(forCall.constData()), QByteArray(text.toUtf8().constData())) << text.toStdString();
    }
    // A part of a longer text, as a name is taken from its path.
    const QString path = QString::fromUtf8("/Users/someone/Caf\u00E9/notes.txt");
    EXPECT_EQ(Platform::PathText::encodedName(QStringView(path).mid(path.lastIndexOf('/') + 1)), QByteArray("notes.txt"));
    EXPECT_EQ(Platform::PathText::utf8(QStringView(path).left(path.lastIndexOf('/'))),
        QString::fromUtf8("/Users/someone/Caf\u00E9").toUtf8());
}

// A path's hash depends on its characters alone: a part of a longer text
// (a folder taken from a path) hashes as the same text on its own, whatever
// follows it; and a change of any one character, in a step of four or in
// the rest after the last one, changes it.
TEST(PathTextTest, HashesTheCharactersOfTheTextOnly)
{
    const QString path = QStringLiteral("/Users/someone/Library/Caches/com.vendor.Tool/file 1-2.dat");
    for (qsizetype length = 0; length <= path.size(); ++length) {
        const QString own = path.left(length);
        EXPECT_EQ(Platform::PathText::hashOf(QStringView(path).left(length)), Platform::PathText::hashOf(own)) << length;
        if (length > 0) {
            EXPECT_NE(Platform::PathText::hashOf(own), Platform::PathText::hashOf(path.left(length - 1))) << length;
        }
        for (qsizetype at = 0; at < length; ++at) {
            QString changed = own;
            changed[at] = QChar(changed.at(at).unicode() ^ 1);
            EXPECT_NE(Platform::PathText::hashOf(changed), Platform::PathText::hashOf(own)) << length << " " << at;
        }
    }
}

} // namespace

} // namespace PathTextTestFile
