/*
 * Checks small helpers that work on bytes, texts and temporary paths: hex output, reversing bits
 * and bytes, copying a range, drawing random text and building path names. The range test runs
 * DataChangeCommon::appendToData and DataDecompressor::dataFromData side by side, because both
 * have to accept and refuse the same ranges. The helpers are called directly with fixed inputs,
 * and the random ones are judged by length, alphabet and rough distribution instead of exact
 * values.
 */
#include "Model/KnowledgeBase/DataChangeCommon.h"
#include "Model/KnowledgeBase/DataDecompressor.h"

#include "Platform/Foundation/FileManager.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace DataChangeCommonTestFile {

TEST(DataChangeCommonTest, HexTextIsUpperCaseTwoDigitsPerByte)
{
    // The length is passed explicitly because a QByteArray made from a bare literal ends at the
    // first zero byte, which would spoil the next line.
    EXPECT_EQ(DataChangeCommon::hexStringFromData(QByteArray("\x0A\xFF", 2)), QStringLiteral("0AFF"));
    EXPECT_EQ(DataChangeCommon::hexStringFromData(QByteArray("\x00\x01\xab", 3)), QStringLiteral("0001AB"));
    EXPECT_EQ(DataChangeCommon::hexStringFromData(QByteArray()), QString());
}

TEST(DataChangeCommonTest, ReverseCharMirrorsTheBits)
{
    // Example: 0x12 is 00010010, read backwards 01001000, which is 0x48.
    const std::pair<uint8_t, uint8_t> cases[] = { { 0x01, 0x80 }, { 0x80, 0x01 }, { 0x00, 0x00 }, { 0xFF, 0xFF },
        { 0x0F, 0xF0 }, { 0x12, 0x48 }, { 0xA0, 0x05 } };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(DataChangeCommon::reverseChar(in), out) << int(in);
}

TEST(DataChangeCommonTest, RevertDataReversesInPlace)
{
    const std::pair<QByteArray, QByteArray> cases[] = { { "", "" }, { "a", "a" }, { "ab", "ba" }, { "abcde", "edcba" },
        { QByteArray("\0x\0", 3), QByteArray("\0x\0", 3) } };
    // Taken by value, since revertData changes its argument and the table is const.
    for (auto [data, expected] : cases) {
        DataChangeCommon::revertData(data);
        EXPECT_EQ(data, expected);
    }
}

TEST(DataChangeCommonTest, RangesOutsideTheSourceCopyNothing)
{
    const QByteArray source = "0123456789";
    struct Case {
        qsizetype offset;
        qsizetype length;
        std::optional<QByteArray> expected;
    };
    // The end itself is a valid offset as long as nothing is read: 10 + 0 passes, 11 + 0 does not.
    // In the last case offset plus length overflows qsizetype, so the range must be refused
    // without relying on that sum.
    const Case cases[] = {
        { 0, 10, QByteArray("0123456789") },
        { 3, 4, QByteArray("3456") },
        { 10, 0, QByteArray() },
        { 9, 1, QByteArray("9") },
        { 9, 2, std::nullopt },
        { 11, 0, std::nullopt },
        { -1, 2, std::nullopt },
        { 2, -1, std::nullopt },
        { 1, std::numeric_limits<qsizetype>::max(), std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << "+" << c.length);
        const std::optional<QByteArray> copy = DataDecompressor::dataFromData(source, c.offset, c.length);
        ASSERT_EQ(copy.has_value(), c.expected.has_value());
        if (copy) {
            EXPECT_EQ(*copy, *c.expected);
        }
        // Starting with "x" shows that data is appended, not replaced, and that a refused range
        // leaves the target as it was.
        QByteArray target = "x";
        EXPECT_EQ(DataChangeCommon::appendToData(target, c.offset, c.length, source), c.expected.has_value());
        EXPECT_EQ(target, "x" + c.expected.value_or(QByteArray()));
    }
}

TEST(DataChangeCommonTest, RandomTextsUseOnlyTheAlphabet)
{
    EXPECT_TRUE(DataChangeCommon::randomStringWithLength(0).isEmpty());
    EXPECT_TRUE(DataChangeCommon::randomStringWithLength(-3).isEmpty());
    EXPECT_TRUE(DataChangeCommon::randomStringWithLength(5, QString()).isEmpty());

    // For 2000 fair draws the mean is 1000 and sigma about 22, so the bound of 800 lies almost 9
    // sigma away.
    const QString drawn = DataChangeCommon::randomStringWithLength(2000, QStringLiteral("ab"));
    ASSERT_EQ(drawn.size(), 2000);
    EXPECT_EQ(drawn.count(QLatin1Char('a')) + drawn.count(QLatin1Char('b')), 2000);
    // Both letters appear in fair shares (far outside 6 sigma otherwise).
    EXPECT_GT(drawn.count(QLatin1Char('a')), 800);
    EXPECT_GT(drawn.count(QLatin1Char('b')), 800);

    const QString alphanumeric = DataChangeCommon::randomStringWithLength(500);
    // isLetterOrNumber also accepts letters outside ASCII, hence the second condition.
    for (QChar c : alphanumeric)
        EXPECT_TRUE(c.isLetterOrNumber() && c.unicode() < 128) << int(c.unicode());
}

TEST(DataChangeCommonTest, TempPathsAreFreshAndNothingIsCreated)
{
    const QString fixed = DataChangeCommon::fixedTempFolder();
    EXPECT_TRUE(fixed.startsWith(Platform::FileManager::temporaryDirectory() + "/"));

    const QString first = DataChangeCommon::buildTempPath();
    const QString second = DataChangeCommon::buildTempPath();
    EXPECT_NE(first, second);
    for (const QString& path : { first, second }) {
        EXPECT_EQ(QFileInfo(path).absolutePath(), fixed);
        EXPECT_EQ(QFileInfo(path).fileName().size(), 10);
        EXPECT_FALSE(QFileInfo::exists(path));
    }
    // Not even the parent folder is made, so a caller has to create it before writing.
    EXPECT_FALSE(QFileInfo::exists(fixed));

    // The folder is passed with a trailing slash, which must not change the resulting parent.
    const QString folder = QDir::tempPath() + "/given";
    const QString inside = DataChangeCommon::buildTempPathInPath(folder + "/");
    EXPECT_EQ(QFileInfo(inside).absolutePath(), folder);
    EXPECT_EQ(DataChangeCommon::innerFileName(), QStringLiteral("_"));
    EXPECT_EQ(DataChangeCommon::tmpFileName(), QStringLiteral("tmp.dat"));
}

} // namespace DataChangeCommonTestFile
