/*
 * Runs the packaged handler that starts a script as a separate task, with real processes, and
 * checks its answer and what it leaves behind. runHandler turns the manager's callback into a
 * HandlerRun by running the loop until the callback came. A successful reply names the started
 * process by id and start time; processOfReply takes it apart and BSDProcess tells whether that
 * process still runs. The application scripts folder is listed afterwards to see that a run
 * removed its own handler file, and one test follows a whole task through TaskRunner past its
 * time-out.
 */
#include <gtest/gtest.h>

#include "Model/ScriptExecution/AppleScriptsManager2.h"
#include "Model/ScriptExecution/AppleScriptsManager2Delegate.h"
#include "Model/ScriptExecution/BSDProcess.h"
#include "Model/ScriptExecution/BashTaskAppleScriptStart.h"
#include "Model/ScriptExecution/CustomBashScript.h"
#include "Model/ScriptExecution/ShellPath.h"
#include "Platform/Foundation/ProcessList.h"
#include "ScriptExecution/AdministratorPrompt.h"
#include "ScriptExecution/ScriptTestUtil.h"
#include "ScriptExecution/TaskRunner.h"
#include "TestSupport.h"

#include <QDir>

#include <chrono>
#include <sys/stat.h>
#include <unistd.h>

namespace PackagedHandlerTestFile {

using ScriptTestUtil::exists;
using ScriptTestUtil::readFile;
using ScriptTestUtil::writeFile;

namespace {

using Clock = std::chrono::steady_clock;

// Seconds as a fraction, from a steady clock, so that a change of the system time during a test
// does not shift the measured bounds.
double since(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// An empty success means that the callback has not come, which differs from false, an answer that
// the start failed.
struct HandlerRun {
    std::optional<bool> success;
    std::optional<Platform::AppleEventDescriptor> reply;
    std::optional<Platform::Error> failure;
};

// The arguments go by position: the script, a null string or "adm" for a run as administrator, a
// word these tests do not look at again, and the file that takes the output. Without a delegate
// nobody can be asked for access to the folder.
HandlerRun runHandler(const QStringList& arguments, std::shared_ptr<AppleScriptsManager2Delegate> delegate = nullptr)
{
    HandlerRun run;
    AppleScriptsManager2::shared().executeScript(AppleScript::separateTask, arguments, delegate,
        [&](bool success, const std::optional<Platform::AppleEventDescriptor>& reply,
            const std::optional<Platform::Error>& failure) {
            run.success = success;
            run.reply = reply;
            run.failure = failure;
        });
    // EXPECT and not ASSERT, since ASSERT returns without a value and does not compile in a
    // function that returns one. After a time-out success stays empty and the caller's comparison
    // fails too.
    EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return run.success.has_value(); }, 60));
    return run;
}

QStringList handlerFiles()
{
    // QDir::System is needed for links whose target does not exist: without it the dangling link
    // placed by one test would be missing from the count.
    return QDir(AppleScriptsManager2::applicationScriptsFolder()).entryList(QDir::Files | QDir::System);
}

// Grants access by making the folder writable again, or declines.
class AccessDelegate : public AppleScriptsManager2Delegate {
public:
    explicit AccessDelegate(bool grant)
        : m_grant(grant)
    {
    }
    void appleScriptsManagerNeedAccessToScriptsFolderWithFolder(
        const QString& folder, std::function<void(bool)> continueHandler) override
    {
        ++asked;
        askedFor = folder;
        // The folder has to be writable before continueHandler is called, because the handler may
        // be written again from within that call.
        if (m_grant)
            chmod(QFile::encodeName(folder).constData(), 0700);
        // Declining answers as well, with false, so that the run can end instead of waiting for a
        // decision.
        continueHandler(m_grant);
    }
    // Counts the questions, so a test can tell a single request from a repeated one.
    int asked = 0;
    QString askedFor;

private:
    bool m_grant;
};

} // namespace

