/*
 * Tests the way of a log from its tree of values to written text. Writers turn a tree into chunks
 * of indented JSON or marked lines, providers hand out a command that takes such chunks to a file
 * or the system log, and a writable log joins the two through its delegate. The helpers build
 * trees, gather chunks into one string and read files back, so most checks compare whole outputs.
 * A log's changes and saves take effect in the order they are asked for, and a test must wait for
 * them with drain before it looks at the result.
 */
#include "Core/AtomicWriteToFileProvider.h"
#include "Core/JArray.h"
#include "Core/JObject.h"
#include "Core/JTextValue.h"
#include "Core/NSStringJSONEscape.h"
#include "Core/WritableLog.h"
#include "Core/WritableLogDelegate.h"
#include "Core/WriteToFileProvider.h"
#include "Core/WriteToFileProviderDelegate.h"
#include "Core/WriteToNSLogProvider.h"
#include "Core/WriterToJSON.h"
#include "Core/WriterToQLMX.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <chrono>
#include <future>

namespace LogWriterTestFile {

namespace {

// Joins the writer's chunks into one string, so the tests depend on the text alone and not on
// where the writer cuts it. The indentation is the step added for each level of nesting.
QString writeJSON(const std::shared_ptr<JValue>& value, const QString& indentation = QStringLiteral("  "))
{
    WriterToJSON writer;
    writer.setIndentation(indentation);
    QString output;
    writer.writeValue(value, [&](const QString& chunk) { output += chunk; });
    return output;
}

QString writeQLMX(const std::shared_ptr<JValue>& value)
{
    WriterToQLMX writer;
    QString output;
    writer.writeValue(value, [&](const QString& chunk) { output += chunk; });
    return output;
}

// Builds an object from key, value and sort order. NoSortOrder leaves the key without an order,
// while the other keys are written by rising order whatever their place in the list.
std::shared_ptr<JObject> objectWith(std::initializer_list<std::tuple<QString, std::shared_ptr<JValue>, uint64_t>> items)
{
    auto object = std::make_shared<JObject>();
    for (const auto& [key, value, order] : items) {
        object->setValue(value, key);
        if (order != JObject::NoSortOrder)
            object->setSortOrder(order, key);
    }
    return object;
}

std::shared_ptr<JArray> arrayWith(std::initializer_list<std::shared_ptr<JValue>> values)
{
    auto array = std::make_shared<JArray>();
    for (const auto& value : values)
        array->addValue(value);
    return array;
}

// Returns the base type, so that texts, objects and arrays can stand side by side in the lists
// given to arrayWith and objectWith.
std::shared_ptr<JValue> text(const QString& value)
{
    return JTextValue::withText(value);
}

// Returns the parser's verdict, NoError for valid JSON. The parsed document is handed out only if
// the caller gives a place for it, and is a null document after an error.
QJsonParseError::ParseError parse(const QString& json, QJsonDocument* document = nullptr)
{
    QJsonParseError error {};
    const QJsonDocument parsed = QJsonDocument::fromJson(json.toUtf8(), &error);
    if (document)
        *document = parsed;
    return error.error;
}

// The marker tells a file that cannot be opened from an empty one, which gives an empty array.
// Checks for an emptied file rely on that difference.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// ASSERT_TRUE needs a function that returns void, and its failure leaves only this helper, not the
// test that called it. The file is closed on return, so the bytes can be read back at once.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

} // namespace

TEST(LogWriterTest, EscapeForJSON)
{
    // Besides quote, backslash and slash, the control characters below U+0020 are escaped: five
    // have a short form, the others get four lowercase hex digits. U+007F and everything beyond
    // ASCII stay as they are.
    const struct {
        QString input;
        QString expected;
    } cases[] = {
        { "plain", "plain" },
        { "a\\b", "a\\\\b" },
        { "say \"hi\"", "say \\\"hi\\\"" },
        { "/Applications/A.app", "\\/Applications\\/A.app" },
        { "l\nf\bb\ff\rr\tt", "l\\nf\\bb\\ff\\rr\\tt" },
        { QString(QChar(1)) + QChar(0x1f) + QChar(0), "\\u0001\\u001f\\u0000" },
        { "\\\"", "\\\\\\\"" }, // a backslash is escaped before the quote's own backslash
        { QString::fromUtf8("Caf\u00e9 \u65e5\u672c \U0001F600\x7f"),
            QString::fromUtf8("Caf\u00e9 \u65e5\u672c \U0001F600\x7f") },
        { "", "" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.toStdString());
        EXPECT_EQ(NSStringJSONEscape::escapeForJSON(c.input), c.expected);
    }
    // Comparing strings cannot show this, since Qt takes a null and an empty string as equal: a
    // null text stays null and an empty one stays empty but not null.
    EXPECT_TRUE(NSStringJSONEscape::escapeForJSON(QString()).isNull());
    EXPECT_FALSE(NSStringJSONEscape::escapeForJSON(QString("")).isNull());
}

// Texts are escaped several characters at a time: each kind of character
// is escaped the same at every place of texts of every length around those
// steps, alone among plain letters and after another one to escape.
TEST(LogWriterTest, EscapeForJSONAtEveryPlace)
{
    // The rows that stay unescaped include direct neighbours of escaped ones: the space follows
    // U+001F, "!" comes before the quote, "0" follows the slash, and the brackets stand on both
    // sides of the backslash. U+2F2F and U+FF22 hold the byte of a slash or a quote inside a
    // 16-bit unit, so an escape that looked at bytes would break them.
    const struct {
        QString character;
        QString escaped;
    } kinds[] = {
        { "/", "\\/" },
        { "\"", "\\\"" },
        { "\\", "\\\\" },
        { "\n", "\\n" },
        { QString(QChar(0)), "\\u0000" },
        { QString(QChar(0x1f)), "\\u001f" },
        { " ", " " },
        { "!", "!" },
        { "0", "0" },
        { "[", "[" },
        { "]", "]" },
        { QString(QChar(0x7f)), QString(QChar(0x7f)) },
        { QString(QChar(0x80)), QString(QChar(0x80)) },
        { QString(QChar(0x2f2f)), QString(QChar(0x2f2f)) },
        { QString(QChar(0xff22)), QString(QChar(0xff22)) },
    };
    for (const auto& kind : kinds) {
        // For each kind this makes 1 + 2 + ... + 11 = 66 texts, one for each place in each length.
        for (int length = 1; length <= 11; ++length) {
            for (int at = 0; at < length; ++at) {
                QString input(length, QLatin1Char('a'));
                // One code unit replaces one, so the input keeps its length. With length 3, place
                // 1 and a slash it is "a/a", and "a\/a" is expected.
                input.replace(at, 1, kind.character);
                QString expected
                    = QString(at, QLatin1Char('a')) + kind.escaped + QString(length - at - 1, QLatin1Char('a'));
                SCOPED_TRACE(QStringLiteral("%1 at %2 of %3").arg(kind.escaped).arg(at).arg(length).toStdString());
                EXPECT_EQ(NSStringJSONEscape::escapeForJSON(input), expected);
                // After a slash, which is escaped too.
                if (at > 0) {
                    input[at - 1] = QLatin1Char('/');
                    // The letter before the place is now a slash, so one plain letter fewer leads
                    // the text: with length 3 and place 1 the input "//a" must become "\/\/a".
                    expected = QString(at - 1, QLatin1Char('a')) + QStringLiteral("\\/") + kind.escaped
                        + QString(length - at - 1, QLatin1Char('a'));
                    EXPECT_EQ(NSStringJSONEscape::escapeForJSON(input), expected);
                }
            }
        }
    }
}

TEST(LogWriterTest, WritesIndentedJSONInSortOrderByteForByte)
{
    // Keys are added against their sort order so that the map's own order
    // cannot pass for the sort.
    const auto root = objectWith({
        { "changes",
            objectWith({ { "bi:com.example.app",
                objectWith({ { "moved to trash",
                                 arrayWith({ objectWith({ { "original path", text("/Applications/App.app"), 2 },
                                     { "path in trash", text("/Users/u/.Trash/App.app"), 1 } }) }),
                                 3 },
                    { "removed", arrayWith({ text("/Users/u/Library/Caches/com.example.app") }), 2 } }),
                JObject::NoSortOrder } }),
            3 },
        { "application", text("Brisko v1.0 (100)"), 1 },
        { "date", text("2024-05-06 07:08:09 UTC"), 2 },
    });
    // The order numbers decide: application (1), date (2), then changes (3), though changes was
    // added first. In the group, removed (2) comes before moved to trash (3) in the same way. Each
    // level of nesting adds one step of two spaces.
    const QString expected = "{\n"
                             "  \"application\": \"Brisko v1.0 (100)\",\n"
                             "  \"date\": \"2024-05-06 07:08:09 UTC\",\n"
                             "  \"changes\": {\n"
                             "    \"bi:com.example.app\": {\n"
                             "      \"removed\": [\n"
                             "        \"\\/Users\\/u\\/Library\\/Caches\\/com.example.app\"\n"
                             "      ],\n"
                             "      \"moved to trash\": [\n"
                             "        {\n"
                             "          \"path in trash\": \"\\/Users\\/u\\/.Trash\\/App.app\",\n"
                             "          \"original path\": \"\\/Applications\\/App.app\"\n"
                             "        }\n"
                             "      ]\n"
                             "    }\n"
                             "  }\n"
                             "}";
    const QString written = writeJSON(root);
    EXPECT_EQ(written, expected);

    // Reading the text back shows that an escaped slash is only another spelling: the path returns
    // with plain slashes.
    QJsonDocument document;
    ASSERT_EQ(parse(written, &document), QJsonParseError::NoError);
    const QJsonObject group = document.object()["changes"].toObject()["bi:com.example.app"].toObject();
    EXPECT_EQ(group["moved to trash"].toArray()[0].toObject()["original path"].toString(), "/Applications/App.app");
}

TEST(LogWriterTest, LongArraysAreWrittenWholeAndInOrder)
{
    // A removal logs thousands of records in one array. Each element's
    // text is made here by hand: a record object (with a short array in
    // it) or a path; lengths around every way an array may be cut.
    const auto element = [](std::size_t index, const QString& prefix, const QString& step) {
        // The quotes in the path make each element need escapes of two kinds, for slashes and for
        // quotes.
        const QString path = QStringLiteral("/Users/u/Library/Caches/item %1 \"q\"").arg(index);
        const QString escaped = QStringLiteral("\\/Users\\/u\\/Library\\/Caches\\/item %1 \\\"q\\\"").arg(index);
        // Elements 1 and 2 are plain texts, 0 and 3 are objects, and so on, so both shapes occur
        // throughout the array. The prefix is not part of the returned text for the first line;
        // the caller puts it there.
        if (index % 3 != 0)
            return std::make_pair(text(path), QStringLiteral("\"") + escaped + QLatin1Char('"'));
        // Members of the record lie one step deeper than the record, and the entry of its short
        // array two steps deeper. The closing brace returns to the prefix.
        const QString inner = prefix + step;
        const QString value = QStringLiteral("{\n") + inner + QStringLiteral("\"path\": \"") + escaped
            + QStringLiteral("\",\n") + inner + QStringLiteral("\"parts\": [\n") + inner + step
            + QStringLiteral("\"%1\"\n").arg(index) + inner + QStringLiteral("]\n") + prefix + QLatin1Char('}');
        // The conversion to the base pointer gives both returns of the lambda the same pair type,
        // which its deduced return type requires.
        return std::make_pair(
            std::shared_ptr<JValue>(objectWith({ { "path", text(path), 1 }, { "parts", arrayWith({ text(QString::number(index)) }), 2 } })),
            value);
    };
    for (const QString& step : { QStringLiteral("  "), QStringLiteral("\t") }) {
        // The lengths lie just below, at and just above 2048, and 5000 is more than twice that
        // without being a multiple of it. An element lost, doubled or misplaced at a cut would
        // change the text.
        for (const std::size_t count : { std::size_t(2047), std::size_t(2048), std::size_t(2049), std::size_t(5000) }) {
            auto array = std::make_shared<JArray>();
            QString expected = QStringLiteral("{\n") + step + QStringLiteral("\"removed\": [\n");
            for (std::size_t index = 0; index < count; ++index) {
                // Elements are two levels deep, inside the array that is inside the root object,
                // hence a prefix of two steps.
                const auto [value, written] = element(index, step + step, step);
                array->addValue(value);
                // A comma follows each element but the last, so a cut in the array must neither
                // drop the comma at its edge nor add one at the end.
                expected += step + step + written + (index + 1 < count ? QStringLiteral(",\n") : QStringLiteral("\n"));
            }
            expected += step + QStringLiteral("]\n}");
            EXPECT_EQ(writeJSON(objectWith({ { "removed", array, 1 } }), step), expected)
                << count << " elements, step \"" << step.toStdString() << '"';
        }
    }
}

TEST(LogWriterTest, SmallShapesAsTheFormatDescribesThem)
{
    // An empty object or array still breaks the line and closes one step deeper than the line it
    // opened on: at the root after two spaces, under the key "o" after four. Without an
    // indentation the line breaks stay and only the leading space goes.
    const struct {
        const char* name;
        std::shared_ptr<JValue> value;
        QString indentation;
        QString expected;
    } cases[] = {
        { "object and array", objectWith({ { "b", arrayWith({ text("1"), text("2") }), 2 }, { "a", text("x"), 1 } }),
            "  ", "{\n  \"a\": \"x\",\n  \"b\": [\n    \"1\",\n    \"2\"\n  ]\n}" },
        { "empty object", std::make_shared<JObject>(), "  ", "{\n  }" },
        { "empty array", std::make_shared<JArray>(), "  ", "[\n  ]" },
        { "nested empty", objectWith({ { "o", std::make_shared<JObject>(), 1 } }), "  ", "{\n  \"o\": {\n    }\n}" },
        { "tab indentation", arrayWith({ text("a") }), "\t", "[\n\t\"a\"\n]" },
        { "no indentation", arrayWith({ text("a"), text("b") }), QString(), "[\n\"a\",\n\"b\"\n]" },
        { "escaped key", objectWith({ { "a/b\t", text("v"), 1 } }), "  ", "{\n  \"a\\/b\\t\": \"v\"\n}" },
        // Values with nothing to write stay valid JSON as null.
        { "bare value entry", objectWith({ { "k", std::make_shared<JValue>(), 1 } }), "  ", "{\n  \"k\": null\n}" },
        { "text without text", arrayWith({ text("a"), std::make_shared<JTextValue>(), text("b") }), "  ",
            "[\n  \"a\",\n  null,\n  \"b\"\n]" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString written = writeJSON(c.value, c.indentation);
        EXPECT_EQ(written, c.expected);
        // Comparing with the expected text alone would not show that the expected text is itself
        // valid, so each shape is parsed as well.
        EXPECT_EQ(parse(written), QJsonParseError::NoError) << written.toStdString();
    }
}

TEST(LogWriterTest, EveryTextSurvivesAsValidJSON)
{
    // Every code unit below U+0080 and a few beyond, in keys and values.
    QString all;
    // The 128 units run from NUL to U+007F and so include the control characters, the quote and
    // the backslash. NUL does not end the text, as QString carries its own length.
    for (char16_t unit = 0; unit < 0x80; ++unit)
        all += QChar(unit);
    all += QString::fromUtf8("\u00e9\u2028\u2029\U0001F600");
    auto root = std::make_shared<JObject>();
    root->setValue(text(all), all);
    // The second text is a backslash followed by u0041, six characters. It must come back as those
    // six and not as the letter A, which it would if the backslash were left unescaped.
    root->setValue(arrayWith({ text(all), text("\\u0041") }), "array");
    const QString written = writeJSON(root);
    QJsonDocument document;
    ASSERT_EQ(parse(written, &document), QJsonParseError::NoError) << written.toStdString();
    EXPECT_EQ(document.object()[all].toString(), all);
    EXPECT_EQ(document.object()["array"].toArray()[1].toString(), "\\u0041");
}

TEST(LogWriterTest, LineWriterWritesGroupsOfMarkedLines)
{
    // Each list holds entries that give no line. Under kept and removed only texts count, so the
    // object with /k2 and the text without text are passed over. Under moved to trash only objects
    // with an original path count: /m2 is written without a second column, while the entry with
    // just a trash path and the plain text /m4 are left out.
    auto group = objectWith({
        { "kept", arrayWith({ text("/k1"), objectWith({ { "path", text("/k2"), 1 } }), text("/k3") }), 1 },
        { "removed", arrayWith({ text("/r1"), std::make_shared<JTextValue>() }), 2 },
        { "moved to trash",
            arrayWith({ objectWith({ { "original path", text("/m1"), 2 }, { "path in trash", text("/T/m1"), 1 } }),
                objectWith({ { "original path", text("/m2"), 2 } }),
                objectWith({ { "path in trash", text("/T/m3"), 1 } }), text("/m4") }),
            3 },
    });
    // A root entry that is a text, like application, gives no line. The empty object g2 still gets
    // its heading.
    auto root = objectWith({ { "g1", group, JObject::NoSortOrder },
        { "g2", std::make_shared<JObject>(), JObject::NoSortOrder }, { "application", text("skipped"), 1 } });
    // A star marks a group, "!" a kept path, "x" a removed one and "-" a moved one, with tabs
    // between the columns. An empty line closes each group, even one without entries.
    EXPECT_EQ(writeQLMX(root),
        "*\tg1\n"
        "!\t/k1\n"
        "!\t/k3\n"
        "x\t/r1\n"
        "-\t/m1\t/T/m1\n"
        "-\t/m2\n"
        "\n"
        "*\tg2\n"
        "\n");
    // Only an object at the root has groups to write: an array holding a group, or no value at
    // all, gives an empty text.
    EXPECT_EQ(writeQLMX(arrayWith({ group })), "");
    EXPECT_EQ(writeQLMX(nullptr), "");
}

namespace {

// Answers with whatever the test put in its two fields; a null string stands for no folder or no
// name. The providers do not keep their delegate alive, so the test has to hold it for as long as
// it writes.
class FolderDelegate : public WriteToFileProviderDelegate {
public:
    QString logFolderPathForWriteProvider(WriteToFileProvider&) override { return folder; }
    QString logFileNameForObject(
        const std::shared_ptr<JValue>&, const std::shared_ptr<Log>&, WriteToFileProvider&) override
    {
        return fileName;
    }
    QString folder;
    QString fileName;
};

// Runs a provider with a completion that writes the chunks and reports what
// the target file held while the command was still in use.
QByteArray provideAndWrite(WriteProvider& provider, const QStringList& chunks, const QString& path, bool* called)
{
    // Stays as it is if the provider never runs the completion, so a caller can tell that from an
    // empty or missing file.
    QByteArray duringWrite = "<not called>";
    *called = false;
    // The completion writes to this function's locals by reference, so it has to run before the
    // call returns.
    provider.provideWriteCommandForObject(nullptr, nullptr, [&](const WriteCommand& command) {
        *called = true;
        for (const QString& chunk : chunks)
            command(chunk);
        // A null chunk must be taken without harm and add nothing: the callers expect the file to
        // hold just the joined chunks.
        command(QString());
        // Read inside the completion, before the provider can finish its work, which is where the
        // two file providers differ.
        duringWrite = readFile(path);
    });
    return duringWrite;
}

} // namespace

TEST(LogWriterTest, FileProvidersCreateTheFolderAndWriteUTF8)
{
    const QString folder = QDir::homePath() + "/Library/Application Support/Test/Removed";
    const QString path = folder + "/run.log";
    for (bool atomic : { false, true }) {
        SCOPED_TRACE(atomic ? "atomic" : "piecewise");
        // Removes the parent folder as well, so that the provider has to create more than the last
        // folder of the path.
        QDir(QDir::homePath() + "/Library/Application Support/Test").removeRecursively();
        auto delegate = std::make_shared<FolderDelegate>();
        delegate->folder = folder;
        delegate->fileName = "run.log";
        std::unique_ptr<WriteToFileProvider> provider = atomic ? std::make_unique<AtomicWriteToFileProvider>(delegate)
                                                               : std::make_unique<WriteToFileProvider>(delegate);
        bool called = false;
        provideAndWrite(*provider, { "{", QString::fromUtf8("\u00e9\u65e5"), "}" }, path, &called);
        EXPECT_TRUE(called);
        // The characters beyond ASCII take two and three bytes in UTF-8, which with the braces
        // makes seven bytes in the file.
        EXPECT_EQ(readFile(path), QByteArray("{\xc3\xa9\xe6\x97\xa5}"));

        // An existing file: the piecewise provider empties it first, the
        // atomic one leaves it whole until the new text is complete.
        writeFile(path, "old content");
        const QByteArray during = provideAndWrite(*provider, { "new" }, path, &called);
        // Only the atomic provider promises what the file holds in the middle of a write, so the
        // piecewise one is not checked at this point.
        if (atomic) {
            EXPECT_EQ(during, "old content");
        }
        EXPECT_EQ(readFile(path), "new");
        if (!atomic) {
            writeFile(path, "old content");
            // The file is read before any chunk is written, so the empty result shows that the old
            // content went when the file was opened and that the file exists.
            provider->provideWriteCommandForObject(
                nullptr, nullptr, [&](const WriteCommand&) { EXPECT_EQ(readFile(path), ""); });
        }
    }
}

TEST(LogWriterTest, FileProvidersWriteNothingWithoutAPlainNameOrFolder)
{
    const QString base = QDir::homePath() + "/Library/Logs/Provider";
    // Each row lacks a folder or a file name that is a plain name. Names with a slash are refused
    // whether they lead up or down, and ".." is refused without one.
    const struct {
        const char* name;
        QString folder;
        QString fileName;
    } cases[] = {
        { "no folder", QString(), "a.log" },
        { "no name", base, QString() },
        { "empty name", base, "" },
        { "dot dot", base, ".." },
        { "climbs out", base, "../escaped.log" },
        { "subfolder", base, "sub/a.log" },
    };
    for (bool atomic : { false, true }) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (atomic ? " atomic" : ""));
            auto delegate = std::make_shared<FolderDelegate>();
            delegate->folder = c.folder;
            delegate->fileName = c.fileName;
            std::unique_ptr<WriteToFileProvider> provider = atomic
                ? std::make_unique<AtomicWriteToFileProvider>(delegate)
                : std::make_unique<WriteToFileProvider>(delegate);
            bool called = false;
            provider->provideWriteCommandForObject(nullptr, nullptr, [&](const WriteCommand&) { called = true; });
            // The refusal comes before the completion, so the caller never gets a command that
            // would write nowhere.
            EXPECT_FALSE(called);
        }
    }
    // The place that the "climbs out" name would reach from the base folder, one level above it.
    EXPECT_FALSE(QFile::exists(QDir::homePath() + "/Library/Logs/escaped.log"));

    // A provider whose delegate is gone writes nothing either.
    auto delegate = std::make_shared<FolderDelegate>();
    delegate->folder = base;
    delegate->fileName = "a.log";
    WriteToFileProvider provider(delegate);
    // Drops the only strong reference; the folder and name set above were good, so the missing
    // delegate alone stops the write.
    delegate.reset();
    bool called = false;
    provider.provideWriteCommandForObject(nullptr, nullptr, [&](const WriteCommand&) { called = true; });
    EXPECT_FALSE(called);
}

