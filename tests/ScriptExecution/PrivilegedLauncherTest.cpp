/*
 * Runs queued administrator scripts through a launcher and its daemon, checking order, prompts,
 * results and what stays on disk. Most tests either give tasks to TaskRunner, which uses the
 * process's shared launcher, or create a launcher and collect its callbacks in a LauncherRun.
 * Callbacks arrive on the run loop, so tests turn it until a count is reached before they look at
 * results. A launcher's conversation folder exists from its creation, its daemon starts with the
 * first task, and terminate() ends both. Two tests need no launcher object: one runs the generated
 * daemon script directly, the other checks the wrapper text and the completion file.
 */
#include <gtest/gtest.h>

#include "Core/PathsGenerator.h"
#include "Model/ScriptExecution/BashSudoLauncher.h"
#include "Model/ScriptExecution/BashTasksManager.h"
#include "Model/ScriptExecution/CustomBashScript.h"
#include "Model/ScriptExecution/RemovePermanentlyBashScript.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Foundation/ProcessList.h"
#include "ScriptExecution/AdministratorPrompt.h"
#include "ScriptExecution/ScriptTestUtil.h"
#include "ScriptExecution/TaskRunner.h"

#include <QProcess>

#include <sys/stat.h>
#include <unistd.h>

namespace PrivilegedLauncherTestFile {

using ScriptTestUtil::exists;
using ScriptTestUtil::readFile;
using ScriptTestUtil::writeFile;

namespace {

// Scratch folder for the marks that scripts leave. Tests whose scripts write here create it first,
// because neither touch nor a shell redirection makes a missing folder.
const QString kRoot = QStringLiteral("/Users/Shared/privileged");

// The second argument asks for administrator rights, so a task made here goes through the prompt
// and the daemon.
std::shared_ptr<CustomBashScript> adminScript(const QString& text)
{
    return std::make_shared<CustomBashScript>(text, true);
}

// The wording of one request as the prompt log holds it. Comparing the log with a list of just
// this string checks the text and the number of prompts together.
const QString kPrompt = QStringLiteral("Brisko wants to make changes.");

// Runs a task on a launcher of its own and records its outcome.
struct LauncherRun {
    // Kept in order of arrival. Tests read results[0], results[1] and so on as the first and
    // second task queued, which holds because the launcher runs its queue in order.
    std::vector<BashTaskExecutionResult> results;
    // Counted apart from the results, so a wait on it also proves that the completion callback
    // came; a task that reports a result but never completes makes the wait fail.
    int completions = 0;

