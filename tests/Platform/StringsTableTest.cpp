/*
 * Checks how StringsTable turns the bytes of a strings table into keys and values, and how it
 * reports through the complete flag whether it got to the end. A parameterized suite covers the
 * syntax on small texts; further tests cover encodings, cut-off data, property lists and files on
 * disk. Entries finished before a fault in the text are kept while the flag turns false. Where the
 * flag is checked it is preset to the opposite of the expected outcome, so a reader that leaves it
 * untouched fails.
 */
#include <gtest/gtest.h>

#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/StringsTable.h"
#include "PlatformTestUtil.h"

#include <QStringEncoder>

#include <sys/stat.h>

namespace StringsTableTestFile {

using Platform::StringsTable;
using Entries = QHash<QString, QString>;

namespace {

struct ParseCase {
    const char* name;
    QByteArray text;
    Entries expected;
    bool complete;
};

// Prints the name alone, since the text of a case can hold line breaks that would garble the
// report.
void PrintTo(const ParseCase& c, std::ostream* os)
{
    *os << c.name;
}

class StringsTableParseTest : public testing::TestWithParam<ParseCase> { };

TEST_P(StringsTableParseTest, ReadsEntriesUpToTheFirstFault)
{
    const ParseCase& c = GetParam();
    bool complete = !c.complete;
    const Entries entries = StringsTable::fromData(c.text, &complete);
    EXPECT_EQ(entries, c.expected);
    EXPECT_EQ(complete, c.complete);
}

// One character beyond the 16-bit range, so two UTF-16 units. It must stay above kSample and
// kSampleEntries, which read it while they are initialized: such variables are set up in the order
// they are written.
const QString kSmile = QString::fromUtf8("\xF0\x9F\x98\x80");

INSTANTIATE_TEST_SUITE_P(Cases, StringsTableParseTest,
    testing::Values(ParseCase { "simple", R"("a" = "b";)", { { "a", "b" } }, true },
        ParseCase { "several lines", "\"a\" = \"1\";\n\"b\"=\"2\" ;\r\n\t\"c\" =\"3\";",
            { { "a", "1" }, { "b", "2" }, { "c", "3" } }, true },
        ParseCase {
            "comments everywhere", "/* head */ \"a\" /* x */ = // y\n \"b\" /**/; // tail", { { "a", "b" } }, true },
        ParseCase { "comment markers inside a string", R"("a" = "/* not */ // kept";)",
            { { "a", "/* not */ // kept" } }, true },
        ParseCase { "escapes", R"("k" = "q\"b\\s\nl\tt\rr\'";)", { { "k", "q\"b\\s\nl\tt\rr'" } }, true },
        ParseCase { "unicode escapes", R"("k" = "\U00e9\u2014\U41";)",
            { { "k", QString::fromUtf8("\xC3\xA9\xE2\x80\x94") + "A" } }, true },
        ParseCase { "surrogate pair", R"("k" = "\UD83D\UDE00";)", { { "k", kSmile } }, true },
        ParseCase { "octal escape", R"("k" = "\101\0610";)", { { "k", "A10" } }, true },
        ParseCase { "escape without hex digits", R"("k" = "\uzz";)", { { "k", "uzz" } }, true },
        ParseCase { "unquoted words", "key = value;\nwith.dots-and_more = 1.5;",
            { { "key", "value" }, { "with.dots-and_more", "1.5" } }, true },
        ParseCase { "key that names itself", R"("solo"; "a" = "b";)", { { "solo", "solo" }, { "a", "b" } }, true },
        ParseCase { "later entry wins", R"("a" = "1"; "a" = "2";)", { { "a", "2" } }, true },
        ParseCase { "empty key and value", R"("" = "";)", { { "", "" } }, true },
        ParseCase { "UTF-8 text", "\"\xD0\xBA\" = \"\xD0\xB7\xD0\xBD\";",
            { { QString::fromUtf8("\xD0\xBA"), QString::fromUtf8("\xD0\xB7\xD0\xBD") } }, true },
        ParseCase { "empty file", "", {}, true }, ParseCase { "only comments", "/* nothing */\n// here\n", {}, true },
        ParseCase { "missing semicolon", R"("a" = "b"; "c" = "d")", { { "a", "b" } }, false },
        ParseCase { "string left open", R"("a" = "b"; "c" = "d;)", { { "a", "b" } }, false },
        ParseCase { "comment left open", R"("a" = "b"; /* never closed "c" = "d";)", { { "a", "b" } }, false },
        ParseCase { "backslash at the end", "\"a\" = \"b\\", {}, false },
        ParseCase { "missing value", R"("a" = ; "b" = "c";)", {}, false },
        ParseCase { "missing equals sign", R"("a" "b";)", {}, false },
        ParseCase { "nested dictionary", R"("a" = { "b" = "c"; };)", {}, false },
        ParseCase { "outer braces", R"({ "a" = "b"; })", {}, false },
        ParseCase { "stray text after entries", "\"a\" = \"b\";\n!!!\n\"c\" = \"d\";", { { "a", "b" } }, false }));

// The encoder's result is converted to QByteArray by the return, while the encoder and the text it
// works on still exist.
QByteArray encode(const QString& text, QStringConverter::Encoding encoding, bool withMark)
{
    QStringEncoder encoder(encoding, withMark ? QStringConverter::Flag::WriteBom : QStringConverter::Flag::Default);
    return encoder.encode(text);
}

// A hex escape in C++ runs on as long as hex digits follow. The literal is therefore split before
// du, as \x9Cdu would take in the d, and the e after \x9F is written as \x65.
const QString kSample = QString::fromUtf8("/* t */\n\"greeting\" = \"Gr\xC3\xBC\xC3\x9F\x65 \xE2\x80\x9C"
                                          "du\xE2\x80\x9D\";\n\"n\" = \"")
    + kSmile + "\";\n";
