#include <gtest/gtest.h>

#include "Core/PathsGenerator.h"
#include "Model/ScriptExecution/AppleScriptInBash.h"
#include "Model/ScriptExecution/BashTaskExecutionResult.h"
#include "Platform/Foundation/FileFlags.h"
#include "Platform/ServiceManagement/SessionLoginItemList.h"
#include "ScriptExecution/ScriptTestUtil.h"

#include <QProcessEnvironment>

namespace OsascriptToolTestFile {

using Platform::FileFlags;
using ScriptTestUtil::exists;
using ScriptTestUtil::readFile;
using ScriptTestUtil::writeFile;

namespace {

const QString kRoot = QStringLiteral("/Users/Shared/osascript");
const QString kLog = QStringLiteral("/Users/Shared/osascript-record.log");
// The marker a script task gives its run's record writers.
const QByteArray kMarker = "1b2c3d4e5f60718293a4b5c6d7e8f901";

QProcessEnvironment environment(const QString& denied = QString())
{
    QDir().mkpath(QFileInfo(kLog).path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("BRISKO_AUTOMATION_LOG"), kLog);
    env.insert(QStringLiteral("BRISKO_RECORD_MARK"), QString::fromLatin1(kMarker));
    if (!denied.isEmpty())
        env.insert(QStringLiteral("BRISKO_OSASCRIPT_DENY"), denied);
    return env;
}

// The script as the program sends it: a here-document fed to osascript.
ScriptTestUtil::Run runHereDocument(const QString& script, const QString& denied = QString())
{
    return ScriptTestUtil::bash(script.toUtf8(), environment(denied));
}

QString tryInTell(const char* application, const QStringList& lines)
{
    return AppleScriptInBash::makeScript([&](AppleScriptInBash& script) {
        script.tryCatch([&] {
            const auto body = [&] {
                for (const QString& line : lines)
                    script.appendLine(line);
            };
            if (QByteArray(application) == "Finder")
                script.tellFinder(body);
            else if (QByteArray(application) == "System Events")
                script.tellSystemEvents(body);
            else
                script.tellSystemPreferences(body);
        });
    });
}

QString trash()
{
    return PathsGenerator::GetInstance().buildTrashDirectory();
}

} // namespace

TEST(OsascriptTool, FinderDeletesTheListIntoTheTrashWithTheMacsNaming)
{
    ASSERT_TRUE(writeFile(kRoot + "/one/a.txt", "1"));
    ASSERT_TRUE(writeFile(kRoot + "/two/a.txt", "2"));
    ASSERT_TRUE(writeFile(kRoot + "/q\"uote\\d", "q"));
    const QString script = tryInTell("Finder",
        { "set filesToDelete to {}", "set posixFile to \"" + kRoot + "/one/a.txt\" as POSIX file",
            "set end of filesToDelete to posixFile", "set posixFile to \"" + kRoot + "/two/a.txt\" as POSIX file",
            "set end of filesToDelete to posixFile", "set posixFile to \"" + kRoot + "/q\\\"uote\\\\d\" as POSIX file",
            "set end of filesToDelete to posixFile", "with timeout of 3600 seconds",
            "set result to delete filesToDelete", "end timeout" });
    const auto result = runHereDocument(script);
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
    EXPECT_EQ(readFile(trash() + "/a.txt"), "1");
    EXPECT_EQ(readFile(trash() + "/a 2.txt"), "2");
    EXPECT_EQ(readFile(trash() + "/q\"uote\\d"), "q");
    EXPECT_FALSE(exists(kRoot + "/one/a.txt"));
}

TEST(OsascriptTool, ALockedItemIsRefusedUntilFinderUnlocksIt)
{
    const QString item = kRoot + "/locked.txt";
    ASSERT_TRUE(writeFile(item, "l"));
    ASSERT_TRUE(FileFlags::setFlagsAtPath(item, FileFlags::UserImmutable));
    const QStringList deleteLines = { "set filesToDelete to {}", "set posixFile to \"" + item + "\" as POSIX file",
        "set end of filesToDelete to posixFile", "set result to delete filesToDelete" };
    auto result = runHereDocument(tryInTell("Finder", deleteLines));
    EXPECT_EQ(result.status, 0); // caught and logged
    const auto errors = BashTaskExecutionResult::errorsFromOutput(result.err, kMarker);
    ASSERT_TRUE(errors);
    ASSERT_EQ(errors->size(), 1);
    EXPECT_TRUE(errors->first().localizedDescription().contains(QStringLiteral("locked"))) << result.err.toStdString();
    EXPECT_TRUE(exists(item));

    QStringList unlocking = { "set posixFile to \"" + item + "\" as POSIX file", "set fItem to item posixFile",
        "set locked of fItem to false" };
    result = runHereDocument(tryInTell("Finder", unlocking + deleteLines));
    EXPECT_EQ(result.status, 0);
    EXPECT_FALSE(result.err.contains("TQERROR")) << result.err.toStdString();
    EXPECT_FALSE(exists(item));
    EXPECT_EQ(FileFlags::flagsAtPath(trash() + "/locked.txt"), 0u);
}

TEST(OsascriptTool, ErrorsAreLoggedAsRecordsWithMultiLineLiterals)
{
    const QString script = tryInTell(
        "Finder", { "set posixFile to \"" + kRoot + "/missing\" as POSIX file", "set fItem to item posixFile" });
    const auto result = runHereDocument(script);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(QString::fromUtf8(result.err),
        QStringLiteral("%2TQERROR;1;-1728\nCan’t get item \"%1/missing\".\n%2TQERROREND\n")
            .arg(kRoot, QString::fromLatin1(kMarker)));
}

TEST(OsascriptTool, LogJoinsTextsAndEscapes)
{
    const auto result = ScriptTestUtil::run(QStringLiteral("osascript"),
        { QStringLiteral("-e"), QStringLiteral("log (\"a\\\\b\\\"c\\td\" & 42 & \"\nline\")") }, {}, environment());
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    EXPECT_EQ(result.err, "a\\b\"c\td42\nline\n");
}

TEST(OsascriptTool, ARefusalOfControlIsErrorMinus1743)
{
    const QString script = tryInTell("System Preferences", { "   set current pane to pane param", "activate" });
    const QString withParam = script.left(script.indexOf('\n') + 1) + "set param to \"com.apple.x\"\n"
        + script.mid(script.indexOf('\n') + 1);
    auto result = runHereDocument(withParam, QStringLiteral("System Preferences"));
    EXPECT_EQ(result.status, 0);
    const auto errors = BashTaskExecutionResult::errorsFromOutput(result.err, kMarker);
    ASSERT_TRUE(errors);
    EXPECT_EQ(errors->first().code(), -1743);
    EXPECT_FALSE(exists(kLog));

    // Not refused: the pane and the activation are recorded.
    result = runHereDocument(withParam, QStringLiteral("Finder"));
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
    EXPECT_EQ(readFile(kLog), "open x-apple.systempreferences:com.apple.x\nactivate System Preferences\n");
}

TEST(OsascriptTool, FinderOpensAndRevealsAndSystemPreferencesShowsAnAnchor)
{
    ASSERT_TRUE(QDir().mkpath(kRoot + "/folder"));
    const QString script = "set param to \"" + kRoot + "/folder\"\n"
        + tryInTell("Finder", { "   open (param as POSIX file)", "   reveal (param as POSIX file)", "activate" })
              .mid(QStringLiteral("osascript << 'EOF'\n").size());
    const auto result = runHereDocument(QStringLiteral("osascript << 'EOF'\n") + script);
    EXPECT_EQ(result.status, 0) << result.err.toStdString();
    const auto anchor = runHereDocument(tryInTell("System Preferences",
        { "   reveal anchor \"startupItemsPref\" of pane id \"com.apple.preferences.users\"", "activate" }));
    EXPECT_EQ(anchor.status, 0) << anchor.err.toStdString();
    EXPECT_EQ(readFile(kLog),
        ("open " + kRoot + "/folder\nreveal " + kRoot + "/folder\nactivate Finder\n"
            + "open x-apple.systempreferences:com.apple.preferences.users?startupItemsPref\nactivate System "
              "Preferences\n")
            .toUtf8());
}

TEST(OsascriptTool, SystemEventsDeletesALoginItemByName)
{
    ASSERT_EQ(Platform::SessionLoginItemList::appendItem(
                  { QUrl::fromLocalFile(QStringLiteral("/Applications/A.app")), QStringLiteral("A \"quoted\" item") }),
        0);
    ASSERT_EQ(Platform::SessionLoginItemList::appendItem(
                  { QUrl::fromLocalFile(QStringLiteral("/Applications/B.app")), QStringLiteral("B") }),
        0);
    const auto list = runHereDocument(tryInTell("System Events", { "   get the properties of every login item" }));
    EXPECT_EQ(list.status, 0) << list.err.toStdString();

    const QString remove = QStringLiteral("osascript << 'EOF'\nset param to \"A \\\"quoted\\\" item\"\n")
        + tryInTell("System Events", { "delete login item param" }).mid(QStringLiteral("osascript << 'EOF'\n").size());
    auto result = runHereDocument(remove);
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(result.err.isEmpty()) << result.err.toStdString();
    ASSERT_EQ(Platform::SessionLoginItemList::items().size(), 1);
    EXPECT_EQ(Platform::SessionLoginItemList::items().first().displayName, QStringLiteral("B"));

    result = runHereDocument(remove);
    const auto errors = BashTaskExecutionResult::errorsFromOutput(result.err, kMarker);
    ASSERT_TRUE(errors);
    EXPECT_EQ(errors->first().code(), -1728);
}

TEST(OsascriptTool, FailsLoudlyOnWhatItDoesNotKnow)
{
    const QStringList scripts = {
        "tell application \"Finder\"\nempty the trash\nend tell\n",
        "tell application \"Mail\"\nactivate\nend tell\n",
        "try\nset x to \"unterminated\nend try\n",
        "display dialog \"hello\"\n",
        "tell application \"Finder\"\nactivate\n",
        "log (undefinedVariable)\n",
    };
    for (const QString& script : scripts) {
        SCOPED_TRACE(script.toStdString());
        const auto result = ScriptTestUtil::run(QStringLiteral("osascript"), {}, script.toUtf8(), environment());
        EXPECT_EQ(result.status, 1);
        EXPECT_FALSE(result.err.isEmpty());
    }
    EXPECT_EQ(ScriptTestUtil::run(QStringLiteral("osascript"), { QStringLiteral("-x") }, "", environment()).status, 1);
}

} // namespace OsascriptToolTestFile