TEST(LogWriterTest, FileProviderStopsWhenTheFileCannotBeCreated)
{
    const QString folder = QDir::homePath() + "/Library/Logs/Blocked";
    ASSERT_TRUE(QDir().mkpath(folder + "/taken.log")); // a folder where the file should go
    auto delegate = std::make_shared<FolderDelegate>();
    delegate->folder = folder;
    delegate->fileName = "taken.log";
    WriteToFileProvider provider(delegate);
    bool called = false;
    // The piecewise provider opens its file before it runs the completion, so the failure shows as
    // a completion that is not called.
    provider.provideWriteCommandForObject(nullptr, nullptr, [&](const WriteCommand&) { called = true; });
    EXPECT_FALSE(called);
    AtomicWriteToFileProvider atomic(delegate);
    // For the atomic provider the test does not ask whether the completion ran, only that the
    // folder in the way is still there afterwards.
    atomic.provideWriteCommandForObject(nullptr, nullptr, [](const WriteCommand& command) { command("x"); });
    EXPECT_TRUE(QFileInfo(folder + "/taken.log").isDir());
}

namespace {
// Global because Qt takes the message handler as a plain function pointer, which cannot carry a
// reference to a local list.
QStringList g_messages;
void recordMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_messages.append(message);
}
} // namespace

