/*
 * Tests the builders that turn parts, paths, processes and application names into bash text. Some
 * tests compare the string from buildScript() directly. Others hand the builder to
 * TaskRunner::run, expect one result, and then look at what changed on real files and processes.
 * The compound tests depend on each part running in its own subshell, the kill tests on a process
 * being known by its id together with its start time. Files are written under /Applications and
 * /Users/Shared, and copies of /usr/bin/sleep serve as processes to find or kill, so those folders
 * must be writable.
 */
#include <gtest/gtest.h>

#include "Model/ScriptExecution/CompoundBashScript.h"
#include "Model/ScriptExecution/CustomBashScript.h"
#include "Model/ScriptExecution/EmptyBashScript.h"
#include "Model/ScriptExecution/LaunchAppBashScript.h"
#include "Model/ScriptExecution/PkillBashScript.h"
#include "Model/ScriptExecution/UnlockSystemLockedFilesScript.h"
#include "Platform/Foundation/FileFlags.h"
#include "Platform/Foundation/ProcessList.h"
#include "ScriptExecution/ScriptTestUtil.h"
#include "ScriptExecution/TaskRunner.h"

#include <QProcess>

namespace ScriptBuildersTestFile {

using Platform::FileFlags;
using ScriptTestUtil::writeFile;

namespace {

// Parts need no administrator rights unless a test asks for them, so a compound made of default
// parts must report that it needs none.
std::shared_ptr<CustomBashScript> script(const QString& text, bool admin = false)
{
    return std::make_shared<CustomBashScript>(text, admin);
}

// A builder that must be built on the main queue.
class MainQueueScript : public EmptyBashScript {
public:
    explicit MainQueueScript(QString text)
        : EmptyBashScript(false, false)
        , m_text(std::move(text))
    {
    }
    QString buildScript() override { return m_text; }

private:
    QString m_text;
};

// A copy of sleep inside an application bundle, so that it runs as that
// application.
QString makeSleepingApplication(const QString& name)
{
    const QString bundle = QStringLiteral("/Applications/") + name + QStringLiteral(".app");
    const QString executable = bundle + QStringLiteral("/Contents/MacOS/") + name;
    // The folder has to exist before the copy below, because QFile::copy creates no folders and
    // does not replace an existing file. For "Sleeper" the program ends up at
    // /Applications/Sleeper.app/Contents/MacOS/Sleeper.
    QDir().mkpath(bundle + QStringLiteral("/Contents/MacOS"));
    writeFile(bundle + QStringLiteral("/Contents/Info.plist"),
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
        "<key>CFBundleIdentifier</key><string>com.example.sleep</string></dict></plist>\n");
    QFile::copy(QStringLiteral("/usr/bin/sleep"), executable);
    // This replaces the whole mode with 0700. The execute bit must be in the list, or QProcess
    // could not start the copy.
    QFile::setPermissions(executable, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    return executable;
}

} // namespace

TEST(CompoundBashScript, JoinsItsPartsUnderNumberedHeaders)
{
    auto compound = CompoundBashScript::makeCompoundBashScript();
    EXPECT_TRUE(compound->isEmpty());
    // Without parts there is no text at all, not even the helper function and the final exit line
    // that surround real parts.
    EXPECT_EQ(compound->buildScript(), QString());
    compound->append(script(QStringLiteral("echo one")));
    compound->append(std::make_shared<MainQueueScript>(QStringLiteral("echo two")));
    compound->append(script(QStringLiteral("echo three")));
    EXPECT_FALSE(compound->isEmpty());
    EXPECT_FALSE(compound->requireAdminPrivileges());
    // One part has to be built on the main queue, yet the compound as a whole may still be built
    // in the background.
    EXPECT_TRUE(compound->allowBackgroundBuild());

    // Built by a task: the main-queue part is built there and the whole
    // still completes.
    const auto runner = TaskRunner::run(compound);
    // Three parts give one result, because they run as a single script and not as three tasks.
    ASSERT_EQ(runner->results.size(), 1u);
    EXPECT_TRUE(runner->result().isSuccess());
    // Building and running leave the list of parts as it was.
    EXPECT_EQ(compound->scripts().size(), 3);
}

TEST(CompoundBashScript, TextOfThreeParts)
{
    auto compound = CompoundBashScript::makeCompoundBashScript();
    compound->append(script(QStringLiteral("A")));
    // The empty part sits in the middle to show that it keeps its number and is not skipped, so
    // "part 2 of 3" always matches the order of the append calls.
    compound->append(script(QStringLiteral("")));
    compound->append(script(QStringLiteral("C\n")));
    // Filled by the thread below. The join() there makes sure the text is complete before the
    // checks read it.
    QString text;
    // Built off the main thread, as a task builds it.
    std::thread([&] { text = compound->buildScript(); }).join();
    // The function comes first because bash must have read its definition before the first part
    // ends and calls it.
    EXPECT_TRUE(text.startsWith(QStringLiteral("function brisko_part_ended () {\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("Part $part of 3 ended with status $status.")));
    // Each part stands in parentheses, so an exit inside it ends only that subshell, whose status
    // reaches the function as $?. The ":" gives an empty or comment-only part a command, since
    // bash rejects empty parentheses. A line feed always follows the text, so a closing comment
    // cannot swallow the ")"; that is why "C\n" leaves a blank line. The last line exits with the
    // recorded failure, or with 0 if there was none.
    EXPECT_TRUE(text.endsWith(QStringLiteral("# script 1 \n(\n:\nA\n)\nbrisko_part_ended $? 1\n"
                                             "# script 2 \n(\n:\n\n)\nbrisko_part_ended $? 2\n"
                                             "# script 3 \n(\n:\nC\n\n)\nbrisko_part_ended $? 3\n"
                                             "exit \"${brisko_failed_status:-0}\"\n")))
        << text.toStdString();
}

TEST(CompoundBashScript, FailsWhenAnyPartFailsAndSaysWhich)
{
    struct Case {
        QStringList parts;
        qint64 status; // of the whole: the first part that failed
        QStringList failedParts;
    };
    // In the third case part 1 ends with 1 and part 3 with 5: both are reported, but the whole
    // ends with 1, the earlier failure. In the last case the empty part and the comment count as
    // successes, because the ":" before them ends with 0.
    const Case cases[] = {
        { { "exit 3", "true" }, 3, { "Part 1 of 2 ended with status 3." } },
        { { "true", "exit 3" }, 3, { "Part 2 of 2 ended with status 3." } },
        { { "false", "true", "exit 5" }, 1,
            { "Part 1 of 3 ended with status 1.", "Part 3 of 3 ended with status 5." } },
        { { "true", "", "# a comment" }, 0, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.parts.join(QStringLiteral(", ")).toStdString());
        auto compound = CompoundBashScript::makeCompoundBashScript();
        for (const QString& part : c.parts)
            compound->append(script(part));
        const auto runner = TaskRunner::run(compound);
        ASSERT_EQ(runner->results.size(), 1u);
        const BashTaskExecutionResult& result = runner->result();
        EXPECT_EQ(result.isSuccess(), c.status == 0);
        QStringList messages;
        // The errors are optional, so a result that carries none is read as an empty list.
        for (const Platform::Error& error : result.errors.value_or(QList<Platform::Error>()))
            messages << error.localizedDescription();
        // The messages of the parts come first, in order, then one for the whole. For "exit 3",
        // "true" that is "Part 1 of 2 ended with status 3." followed by "The script ended with
        // status 3."
        const QStringList expected = c.status == 0
            ? QStringList()
            : c.failedParts + QStringList { QStringLiteral("The script ended with status %1.").arg(c.status) };
        EXPECT_EQ(messages, expected);
    }
}

TEST(CompoundBashScript, APartThatEndsItsShellLeavesTheNextPartsToRun)
{
    // A knowledge-base script ends as a script of its own may; the parts
    // after it (the kill of the applications to terminate, the unlock of
    // locked files) still run.
    const QString folder = QStringLiteral("/Users/Shared/compound");
    QDir().mkpath(folder);
    // "exec true" replaces the shell with another program, so nothing after it in the same shell
    // could run. The comment checks that the closing parenthesis is still seen.
    for (const QString& ending : { QStringLiteral("exit 0"), QStringLiteral("exit 4"), QStringLiteral("exec true"),
             QStringLiteral("# only a comment") }) {
        SCOPED_TRACE(ending.toStdString());
        const QString ran = folder + QStringLiteral("/ran");
        // A file left by the previous round would make the check at the end of this one pass
        // without the last part having run.
        QFile::remove(ran);
        auto compound = CompoundBashScript::makeCompoundBashScript();
        compound->append(script(ending));
        compound->append(script(QString()));
        compound->append(script(QStringLiteral("touch -- \"%1\"").arg(ran)));
        const auto runner = TaskRunner::run(compound);
        ASSERT_EQ(runner->results.size(), 1u);
        // The part that failed fails the whole, after the others ran.
        EXPECT_EQ(runner->result().isSuccess(), ending != QStringLiteral("exit 4"));
        EXPECT_TRUE(ScriptTestUtil::exists(ran));
    }
}

TEST(CompoundBashScript, NeedsAdministratorRightsOnceAnyPartDoes)
{
    // The single privileged part is placed first, in the middle and last in turn, so looking at
    // only one end of the list would not pass.
    for (int adminPart = 0; adminPart < 3; ++adminPart) {
        auto compound = CompoundBashScript::makeCompoundBashScript();
        for (int i = 0; i < 3; ++i)
            compound->append(script(QStringLiteral("true"), i == adminPart));
        EXPECT_TRUE(compound->requireAdminPrivileges()) << adminPart;
        compound->removeAllScripts();
        // The answer follows the parts held now: once the privileged part is removed, the need for
        // rights goes with it.
        EXPECT_FALSE(compound->requireAdminPrivileges());
        EXPECT_TRUE(compound->isEmpty());
    }
    auto compound = CompoundBashScript::makeCompoundBashScript();
    // The path is relative, so this part is refused, and the compound must pass that refusal on.
    compound->append(CustomBashScript::open(QStringLiteral("not/absolute")));
    EXPECT_TRUE(compound->scriptRefusal());
}

TEST(UnlockSystemLockedFilesScript, ClearsBothFlagsOfEveryPathEscaped)
{
    UnlockSystemLockedFilesScript unlock({ QStringLiteral("/p/a\"$b"), QStringLiteral("/q") });
    EXPECT_TRUE(unlock.requireAdminPrivileges());
    EXPECT_TRUE(unlock.allowBackgroundBuild());
    // Both commands name all paths. "|| failed=1" lets the second one run even if the first
    // failed, and the closing test turns the variable into the exit status: 0 only while it is
    // still empty. Inside the double quotes the quote and the dollar sign of a"$b are escaped,
    // giving a\"\$b.
    EXPECT_EQ(unlock.buildScript(),
        QStringLiteral("sudo chflags -h -- noschg \"/p/a\\\"\\$b\" \"/q\" || failed=1\n"
                       "sudo chflags -h -- nouchg \"/p/a\\\"\\$b\" \"/q\" || failed=1\n"
                       "[[ -z \"$failed\" ]]"));
    EXPECT_EQ(UnlockSystemLockedFilesScript({}).buildScript(), QString());
    // A ".." component is refused, as ShellPath does for a single path.
    EXPECT_TRUE(UnlockSystemLockedFilesScript({ QStringLiteral("/a/../b") }).scriptRefusal());
}

TEST(UnlockSystemLockedFilesScript, UnlocksRealFilesAsRoot)
{
    // The two names carry a space, quotes, a dollar sign and a leading dash, so the escaping is
    // tried on files that really exist.
    const QString locked = QStringLiteral("/Users/Shared/unlock/locked \"$x\"");
    const QString system = QStringLiteral("/Users/Shared/unlock/-system");
    ASSERT_TRUE(writeFile(locked, "l"));
    ASSERT_TRUE(writeFile(system, "s"));
    ASSERT_TRUE(FileFlags::setFlagsAtPath(locked, FileFlags::UserImmutable));
    // Only root may set schg. unshare --map-root-user starts the tool in a user namespace where
    // the caller appears as root, which lets an ordinary account prepare this file.
    ASSERT_EQ(ScriptTestUtil::run(QStringLiteral("unshare"),
                  { QStringLiteral("--map-root-user"), QStringLiteral("chflags"), QStringLiteral("schg,uchg"), system })
                  .status,
        0);
    const auto runner = TaskRunner::run(makeUnlockSystemLockedFilesScript({ locked, system }));
    ASSERT_EQ(runner->results.size(), 1u);
    EXPECT_TRUE(runner->result().isSuccess());
    // flagsAtPath gives an optional, and an empty one does not equal 0, so this also fails if the
    // flags cannot be read at all.
    EXPECT_EQ(FileFlags::flagsAtPath(locked), 0u);
    EXPECT_EQ(FileFlags::flagsAtPath(system), 0u);

    // A path that is gone fails the task.
    const auto missing = TaskRunner::run(makeUnlockSystemLockedFilesScript({ QStringLiteral("/Users/Shared/gone") }));
    EXPECT_FALSE(missing->result().isSuccess());
}

TEST(PkillBashScript, KillsOnlyTheProcessesStillRunningSinceTheyWereRecorded)
{
    QProcess sleeper;
    sleeper.start(QStringLiteral("/usr/bin/sleep"), { QStringLiteral("60") });
    ASSERT_TRUE(sleeper.waitForStarted());
    const QString pid = QString::number(sleeper.processId());

    // "12x" is not a number and "-1" is no id of a single process (kill takes it for every process
    // it may signal). Both are dropped, which leaves one record.
    auto pkill = PkillBashScript::initWithPIDs({ pid, QStringLiteral("12x"), QStringLiteral("-1") });
    ASSERT_EQ(pkill->processes().size(), 1);
    EXPECT_TRUE(pkill->requireAdminPrivileges());
    // The start time is recorded together with the id because the system reuses ids; only the pair
    // tells this process from a later one.
    const uint64_t startTime = pkill->processes().first().startTime;
    EXPECT_EQ(startTime, Platform::ProcessList::recordOfProcess(sleeper.processId())->startTime);
    EXPECT_TRUE(pkill->buildScript().contains(
        QStringLiteral("killIfStillRunning %1 %2 || failed=1\n").arg(pid).arg(startTime)));

    // The same id recorded with another start time is another process.
    auto stale = std::make_shared<PkillBashScript>(QList<PkillBashScript::Process> { { pid, startTime + 1 } });
    // With a start time one too high the script finds no match. It kills nothing and still
    // succeeds, since the recorded process counts as already gone.
    EXPECT_TRUE(TaskRunner::run(stale)->result().isSuccess());
    EXPECT_EQ(sleeper.state(), QProcess::Running);

    const auto killed = TaskRunner::run(pkill);
    EXPECT_TRUE(killed->result().isSuccess());
    // The state is asked first because waitForFinished() returns false for a process that QProcess
    // already knows has ended.
    ASSERT_TRUE(sleeper.state() == QProcess::NotRunning || sleeper.waitForFinished(5000));
    // Qt reports death by a signal as CrashExit. A sleep that had run out its 60 seconds would
    // give NormalExit.
    EXPECT_EQ(sleeper.exitStatus(), QProcess::CrashExit);

    EXPECT_EQ(PkillBashScript::initWithPIDs({})->buildScript(), QString());
    EXPECT_TRUE(PkillBashScript::initWithPIDs({ pid })->processes().isEmpty()); // it ended
}

TEST(PkillBashScript, KillsAProcessWhateverItsCommandNameHolds)
{
    // The kernel's command name is the executable's file name: a line break
    // in it splits the process's stat line, and ") " mimics its end.
    for (const QString& name :
        { QStringLiteral("two\nlines"), QStringLiteral("fake) S 1 2"), QStringLiteral("a) b\nc) d") }) {
        SCOPED_TRACE(name.toStdString());
        // With the name "fake) S 1 2" the stat line reads "pid (fake) S 1 2) S ...", so a reader
        // that stops at the first ") " takes the wrong fields for the state and the start time.
        // The names are shorter than the 15 characters Linux keeps, so none is cut.
        const QString executable = QStringLiteral("/Users/Shared/pkill/") + name;
        QDir().mkpath(QFileInfo(executable).path());
        ASSERT_TRUE(QFile::copy(QStringLiteral("/usr/bin/sleep"), executable));
        QFile::setPermissions(executable, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcess sleeper;
        sleeper.start(executable, { QStringLiteral("60") });
        ASSERT_TRUE(sleeper.waitForStarted());

        const auto pkill = PkillBashScript::initWithPIDs({ QString::number(sleeper.processId()) });
        ASSERT_EQ(pkill->processes().size(), 1);
        EXPECT_TRUE(TaskRunner::run(pkill)->result().isSuccess());
        // Success alone proves little here: a start time misread by the script would look like
        // another process, which is also reported as success. The process itself has to be seen to
        // end.
        const bool ended = sleeper.state() == QProcess::NotRunning || sleeper.waitForFinished(5000);
        EXPECT_TRUE(ended) << "reported killed, still running";
        if (!ended) {
            sleeper.kill();
            sleeper.waitForFinished();
        }
        // QFile::copy fails if the target exists, so a copy left behind would stop the next run at
        // its assertion.
        QFile::remove(executable);
    }
}

TEST(PkillBashScript, FindsRunningApplicationsByTheirExactName)
{
    const QString executable = makeSleepingApplication(QStringLiteral("Sleeper"));
    QProcess first;
    QProcess second;
    // Two processes of one application run at once, because a name must yield all of its processes
    // and not just the first.
    first.start(executable, { QStringLiteral("60") });
    second.start(executable, { QStringLiteral("60") });
    ASSERT_TRUE(first.waitForStarted() && second.waitForStarted());

    // The comparison respects case, so "sleeper" does not find "Sleeper".
    EXPECT_TRUE(PkillBashScript::initWithProcesses({ QStringLiteral("sleeper") })->processes().isEmpty());
    auto pkill = PkillBashScript::initWithProcesses({ QStringLiteral("Sleeper"), QStringLiteral("Other") });
    QStringList pids;
    for (const auto& process : pkill->processes())
        pids << process.pid;
    // Both lists are sorted as strings, so the check does not depend on the order in which
    // processes are found.
    pids.sort();
    QStringList expected { QString::number(first.processId()), QString::number(second.processId()) };
    expected.sort();
    EXPECT_EQ(pids, expected);
    // The kill script is only built in this test, never run, so the processes are ended here.
    first.kill();
    second.kill();
    first.waitForFinished();
    second.waitForFinished();
}

TEST(LaunchAppBashScript, OneOpenLinePerApplication)
{
    auto byName = LaunchAppBashScript::initWithNames({ QStringLiteral("Mail"), QStringLiteral("A \"B\"") });
    // Names go through "open -a" and paths, below, through "open --". Both are escaped for double
    // quotes, so A "B" becomes A \"B\".
    EXPECT_EQ(byName->buildScript(), QStringLiteral("open -a \"Mail\"\nopen -a \"A \\\"B\\\"\"\n"));
    auto byPath
        = LaunchAppBashScript::initWithPaths({ QStringLiteral("/Applications/A.app"), QStringLiteral("/B $x.app") });
    EXPECT_EQ(byPath->buildScript(), QStringLiteral("open -- \"/Applications/A.app\"\nopen -- \"/B \\$x.app\"\n"));
    EXPECT_EQ(LaunchAppBashScript::initWithNames({})->buildScript(), QString());
    EXPECT_TRUE(byName->requireAdminPrivileges());
    // A path has to be absolute; a relative one is refused.
    EXPECT_TRUE(LaunchAppBashScript::initWithPaths({ QStringLiteral("relative.app") })->scriptRefusal());
}

} // namespace ScriptBuildersTestFile