    // Both callbacks capture this object by pointer, so it must stay alive and in place until the
    // last queued task has completed.
    void enqueue(const std::shared_ptr<BashSudoLauncher>& launcher, const QString& scriptPath)
    {
        BashTaskStartInvocation invocation(ScriptExecutionParameters(scriptPath, true, QStringLiteral("/dev/null")));
        invocation.resultHandler = [this](const BashTaskExecutionResult& result) { results.push_back(result); };
        invocation.executionCompletion = [this] { ++completions; };
        launcher->enqueue(invocation);
    }
};

// A task script in a private folder, as a task writes it.
QString privateScript(const QString& name, const QByteArray& text)
{
    const QString folder = Platform::FileManager::temporaryDirectory() + QStringLiteral("/") + name;
    // mkdir sets the private mode in the same step and fails when the folder exists, so a name can
    // be used once only while its folder stays. Tests that loop therefore put a number in the
    // name.
    EXPECT_EQ(mkdir(QFile::encodeName(folder).constData(), 0700), 0);
    EXPECT_TRUE(writeFile(folder + "/script.sh", text));
    return folder + "/script.sh";
}

// The daemon of this test process, expecting the files to have another
// owner than the user: the user's own wrapper is then another user's.
BashSudoLauncherDaemonScript::Owner expectingAnotherOwner()
{
    // The process id and start time are those of this live process, so the daemon finds its
    // program running; only the expected owner of the files does not match.
    return { getpid(), Platform::ProcessList::recordOfProcess(getpid())->startTime, QString(), 4321u };
}

} // namespace

// Each script appends its number and the user id it runs under, so the text of one file shows both
// the order and that root ran it. Task 2 adds the line "2 0".
TEST(PrivilegedLauncher, ThreeQueuedTasksAskOnceAndRunInOrder)
{
    ASSERT_THE_PROMPT_IS_ASKED();
    QDir().mkpath(kRoot);
    LauncherRun run;
    // The shared launcher, not a new one: the TaskRunner task further down has to meet the daemon
    // that these three tasks started.
    const auto& launcher = BashTasksManager::shared()->sudoLauncher();
    for (int i = 1; i <= 3; ++i)
        run.enqueue(launcher,
            privateScript(QStringLiteral("task%1").arg(i),
                QStringLiteral("echo %1 $(id -u) >> \"%2/order\"").arg(i).arg(kRoot).toUtf8()));
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return run.completions == 3; }, 60));
    for (const auto& result : run.results)
        EXPECT_TRUE(result.isSuccess());
    EXPECT_EQ(readFile(kRoot + "/order"), "1 0\n2 0\n3 0\n");
    EXPECT_EQ(AdministratorPrompt::requests(), QStringList { kPrompt });

    // The daemon stays: a later task, as any administrator task runs, asks
    // nothing.
    EXPECT_TRUE(TaskRunner::run(adminScript(QStringLiteral("true")), std::nullopt, 60)->result().isSuccess());
    // Still the one request from the first three tasks, which shows that the later task used the
    // running daemon.
    EXPECT_EQ(AdministratorPrompt::requests().size(), 1);
    EXPECT_TRUE(launcher->isStarted());
}