const Entries kSampleEntries { { "greeting",
                                   QString::fromUtf8("Gr\xC3\xBC\xC3\x9F\x65 \xE2\x80\x9C"
                                                     "du\xE2\x80\x9D") },
    { "n", kSmile } };

TEST(StringsTableEncodingTest, ReadsEveryUnicodeEncodingOfTheSameTable)
{
    struct Case {
        const char* name;
        QStringConverter::Encoding encoding;
        bool mark;
    };
    // Without a mark the byte order has to come from the data itself. The sample starts with a
    // slash, which is 2F 00 in little-endian and 00 2F in big-endian.
    const Case cases[] = { { "UTF-8", QStringConverter::Utf8, false },
        { "UTF-8 with mark", QStringConverter::Utf8, true }, { "UTF-16LE with mark", QStringConverter::Utf16LE, true },
        { "UTF-16BE with mark", QStringConverter::Utf16BE, true },
        { "UTF-16LE without mark", QStringConverter::Utf16LE, false },
        { "UTF-16BE without mark", QStringConverter::Utf16BE, false } };
    for (const Case& c : cases) {
        bool complete = false;
        EXPECT_EQ(StringsTable::fromData(encode(kSample, c.encoding, c.mark), &complete), kSampleEntries) << c.name;
        EXPECT_TRUE(complete) << c.name;
    }
}

TEST(StringsTableEncodingTest, TruncatedUtf16KeepsTheWholeEntriesBeforeTheCut)
{
    QByteArray data = encode(kSample, QStringConverter::Utf16LE, true);
    // The quote, semicolon and newline at the end make six bytes. The seventh comes off the emoji,
    // whose second surrogate keeps one byte, so the value of n is neither whole nor closed.
    data.chop(7); // odd length, inside the second entry
    bool complete = true;
    const Entries entries = StringsTable::fromData(data, &complete);
    EXPECT_FALSE(complete);
    EXPECT_EQ(entries, (Entries { { "greeting", kSampleEntries.value("greeting") } }));
}

// Whatever prefix of a table is read (a file cut off while written), the
// reader keeps only whole entries, each with its full value.
TEST(StringsTableEncodingTest, EveryPrefixGivesWholeEntriesOnly)
{
    const QByteArray full = "/* c */ \"a\" = \"1\\n\\U00e9\"; b = two;\n\"c\"; // x\n\"d\" = \"\\\"q\\\"\";";
    bool complete = false;
    const Entries all = StringsTable::fromData(full, &complete);
    ASSERT_TRUE(complete);
    ASSERT_EQ(all.size(), 4);
    // The full length is left out. The text ends in the semicolon that finishes d, so even the
    // longest prefix lacks that entry and the strict size check holds.
    for (qsizetype length = 0; length < full.size(); ++length) {
        const Entries part = StringsTable::fromData(full.left(length));
        // A cut inside the word two must not give b the value tw. The <absent> default also
        // catches a key that the full table lacks.
        for (auto it = part.cbegin(); it != part.cend(); ++it)
            EXPECT_EQ(all.value(it.key(), "<absent>"), it.value()) << "prefix " << length;
        EXPECT_LT(part.size(), all.size()) << "prefix " << length;
    }
}

TEST(StringsTableEncodingTest, PropertyListTablesGiveTheirStringEntries)
{
    // The integer n is left out of the result, and that does not count as a fault.
    const QVariantMap map { { "a", "1" }, { "b", QString::fromUtf8("\xC3\xA9") }, { "n", qint64(3) } };
    for (auto format : { Platform::PropertyList::Format::Xml, Platform::PropertyList::Format::Binary }) {
        bool complete = false;
        const Entries entries = StringsTable::fromData(Platform::PropertyList::toData(map, format), &complete);
        EXPECT_TRUE(complete);
        EXPECT_EQ(entries, (Entries { { "a", "1" }, { "b", QString::fromUtf8("\xC3\xA9") } }));
    }
    // An array at the top has no keys to read, so unlike the dictionary above it counts as a
    // fault.
    bool complete = true;
    EXPECT_TRUE(StringsTable::fromData(
        Platform::PropertyList::toData(QVariantList { "a" }, Platform::PropertyList::Format::Xml), &complete)
                    .isEmpty());
    EXPECT_FALSE(complete);
}

TEST(StringsTableFileTest, ReadsRegularFilesOnly)
{
    const QString folder = QStringLiteral("/tmp/tables");
    ASSERT_TRUE(PlatformTestUtil::writeFile(folder + "/ok.strings", "\"a\" = \"b\";"));
    ASSERT_TRUE(QDir().mkpath(folder + "/folder.strings"));
    // Nothing writes to this pipe, so a reader that simply opened it would block and hang the
    // test. mkfifo fails on a name that exists, so no pipe may be left from an earlier run.
    ASSERT_EQ(mkfifo(QFile::encodeName(folder + "/pipe.strings").constData(), 0600), 0);

    bool complete = false;
    EXPECT_EQ(StringsTable::readFile(folder + "/ok.strings", &complete), (Entries { { "a", "b" } }));
    EXPECT_TRUE(complete);
    for (const char* name : { "/missing.strings", "/folder.strings", "/pipe.strings" }) {
        complete = true;
        EXPECT_TRUE(StringsTable::readFile(folder + name, &complete).isEmpty()) << name;
        EXPECT_FALSE(complete) << name;
    }
}

} // namespace

} // namespace StringsTableTestFile
