#include <gtest/gtest.h>

#include "Model/ScriptExecution/BashTaskExecutionResult.h"
#include "ScriptExecution/ScriptTestUtil.h"

#include <sys/stat.h>

using ScriptTestUtil::writeFile;

namespace {

const QString kOutput = QStringLiteral("/Users/Shared/records/output.txt");

struct Expected {
    qint64 code;
    QString message;
};

void expectErrors(const std::optional<QList<Platform::Error>>& errors, const std::vector<Expected>& expected)
{
    if (expected.empty()) {
        EXPECT_FALSE(errors.has_value());
        return;
    }
    ASSERT_TRUE(errors.has_value());
    ASSERT_EQ(size_t(errors->size()), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(errors->at(qsizetype(i)).domain(), QStringLiteral("com.oruvex.bashtask"));
        EXPECT_EQ(errors->at(qsizetype(i)).code(), expected[i].code);
        EXPECT_EQ(errors->at(qsizetype(i)).userInfo().value(Platform::Error::LocalizedDescriptionKey).toString(),
            expected[i].message);
    }
}

} // namespace

TEST(ErrorRecords, ValidAndInvalidRecordLines)
{
    struct Case {
        const char* name;
        QString text;
        std::vector<Expected> expected;
    };
    const std::vector<Case> cases = {
        { "one record", "TQERROR;1;-1728\nCan't get item.\nTQERROREND\n", { { -1728, "Can't get item." } } },
        { "no number", "TQERROR;1;\nmessage\nTQERROREND", {} },
        { "a fourth piece", "TQERROR;1;5;6\nmessage\nTQERROREND", {} },
        { "version 2", "TQERROR;2;5\nmessage\nTQERROREND", {} },
        { "blank before the number", "TQERROR;1; 5\nmessage\nTQERROREND", {} },
        { "number with letters", "TQERROR;1;5x\nm\nTQERROREND", {} },
        { "overflowing number", "TQERROR;1;9223372036854775808\nm\nTQERROREND", {} },
        { "largest number", "TQERROR;1;9223372036854775807\nm\nTQERROREND", { { INT64_MAX, "m" } } },
        { "plus sign", "TQERROR;1;+7\nm\nTQERROREND", { { 7, "m" } } },
        { "lone sign", "TQERROR;1;-\nm\nTQERROREND", {} },
        { "empty piece dropped", "TQERROR;;1;;42\nm\nTQERROREND", { { 42, "m" } } },
        { "not at the line start", " TQERROR;1;5\nm\nTQERROREND", {} },
        { "empty message", "TQERROR;1;3\nTQERROREND\n", { { 3, "" } } },
        { "two records", "TQERROR;1;1\nfirst\nTQERROREND\nnoise\nTQERROR;1;2\nsecond\nTQERROREND\n",
            { { 1, "first" }, { 2, "second" } } },
        { "no end mark takes the rest", "TQERROR;1;9\nrest\nof file", { { 9, "rest\nof file" } } },
        { "leading empty lines dropped, inner kept", "TQERROR;1;4\n\na\n\nb\nTQERROREND", { { 4, "a\n\nb" } } },
        { "a record inside a message", "TQERROR;1;1\nouter\nTQERROR;1;2\ninner\nTQERROREND\n",
            { { 1, "outer\nTQERROR;1;2\ninner" }, { 2, "inner" } } },
        // Each of CR and LF ends a line: an empty line lies between them.
        { "carriage return and line feed", "TQERROR;1;6\r\nm\r\nTQERROREND\r\n", { { 6, "m\n" } } },
        { "other line separators", QStringLiteral("TQERROR;1;8\u2028a\u2029b\x0b") + "TQERROREND", { { 8, "a\nb" } } },
        { "no records", "just output\n", {} },
        { "empty", "", {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectErrors(BashTaskExecutionResult::errorsFromOutput(c.text), c.expected);
        ASSERT_TRUE(writeFile(kOutput, c.text.toUtf8()));
        expectErrors(BashTaskExecutionResult::errorsFromOutputFile(kOutput), c.expected);
    }
}

TEST(ErrorRecords, UnreadableFilesGiveNone)
{
    EXPECT_FALSE(BashTaskExecutionResult::errorsFromOutputFile(QStringLiteral("/Users/Shared/records/missing")));
    ASSERT_TRUE(writeFile(kOutput, "TQERROR;1;1\nbad \xff byte\nTQERROREND\n"));
    EXPECT_FALSE(BashTaskExecutionResult::errorsFromOutputFile(kOutput));
    ASSERT_TRUE(writeFile(kOutput, ""));
    EXPECT_FALSE(BashTaskExecutionResult::errorsFromOutputFile(kOutput));
    // A pipe in the file's place is not waited on.
    const QString fifo = QStringLiteral("/Users/Shared/records/fifo");
    ASSERT_EQ(mkfifo(fifo.toUtf8().constData(), 0600), 0);
    EXPECT_FALSE(BashTaskExecutionResult::errorsFromOutputFile(fifo));
    EXPECT_FALSE(BashTaskExecutionResult::errorsFromOutputFile(QStringLiteral("/dev/null")));
}

TEST(ErrorRecords, HostileOutputCostsBoundedWork)
{
    // Records without an end mark would each take the rest of the file.
    QString text;
    for (int i = 0; i < 200000; ++i)
        text += QStringLiteral("TQERROR;1;1\n");
    const auto errors = BashTaskExecutionResult::errorsFromOutput(text);
    ASSERT_TRUE(errors);
    EXPECT_EQ(errors->size(), BashTaskExecutionResult::kMaxRecords);
    EXPECT_LE(errors->first().localizedDescription().size(), BashTaskExecutionResult::kMaxMessageLength);
}