// A prompt belongs to the whole queue: when it fails, the tasks waiting behind the first fail with
// the same message instead of asking again one by one.
TEST(PrivilegedLauncher, ACancelledOrRefusedPromptFailsEveryQueuedTaskAndTheNextAsksAgain)
{
    ASSERT_THE_PROMPT_IS_ASKED();
    QDir().mkpath(kRoot);
    struct Case {
        void (*answer)();
        const char* message;
        // A running total, as the log is not cleared between the cases: one cancelled request,
        // then three refused ones, makes 4.
        int prompts; // so far
    };
    const Case cases[] = {
        { &AdministratorPrompt::cancel, "The administrator password was not given.", 1 },
        // Three tries, then the queue fails.
        { &AdministratorPrompt::answerWithWrongPassword, "The administrator password was refused three times.", 4 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        // Set before the tasks start, because the first of them raises the prompt.
        c.answer();
        std::vector<std::shared_ptr<TaskRunner>> runners;
        // All three are started before any is waited for, so that they stand in the queue together
        // when the prompt fails.
        for (int i = 1; i <= 3; ++i)
            runners.push_back(TaskRunner::start(adminScript(QStringLiteral("touch \"%1/ran%2\"").arg(kRoot).arg(i))));
        for (const auto& runner : runners) {
            ASSERT_TRUE(runner->waitUntilOver(60));
            EXPECT_FALSE(runner->result().taskPerformed);
            ASSERT_TRUE(runner->result().errors);
            EXPECT_EQ(runner->result().errors->first().localizedDescription(), QString::fromLatin1(c.message));
        }
        // The result alone could be wrong about a script that did run; the missing files show that
        // none began.
        for (int i = 1; i <= 3; ++i)
            EXPECT_FALSE(exists(kRoot + QStringLiteral("/ran%1").arg(i)));
        EXPECT_EQ(AdministratorPrompt::requests().size(), c.prompts);
    }

    AdministratorPrompt::acceptWithPassword();
    EXPECT_TRUE(TaskRunner::run(adminScript(QStringLiteral("true")), std::nullopt, 60)->result().isSuccess());
    // The 4 requests of the two cases and one more: a failed queue leaves the launcher able to ask
    // afresh.
    EXPECT_EQ(AdministratorPrompt::requests().size(), 5);
}

TEST(PrivilegedLauncher, AMistypedPasswordTypedAgainRunsEveryQueuedTask)
{
    ASSERT_THE_PROMPT_IS_ASKED();
    QDir().mkpath(kRoot);
    // Two wrong answers and then the right one, which uses up the three tries allowed before the
    // queue fails. The log counts each try, hence 3 requests below.
    AdministratorPrompt::answerInTurn({ QStringLiteral("password:mistyped"), QStringLiteral("password:again wrong"),
        QStringLiteral("password:") + AdministratorPrompt::kPassword });
    std::vector<std::shared_ptr<TaskRunner>> runners;
    for (int i = 1; i <= 3; ++i)
        runners.push_back(TaskRunner::start(adminScript(QStringLiteral("touch \"%1/typed%2\"").arg(kRoot).arg(i))));
    for (const auto& runner : runners) {
        ASSERT_TRUE(runner->waitUntilOver(60));
        EXPECT_TRUE(runner->result().isSuccess());
    }
    for (int i = 1; i <= 3; ++i)
        EXPECT_TRUE(exists(kRoot + QStringLiteral("/typed%1").arg(i)));
    // One prompt that asked three times.
    EXPECT_EQ(AdministratorPrompt::requests().size(), 3);
}

// Tells a script that ran and failed from one that never ran, and shows that neither stops the
// tasks behind it.
TEST(PrivilegedLauncher, AFailedScriptIsAFailedTaskAndAMissingOneWasNotPerformed)
{
    auto launcher = BashSudoLauncher::create();
    LauncherRun run;
    run.enqueue(launcher, privateScript(QStringLiteral("failing"), "exit 3"));
    run.enqueue(launcher, QStringLiteral("/Users/Shared/no such script.sh"));
    run.enqueue(launcher, privateScript(QStringLiteral("fine"), "true"));
    // Output that does not end its last line is no reason to doubt the run.
    run.enqueue(launcher, privateScript(QStringLiteral("unterminated"), "printf 'no line break at the end'"));
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return run.completions == 4; }, 60));
    ASSERT_EQ(run.results.size(), 4u);
    EXPECT_TRUE(run.results[0].taskPerformed);
    ASSERT_TRUE(run.results[0].errors);
    // The script's exit status becomes the error code, so "exit 3" gives 3.
    EXPECT_EQ(run.results[0].errors->first().code(), 3);
    // There was no file to run, so the task counts as not performed rather than as failed with a
    // status.
    EXPECT_FALSE(run.results[1].taskPerformed);
    EXPECT_TRUE(run.results[2].isSuccess());
    EXPECT_TRUE(run.results[3].isSuccess());
    // This launcher is not the shared one, so the test has to end its daemon itself.
    launcher->terminate();
}

TEST(PrivilegedLauncher, QuittingLeavesTheFlagAndTheDaemonTakesTheFolderAway)
{
    auto launcher = BashSudoLauncher::create();
    // Read before any task is queued: the folder is made along with the launcher, not with the
    // daemon.
    const QString folder = launcher->pathSettings().conversationURL;
    struct stat st { };
    ASSERT_EQ(lstat(QFile::encodeName(folder).constData(), &st), 0);
    // The mask drops the file type but keeps the setuid, setgid and sticky bits, so the value must
    // be exactly owner-only access.
    EXPECT_EQ(st.st_mode & 07777, 0700u);
    LauncherRun run;
    run.enqueue(launcher, privateScript(QStringLiteral("one"), "true"));
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return run.completions == 1; }, 60));
    ASSERT_TRUE(launcher->isStarted());

    launcher->terminate();
    // Either state is right here, as the daemon may have seen the flag and removed the folder
    // before this line looks.
    EXPECT_TRUE(exists(launcher->pathSettings().terminationURL) || !exists(folder));
    EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return !exists(folder); }, 10));
    // The launcher learns of the daemon's end through the run loop, so isStarted() turns false
    // some time after terminate().
    EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return !launcher->isStarted(); }, 10));

    // Quitting before any administrator task: the launcher removes it.
    auto idle = BashSudoLauncher::create();
    const QString idleFolder = idle->pathSettings().conversationURL;
    ASSERT_TRUE(exists(idleFolder));
    idle->terminate();
    // Checked without a wait: no daemon was started that could remove the folder, so terminate()
    // has to do it before it returns.
    EXPECT_FALSE(exists(idleFolder));
}