TEST(PackagedHandler, StartsTheScriptAndAnswersItsProcessThenGoes)
{
    const QString folder = QStringLiteral("/Users/Shared/handler");
    // The chain prints only under bash, since BASH_VERSION must be set for it to go on. The second
    // of sleep keeps the process alive long enough for the check after the reply to find it
    // running.
    ASSERT_TRUE(writeFile(folder + "/script.sh", "[[ -n $BASH_VERSION ]] && echo out && echo err >&2 && sleep 1"));
    const auto run = runHandler({ folder + "/script.sh", QString(), QStringLiteral("unused"), folder + "/output.txt" });
    ASSERT_EQ(run.success, true);
    const auto process = BashTaskAppleScriptStart::processOfReply(run.reply);
    ASSERT_TRUE(process);
    EXPECT_TRUE(BSDProcess::isProcessRunning(process->first, process->second));
    EXPECT_TRUE(handlerFiles().isEmpty()); // deleted after its answer
    // The output is read only after the process has gone, when both lines are sure to have been
    // written.
    ASSERT_TRUE(Platform::RunLoop::runUntil(
        [&] { return !BSDProcess::isProcessRunning(process->first, process->second); }, 10));
    // Standard error ends up in the same file as standard output, in the order of writing.
    EXPECT_EQ(readFile(folder + "/output.txt"), "out\nerr\n");
}

TEST(PackagedHandler, AnEntryAlreadyInThePlaceOfTheHandlerIsNeverUsed)
{
    // A link and a file under the handler's plain name are left alone: each
    // run writes a file of its own.
    const QString folder = AppleScriptsManager2::applicationScriptsFolder();
    ASSERT_TRUE(QDir().mkpath(folder));
    // Were this file run in place of the handler, it would answer "1 1", a well-formed process id
    // and start time. That is why the reply is compared with this text below and success alone is
    // not enough.
    ASSERT_TRUE(writeFile(folder + "/startSeparateTask3.scpt", "#!/bin/sh\necho 1 1\n"));
    ASSERT_EQ(symlink("/nowhere", QFile::encodeName(folder + "/dangling.scpt").constData()), 0);
    ASSERT_TRUE(writeFile(QStringLiteral("/Users/Shared/handler/s.sh"), "true"));
    const auto run = runHandler(
        { QStringLiteral("/Users/Shared/handler/s.sh"), QString(), QStringLiteral("m"), QStringLiteral("/dev/null") });
    EXPECT_EQ(run.success, true);
    EXPECT_NE(run.reply->stringValue(), QStringLiteral("1 1"));
    // The two entries placed above are still there and the run's own file is gone; 3 would mean
    // that it was left behind, 1 that an entry was replaced or removed.
    EXPECT_EQ(handlerFiles().size(), 2);
}

TEST(PackagedHandler, AFailedStartAnswersFalse)
{
    ASSERT_THE_PROMPT_IS_ASKED();
    AdministratorPrompt::cancel();
    // The script's only effect is a file, so its absence at the end shows that none of the failed
    // starts ran it.
    ASSERT_TRUE(writeFile(QStringLiteral("/Users/Shared/handler/s.sh"), "touch /Users/Shared/handler/ran"));
    auto run = runHandler({ QStringLiteral("/Users/Shared/handler/s.sh"), QStringLiteral("adm"), QStringLiteral("m"),
        QStringLiteral("/dev/null") });
    EXPECT_EQ(run.success, false);
    EXPECT_FALSE(run.reply);
    ASSERT_TRUE(run.failure);
    EXPECT_EQ(run.failure->localizedDescription(), QStringLiteral("The administrator password was not given."));
    // Three wrong passwords say so.
    AdministratorPrompt::answerWithWrongPassword();
    run = runHandler({ QStringLiteral("/Users/Shared/handler/s.sh"), QStringLiteral("adm"), QStringLiteral("m"),
        QStringLiteral("/dev/null") });
    EXPECT_EQ(run.success, false);
    ASSERT_TRUE(run.failure);
    EXPECT_EQ(
        run.failure->localizedDescription(), QStringLiteral("The administrator password was refused three times."));
    // One argument in place of four: the start must fail with an answer and not leave the callback
    // uncalled.
    run = runHandler({ QStringLiteral("too few") });
    EXPECT_EQ(run.success, false);
    // Work still queued on the main thread gets its turn first, so the two checks below would also
    // see a script or a handler file that came late.
    ASSERT_TRUE(TestSupport::drainMainQueue());
    EXPECT_FALSE(exists(QStringLiteral("/Users/Shared/handler/ran")));
    EXPECT_TRUE(handlerFiles().isEmpty());
}

