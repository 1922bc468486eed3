/*
 * Runs the ready-made commands of CustomBashScript, from Finder, System Preferences and login
 * items to launchctl, Dock defaults and killall, and checks both the text they build and what they
 * bring about. The fixture sends each automation to a log file through the environment, and a test
 * can make one application refuse control. Completions arrive while the run loop turns, so most
 * tests set a variable in the callback, wait for it and then read the log. Alerts go to a shared
 * presenter that the tests replace with one that answers by itself.
 */
#include <gtest/gtest.h>

#include "Core/AppNotification.h"
#include "Core/NSUserDefaultsSettings.h"
#include "Model/ScriptExecution/BashTasksManager.h"
#include "Model/ScriptExecution/CustomBashScript.h"
#include "Model/ScriptExecution/PrefPaneAlertPresenter.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/ServiceManagement/LaunchdJobStore.h"
#include "Platform/ServiceManagement/SessionLoginItemList.h"
#include "ScriptExecution/ScriptTestUtil.h"
#include "ScriptExecution/TaskRunner.h"
#include "TestSupport.h"

#include <QObject>

namespace CustomBashScriptTestFile {

using ScriptTestUtil::readFile;
using ScriptTestUtil::writeFile;

namespace {

const QString kLog = QStringLiteral("/Users/Shared/automation.log");

// Records the automations instead of performing them, for the whole test.
class Automation : public testing::Test {
protected:
    void SetUp() override
    {
        QDir().mkpath(QStringLiteral("/Users/Shared"));
        // Set before a test starts a task, since a program gets the environment of the moment it
        // is started.
        qputenv("BRISKO_AUTOMATION_LOG", kLog.toUtf8());
        qunsetenv("BRISKO_OSASCRIPT_DENY");
    }
    void TearDown() override
    {
        qunsetenv("BRISKO_AUTOMATION_LOG");
        qunsetenv("BRISKO_OSASCRIPT_DENY");
        // The shared presenter outlives a test, so it is dropped here; otherwise a later test
        // would meet this one's answers.
        PrefPaneAlertPresenter::setShared(nullptr);
    }
    // Names the one application that refuses control. TearDown() lifts the refusal, also when an
    // assertion has ended the test early.
    static void deny(const char* application) { qputenv("BRISKO_OSASCRIPT_DENY", application); }
};

// Answers every sheet with a chosen button and remembers what it showed.
class AnsweringPresenter : public PrefPaneAlertPresenter {
public:
    AnsweringPresenter(int response, bool suppression)
        : m_response(response)
        , m_suppression(suppression)
    {
    }
    // The completion is called before runSheet() returns, so whatever follows from the button has
    // begun by then.
    void runSheet(const PrefPaneAlert& alert, QObject*, std::function<void(int, bool)> completion) override
    {
        shown.push_back(alert);
        completion(m_response, m_suppression);
    }
    void openGrantAccessHelp() override { ++helpOpened; }
    std::vector<PrefPaneAlert> shown;
    int helpOpened = 0;

private:
    int m_response;
    bool m_suppression;
};

// Turns the run loop until the condition holds, and gives false after 30 seconds, so that a
// missing callback fails the test instead of hanging it.
template <typename Call> bool waitFor(Call&& done)
{
    return Platform::RunLoop::runUntil(done, 30);
}

} // namespace

TEST_F(Automation, TheCommandsThatOnlyBuild)
{
    EXPECT_EQ(CustomBashScript::waitSeconds(QStringLiteral("2.5"))->buildScript(), QStringLiteral("sleep 2.5"));
    // The number goes into a shell line, so whatever isn't a plain decimal number is refused: a
    // second command, nothing at all, a sign, an exponent, a command substitution.
    for (const char* bad : { "1; rm -rf ~", "", "-1", "1e9", "$(x)" })
        EXPECT_TRUE(CustomBashScript::waitSeconds(QString::fromLatin1(bad))->scriptRefusal()) << bad;
    const auto open = CustomBashScript::open(QStringLiteral("/Users/Shared/a \"b\".txt"));
    // Each quote in the name gets a backslash inside the double quotes. The "--" ends the options,
    // so a path that begins with a dash is still taken as a path.
    EXPECT_EQ(open->buildScript(), QStringLiteral("open -- \"/Users/Shared/a \\\"b\\\".txt\""));
    EXPECT_FALSE(open->requireAdminPrivileges());
    ASSERT_TRUE(writeFile(QStringLiteral("/Users/Shared/a \"b\".txt"), "x"));
    EXPECT_TRUE(TaskRunner::run(open)->result().isSuccess());
    // The log holds the name as it was before quoting, so it came through bash unchanged.
    EXPECT_EQ(readFile(kLog), "open /Users/Shared/a \"b\".txt\n");
    EXPECT_TRUE(TaskRunner::run(CustomBashScript::waitSeconds(QStringLiteral("0.1")))->result().isSuccess());
}

TEST_F(Automation, TheFinderAutomationsKeepTheirValueWhole)
{
    // A folder name with quotes, a backslash and a line that reads EOF, which would end the
    // heredoc early if it were passed on as it is.
    const QString folder = QStringLiteral("/Users/Shared/odd \"name\"\\\nEOF\nend");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Each line break in the name becomes a backslash and an n, so EOF never stands alone on a
    // line before the real end. The heredoc's quoted 'EOF' keeps bash from touching the
    // backslashes, and AppleScript turns them back into the name.
    EXPECT_EQ(CustomBashScript::appleScriptCommand(
                  CustomBashScript::Application::Finder, folder, QStringLiteral("   open (param as POSIX file)"), true),
        QStringLiteral("osascript << 'EOF'\nset param to \"/Users/Shared/odd \\\"name\\\"\\\\\\nEOF\\nend\"\ntry\n"
                       "tell application \"Finder\"\n   open (param as POSIX file)\nactivate\nend tell\n"
                       "on error errorMessage number errorNumber\n"
                       "   log ((system attribute \"BRISKO_RECORD_MARK\") & \"TQERROR;1;\" & errorNumber & \"\n\" & "
                       "errorMessage & \"\n\" & (system attribute \"BRISKO_RECORD_MARK\") & \"TQERROREND\")\n"
                       "end try\nEOF\n"));
    int done = 0;
    // Both tasks may run at the same time, so the log is searched for each line below without
    // regard to order.
    CustomBashScript::openInFinderFolderWithPath(folder, [&] { ++done; });
    CustomBashScript::revealInFinderPath(folder, [&] { ++done; });
    ASSERT_TRUE(waitFor([&] { return done == 2; }));
    const QByteArray log = readFile(kLog);
    EXPECT_TRUE(log.contains(("open " + folder + "\n").toUtf8())) << log.toStdString();
    EXPECT_TRUE(log.contains(("reveal " + folder + "\n").toUtf8())) << log.toStdString();
}

TEST_F(Automation, ARefusalOfControlIsPostedForTheMainWindow)
{
    deny("Finder");
    std::vector<Platform::Error> posted;
    // Serves only as the identity of the observer; its value is never read.
    auto observer = std::make_shared<int>(0);
    Platform::NotificationCenter::defaultCenter().addObserver(observer,
        AppNotification::ShowGrantAccessToControlAppErrorNotificationName(),
        [&](const Platform::Notification& notification) {
            if (auto error = AppNotification::GetErrorFromGrantAccessToControlAppErrorNotification(notification))
                posted.push_back(*error);
        });
    // The completion comes after a refusal too, so a caller that waits for it isn't left hanging.
    bool done = false;
    CustomBashScript::revealInFinderPath(QStringLiteral("/Users"), [&] { done = true; });
    ASSERT_TRUE(waitFor([&] { return done; }));
    ASSERT_EQ(posted.size(), 1u);
    // AppleScript's number for an application the user hasn't allowed to be controlled.
    EXPECT_EQ(posted.front().code(), -1743);

    done = false;
    // Only Finder refuses, so this request goes through and the number of posted errors stays at
    // one.
    CustomBashScript::openLoginItemsInSystemPreferencesWithCompletion([&] { done = true; });
    ASSERT_TRUE(waitFor([&] { return done; }));
    EXPECT_EQ(posted.size(), 1u);
    // The whole log is these two lines, so the refused reveal left no trace in it.
    EXPECT_EQ(readFile(kLog),
        "open x-apple.systempreferences:com.apple.preferences.users?startupItemsPref\nactivate System Preferences\n");
}

TEST_F(Automation, RemovingALoginItemByNameReportsSuccessOrTheFirstError)
{
    ASSERT_EQ(Platform::SessionLoginItemList::appendItem(
                  { QUrl::fromLocalFile(QStringLiteral("/Applications/A.app")), QStringLiteral("Odd \"name\"\\") }),
        0);
    // The outer optional tells whether the callback has come at all, the inner one whether it
    // brought an error.
    std::optional<std::pair<bool, std::optional<Platform::Error>>> outcome;
    const auto remove = [&] {
        // Without the reset, the answer to the first removal would satisfy the wait for the second
        // at once.
        outcome.reset();
        // The quotes and the backslash must reach System Events unchanged, or the item wouldn't be
        // found by its name.
        CustomBashScript::removeUserLoginItemWithName(QStringLiteral("Odd \"name\"\\"),
            [&](bool success, std::optional<Platform::Error> error) { outcome = std::make_pair(success, error); });
        return waitFor([&] { return outcome.has_value(); });
    };
    ASSERT_TRUE(remove());
    EXPECT_TRUE(outcome->first);
    EXPECT_FALSE(outcome->second);
    EXPECT_TRUE(Platform::SessionLoginItemList::items().isEmpty());

    // The item is gone by now, so the same call has to fail, with the code for an object that
    // can't be found.
    ASSERT_TRUE(remove());
    EXPECT_FALSE(outcome->first);
    ASSERT_TRUE(outcome->second);
    EXPECT_EQ(outcome->second->code(), -1728);
}

TEST_F(Automation, PreferencePaneWarningAndRefusalAlerts)
{
    QObject window;
    // Presses OK with the box for not showing the warning again ticked.
    auto presenter = std::make_shared<AnsweringPresenter>(PrefPaneAlertPresenter::FirstButtonResponse, true);
    PrefPaneAlertPresenter::setShared(presenter);
    NSUserDefaultsSettings::setShowOpenPrefPaneInSystemPreferencesGrantAccessWarningAlert(true);

    int done = 0;
    CustomBashScript::openPrefPaneInSystemPreferencesById(
        QStringLiteral("com.apple.preference.security"), &window, [&] { ++done; });
    ASSERT_TRUE(waitFor([&] { return done == 1; }));
    ASSERT_EQ(presenter->shown.size(), 1u);
    EXPECT_EQ(presenter->shown.front().buttonTitles, (QStringList { "OK", "Cancel" }));
    // The Escape key belongs to Cancel, so leaving the sheet by keyboard doesn't start the
    // automation.
    EXPECT_TRUE(presenter->shown.front().secondButtonIsEscape);
    // OK together with the tick turns the setting off, which the second request below relies on.
    EXPECT_FALSE(NSUserDefaultsSettings::showOpenPrefPaneInSystemPreferencesGrantAccessWarningAlert());
    EXPECT_EQ(
        readFile(kLog), "open x-apple.systempreferences:com.apple.preference.security\nactivate System Preferences\n");

    // Suppressed now: no warning; refused: the error alert, whose second
    // button opens the help page.
    deny("System Preferences");
    auto readMore = std::make_shared<AnsweringPresenter>(PrefPaneAlertPresenter::SecondButtonResponse, false);
    PrefPaneAlertPresenter::setShared(readMore);
    CustomBashScript::openPrefPaneInSystemPreferencesById(QStringLiteral("com.apple.x"), &window, [&] { ++done; });
    // Waits for both the completion and the alert, as neither is sure to come first.
    ASSERT_TRUE(waitFor([&] { return done == 2 && !readMore->shown.empty(); }));
    // One sheet only: had the warning come up again, this presenter would have recorded two.
    ASSERT_EQ(readMore->shown.size(), 1u);
    EXPECT_EQ(readMore->shown.front().buttonTitles, (QStringList { "OK", "Read more" }));
    EXPECT_EQ(readMore->helpOpened, 1);

    // Without a window: neither alert, the completion still comes.
    CustomBashScript::openPrefPaneInSystemPreferencesById(QStringLiteral("com.apple.x"), nullptr, [&] { ++done; });
    ASSERT_TRUE(waitFor([&] { return done == 3; }));
    // An alert queued behind the completion would arrive here and raise the count checked next.
    ASSERT_TRUE(TestSupport::drainMainQueue());
    EXPECT_EQ(readMore->shown.size(), 1u);
}

TEST_F(Automation, ACancelledWarningRunsNothing)
{
    QObject window;
    // Presses Cancel, but with the tick set, to see which of the two counts.
    auto presenter = std::make_shared<AnsweringPresenter>(PrefPaneAlertPresenter::SecondButtonResponse, true);
    PrefPaneAlertPresenter::setShared(presenter);
    NSUserDefaultsSettings::setShowOpenPrefPaneInSystemPreferencesGrantAccessWarningAlert(true);
    int done = 0;
    CustomBashScript::openPrefPaneInSystemPreferencesById(QStringLiteral("com.apple.x"), &window, [&] { ++done; });
    // Checked without turning the run loop: after Cancel the completion comes before the call
    // returns.
    EXPECT_EQ(done, 1);
    // Gives a task started by mistake half a second to write to the log or to call the completion
    // again.
    Platform::RunLoop::runFor(0.5);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(ScriptTestUtil::exists(kLog));
    // The tick is ignored after Cancel, so the warning will be shown next time.
    EXPECT_TRUE(NSUserDefaultsSettings::showOpenPrefPaneInSystemPreferencesGrantAccessWarningAlert());
}

namespace {

// Global because a Qt message handler is a plain function and can't capture anything.
QStringList g_logged;

void recordMessage(QtMsgType, const QMessageLogContext&, const QString& message)
{
    g_logged << message;
}

} // namespace

TEST_F(Automation, OnTheDemoMacTheLogAndTheStandInsRecordSayWhatWasAsked)
{
    // No test records the automations: the stand-ins keep their own record,
    // and the program's log says what it asked.
    qunsetenv("BRISKO_AUTOMATION_LOG");
    const QString record = QDir::homePath() + QStringLiteral("/Library/Logs/Automation stand-ins.log");
    // Lines from an earlier run would pass for this test's, as the record is only searched for its
    // lines.
    QFile::remove(record);
    ASSERT_EQ(Platform::SessionLoginItemList::appendItem(
                  { QUrl::fromLocalFile(QStringLiteral("/Applications/A.app")), QStringLiteral("Helper A") }),
        0);
    g_logged.clear();
    const auto previous = qInstallMessageHandler(recordMessage);
    int done = 0;
    CustomBashScript::openLoginItemsInSystemPreferencesWithCompletion([&] { ++done; });
    CustomBashScript::removeUserLoginItemWithName(QStringLiteral("Helper A"), [&](bool, auto) { ++done; });
    // Without a window no warning is shown, so this request needs no presenter to answer it.
    CustomBashScript::openPrefPaneInSystemPreferencesById(
        QStringLiteral("com.apple.preference.security"), nullptr, [&] { ++done; });
    const bool finished = waitFor([&] { return done == 3; });
    // The old handler comes back before the first ASSERT, so a failure here doesn't leave later
    // messages going into the list.
    qInstallMessageHandler(previous);
    ASSERT_TRUE(finished);
    EXPECT_TRUE(g_logged.contains(QStringLiteral("Asked System Preferences to show the login items")))
        << g_logged.join('|').toStdString();
    EXPECT_TRUE(g_logged.contains(QStringLiteral("Asked System Events to remove the login item \"Helper A\"")));
    EXPECT_TRUE(g_logged.contains(
        QStringLiteral("Asked System Preferences to show the pane \"com.apple.preference.security\"")));
    const QStringList lines = QString::fromUtf8(readFile(record)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Three tasks may have written to the record in turn or mixed, so each line is looked up by
    // itself.
    for (const char* line :
        { "open x-apple.systempreferences:com.apple.preferences.users?startupItemsPref", "delete login item Helper A",
            "open x-apple.systempreferences:com.apple.preference.security", "activate System Preferences" })
        EXPECT_TRUE(lines.contains(QString::fromLatin1(line))) << line << " in " << lines.join('|').toStdString();
}

TEST_F(Automation, LaunchctlCommandsTakeTheirWordsLiterally)
{
    // The path holds a space, quotes, a dollar sign and backticks, all of which mean something to
    // bash.
    const QString plist = QStringLiteral("/Users/Shared/Launch \"Agents\"/$job `x`.plist");
    QDir().mkpath(QFileInfo(plist).path());
    ASSERT_TRUE(Platform::PropertyList::writeFile(plist,
        QVariantMap { { "Label", "com.example.odd" }, { "ProgramArguments", QVariantList { "/bin/true" } } },
        Platform::PropertyList::Format::Xml));
    // Every word is put in double quotes, with a backslash before each quote, dollar sign and
    // backtick inside it. So $job stays five characters, no variable is expanded, and `x` isn't
    // run as a command.
    EXPECT_EQ(CustomBashScript::commandLine({ "launchctl", "load", "-wF", plist }),
        QStringLiteral("\"launchctl\" \"load\" \"-wF\" \"/Users/Shared/Launch \\\"Agents\\\"/\\$job \\`x\\`.plist\""));
    std::optional<bool> loaded;
    CustomBashScript::changeLaunchAgentByCode(
        { "launchctl", "load", "-wF", plist }, false, [&](bool ok) { loaded = ok; });
    ASSERT_TRUE(waitFor([&] { return loaded.has_value(); }));
    EXPECT_TRUE(*loaded);
    // The job is in the user's store, so launchctl received the true path and could read the file
    // there.
    EXPECT_TRUE(Platform::LaunchdJobStore::jobDictionary(Platform::LaunchdJobStore::Domain::User, "com.example.odd"));

    // A failed launchctl fails the request.
    std::optional<bool> failed;
    // The file doesn't exist, so launchctl fails and the callback must come with false rather than
    // not at all.
    CustomBashScript::changeLoginItemsByCode(
        { "launchctl", "load", "/Users/Shared/missing.plist" }, [&](bool ok) { failed = ok; });
    ASSERT_TRUE(waitFor([&] { return failed.has_value(); }));
    EXPECT_FALSE(*failed);
}

TEST_F(Automation, DockDefaultsAndThePreferencesDaemon)
{
    const QString plist = QStringLiteral("/Users/Shared/dock.plist");
    ASSERT_TRUE(Platform::PropertyList::writeFile(
        plist, QVariantMap { { "autohide", true } }, Platform::PropertyList::Format::Xml));
    std::optional<bool> imported;
    CustomBashScript::runBashTaskToSynchronizeDockDefaultsUsingPlistAtPath(plist, [&](bool ok) { imported = ok; });
    ASSERT_TRUE(waitFor([&] { return imported.has_value(); }));
    EXPECT_TRUE(*imported);
    // Read back through the defaults of the Dock's domain, which shows that the import took effect
    // beyond the task's own success.
    EXPECT_EQ(Platform::UserDefaults::persistentDomainForName("com.apple.dock").value("autohide"), QVariant(true));

    // It returns at once and reports nothing: its task runs "killall
    // cfprefsd" (a recording killall first on the PATH) and ends.
    const QString tools = QStringLiteral("/Users/Shared/recording-tools");
    // Writes its arguments as one line to a log beside it, so the test can see how it was called
    // without ending a process.
    ASSERT_TRUE(writeFile(tools + QStringLiteral("/killall"),
        QStringLiteral("#!/bin/bash\nprintf '%s\\n' \"$*\" >> %1/killall.log\n").arg(tools).toUtf8()));
    ASSERT_TRUE(QFile::setPermissions(tools + QStringLiteral("/killall"), QFile::ReadOwner | QFile::ExeOwner));
    const QByteArray path = qgetenv("PATH");
    // Put first so that this killall is found before the system's. The rest of the PATH stays,
    // since the task needs its other tools.
    qputenv("PATH", tools.toUtf8() + ':' + path);
    // The import's task may still be leaving the manager after its answer:
    // counted from there, its going would pass for the new task's end.
    ASSERT_TRUE(waitFor([&] { return BashTasksManager::shared()->runningTaskCount() == 0; }));
    const size_t before = BashTasksManager::shared()->runningTaskCount();
    CustomBashScript::runKillAllPreferences();
    // The task is counted as soon as the call returns, which makes its later going a reliable sign
    // of its end.
    EXPECT_EQ(BashTasksManager::shared()->runningTaskCount(), before + 1);
    const bool ended = waitFor([&] { return BashTasksManager::shared()->runningTaskCount() == before; });
    // The PATH is put back only after the wait, because bash looks up killall when it gets to that
    // command, not when the task is asked for.
    qputenv("PATH", path);
    EXPECT_TRUE(ended);
    // One line with one argument: killall ran once, and for cfprefsd alone.
    EXPECT_EQ(readFile(tools + QStringLiteral("/killall.log")), "cfprefsd\n");
}

TEST_F(Automation, ThePreloadOfLoginItemsIsImmediateOnCurrentSystems)
{
    bool done = false;
    CustomBashScript::preloadPreferencesLoginItemsWithCompletion([&] { done = true; });
    // No turn of the run loop comes between, so the completion must have been called before the
    // function returned.
    EXPECT_TRUE(done);
}

} // namespace CustomBashScriptTestFile