TEST(PrivilegedLauncher, WhenTheLauncherEndsNoFolderOfItsDaemonStays)
{
    const QString temporary = Platform::FileManager::temporaryDirectory();
    // Made before the first listing, so that the script's own folder is in both lists and does not
    // count as a difference.
    const QString script = privateScript(QStringLiteral("ending"), "true");
    const auto entries = [&] {
        // Hidden and system entries are listed too; otherwise a leftover with a leading dot, a
        // fifo or a socket would go unnoticed.
        return QDir(temporary).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    // The process's own launcher (and its folder) is there already.
    BashTasksManager::shared();
    const QStringList before = entries();
    auto launcher = BashSudoLauncher::create();
    LauncherRun run;
    run.enqueue(launcher, script);
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return run.completions == 1; }, 60));
    ASSERT_TRUE(run.results.front().isSuccess());
    // Guards the last check: if the listing did not show the launcher's folder while it is there,
    // finding the two lists equal later would prove nothing.
    ASSERT_NE(entries(), before);

    // Once the launcher has ended the program may end, and the daemon with
    // it: nothing of theirs stays in the temporary folder.
    launcher->terminate();
    // No run loop here on purpose: the program may exit right after terminate(), so the folder has
    // to be gone when that call returns.
    EXPECT_EQ(entries(), before);
}

TEST(PrivilegedLauncher, TheProgramsEndEndsTheDaemon)
{
    // A sleeping process plays the program that the daemon belongs to, since it can be killed
    // without ending the test process.
    QProcess program;
    program.start(QStringLiteral("/usr/bin/sleep"), { QStringLiteral("60") });
    ASSERT_TRUE(program.waitForStarted());
    const auto record = Platform::ProcessList::recordOfProcess(pid_t(program.processId()));
    ASSERT_TRUE(record);
    // The start time goes with the process id because the system may give the same id to a later
    // process; the pair names this one process.
    auto launcher = BashSudoLauncher::create(
        { record->pid, record->startTime, PathsGenerator::GetInstance().getHomeDirectory(), std::nullopt });
    const QString folder = launcher->pathSettings().conversationURL;
    LauncherRun run;
    run.enqueue(launcher, privateScript(QStringLiteral("one"), "true"));
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return run.completions == 1; }, 60));
    EXPECT_TRUE(run.results.front().isSuccess());

    program.kill();
    // Collects the killed child. Until then it would stay in the process table under the same id.
    program.waitForFinished();
    // terminate() is not called in this test, so the end of the owning process is all that can
    // stop the daemon.
    EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return !launcher->isStarted(); }, 10));
    EXPECT_FALSE(exists(folder));
}

