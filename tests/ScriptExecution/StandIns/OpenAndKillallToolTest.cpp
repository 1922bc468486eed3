#include <gtest/gtest.h>

#include "ScriptExecution/ScriptTestUtil.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace OpenAndKillallToolTestFile {

using ScriptTestUtil::readFile;
using ScriptTestUtil::run;

namespace {

const QString kLog = QStringLiteral("/Users/Shared/open-record.log");

QProcessEnvironment recording()
{
    QDir().mkpath(QFileInfo(kLog).path());
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("BRISKO_AUTOMATION_LOG"), kLog);
    return env;
}

} // namespace

TEST(OpenTool, RecordsWhatItIsAskedToOpen)
{
    ASSERT_TRUE(QDir().mkpath(QStringLiteral("/Applications/Mail.app/Contents")));
    ASSERT_TRUE(ScriptTestUtil::writeFile(QStringLiteral("/Users/Shared/-file $x.txt"), "f"));
    EXPECT_EQ(run("open", { "-a", "Mail" }, {}, recording()).status, 0);
    EXPECT_EQ(run("open", { "--", "/Users/Shared/-file $x.txt" }, {}, recording()).status, 0);
    EXPECT_EQ(run("open", { "-a", "Mail", "/Users/Shared/-file $x.txt" }, {}, recording()).status, 0);
    EXPECT_EQ(
        readFile(kLog), "open -a Mail\nopen /Users/Shared/-file $x.txt\nopen -a Mail /Users/Shared/-file $x.txt\n");

    EXPECT_EQ(run("open", { "-a", "Nowhere" }, {}, recording()).status, 1);
    EXPECT_EQ(run("open", { "/Users/Shared/missing" }, {}, recording()).status, 1);
    EXPECT_EQ(run("open", { "-R", "/Users/Shared" }, {}, recording()).status, 1);
    EXPECT_EQ(run("open", {}, {}, recording()).status, 1);
}

TEST(OpenTool, ThePaneOfAnAddressIsRecordedWhereNothingCanShowIt)
{
    QFile::remove(kLog);
    EXPECT_EQ(run("open", { "x-apple.systempreferences:com.apple.x?Privacy" }, {}, recording()).status, 0);
    EXPECT_EQ(readFile(kLog), "open x-apple.systempreferences:com.apple.x?Privacy\n");
    // After "--" it is a path like any other.
    EXPECT_EQ(run("open", { "--", "x-apple.systempreferences:com.apple.x" }, {}, recording()).status, 1);

    // Without a test's record: the stand-ins' own, in the Mac's logs.
    const QString record = QDir::homePath() + QStringLiteral("/Library/Logs/Automation stand-ins.log");
    QFile::remove(record);
    EXPECT_EQ(run("open", { "x-apple.systempreferences:com.apple.preferences.users?startupItemsPref" }).status, 0);
    EXPECT_EQ(readFile(record), "open x-apple.systempreferences:com.apple.preferences.users?startupItemsPref\n");
}

TEST(KillallTool, EndsTheUsersProcessesByNameAndKnowsThePreferencesDaemon)
{
    EXPECT_EQ(run("killall", { "cfprefsd" }).status, 0);
    QProcess sleeper;
    sleeper.start(QStringLiteral("/usr/bin/sleep"), { QStringLiteral("60") });
    ASSERT_TRUE(sleeper.waitForStarted());
    EXPECT_EQ(run("killall", { "sleep" }).status, 0);
    ASSERT_TRUE(sleeper.waitForFinished(5000));
    EXPECT_EQ(sleeper.exitStatus(), QProcess::CrashExit);
    const auto none = run("killall", { "no-such-process" });
    EXPECT_EQ(none.status, 1);
    EXPECT_FALSE(none.err.isEmpty());
}

} // namespace OpenAndKillallToolTestFile
