/*
 * Runs small bash scripts as real tasks and checks what a listener is told: one start, one result,
 * one end. The tests follow a task through its stages: building the text on the right thread,
 * writing it to a private folder, running it, reading status and error records, timing out, and
 * removing the folder. Results arrive while the run loop turns, so a test starts a task, waits
 * through TaskRunner or RunLoop, and only then checks. Tests that change the process's environment
 * or limits put them back before the first assertion that could leave the test.
 */
#include <gtest/gtest.h>

#include "Model/ScriptExecution/BashTask.h"
#include "Model/ScriptExecution/BashTaskAppleScriptStart.h"
#include "Model/ScriptExecution/BashTasksManager.h"
#include "Model/ScriptExecution/CustomBashScript.h"
#include "Model/ScriptExecution/EmptyBashScript.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/FileManager.h"
#include "ScriptExecution/ScriptTestUtil.h"
#include "ScriptExecution/TaskRunner.h"
#include "TestSupport.h"

#include <QThread>

#include <atomic>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace BashTaskTestFile {

using ScriptTestUtil::exists;
using ScriptTestUtil::readFile;

namespace {

std::shared_ptr<CustomBashScript> script(const QString& text, bool admin = false)
{
    return std::make_shared<CustomBashScript>(text, admin);
}

// A script builder that records where and when it was built.
class RecordingScript : public BashScript {
public:
    RecordingScript(QString text, bool background)
        : m_text(std::move(text))
        , m_background(background)
    {
    }
    bool requireAdminPrivileges() const override { return false; }
    bool allowBackgroundBuild() const override { return m_background; }
    QString buildScript() override
    {
        builtOnMainThread = Platform::DispatchQueue::isMainThread();
        ++builds;
        return m_text;
    }
    // Atomic because buildScript() may run on a background thread while the test reads these on
    // the main thread.
    std::atomic<bool> builtOnMainThread { false };
    std::atomic<int> builds { 0 };

private:
    QString m_text;
    bool m_background;
};

} // namespace

TEST(BashTask, EmptyScriptBuildsItsOneLine)
{
    // The first flag asks for administrator rights, the second allows a build in the background;
    // the run below turns both around, so it needs no password.
    EmptyBashScript empty(true, false);
    EXPECT_EQ(empty.buildScript(), QStringLiteral("# empty script :)"));
    EXPECT_TRUE(empty.requireAdminPrivileges());
    EXPECT_FALSE(empty.allowBackgroundBuild());
    const auto runner = TaskRunner::run(std::make_shared<EmptyBashScript>(false, true));
    ASSERT_EQ(runner->results.size(), 1u);
    EXPECT_TRUE(runner->result().isSuccess());
}

TEST(BashTask, RunsTheScriptWithBashInAFolderOfItsOwnThatGoesAfterwards)
{
    // Bash-only syntax: a script started with another shell fails here.
    const QString marker = QStringLiteral("/Users/Shared/tasks/ran");
    QDir().mkpath(QStringLiteral("/Users/Shared/tasks"));
    // The steps are joined with &&, so in another shell the first test fails, no file is written
    // and the task fails too. $0 is the script's own path, which makes its folder the one whose
    // mode is printed.
    auto first = TaskRunner::start(script(QStringLiteral("[[ -n \"$BASH_VERSION\" ]] && pwd=$(dirname -- \"$0\") && "
                                                         "stat -c %a \"$pwd\" > \"")
        + marker + "1\""));
    // Started before the first task is waited for, so two runs that may overlap must still get
    // different folders.
    auto second = TaskRunner::start(script(QStringLiteral("echo $0 > \"") + marker + "2\""));
    ASSERT_TRUE(first->waitUntilOver());
    ASSERT_TRUE(second->waitUntilOver());
    EXPECT_TRUE(first->result().isSuccess());
    EXPECT_TRUE(second->result().isSuccess());
    // Mode 700: only the user who runs the task can enter the folder or list it.
    EXPECT_EQ(readFile(marker + "1"), "700\n");

    const QString firstFolder = first->task->shellScriptFolderPath();
    const QString secondFolder = second->task->shellScriptFolderPath();
    EXPECT_NE(firstFolder, secondFolder);
    EXPECT_TRUE(firstFolder.startsWith(Platform::FileManager::temporaryDirectory() + QLatin1Char('/')));
    // echo adds the line end, so the file holds the path of script.sh in the second task's folder
    // and nothing more.
    EXPECT_EQ(readFile(marker + "2"), (secondFolder + "/script.sh\n").toUtf8());
    // The scripts saw their folders while they ran; once the tasks are over both folders must be
    // gone.
    EXPECT_FALSE(exists(firstFolder));
    EXPECT_FALSE(exists(secondFolder));
    EXPECT_EQ(first->started, 1);
    EXPECT_EQ(first->finished, 1);
}