// The daemon script is run directly, because the wrapper has to be in place, and wrong in one way,
// before the daemon first looks.
TEST(PrivilegedLauncher, TheDaemonRunsNoWrapperThatIsNotTheUsersOwn)
{
    const QString home = PathsGenerator::GetInstance().getHomeDirectory();
    struct Case {
        const char* name;
        // Puts the payload where the daemon expects its wrapper. Each case leaves one condition
        // unmet, so a refusal can have only that cause.
        std::function<void(const BashSudoLauncherPathSettings&, const QString& payload)> plant;
        bool expectAnotherOwner;
    };
    const std::vector<Case> cases = {
        { "a wrapper that is a link",
            [](const BashSudoLauncherPathSettings& paths, const QString& payload) {
                // The payload itself is a plain file of the user's; being reached through a link
                // is what must be refused.
                ASSERT_EQ(symlink(payload.toUtf8().constData(), QFile::encodeName(paths.scriptURL).constData()), 0);
            },
            false },
        { "a folder others may enter",
            [](const BashSudoLauncherPathSettings& paths, const QString& payload) {
                ASSERT_TRUE(QFile::copy(payload, paths.scriptURL));
                // The wrapper is an ordinary copy here, and the folder's mode alone is wrong: with
                // 0755 others can enter it.
                ASSERT_EQ(chmod(QFile::encodeName(paths.conversationURL).constData(), 0755), 0);
            },
            false },
        { "a wrapper owned by another user",
            [](const BashSudoLauncherPathSettings& paths, const QString& payload) {
                // Nothing on disk is unusual in this case. The mismatch comes from the owner that
                // the daemon is told to expect.
                ASSERT_TRUE(QFile::copy(payload, paths.scriptURL));
            },
            true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = Platform::FileManager::temporaryDirectory() + QStringLiteral("/conversation");
        // The previous case leaves its folder behind, as the checks below require, and mkdir would
        // fail on it.
        Platform::FileManager::defaultManager().removeItemAtPath(folder);
        ASSERT_EQ(mkdir(QFile::encodeName(folder).constData(), 0700), 0);
        const auto paths = BashSudoLauncherPathSettings::inFolder(folder);
        const QString marker = kRoot + "/injected";
        QDir().mkpath(kRoot);
        const QString payload = kRoot + "/payload.sh";
        // If the daemon ran the planted wrapper, the marker would appear; this makes a run visible
        // even if the exit status were right.
        ASSERT_TRUE(writeFile(payload, ("touch \"" + marker + "\"").toUtf8()));
        c.plant(paths, payload);
        const auto self = Platform::ProcessList::recordOfProcess(getpid());
        BashSudoLauncherDaemonScript daemon(paths,
            c.expectAnotherOwner
                ? expectingAnotherOwner()
                : BashSudoLauncherDaemonScript::Owner { getpid(), self->startTime, home, std::nullopt });
        const QString daemonPath = kRoot + "/daemon.sh";
        ASSERT_TRUE(writeFile(daemonPath, daemon.buildScript().toUtf8()));
        // In a user namespace with the user mapped to root the script sees itself as user 0, so no
        // prompt and no real root rights are needed.
        const auto result = ScriptTestUtil::run(QStringLiteral("unshare"),
            { QStringLiteral("--map-root-user"), QStringLiteral("/bin/bash"), daemonPath }, {},
            QProcessEnvironment::systemEnvironment(), 10000);
        // The daemon has to give up by itself with this status, not go on waiting for a better
        // wrapper.
        EXPECT_EQ(result.status, 1);
        EXPECT_FALSE(exists(marker));
        EXPECT_TRUE(exists(paths.scriptURL)); // left where it was
        EXPECT_TRUE(exists(folder));
        EXPECT_FALSE(exists(daemonPath)); // the daemon removed its own script
    }
}

// The refusal of the previous test, seen from the launcher's side.
TEST(PrivilegedLauncher, AFailedOwnershipCheckFailsTheCurrentAndTheWaitingTasks)
{
    auto launcher = BashSudoLauncher::create(expectingAnotherOwner());
    LauncherRun run;
    for (const char* name : { "a", "b", "c" })
        run.enqueue(launcher, privateScript(QString::fromLatin1(name), "touch /Users/Shared/ran"));
    // All three must complete although the daemon ends at the first wrapper; a task still waiting
    // for it would hang here.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return run.completions == 3; }, 60));
    for (const auto& result : run.results)
        EXPECT_FALSE(result.taskPerformed);
    EXPECT_FALSE(exists(QStringLiteral("/Users/Shared/ran")));
    EXPECT_FALSE(launcher->isStarted());
}

TEST(PrivilegedLauncher, AConversationFolderChangedUnderTheDaemonNeverLeavesATaskWaiting)
{
    // The daemon serves the folder it was started for: a folder others may
    // now enter it refuses (the task fails, the next one asks again with a
    // fresh folder); one that went is made again where it was.
    struct Case {
        const char* name;
        std::function<void(const QString& folder)> change;
        // Whether the task queued right after the change is carried out. It has to complete in
        // both cases.
        bool secondPerformed;
        // Prompts within one round. The refused folder costs a second prompt for the third task;
        // the recreated one is served by the daemon already running.
        int prompts;
    };
    const std::vector<Case> cases = {
        { "a folder others may enter",
            [](const QString& folder) { ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0755), 0); }, false, 2 },
        { "a folder that went",
            [](const QString& folder) {
                ASSERT_TRUE(Platform::FileManager::defaultManager().removeItemAtPath(folder));
            },
            true, 1 },
    };
    ASSERT_THE_PROMPT_IS_ASKED();
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++round;
        // Clears the log so that each round counts its own requests from zero.
        QFile::remove(AdministratorPrompt::kLogPath);
        auto launcher = BashSudoLauncher::create();
        const QString folder = launcher->pathSettings().conversationURL;
        LauncherRun run;
        // The round number keeps the folder names apart, as privateScript() cannot make the same
        // folder twice.
        run.enqueue(launcher, privateScript(QStringLiteral("%1-first").arg(round), "true"));
        ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return run.completions == 1; }, 60));
        ASSERT_TRUE(launcher->isStarted());
        // The answer comes before the daemon takes the task's script away:
        // the folder is changed once the daemon waits for the next one, not
        // while it still removes that file in it.
        ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !exists(launcher->pathSettings().scriptURL); }, 10));
        c.change(folder);
        run.enqueue(launcher, privateScript(QStringLiteral("%1-second").arg(round), "true"));
        // Reached even when the daemon refuses the folder: the second task then completes as not
        // performed instead of waiting for an answer.
        ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return run.completions == 2; }, 30));
        run.enqueue(launcher, privateScript(QStringLiteral("%1-third").arg(round), "true"));
        ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return run.completions == 3; }, 30));
        EXPECT_EQ(run.results[1].taskPerformed, c.secondPerformed);
        EXPECT_TRUE(run.results[2].isSuccess());
        EXPECT_EQ(AdministratorPrompt::requests().size(), c.prompts);
        launcher->terminate();
        // Waits for this round's daemon to end, so that the next round starts without it.
        ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !launcher->isStarted(); }, 10));
    }
}