TEST(LogWriterTest, SystemLogProviderPrintsOneMessage)
{
    g_messages.clear();
    const auto previous = qInstallMessageHandler(recordMessage);
    WriteToNSLogProvider provider;
    // The three chunks must end in a single message: they are joined under one heading, the null
    // chunk adds nothing, and the line break in the last one is kept.
    provider.provideWriteCommandForObject(nullptr, nullptr, [](const WriteCommand& command) {
        command("a");
        command(QString());
        command("b\n");
    });
    // Put back before the check, so that later messages go their usual way. The provider therefore
    // has to print before its call returns.
    qInstallMessageHandler(previous);
    EXPECT_EQ(g_messages, QStringList { "\nLog:\nab\n" });
}

namespace {

// Keeps what a log hands to its provider and gathers the written chunks in memory. The object
// stays null if the provider is never asked to write.
class RecordingProvider : public WriteProvider {
public:
    void provideWriteCommandForObject(
        const std::shared_ptr<JValue>& object, const std::shared_ptr<Log>&, const Completion& completion) override
    {
        receivedObject = object;
        // The command refers to this provider, so it may be used only while the provider lives.
        completion([this](const QString& chunk) { output += chunk; });
    }
    std::shared_ptr<JValue> receivedObject;
    QString output;
};

// Joins a JSON writer to the recording provider and can refuse a save by returning no root object.
// It counts how often it was asked, which separates a refused save from one that never got that
// far.
class TestDelegate : public WritableLogDelegate {
public:
    std::shared_ptr<WriteProvider> generateWriteProviderForLog(const std::shared_ptr<Log>&) override
    {
        return provider;
    }
    std::shared_ptr<JWriter> generateWriterForLog(const std::shared_ptr<Log>&) override
    {
        return std::make_shared<WriterToJSON>();
    }
    std::shared_ptr<JValue> prepareForWriteRootObject(
        const std::shared_ptr<JObject>& root, const std::shared_ptr<Log>&) override
    {
        ++prepared;
        return veto ? nullptr : root;
    }
    // The same provider is given out for each save, so the test can look at it afterwards.
    std::shared_ptr<RecordingProvider> provider = std::make_shared<RecordingProvider>();
    bool veto = false;
    // Atomic because the log may call the delegate on a thread other than the one that reads the
    // count.
    std::atomic<int> prepared { 0 };
};

// Adds a last change and waits until it has run; since changes run in order, whatever was asked
// for earlier is done by then. Returns false after 20 seconds. The promise is shared with the
// change, so one that runs after the wait was given up still has a promise to set.
bool drain(Log& log)
{
    auto done = std::make_shared<std::promise<void>>();
    auto future = done->get_future();
    log.modify([done](const std::shared_ptr<JObject>&) { done->set_value(); });
    return future.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
}

} // namespace

