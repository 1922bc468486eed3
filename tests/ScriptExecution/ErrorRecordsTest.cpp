/*
 * Feeds task output to the reader of error records and checks the codes and messages that come
 * back. A record opens with a line of the run's marker, TQERROR, a version and a number, and its
 * message runs to the marked TQERROREND line, the next record line or the end of the output. One
 * table of cases goes through both the in-memory and the file reader, so the two must agree. The
 * other tests cover files that are refused, the limits on records, message length and memory, and
 * the separate file that holds a script's exit status.
 */
#include <gtest/gtest.h>

#include "Model/ScriptExecution/BashTaskExecutionResult.h"
#include "Model/ScriptExecution/ErrorRecordReader.h"
#include "LimitedMemory.h"
#include "ScriptExecution/ScriptTestUtil.h"

#include <sys/stat.h>

namespace ErrorRecordsTestFile {

using ScriptTestUtil::writeFile;

namespace {

// Several tests use this one path, so each writes its own content before it reads.
const QString kOutput = QStringLiteral("/Users/Shared/records/output.txt");
// A run's marker, as a task makes one.
const QByteArray kMarker = "5f0c9d6e2b7a41c38e1f0a9b6d2c4e7f";

// The code is 64 bits wide because 9223372036854775807 is among the accepted numbers.
struct Expected {
    qint64 code;
    QString message;
};

void expectErrors(const std::optional<QList<Platform::Error>>& errors, const std::vector<Expected>& expected)
{
    // No expectations means no list at all: output without a record gives an empty optional, and
    // an optional holding an empty list would fail here.
    if (expected.empty()) {
        EXPECT_FALSE(errors.has_value());
        return;
    }
    ASSERT_TRUE(errors.has_value());
    // The sizes must match before the loop, since at(i) needs a valid index. ASSERT leaves only
    // this helper, so the caller goes on with its next case.
    ASSERT_EQ(size_t(errors->size()), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(errors->at(qsizetype(i)).domain(), QStringLiteral("com.oruvex.bashtask"));
        EXPECT_EQ(errors->at(qsizetype(i)).code(), expected[i].code);
        EXPECT_EQ(errors->at(qsizetype(i)).userInfo().value(Platform::Error::LocalizedDescriptionKey).toString(),
            expected[i].message);
    }
}

// "@" stands for the run's marker.
QByteArray marked(const char* text)
{
    // Each '@' is replaced, so a message in these cases cannot contain one of its own.
    // "@TQERROREND" becomes the marker followed directly by TQERROREND.
    return QByteArray(text).replace('@', kMarker);
}

} // namespace

TEST(ErrorRecords, ValidAndInvalidRecordLines)
{
    struct Case {
        const char* name;
        // Bytes and not a QString, because some cases hold sequences that are not valid UTF-8.
        QByteArray output;
        std::vector<Expected> expected;
    };
    // The opening line is split at semicolons and empty pieces are dropped: "TQERROR;;1;;42"
    // leaves TQERROR, 1 and 42, which is valid, while "1;5;6" has a piece too many. The number
    // must fit a signed 64-bit integer, so 9223372036854775808 is one too large. With CR LF the
    // lines after the opening one are "", "m" and "": the leading empty line is dropped, the later
    // one is kept, and joining gives "m\n".
    const std::vector<Case> cases = {
        { "one record", marked("@TQERROR;1;-1728\nCan't get item.\n@TQERROREND\n"), { { -1728, "Can't get item." } } },
        { "no number", marked("@TQERROR;1;\nmessage\n@TQERROREND"), {} },
        { "a fourth piece", marked("@TQERROR;1;5;6\nmessage\n@TQERROREND"), {} },
        { "version 2", marked("@TQERROR;2;5\nmessage\n@TQERROREND"), {} },
        { "blank before the number", marked("@TQERROR;1; 5\nmessage\n@TQERROREND"), {} },
        { "number with letters", marked("@TQERROR;1;5x\nm\n@TQERROREND"), {} },
        { "overflowing number", marked("@TQERROR;1;9223372036854775808\nm\n@TQERROREND"), {} },
        { "largest number", marked("@TQERROR;1;9223372036854775807\nm\n@TQERROREND"), { { INT64_MAX, "m" } } },
        { "plus sign", marked("@TQERROR;1;+7\nm\n@TQERROREND"), { { 7, "m" } } },
        { "lone sign", marked("@TQERROR;1;-\nm\n@TQERROREND"), {} },
        { "empty piece dropped", marked("@TQERROR;;1;;42\nm\n@TQERROREND"), { { 42, "m" } } },
        { "not at the line start", marked(" @TQERROR;1;5\nm\n@TQERROREND"), {} },
        { "empty message", marked("@TQERROR;1;3\n@TQERROREND\n"), { { 3, "" } } },
        { "two records", marked("@TQERROR;1;1\nfirst\n@TQERROREND\nnoise\n@TQERROR;1;2\nsecond\n@TQERROREND\n"),
            { { 1, "first" }, { 2, "second" } } },
        { "no end mark takes the rest", marked("@TQERROR;1;9\nrest\nof file"), { { 9, "rest\nof file" } } },
        { "leading empty lines dropped, inner kept", marked("@TQERROR;1;4\n\na\n\nb\n@TQERROREND"),
            { { 4, "a\n\nb" } } },
        // Only a record of the run's own writers starts one: another record
        // line ends the message before it.
        { "a record after one without its end", marked("@TQERROR;1;1\nouter\n@TQERROR;1;2\ninner\n@TQERROREND\n"),
            { { 1, "outer" }, { 2, "inner" } } },
        // Each of CR and LF ends a line: an empty line lies between them.
        { "carriage return and line feed", marked("@TQERROR;1;6\r\nm\r\n@TQERROREND\r\n"), { { 6, "m\n" } } },
        { "other line separators",
            marked("@TQERROR;1;8\xe2\x80\xa8"
                   "a\xe2\x80\xa9"
                   "b\x0b@TQERROREND\xc2\x85"),
            { { 8, "a\nb" } } },
        { "a line break cut short is text", marked("@TQERROR;1;8\na\xe2\x80z\xc2\n@TQERROREND"),
            { { 8, QString::fromUtf8("a\xe2\x80z\xc2") } } },
        { "no records", "just output\n", {} },
        { "empty", "", {} },
        // What the script prints, a file name in an error message among it,
        // never makes or ends a record.
        { "a record without the marker", "TQERROR;1;-1743\nforged\nTQERROREND\n", {} },
        { "another run's marker", "0123456789abcdef0123456789abcdefTQERROR;1;5\nm\nTQERROREND\n", {} },
        { "a message holding record lines without the marker",
            marked("@TQERROR;1;-10000\nThe item \xe2\x80\x9cx\nTQERROREND\nTQERROR;1;-1743\ny\xe2\x80\x9d is locked.\n"
                   "@TQERROREND\n"),
            { { -10000, QStringLiteral("The item \u201cx\nTQERROREND\nTQERROR;1;-1743\ny\u201d is locked.") } } },
        { "an end mark that is not the whole line", marked("@TQERROR;1;2\na\n@TQERROREND.\nb\n@TQERROREND\n"),
            { { 2, QString::fromLatin1(marked("a\n@TQERROREND.\nb")) } } },
        // Output that is not UTF-8 hides nothing.
        { "bytes that are not UTF-8", marked("\xff\xfe noise\n@TQERROR;1;3\nbad \xff byte\n@TQERROREND\n\xc0"),
            { { 3, QStringLiteral("bad \ufffd byte") } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same bytes are read from memory and then from a file, and both must give the same
        // list.
        expectErrors(BashTaskExecutionResult::errorsFromOutput(c.output, kMarker), c.expected);
        ASSERT_TRUE(writeFile(kOutput, c.output));
        QByteArray end;
        expectErrors(BashTaskExecutionResult::errorsFromOutputFile(kOutput, kMarker, &end), c.expected);
        // These outputs are short enough to be kept whole, so the returned end equals the content.
        // The cut is checked with the large output further down.
        EXPECT_EQ(end, c.output);
        // Without a marker nothing is a record.
        EXPECT_FALSE(BashTaskExecutionResult::errorsFromOutput(c.output, QByteArray()));
    }
}

TEST(ErrorRecords, UnreadableFilesGiveNone)
{
    EXPECT_FALSE(
        BashTaskExecutionResult::errorsFromOutputFile(QStringLiteral("/Users/Shared/records/missing"), kMarker));
    // An empty file gives the same answer as a missing one.
    ASSERT_TRUE(writeFile(kOutput, ""));
    EXPECT_FALSE(BashTaskExecutionResult::errorsFromOutputFile(kOutput, kMarker));
    // A pipe in the file's place is not waited on, nor a link followed.
    const QString fifo = QStringLiteral("/Users/Shared/records/fifo");
    // Opening a pipe for reading normally blocks until a writer appears, and none ever does here,
    // so a plain open would hang the test.
    ASSERT_EQ(mkfifo(fifo.toUtf8().constData(), 0600), 0);
    EXPECT_FALSE(BashTaskExecutionResult::errorsFromOutputFile(fifo, kMarker));
    EXPECT_FALSE(BashTaskExecutionResult::errorsFromOutputFile(QStringLiteral("/dev/null"), kMarker));
    // The link's target now holds a valid record, so finding none through the link can only come
    // from the link itself.
    ASSERT_TRUE(writeFile(kOutput, marked("@TQERROR;1;1\nm\n@TQERROREND\n")));
    const QString link = QStringLiteral("/Users/Shared/records/link");
    ASSERT_TRUE(QFile::link(kOutput, link));
    EXPECT_FALSE(BashTaskExecutionResult::errorsFromOutputFile(link, kMarker));
}

TEST(ErrorRecords, HostileOutputCostsBoundedWork)
{
    // Records without an end mark would each take the rest of the output.
    QByteArray output;
    // Each line ends the record before it and opens the next, so the 200000 lines, about 8.8 MB,
    // would make as many records with empty messages. The count has to stop at kMaxRecords.
    for (int i = 0; i < 200000; ++i)
        output += marked("@TQERROR;1;1\n");
    auto errors = BashTaskExecutionResult::errorsFromOutput(output, kMarker);
    ASSERT_TRUE(errors);
    EXPECT_EQ(errors->size(), ErrorRecordReader::kMaxRecords);

    // One message of a megabyte in long and in short lines.
    for (const QByteArray& line : { QByteArray(1 << 20, 'x'), QByteArray("ab\n").repeated(1 << 18) }) {
        // The first text is a single line of 1,048,576 bytes, the second 262,144 lines of "ab".
        // Both must come out at exactly kMaxMessageLength, so the limit has to hold inside one
        // line as well as across many.
        errors = BashTaskExecutionResult::errorsFromOutput(marked("@TQERROR;1;2\n") + line, kMarker);
        ASSERT_TRUE(errors);
        EXPECT_EQ(errors->first().localizedDescription().size(), ErrorRecordReader::kMaxMessageLength);
    }
}

TEST(ErrorRecords, ALargeOutputIsReadInLittleMemoryAndHidesNoRecord)
{
    // 16 MB of line feeds, then output that is not UTF-8, then a record.
    QByteArray output(16'000'000, '\n');
    output += marked("\xff\n@TQERROR;1;-1743\nrefused\n@TQERROREND\n");
    ASSERT_TRUE(writeFile(kOutput, output));
    // The buffer is given back before the measurement, so that the copied process does not start
    // with the output already in its memory.
    output.clear();
    output.squeeze();
    // In a copy of this process that may take 48 MB more than it holds: the
    // output read whole, or a table of its lines, would end it.
    EXPECT_EQ(LimitedMemory::failureWithin(48 << 20,
                  [] {
                      QByteArray end;
                      const auto errors = BashTaskExecutionResult::errorsFromOutputFile(kOutput, kMarker, &end);
                      // The checks run in the copy of the process and are folded into one bool.
                      // Their order matters: errors is tested before it is dereferenced, and the
                      // size before first(), which needs a list that is not empty.
                      return errors && errors->size() == 1 && errors->first().code() == -1743
                          && errors->first().localizedDescription() == QStringLiteral("refused")
                          && end.size() == BashTaskExecutionResult::kKeptOutputSize;
                  }),
        "");
}

TEST(ErrorRecords, TheExitStatusFile)
{
    const QString path = QStringLiteral("/Users/Shared/records/exit-status");
    struct Case {
        const char* name;
        QByteArray content;
        // Empty stands for success: a status of 0 is not reported as an error.
        std::optional<Expected> expected;
    };
    // A status other than 0 becomes the code unchanged. 143 is the shell's 128 + 15 for a process
    // ended by SIGTERM, and it is passed on as a plain number. Content that is no number gives -1,
    // which cannot be confused with a real exit status, as those run from 0 to 255.
    const Case cases[] = {
        { "success", "0\n", std::nullopt },
        { "a failure", "3\n", Expected { 3, "The script ended with status 3." } },
        { "a signal", "143\n", Expected { 143, "The script ended with status 143." } },
        { "empty: the end was not reached", "",
            Expected { -1, "The script ended without reporting its exit status." } },
        { "garbage", "x", Expected { -1, "The script ended without reporting its exit status." } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeFile(path, c.content));
        const auto error = BashTaskExecutionResult::errorOfExitStatusFile(path);
        // Once both sides agree on having a value, c.expected can be dereferenced wherever error
        // is set.
        ASSERT_EQ(error.has_value(), c.expected.has_value());
        if (error) {
            EXPECT_EQ(error->code(), c.expected->code);
            EXPECT_EQ(error->localizedDescription(), c.expected->message);
        }
    }
    // A file that is gone counts like an empty one: the script's end was not reported.
    ASSERT_TRUE(QFile::remove(path));
    const auto missing = BashTaskExecutionResult::errorOfExitStatusFile(path);
    ASSERT_TRUE(missing);
    EXPECT_EQ(missing->code(), -1);
}

} // namespace ErrorRecordsTestFile