TEST(PrivilegedLauncher, AFileTheUserCannotRemoveIsRemovedAfterOnePrompt)
{
    ASSERT_THE_PROMPT_IS_ASKED();
    const QString folder = kRoot + "/read-only";
    ASSERT_TRUE(writeFile(folder + "/stuck.txt", "s"));
    // Removing a file needs write permission on its folder, so the folder is made read-only and
    // the file is left alone.
    ASSERT_EQ(chmod(QFile::encodeName(folder).constData(), 0555), 0);
    // Permission bits do not hold root back, so the plain removal is only expected to fail for
    // another user.
    if (geteuid() != 0) {
        Platform::Error error;
        EXPECT_FALSE(Platform::FileManager::defaultManager().removeItemAtPath(folder + "/stuck.txt", &error));
        EXPECT_EQ(error.code(), EACCES);
    }
    const auto runner = TaskRunner::run(makeRemovePermanentlyBashScript({ folder + "/stuck.txt" }), std::nullopt, 60);
    ASSERT_EQ(runner->results.size(), 1u);
    EXPECT_TRUE(runner->result().isSuccess());
    EXPECT_FALSE(exists(folder + "/stuck.txt"));
    // The whole removal costs one prompt, and the user sees the usual wording.
    EXPECT_EQ(AdministratorPrompt::requests(), QStringList { kPrompt });
}