TEST(LogWriterTest, SaveWritesTheTreeAfterEveryEarlierChange)
{
    for (bool veto : { false, true }) {
        SCOPED_TRACE(veto ? "vetoed" : "written");
        auto delegate = std::make_shared<TestDelegate>();
        delegate->veto = veto;
        auto log = std::make_shared<WritableLog>(delegate);
        log->modify([](const std::shared_ptr<JObject>& root) { root->setValue(JTextValue::withText("1"), "a"); });
        // The save takes its place between the two changes: the text must hold "1", although "2"
        // has been asked for before the test waits.
        log->save();
        log->modify([](const std::shared_ptr<JObject>& root) { root->setValue(JTextValue::withText("2"), "a"); });
        ASSERT_TRUE(drain(*log));
        // One save asks the delegate once, also when the answer is a refusal; after a refusal the
        // provider gets no object and no text.
        EXPECT_EQ(delegate->prepared, 1);
        EXPECT_EQ(delegate->provider->output, veto ? QString() : QString("{\n  \"a\": \"1\"\n}"));
        EXPECT_EQ(delegate->provider->receivedObject != nullptr, !veto);
    }
    auto orphan = std::make_shared<WritableLog>();
    orphan->save(); // no delegate: nothing to do, nothing to crash
    EXPECT_TRUE(drain(*orphan));
}

