/*
 * Checks what is settled before files are removed: which running programs belong to the removal,
 * how the user is asked about them, and which locked items need unlocking. Two tests fill a
 * PreremovalCloseAlertManager by hand and start programs from made-up bundles; the other two let
 * dependency items report to a RemoveAccumulator and then read the managers it holds. Scripts are
 * inspected as objects first and then run, so that their effect can be seen on processes and file
 * flags. The alert's presenter is set through a static function and so is shared state, which a
 * test that replaces it has to put back.
 */
#include <gtest/gtest.h>

#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/RelatedFilesTestDoubles.h"
#include "Model/Removal/AppNameWithIcon.h"
#include "Model/Removal/AssociatedBrowserItem.h"
#include "Model/Removal/LockedFilesRemoveAlertManager.h"
#include "Model/Removal/PreremovalCloseAlertManager.h"
#include "Model/Removal/RemoveAccumulator.h"
#include "Model/ScriptExecution/BashTaskFactory.h"
#include "Model/ScriptExecution/CompoundBashScript.h"
#include "Model/ScriptExecution/PkillBashScript.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/FileFlags.h"
#include "RemovalTestSupport.h"

#include <QDir>
#include <QFile>

#include <signal.h>
#include <sys/xattr.h>

namespace BeforeRemovalTestFile {

using RemovalTest::caches;
using RemovalTest::makeApplication;
using RemovalTest::RunningProgram;
using RemovalTest::runScript;
using Response = PreremovalCloseAlertResponse;

namespace {

std::shared_ptr<DepFileItem> foundBundle(const QString& path)
{
    return RelatedFilesTest::foundFile(path, 0);
}

// Carries a browser's name and no path or identifier, so the manager has to find the running
// browser by that name.
class Browser : public AssociatedBrowserItem {
public:
    explicit Browser(QString name)
        : m_name(std::move(name))
    {
    }
    QString associatedBrowserName() const override { return m_name; }

private:
    QString m_name;
};

// The close alert's stand-in: records what it was asked to show and gives
// the return code it is told to.
struct AlertRecorder {
    std::vector<PreremovalCloseAlertManager::CloseAlert> shown;
    // Read at the moment an alert is shown, so a test can change it between two questions. In the
    // cases below 1 stands for Continue, 0 for Cancel and -1 for Terminate.
    int returnCode = 1;
    void install()
    {
        // The presenter keeps a pointer to this recorder, so the recorder must stay where it is
        // from here until its destructor runs. It calls done before it returns, which lets a test
        // read the answer straight after asking.
        PreremovalCloseAlertManager::setCloseAlertPresenter(
            [this](const QPointer<QObject>&, const PreremovalCloseAlertManager::CloseAlert& alert,
                std::function<void(int)> done) {
                shown.push_back(alert);
                done(returnCode);
            });
    }
    // Without this the presenter would outlive the recorder it points to, and the next alert would
    // write into a dead object.
    ~AlertRecorder() { PreremovalCloseAlertManager::setCloseAlertPresenter(nullptr); }
};

QStringList namesOf(const PreremovalCloseAlertManager::Entries& entries)
{
    QStringList names;
    for (const auto& entry : entries)
        names.append(entry->name());
    return names;
}

} // namespace

TEST(BeforeRemovalTest, RunningApplicationsOfTheRemovalAreFound)
{
    const QString notes = QStringLiteral("/Applications/Notes.app");
    // It shares the identifier of the application being removed but lies elsewhere and is not
    // added to the manager, so its path alone cannot lead to it.
    const QString copy = caches() + QStringLiteral("/AppTranslocation/X1/d/Notes.app");
    const QString noID = QStringLiteral("/Applications/Anonymous.app");
    // Neither this application nor Anonymous has an identifier. Two empty identifiers must not
    // count as a match, or this program would be taken for the one being removed.
    const QString otherNoID = caches() + QStringLiteral("/AppTranslocation/X2/d/Other.app");
    const QString idle = QStringLiteral("/Applications/Idle.app");
    const QString browser = QStringLiteral("/Applications/Surfer.app");
    const QString notesRun = makeApplication(notes, QStringLiteral("com.example.notes"), QStringLiteral("Notes"));
    const QString copyRun = makeApplication(copy, QStringLiteral("com.example.notes"), QString());
    const QString noIDRun = makeApplication(noID, QString(), QString());
    const QString otherRun = makeApplication(otherNoID, QString(), QStringLiteral("Other"));
    makeApplication(idle, QStringLiteral("com.example.idle"), QStringLiteral("Idle"));
    const QString browserRun = makeApplication(browser, QStringLiteral("com.example.surfer"), QStringLiteral("Surfer"));

    const auto manager = PreremovalCloseAlertManager::init();
    for (const QString& path : { notes, noID, idle })
        manager->addApplicationToRemove(foundBundle(path));
    manager->addApplicationToRemove(foundBundle(caches())); // no bundle: ignored
    manager->addInfoAboutExtension(std::make_shared<Browser>(QStringLiteral("Surfer")));
    manager->addInfoAboutExtension(std::make_shared<Browser>(QStringLiteral("Absent Browser")));
    EXPECT_EQ(manager->applicationsToRemove().size(), 3u);
    EXPECT_TRUE(manager->findRunningApplications().empty()) << "nothing runs yet";

    RunningProgram first(notesRun), second(notesRun), translocated(copyRun), anonymous(noIDRun), other(otherRun),
        surfer(browserRun);
    // Two processes of one bundle give two rows; the translocated copy is
    // found by its identifier, the other anonymous copy is not the same
    // application; the browser comes last.
    const QStringList names = namesOf(manager->findRunningApplications());
    // Two rows are the processes of the bundle itself. The third is the translocated copy, made
    // without a name, which is listed by its file name, Notes.app without the ending.
    EXPECT_EQ(names.count(QStringLiteral("Notes")), 3) << names.join(',').toStdString();
    EXPECT_EQ(names.count(QStringLiteral("Anonymous")), 1) << "the file name stands in for a missing name";
    EXPECT_FALSE(names.contains(QStringLiteral("Other")));
    EXPECT_FALSE(names.contains(QStringLiteral("Idle")));
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(names.last(), QStringLiteral("Surfer"));
    // Three of Notes, one Anonymous and Surfer. Idle is to be removed but does not run, and
    // "Absent Browser" matches no program, so neither adds a row.
    EXPECT_EQ(names.size(), 5);

    // Terminating ends the processes by path (not the translocated copy) and
    // the browser, as the user.
    const auto script = manager->buildTerminationScript();
    ASSERT_TRUE(script);
    EXPECT_FALSE(script->requireAdminPrivileges());
    // One fewer than the five rows: first, second, anonymous and surfer. The translocated copy is
    // shown to the user but not ended.
    EXPECT_EQ(script->processes().size(), 4);
    ASSERT_TRUE(runScript(script));
    EXPECT_TRUE(first.waitForEnd());
    EXPECT_TRUE(second.waitForEnd());
    EXPECT_TRUE(anonymous.waitForEnd());
    EXPECT_TRUE(surfer.waitForEnd());
    // Looked at after the four others have ended, when the script has done its work, so a program
    // still running here was truly spared.
    EXPECT_TRUE(translocated.isRunning());
    EXPECT_TRUE(other.isRunning());
}

TEST(BeforeRemovalTest, TheCloseQuestionAndItsAnswers)
{
    const QString notes = QStringLiteral("/Applications/Notes.app");
    const QString run = makeApplication(notes, QStringLiteral("com.example.notes"), QStringLiteral("Notes"));
    const auto manager = PreremovalCloseAlertManager::init();
    manager->addApplicationToRemove(foundBundle(notes));
    AlertRecorder alerts;
    alerts.install();
    QObject window;
    std::vector<Response> answers;
    // Collects the answers in the order of the questions. The checks read answers.back() right
    // after a call, so they rely on the answer coming before the call returns.
    const auto ask = [&](QObject* on, bool suggest) {
        manager->askToCloseRunningApplications(on, suggest, [&](Response response) { answers.push_back(response); });
    };

    // Nothing runs: nothing is asked.
    ask(&window, false);
    EXPECT_TRUE(alerts.shown.empty());
    {
        // The program lives as long as this block; leaving it stands for the user quitting the
        // application.
        RunningProgram running(run);
        // No window: nothing is asked, nothing is ended.
        ask(nullptr, true);
        EXPECT_TRUE(alerts.shown.empty());
        struct Case {
            bool suggest;
            int returnCode;
            Response answer;
        };
        // The return codes are paired with what the caller is told. Terminate goes with suggest
        // set, since without it the alert has no third button to give -1.
        for (const Case& c : { Case { false, 1, Response::PreremovalCloseAlertResponseContinue },
                 Case { false, 0, Response::PreremovalCloseAlertResponseCancel },
                 Case { true, -1, Response::PreremovalCloseAlertResponseTerminate } }) {
            alerts.returnCode = c.returnCode;
            ask(&window, c.suggest);
            ASSERT_FALSE(alerts.shown.empty());
            const auto& alert = alerts.shown.back();
            EXPECT_EQ(alert.messageText, QStringLiteral("1 application needs to be closed before removal"));
            EXPECT_EQ(alert.defaultButton, QStringLiteral("Continue"));
            EXPECT_EQ(alert.alternateButton, QStringLiteral("Cancel"));
            // No third button is expressed as an empty title.
            EXPECT_EQ(alert.otherButton, c.suggest ? QStringLiteral("Terminate") : QString());
            EXPECT_TRUE(alert.informativeText.isEmpty());
            EXPECT_EQ(namesOf(alert.applications), QStringList { QStringLiteral("Notes") });
            EXPECT_EQ(answers.back(), c.answer);
        }
    }
    // Once the user quit it, "Continue" leads on without another alert.
    const size_t shown = alerts.shown.size();
    ask(&window, true);
    EXPECT_EQ(alerts.shown.size(), shown);
    // Proceed is the answer when nothing is left to close, and it differs from Continue, the
    // user's own choice while something still runs.
    EXPECT_EQ(answers.back(), Response::PreremovalCloseAlertResponseProceed);
    // One with nothing running, one without a window, three from the table and one after quitting.
    // The first two showed no alert but were answered all the same, so a caller waiting for the
    // callback is not left hanging.
    EXPECT_EQ(answers.size(), 6u) << "one answer per question";
    EXPECT_FALSE(manager->buildTerminationScript()) << "nothing to end: no script, no password";
}

TEST(BeforeRemovalTest, LockedFilesAreUnlockedByOneScript)
{
    using namespace RelatedFilesTest;
    const QString userLocked = caches() + QStringLiteral("/user-locked");
    const QString systemLocked = caches() + QStringLiteral("/system-locked");
    const QString plain = caches() + QStringLiteral("/plain");
    const QString inner = caches() + QStringLiteral("/folder/locked-inside");
    // The files are written before they are locked, as an immutable file would refuse the content.
    for (const QString& path : { userLocked, systemLocked, plain, inner })
        RemovalTest::writeFile(path);
    ASSERT_TRUE(Platform::FileFlags::setFlagsAtPath(userLocked, Platform::FileFlags::UserImmutable));
    ASSERT_TRUE(Platform::FileFlags::setFlagsAtPath(inner, Platform::FileFlags::UserImmutable));
    // The system flag is stored directly as the encoded attribute that FileFlags reads, without
    // going through setFlagsAtPath as the user flags do.
    const QByteArray schg = Platform::FileFlags::encode(Platform::FileFlags::SystemImmutable);
    ASSERT_EQ(setxattr(QFile::encodeName(systemLocked).constData(), Platform::FileFlags::AttributeName,
                  schg.constData(), size_t(schg.size()), 0),
        0);

    const auto accumulator = RemoveAccumulator::init();
    // For the last path the folder is selected and not the locked file in it, so that file is not
    // reported by an item of its own.
    for (const QString& path : { userLocked, systemLocked, plain, caches() + QStringLiteral("/folder") })
        itemAt(path)->onUnifiedRemoverPrepareForRemove(accumulator);
    const auto locked = accumulator->lockedFilesManager()->lockedItems();
    // Compared as sets, because the order in which locked items are reported is not part of what
    // is promised here.
    EXPECT_EQ(QSet<QString>(locked.begin(), locked.end()), (QSet<QString> { userLocked, systemLocked }))
        << "a locked file inside a selected folder is not found";

    // Nothing locked: the compound is left as it was.
    auto compound = CompoundBashScript::makeCompoundBashScript();
    int completions = 0;
    // A manager without locked items still calls the completion, so a caller may put its next step
    // there without asking first whether anything was locked.
    LockedFilesRemoveAlertManager::init()->appendUnlockScript(compound, [&] { ++completions; });
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(compound->isEmpty());
    EXPECT_FALSE(compound->requireAdminPrivileges());

    accumulator->lockedFilesManager()->appendUnlockScript(compound, [&] { ++completions; });
    EXPECT_EQ(completions, 2);
    // Both locked paths go into a single script, and adding it makes the whole compound ask for
    // administrator rights, which the empty one did not.
    ASSERT_EQ(compound->scripts().size(), 1);
    EXPECT_TRUE(compound->requireAdminPrivileges());
    ASSERT_TRUE(runScript(compound));
    // The fallback of 99 makes flags that cannot be read fail the check, where a fallback of 0
    // would look like an unlocked file. The check of the inner file uses 0 for the same reason, as
    // there 0 is the wrong answer.
    for (const QString& path : { userLocked, systemLocked })
        EXPECT_EQ(Platform::FileFlags::flagsAtPath(path).value_or(99), 0u) << path.toStdString();
    EXPECT_EQ(Platform::FileFlags::flagsAtPath(inner).value_or(0), Platform::FileFlags::UserImmutable);
    // Unlocks the inner file, which the script left locked, so that no immutable file stays
    // behind.
    Platform::FileFlags::setFlagsAtPath(inner, 0);
}

// The knowledge base hands a file that several domains name to each as a
// plain copy of its found file; a copy of a bundle is closed before removal
// like the bundle itself, whatever group the knowledge base gave it.
TEST(BeforeRemovalTest, KnowledgeBaseCopiesOfBundlesAreOfferedToTheCloseManager)
{
    const QString agent = caches() + QStringLiteral("/Inkwell/Inkwell Agent.app");
    const QString plugin = caches() + QStringLiteral("/Inkwell/Sync.bundle");
    makeApplication(agent, QStringLiteral("com.example.inkwell.agent"), QStringLiteral("Inkwell Agent"));
    makeApplication(plugin, QStringLiteral("com.example.inkwell.sync"), QStringLiteral("Sync"));
    RemovalTest::writeFile(caches() + QStringLiteral("/Inkwell/state.db"));

    const auto accumulator = RemoveAccumulator::init();
    for (const QString& path : { agent, plugin, caches() + QStringLiteral("/Inkwell/state.db") }) {
        const auto copy = RelatedFilesTest::foundFile(path, 8)->createCopyOfDepFileItem();
        // The copy has lost its mark as a bundle, so what follows shows that the item made from it
        // recognizes the bundle by other means.
        ASSERT_FALSE(copy->isBundleDepItem());
        const auto item = AppDependencyItemGenerator::GetInstance().createWithDepItem(copy);
        ASSERT_NE(item, nullptr);
        item->onUnifiedRemoverPrepareForRemove(accumulator);
    }
    QStringList offered;
    for (const auto& [path, bundle] : accumulator->preremoveAlertManager()->applicationsToRemove())
        offered << path;
    offered.sort();
    // Sorted, "Inkwell Agent.app" comes before "Sync.bundle", so the expected list is in that
    // order. The database file went the same way through the accumulator and must not turn up.
    EXPECT_EQ(offered, (QStringList { agent, plugin }));
}

} // namespace BeforeRemovalTestFile