TEST(PrivilegedLauncher, TheWrapperAndTheCompletionFile)
{
    const QString wrapper = BashSudoLauncher::wrapperText(QStringLiteral("/var/folders/x/T/a \"b\"/script.sh"));
    // Quotes in the path are escaped for the double quotes around it, and "--" ends bash's
    // options. Output and errors both go to descriptor 3, which keeps them in the order written.
    EXPECT_TRUE(wrapper.contains(QStringLiteral("/bin/bash -- \"/var/folders/x/T/a \\\"b\\\"/script.sh\" >&3 2>&3")));
    // The call and the exit share the last line, which bash reads whole before it runs it. After
    // the call it therefore reads nothing more from the file, even if that was changed or removed
    // meanwhile.
    EXPECT_TRUE(wrapper.endsWith(QStringLiteral("brisko_wrapper \"$@\"; exit\n")));
    struct Case {
        QByteArray content;
        bool performed;
        // Empty both for a success and for a task that was not performed; taskPerformed tells
        // these two apart.
        std::optional<qint64> error;
    };
    // The outcome comes from the status line, not from the output before it: 0 is success, 5 is a
    // performed task with error code 5, and "missing" or no status line at all means not
    // performed.
    const Case cases[] = {
        { "output\nbrisko-exit-status 0\n", true, std::nullopt },
        { "brisko-exit-status 5\n", true, 5 },
        { "FILE DOES NOT EXIST\nbrisko-exit-status missing\n", false, std::nullopt },
        { "no status line\n", false, std::nullopt },
        { "", false, std::nullopt },
    };
    const QString path = kRoot + "/completion.msgtoc";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content.toStdString());
        ASSERT_TRUE(writeFile(path, c.content));
        const BashTaskExecutionResult result = BashSudoLauncher::resultOfCompletionFile(path);
        EXPECT_EQ(result.taskPerformed, c.performed);
        EXPECT_EQ(result.errors.has_value(), c.error.has_value());
        // A mismatch in presence is already reported above; this only avoids reading an empty
        // optional.
        if (c.error && result.errors) {
            EXPECT_EQ(result.errors->first().code(), *c.error);
        }
    }
    // A completion file that was never written counts like one without a status line.
    EXPECT_FALSE(BashSudoLauncher::resultOfCompletionFile(kRoot + "/missing").taskPerformed);
}

TEST(PrivilegedLauncher, QuittingWhileThePromptIsUpRunsNothingOnceThePasswordComes)
{
    ASSERT_THE_PROMPT_IS_ASKED();
    QDir().mkpath(kRoot);
    // Set up before the task is queued, so that it is in place when the prompt appears.
    AdministratorPrompt::HeldPrompt prompt;
    auto launcher = BashSudoLauncher::create();
    const QString folder = launcher->pathSettings().conversationURL;
    LauncherRun run;
    run.enqueue(
        launcher, privateScript(QStringLiteral("held"), QStringLiteral("touch \"%1/ran\"").arg(kRoot).toUtf8()));
    // Without this wait the quit could come before the prompt, and the case of a late password
    // would not be tested.
    ASSERT_TRUE(prompt.waitUntilShown());
    // The program quits with the prompt up; the password comes afterwards.
    launcher->terminate();
    prompt.acceptWithPassword();
    // The task must still be reported, as not performed, although its launcher has been told to
    // quit.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return run.completions == 1; }, 60)) << "the task never ended";
    EXPECT_FALSE(run.results.front().taskPerformed);
    EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return !exists(folder); }, 10));
    EXPECT_FALSE(exists(kRoot + QStringLiteral("/ran"))) << "the script ran after the quit";
}

} // namespace PrivilegedLauncherTestFile