TEST(LogWriterTest, ABatchOfRecordsMakesTheTreeOfTheSameRecordsOneByOne)
{
    // Thousands of records of every kind, interleaved, with and without
    // their full data: the batch makes its records on several threads.
    std::vector<Log::FileRecord> records;
    for (int index = 0; index < 3100; ++index) {
        Log::FileRecord record;
        record.configurator.path = QStringLiteral("/Users/u/Library/Caches/item %1").arg(index);
        // Every fifth record, from 0 on, carries its full data; the others save only the path.
        record.configurator.saveOnlyPathData = index % 5 != 0;
        record.configurator.size = uint64_t(index);
        record.configurator.isDirectory = index % 2 == 0;
        // The kinds take turns: record 3 was moved to the trash, 4 was removed and 5 was not
        // removed.
        record.kind = index % 3 == 0 ? Log::FileRecord::Kind::MovedToTrash
            : index % 3 == 1         ? Log::FileRecord::Kind::Removed
                                     : Log::FileRecord::Kind::NotRemoved;
        // A moved record whose index is also a multiple of 7, such as 0 or 21, keeps an empty new
        // path, so moves without a known place in the trash are covered too.
        if (record.kind == Log::FileRecord::Kind::MovedToTrash && index % 7 != 0)
            record.newPath = QStringLiteral("/Users/u/.Trash/item %1").arg(index);
        records.push_back(record);
    }
    // Puts an empty "changes" object into the log and returns a function that writes the tree when
    // called. The records are added between the two steps. The function refers to the log, which
    // must outlive it.
    const auto treeOf = [](Log& log) {
        log.modify([](const std::shared_ptr<JObject>& root) { root->setValue(std::make_shared<JObject>(), "changes"); });
        return [&log] {
            QString written;
            // The change fills a local by reference, so drain has to come before the return.
            log.modify([&written](const std::shared_ptr<JObject>& root) { written = writeJSON(root); });
            EXPECT_TRUE(drain(log));
            return written;
        };
    };
    const auto batch = std::make_shared<Log>();
    const auto writeBatch = treeOf(*batch);
    batch->inGroupWithIdFileRecords(QStringLiteral("bi:com.example.app"), records);
    const auto single = std::make_shared<Log>();
    const auto writeSingle = treeOf(*single);
    // Adds the same records in the same order, one call each, through the method that fits the
    // kind; a move passes its new path even when that is empty.
    for (const Log::FileRecord& record : records) {
        switch (record.kind) {
        case Log::FileRecord::Kind::NotRemoved:
            single->inGroupWithIdFileNotRemovedWithConfigurator(QStringLiteral("bi:com.example.app"), record.configurator);
            break;
        case Log::FileRecord::Kind::Removed:
            single->inGroupWithIdFileRemovedWithConfigurator(QStringLiteral("bi:com.example.app"), record.configurator);
            break;
        case Log::FileRecord::Kind::MovedToTrash:
            single->inGroupWithId(QStringLiteral("bi:com.example.app"), record.newPath, record.configurator);
            break;
        }
    }
    const QString fromBatch = writeBatch();
    EXPECT_EQ(fromBatch, writeSingle());
    // Record 3099 is a move, as 3099 is a multiple of 3 but not of 7, so its name occurs in the
    // original path and in the path in the trash. This shows that the last record is there, which
    // two equally incomplete trees would not.
    EXPECT_EQ(fromBatch.count(QStringLiteral("item 3099")), 2);
    EXPECT_TRUE(fromBatch.contains(QStringLiteral("\"path in trash\": \"\\/Users\\/u\\/.Trash\\/item 3\"")));
}

} // namespace LogWriterTestFile