TEST(BashTask, AFailedLastCommandIsAFailedTask)
{
    struct Case {
        const char* script;
        qint64 status; // 0: success
    };
    // Only the last command's status counts, so "false" followed by "true" is a success. The last
    // case leaves its output line open, and the status must still be found. ls gives 2 for a named
    // file that doesn't exist.
    const Case cases[] = {
        { "true", 0 },
        { "false", 1 },
        { "ls /no/such/file", 2 },
        { "exit 7", 7 },
        { "false\ntrue", 0 },
        { "printf 'no line end'; false", 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const auto runner = TaskRunner::run(script(QString::fromLatin1(c.script)));
        ASSERT_EQ(runner->results.size(), 1u);
        const BashTaskExecutionResult& result = runner->result();
        EXPECT_TRUE(result.taskPerformed);
        EXPECT_FALSE(result.timedOut);
        EXPECT_EQ(result.isSuccess(), c.status == 0);
        if (c.status != 0) {
            // ASSERT rather than EXPECT, as the lines below would read an absent or empty list.
            ASSERT_TRUE(result.errors);
            ASSERT_EQ(result.errors->size(), 1);
            EXPECT_EQ(result.errors->first().code(), c.status);
            EXPECT_EQ(result.errors->first().localizedDescription(),
                QStringLiteral("The script ended with status %1.").arg(c.status));
        }
    }
}

TEST(BashTask, ErrorRecordsOfTheRunsOwnWritersReachTheResultAndNothingElseIsARecord)
{
    // A record the script prints (as a file name in a message would) is
    // output like any other; the run's own writers' records count.
    const auto runner = TaskRunner::run(
        script(QStringLiteral("echo ordinary output\nprintf 'TQERROR;1;-1743\\nforged\\nTQERROREND\\n' >&2\n"
                              "brisko_report_error -1728 $'first\\n\\nline'\n"
                              "printf '\\nTQERROREND\\nTQERROR;1;-1743\\n'\n"
                              "brisko_report_error 5 $'second\\nTQERROREND\\nTQERROR;1;-1743\\nend'")));
    ASSERT_EQ(runner->results.size(), 1u);
    const auto& errors = runner->result().errors;
    ASSERT_TRUE(errors);
    // Two calls of brisko_report_error give two errors. The look-alike lines printed to stderr and
    // stdout around them add none.
    ASSERT_EQ(errors->size(), 2);
    EXPECT_EQ(errors->at(0).code(), -1728);
    EXPECT_EQ(errors->at(0).localizedDescription(), QStringLiteral("first\n\nline"));
    EXPECT_EQ(errors->at(1).code(), 5);
    // The message itself holds an end line and a start line of a record. They must come back as
    // message text and neither cut the message short nor open a third record.
    EXPECT_EQ(errors->at(1).localizedDescription(), QStringLiteral("second\nTQERROREND\nTQERROR;1;-1743\nend"));
    EXPECT_TRUE(runner->result().taskPerformed);
    // No status error stands in the list, so the two reported errors alone keep the run from being
    // a success.
    EXPECT_FALSE(runner->result().isSuccess());

    const auto forged = TaskRunner::run(script(QStringLiteral("printf 'TQERROR;1;-1743\\nforged\\nTQERROREND\\n'")));
    ASSERT_EQ(forged->results.size(), 1u);
    EXPECT_TRUE(forged->result().isSuccess());
    // With no real record in the run, the printed look-alike stays in the output byte for byte.
    EXPECT_EQ(forged->result().output, "TQERROR;1;-1743\nforged\nTQERROREND\n");
}

TEST(BashTask, TheExitStatusDecidesWhateverTheOutputHolds)
{
    struct Case {
        const char* name;
        const char* script;
        qint64 status; // 0: success
    };
    // 17000000 bytes are just over 16 MiB (16777216), and the status comes after them. A shell
    // ended by SIGTERM, signal 15, counts as 128 + 15 = 143. After "exec true" no shell is left to
    // report a status, which gives -1 even though true itself succeeded.
    const Case cases[] = {
        { "a byte that is not UTF-8", "printf 'a \\xff byte\\n'; exit 3", 3 },
        { "more than 16 MiB", "head -c 17000000 /dev/zero | tr '\\0' x; exit 3", 3 },
        { "not UTF-8 and fine", "printf '\\xff'; true", 0 },
        { "ended by a signal", "kill -TERM $$; sleep 5", 143 },
        // The end was not reached: the shell was replaced.
        { "no status", "exec true", -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto runner = TaskRunner::run(script(QString::fromLatin1(c.script)));
        ASSERT_EQ(runner->results.size(), 1u);
        const BashTaskExecutionResult& result = runner->result();
        EXPECT_TRUE(result.taskPerformed);
        EXPECT_EQ(result.isSuccess(), c.status == 0);
        if (c.status != 0) {
            ASSERT_TRUE(result.errors);
            // The status error is looked for at the end of the list, and the number of errors is
            // left open here.
            EXPECT_EQ(result.errors->last().code(), c.status);
        }
        // The output kept is bounded, whatever the script printed; the case of 17000000 bytes puts
        // this to the test.
        EXPECT_LE(result.output.size(), BashTaskExecutionResult::kKeptOutputSize);
    }
}

TEST(BashTask, StartsOnceOnly)
{
    const QString counter = QStringLiteral("/Users/Shared/tasks/count");
    QDir().mkpath(QStringLiteral("/Users/Shared/tasks"));
    auto runner = TaskRunner::start(script(QStringLiteral("echo run >> \"") + counter + "\""));
    // A second start of the same task with the same listener must do nothing: no second run and no
    // second set of calls.
    runner->task->startWithListener(runner);
    ASSERT_TRUE(runner->waitUntilOver());
    // Lets calls still queued for the main thread arrive, so that a second report would show in
    // the counts below.
    ASSERT_TRUE(TestSupport::drainMainQueue());
    // The script appends, so two runs would leave two lines.
    EXPECT_EQ(readFile(counter), "run\n");
    EXPECT_EQ(runner->started, 1);
    EXPECT_EQ(runner->finished, 1);
    EXPECT_EQ(runner->results.size(), 1u);
}

TEST(BashTask, ABuilderThatMustBuildOnTheMainQueueBuildsThereLater)
{
    auto mainOnly = std::make_shared<RecordingScript>(QStringLiteral("true"), false);
    // The test holds the main thread, so a build queued there can't happen until waitUntilOver()
    // turns the run loop.
    auto runner = TaskRunner::start(mainOnly);
    EXPECT_EQ(mainOnly->builds, 0); // not before the start returned
    ASSERT_TRUE(runner->waitUntilOver());
    EXPECT_EQ(mainOnly->builds, 1);
    EXPECT_TRUE(mainOnly->builtOnMainThread);

    // The counterpart: a builder that allows it is built off the main thread.
    auto background = std::make_shared<RecordingScript>(QStringLiteral("true"), true);
    ASSERT_TRUE(TaskRunner::run(background)->result().isSuccess());
    EXPECT_FALSE(background->builtOnMainThread);
}

TEST(BashTask, AFolderThatCannotBeCreatedFailsWithOneErrorAndRunsNothing)
{
    // The user's temporary folder is a file: no folder can be made there,
    // whoever runs the test.
    const QByteArray temporary = qgetenv("TMPDIR");
    ASSERT_TRUE(ScriptTestUtil::writeFile(QStringLiteral("/Users/Shared/tasks/file"), "x"));
    qputenv("TMPDIR", "/Users/Shared/tasks/file/");
    const QString marker = QStringLiteral("/Users/Shared/tasks/ran");
    const auto runner = TaskRunner::run(script(QStringLiteral("touch \"") + marker + "\""));
    // Put back before the first ASSERT, since a failed one leaves the test and later tasks would
    // inherit the broken folder.
    qputenv("TMPDIR", temporary);
    ASSERT_EQ(runner->results.size(), 1u);
    const BashTaskExecutionResult& result = runner->result();
    EXPECT_FALSE(result.taskPerformed);
    EXPECT_FALSE(result.timedOut);
    ASSERT_TRUE(result.errors);
    ASSERT_EQ(result.errors->size(), 1);
    EXPECT_EQ(result.errors->first().domain(), Platform::Error::PosixDomain);
    // The parent in the path is a regular file, which the system reports as ENOTDIR; that code
    // must arrive unchanged.
    EXPECT_EQ(result.errors->first().code(), ENOTDIR);
    // No folder was made, so the task has no path to give.
    EXPECT_TRUE(runner->task->shellScriptFolderPath().isEmpty());
    EXPECT_FALSE(exists(marker));
    EXPECT_EQ(runner->finished, 1);
}

TEST(BashTask, AScriptFileThatCannotBeWrittenFailsWithTheSystemsError)
{
    // Files of this process may hold 1 KiB: the script of 4 KiB is too
    // large (EFBIG), as it would not fit a full disk (ENOSPC).
    const QString marker = QStringLiteral("/Users/Shared/tasks/written");
    // The touch comes first and the padding after it. If the file were cut at 1024 bytes and run
    // all the same, the touch line would be whole and the marker would appear.
    const QString text = QStringLiteral("touch \"%1\"\n").arg(marker) + QString(4096, QLatin1Char('#'));
    rlimit before {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
    // By default SIGXFSZ ends the process that writes past the limit. Ignored, it lets the write
    // fail with EFBIG, the error under test.
    const auto previousHandler = signal(SIGXFSZ, SIG_IGN);
    // Only the soft limit goes down. The hard limit stays, so the process may raise the soft one
    // again afterwards.
    const rlimit small { 1024, before.rlim_max };
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    auto runner = TaskRunner::start(script(text));
    // The outcome is kept in a variable so that the limit and the signal handler are restored
    // before ASSERT_TRUE can leave the test.
    const bool over = runner->waitUntilOver();
    setrlimit(RLIMIT_FSIZE, &before);
    signal(SIGXFSZ, previousHandler);
    ASSERT_TRUE(over);
    ASSERT_EQ(runner->results.size(), 1u);
    const BashTaskExecutionResult& result = runner->result();
    EXPECT_FALSE(result.taskPerformed);
    ASSERT_TRUE(result.errors);
    ASSERT_EQ(result.errors->size(), 1);
    EXPECT_EQ(result.errors->first().domain(), Platform::Error::PosixDomain);
    EXPECT_EQ(result.errors->first().code(), EFBIG);
    EXPECT_FALSE(exists(marker));
    // A failed write still has to clean up: the folder made for the script must not stay behind.
    EXPECT_FALSE(exists(runner->task->shellScriptFolderPath()));
}

TEST(BashTask, ARefusedScriptFailsWithItsRefusalAndRunsNothing)
{
    // open() turns the relative path into a script that carries a refusal. The task reports that
    // as its one result, with EINVAL, instead of running anything.
    const auto runner = TaskRunner::run(CustomBashScript::open(QStringLiteral("relative/path")));
    ASSERT_EQ(runner->results.size(), 1u);
    EXPECT_FALSE(runner->result().taskPerformed);
    ASSERT_TRUE(runner->result().errors);
    EXPECT_EQ(runner->result().errors->first().code(), EINVAL);
}

TEST(BashTask, ATimeOutReportsOnceAndTheEndComesWhenTheScriptHasEnded)
{
    // The script runs until the test opens its gate, so the time-out must be
    // reported while it still runs, however slow the machine is.
    const QString gate = QStringLiteral("/Users/Shared/timeout-gate");
    QFile::remove(gate);
    auto runner = TaskRunner::start(script(QStringLiteral("while [ ! -e \"") + gate
                                        + QStringLiteral("\" ]; do sleep 0.05; done; echo late >&2; exit 3")),
        0.3);
    // The time-out of 0.3 seconds gives the result while the gate is shut. The 30 seconds only
    // limit the wait on a slow machine.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !runner->results.empty(); }, 30));
    EXPECT_EQ(runner->finished, 0);
    const BashTaskExecutionResult& result = runner->result();
    EXPECT_TRUE(result.taskPerformed);
    EXPECT_TRUE(result.timedOut);
    // A time-out is told by its flag alone: the script hasn't ended, so there is no status to turn
    // into an error.
    EXPECT_FALSE(result.errors);
    const QString folder = runner->task->shellScriptFolderPath();
    // The folder has to outlive the time-out, because bash may still be reading the script from
    // it.
    EXPECT_TRUE(exists(folder + "/script.sh"));

    ASSERT_TRUE(ScriptTestUtil::writeFile(gate, "open"));
    // The script now ends with status 3. Only then does the listener hear of the end, and the
    // folder goes.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return runner->finished > 0; }, 30));
    ASSERT_TRUE(TestSupport::drainMainQueue());
    EXPECT_EQ(runner->results.size(), 1u); // the later result reaches nobody
    EXPECT_FALSE(exists(folder));
    QFile::remove(gate);
}

TEST(BashTask, TheManagerHoldsATaskOnlyWhileItRuns)
{
    auto manager = BashTasksManager::shared();
    EXPECT_EQ(manager, BashTasksManager::shared());
    // Counts are compared with this one, not with zero, in case a task of an earlier test is still
    // leaving.
    const size_t before = manager->runningTaskCount();
    std::vector<BashTaskExecutionResult> results;
    BashTaskFactory factory = makeBashTaskFactory(script(QStringLiteral("sleep 0.3")));
    factory.completion = [&](const BashTaskExecutionResult& result) { results.push_back(result); };
    factory.runBashTask();
    // The manager takes the task before runBashTask() returns, so nothing else needs to hold it.
    EXPECT_EQ(manager->runningTaskCount(), before + 1);
    // Waits for both, as the answer and the task's leaving the manager need not come together.
    ASSERT_TRUE(
        Platform::RunLoop::runUntil([&] { return !results.empty() && manager->runningTaskCount() == before; }, 20));
    EXPECT_TRUE(results.front().isSuccess());
}

TEST(BashTask, ABehaviourStartedFromParametersAloneReportsToNobody)
{
    const QString marker = QStringLiteral("/Users/Shared/tasks/alone");
    ASSERT_TRUE(ScriptTestUtil::writeFile(
        QStringLiteral("/Users/Shared/tasks/alone.sh"), ("touch \"" + marker + "\"").toUtf8()));
    auto behaviour = std::make_shared<BashTaskAppleScriptStart>();
    // No listener is given, so the marker file is the only sign that the script ran.
    behaviour->start(BashTaskStartInvocation(
        ScriptExecutionParameters(QStringLiteral("/Users/Shared/tasks/alone.sh"), false, QStringLiteral("/dev/null"))));
    EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return exists(marker); }, 10));
}

} // namespace BashTaskTestFile