TEST(PackagedHandler, AFolderThatCannotTakeTheHandlerAsksTheDelegate)
{
    ASSERT_THE_PROMPT_IS_ASKED(); // and permission bits bind
    const QString folder = AppleScriptsManager2::applicationScriptsFolder();
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(writeFile(QStringLiteral("/Users/Shared/handler/s.sh"), "true"));
    const QStringList arguments
        = { QStringLiteral("/Users/Shared/handler/s.sh"), QString(), QStringLiteral("m"), QStringLiteral("/dev/null") };

    // Mode 0500 lets the owner list and enter the folder but not create files in it, so the
    // handler cannot be written.
    ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0500), 0);
    EXPECT_EQ(runHandler(arguments).success, false); // no delegate: no panel
    // Declining comes before granting because a grant makes the folder writable for good, and a
    // later run would have no reason to ask.
    auto declining = std::make_shared<AccessDelegate>(false);
    EXPECT_EQ(runHandler(arguments, declining).success, false);
    EXPECT_EQ(declining->asked, 1);
    auto granting = std::make_shared<AccessDelegate>(true);
    EXPECT_EQ(runHandler(arguments, granting).success, true);
    EXPECT_EQ(granting->asked, 1);
    EXPECT_EQ(granting->askedFor, folder);
}

TEST(PackagedHandler, ATimeOutGivesOneResultAndTheEndComesWithTheScript)
{
    // The script runs until the test opens its gate: the time-out must come
    // while it runs, and its end only after the gate opened.
    const QString gate = QStringLiteral("/Users/Shared/handler-gate");
    const QString running = QStringLiteral("/Users/Shared/handler-running");
    // A gate left from an earlier run would end the script at once, and an old running file would
    // end the wait for it before the script had started.
    QFile::remove(gate);
    QFile::remove(running);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(running).path()));
    const auto start = Clock::now();
    // The script first creates the running file, then looks for the gate every 0.1 s. Both paths
    // go through ShellPath's quoting, as they become part of shell text.
    auto runner = TaskRunner::start(std::make_shared<CustomBashScript>(QStringLiteral("touch ")
                                            + ShellPath(running).quoted() + QStringLiteral("; while [ ! -e ")
                                            + ShellPath(gate).quoted() + QStringLiteral(" ]; do sleep 0.1; done"),
                                        false),
        5.0);
    // The time-out counts from the handler's reply, just before the script
    // runs: it is reported at the first check after 5 s from there, at
    // most 0.5 s later (with 2 s more for a loaded machine).
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return exists(running); }, 60));
    // Taken once the running file is seen, so a little after the script began. The lower bound is
    // measured from before the start and the upper one from here, which keeps the time spent on
    // starting out of the upper bound.
    const auto scriptRuns = Clock::now();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !runner->results.empty(); }, 60));
    EXPECT_GT(since(start), 4.5);
    EXPECT_LT(since(scriptRuns), 5.0 + BashTaskAppleScriptStart::kCheckInterval + 2.0);
    // A time-out is not a failed start: the task counts as performed and carries no errors, only
    // the timedOut mark.
    EXPECT_TRUE(runner->result().taskPerformed);
    EXPECT_TRUE(runner->result().timedOut);
    EXPECT_FALSE(runner->result().errors);
    // The result and the end are reported separately. The result is already there, while finished
    // stays 0 for as long as the script runs.
    EXPECT_EQ(runner->finished, 0);

    Platform::RunLoop::runFor(1.0);
    EXPECT_EQ(runner->finished, 0); // the script still runs
    ASSERT_TRUE(writeFile(gate, "open"));
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return runner->finished > 0; }, 60));
    // The script's end must not add a second result to the one the time-out gave.
    EXPECT_EQ(runner->results.size(), 1u);
    QFile::remove(gate);
}

TEST(PackagedHandler, AReplyNamesAProcessOnlyWithItsStartTime)
{
    using Reply = std::optional<Platform::AppleEventDescriptor>;
    // The first number is the process id and the second the start time, with one blank between
    // them.
    EXPECT_EQ(BashTaskAppleScriptStart::processOfReply(Reply(Platform::AppleEventDescriptor("123 456"))),
        std::make_pair(123, uint64_t(456)));
    // Refused are a lone id, a word that is no number in either place, a third word and an empty
    // text.
    for (const char* text : { "123", "x 456", "123 x", "123 456 789", "" })
        EXPECT_FALSE(BashTaskAppleScriptStart::processOfReply(Reply(Platform::AppleEventDescriptor(text)))) << text;
    EXPECT_FALSE(BashTaskAppleScriptStart::processOfReply(std::nullopt));

    // This process's id with another start time names a process that is
    // gone: nothing is waited for.
    const auto self = Platform::ProcessList::recordOfProcess(getpid());
    ASSERT_TRUE(self);
    // The unchanged pair must count as running, so that the false for a start time smaller by 1
    // can come only from the time and not from the id.
    EXPECT_TRUE(BSDProcess::isProcessRunning(getpid(), self->startTime));
    EXPECT_FALSE(BSDProcess::isProcessRunning(getpid(), self->startTime - 1));
}

} // namespace PackagedHandlerTestFile
