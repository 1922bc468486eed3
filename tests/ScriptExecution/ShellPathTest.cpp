/*
 * Checks how a path is written into a bash or AppleScript string, and which paths are refused
 * beforehand. The shell form is compared as text and then given to the real bash, which must name
 * the same file and run nothing hidden in its name. The AppleScript form is checked inside a
 * here-document, where a line feed in a path could otherwise end the document early. The last test
 * covers the exact spelling of two names the Finder uses for its own files.
 */
#include <gtest/gtest.h>

#include "Model/ScriptExecution/ShellPath.h"
#include "Model/ScriptExecution/ShellPathUtil.h"
#include "ScriptExecution/ScriptTestUtil.h"

namespace ShellPathTestFile {

using ScriptTestUtil::bash;
using ScriptTestUtil::writeFile;

namespace {

const QString kRoot = QStringLiteral("/Users/Shared/quoting");

// Names that would end a word, start a command, expand or end a
// here-document if any character of them were not kept literal.
const QStringList kAwkwardNames = {
    QStringLiteral("plain name.txt"),
    QStringLiteral("quote\" and 'single'"),
    QStringLiteral("back\\slash\\"),
    QStringLiteral("dollar $(touch RAN) ${HOME} $HOME $$"),
    QStringLiteral("back`touch RAN`quote"),
    QStringLiteral("line\nfeed"),
    QStringLiteral("line\nEOF\nafter"),
    QStringLiteral("-leading dash"),
    QStringLiteral("tab\there !bang *star ?mark [x]"),
    QStringLiteral("Ünïcødé ✓ 名前"),
};

} // namespace

TEST(ShellPath, FormsOfTheSpecialCharacters)
{
    struct Case {
        QString path;
        // The text between the double quotes; quoted() adds the quotes around it.
        QString value;
        QString appleScript;
    };
    // For the shell only the backslash, double quote, dollar sign and backquote gain a backslash,
    // as parentheses and line feeds are already literal inside double quotes. AppleScript leaves $
    // and ` alone but has line feed, return and tab written as \n, \r and \t. The pair \" becomes
    // \\\": each character is escaped once, and an added backslash is not escaped again.
    const Case cases[] = {
        { "/Users/me/plain.txt", "/Users/me/plain.txt", "/Users/me/plain.txt" },
        { "a\"b", "a\\\"b", "a\\\"b" },
        { "a\\b", "a\\\\b", "a\\\\b" },
        { "a$(b)", "a\\$(b)", "a$(b)" },
        { "a`b`", "a\\`b\\`", "a`b`" },
        { "a\nb", "a\nb", "a\\nb" },
        { "a\rb\tc", "a\rb\tc", "a\\rb\\tc" },
        { "\\\"", "\\\\\\\"", "\\\\\\\"" },
        { "", "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const ShellPath path(c.path);
        EXPECT_EQ(path.value(), c.value);
        EXPECT_EQ(path.quoted(), QLatin1Char('"') + c.value + QLatin1Char('"'));
        EXPECT_EQ(path.appleScriptValue(), c.appleScript);
        EXPECT_EQ(ShellPathUtil::shelledPath(c.path), path.quoted());
    }
}

TEST(ShellPath, QuotedNamesReachTheShellLiterallyAndRunNothing)
{
    for (const QString& name : kAwkwardNames) {
        SCOPED_TRACE(name.toStdString());
        const QString path = kRoot + QLatin1Char('/') + name;
        ASSERT_TRUE(writeFile(path, "x"));
        // "-d" and "--" make ls treat the argument as one name. Its output goes to a pipe, not a
        // terminal, so the name comes back unquoted and can be compared directly.
        const auto listed = bash(("ls -d -- " + ShellPath(path).quoted()).toUtf8());
        EXPECT_EQ(listed.status, 0) << listed.err.toStdString();
        EXPECT_EQ(QString::fromUtf8(listed.out), path + QLatin1Char('\n'));
        // The child shell inherits the current directory, so a "touch RAN" that was executed from
        // one of the names would leave its file here.
        EXPECT_FALSE(ScriptTestUtil::exists(QDir::currentPath() + "/RAN"));
        ASSERT_TRUE(QFile::remove(path));
    }
}

TEST(ShellPath, AppleScriptFormKeepsAHereDocumentWhole)
{
    // The second line is exactly the delimiter used below. Written raw it would close the
    // document, and the rest would be run as commands.
    const QString path = QStringLiteral("/x/line\nEOF\n\"quoted\" \\ end");
    const QByteArray script
        = ("cat << 'EOF'\n\"" + ShellPath(path).appleScriptValue() + "\"\nEOF\necho after").toUtf8();
    const auto result = bash(script);
    EXPECT_EQ(result.status, 0);
    // The quoted 'EOF' stops the shell from expanding the body, so cat prints the form unchanged.
    // "after" shows that the document ended where it should.
    EXPECT_EQ(result.out, "\"" + ShellPath(path).appleScriptValue().toUtf8() + "\"\nafter\n");
}

TEST(ShellPath, RefusesWhatCannotStandForAPathExactly)
{
    // A NUL would cut the path short in a C string, U+FFFD marks characters lost in decoding, and
    // a lone surrogate has no UTF-8 form. None of these could name the file exactly.
    const QStringList refused = {
        QStringLiteral(""),
        QStringLiteral("relative/path"),
        QStringLiteral("/trailing/"),
        QStringLiteral("/a/../b"),
        QStringLiteral("/a/.."),
        QStringLiteral("/nul") + QChar(0) + QStringLiteral("inside"),
        QStringLiteral("/lossy\uFFFDname"),
        QString(QStringLiteral("/lone")) + QChar(0xD800),
    };
    for (const QString& path : refused) {
        SCOPED_TRACE(path.toStdString());
        const auto refusal = ShellPath::refusalForPath(path);
        ASSERT_TRUE(refusal);
        EXPECT_EQ(refusal->code(), EINVAL);
    }
    // "/" is allowed although it ends in a slash, and dots within a longer component are not a
    // step upwards. The emoji is a complete surrogate pair, unlike the lone half above.
    const QStringList accepted = { QStringLiteral("/"), QStringLiteral("/a/..b/c..d"), QStringLiteral("/a/.hidden"),
        QStringLiteral("/emoji \U0001F600") };
    for (const QString& path : accepted)
        EXPECT_FALSE(ShellPath::refusalForPath(path)) << path.toStdString();
    // A word need not be absolute and may contain "..", but lost characters still refuse it.
    EXPECT_FALSE(ShellPath::refusalForWord(QStringLiteral("any word, even relative/..")));
    EXPECT_TRUE(ShellPath::refusalForWord(QStringLiteral("lossy\uFFFD")));
    // One bad path refuses the whole list.
    EXPECT_TRUE(ShellPath::refusalForPaths({ QStringLiteral("/ok"), QStringLiteral("bad") }));
    EXPECT_FALSE(ShellPath::refusalForPaths({ QStringLiteral("/ok"), QStringLiteral("/fine") }));
}

TEST(ShellPath, FinderBookkeepingNames)
{
    EXPECT_TRUE(isIconFileName(QStringLiteral("Icon?")));
    EXPECT_TRUE(isIconFileName(QStringLiteral("Icon\r")));
    // The match covers the full name and its case: "Icon" needs exactly one more character, either
    // "?" or a carriage return.
    for (const char* name : { "Icon", "icon?", "ICON\r", "Icon?x", "Icon\rx", "" })
        EXPECT_FALSE(isIconFileName(QString::fromLatin1(name))) << name;
    EXPECT_TRUE(isDSStoreFileName(QStringLiteral(".DS_Store")));
    for (const char* name : { ".ds_store", ".DS_STORE", "DS_Store", ".DS_Store " })
        EXPECT_FALSE(isDSStoreFileName(QString::fromLatin1(name))) << name;
}

} // namespace ShellPathTestFile
