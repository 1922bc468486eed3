// One removal try through the multi-step remover, on real files: the order
// of what runs before the items, the close question's answers, the unlock
// of locked files, the early ends, the steps after the items, the check of
// "/etc/sudoers" after failures and the end of every try.

#include "Core/FileItem.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/AppDependencyItemGenerator.h"
#include "Model/AppDependenciesSearch/AppDependenciesList.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/RelatedFilesTestDoubles.h"
#include "Model/Removal/BrowserCleanupReset.h"
#include "Model/Removal/MultyStepRemover.h"
#include "Model/Removal/MultyStepRemoverData.h"
#include "Model/Removal/LockedFilesRemoveAlertManager.h"
#include "Model/Removal/PreremovalCloseAlertManager.h"
#include "Model/Removal/RemoveAccumulator.h"
#include "Model/Removal/UnifiedRemoveErrorInfo.h"
#include "Model/ScriptExecution/CompoundBashScript.h"
#include "Model/ScriptExecution/CustomBashScript.h"
#include "Model/ScriptExecution/PkillBashScript.h"
#include "Model/ScriptExecution/UnlockSystemLockedFilesScript.h"
#include "Network/ServerCommunication.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/FileFlags.h"
#include "Platform/Foundation/FileManager.h"
#include "RemovalTestSupport.h"
#include "ScriptExecution/AdministratorPrompt.h"
#include "Core/NSErrorExtra.h"
#include "Core/NSUserDefaultsSettings.h"
#include "Core/PathsGenerator.h"
#include "Core/VQLog.h"
#include "Model/Removal/DockChanger.h"
#include "TestSupport.h"

#include <QDir>

#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <deque>

namespace MultyStepRemoverTestFile {

using namespace RemovalTest;

namespace {

// The close alert, answered with the return codes the test gives (1 for
// "Continue", 0 for "Cancel", -1 for "Terminate"; "Cancel" once they run
// out); records the windows and whether termination was offered.
class ScriptedCloseAlert {
public:
    explicit ScriptedCloseAlert(std::deque<int> returnCodes)
        : m_returnCodes(std::move(returnCodes))
    {
        PreremovalCloseAlertManager::setCloseAlertPresenter(
            [this](const QPointer<QObject>& window, const PreremovalCloseAlertManager::CloseAlert& alert,
                std::function<void(int)> done) {
                windows.push_back(window.data());
                suggested.push_back(alert.suggestTermination);
                const int code = m_returnCodes.empty() ? 0 : m_returnCodes.front();
                if (!m_returnCodes.empty())
                    m_returnCodes.pop_front();
                done(code);
            });
    }
    ~ScriptedCloseAlert() { PreremovalCloseAlertManager::setCloseAlertPresenter(nullptr); }
    ScriptedCloseAlert(const ScriptedCloseAlert&) = delete;
    ScriptedCloseAlert& operator=(const ScriptedCloseAlert&) = delete;

    std::vector<QObject*> windows;
    std::vector<bool> suggested;

private:
    std::deque<int> m_returnCodes;
};

// The browsers' clean-up as the extensions register it: records each reset
// with how many times the statistics had been handed over by then.
class RecordingCleanupReset : public BrowserCleanupReset {
public:
    explicit RecordingCleanupReset(std::vector<QString>& events)
        : m_events(events)
    {
    }
    void resetSharedFirefoxPluginsCleaner() override { record(QStringLiteral("firefox")); }
    void resetV8CleanerIfNeeded() override { record(QStringLiteral("v8")); }

private:
    void record(const QString& what)
    {
        m_events.push_back(what + QStringLiteral(" after statistics ")
            + QString::number(ServerCommunication::shared().countOfRemovedDataSendRequests()));
    }
    std::vector<QString>& m_events;
};

const QString kRunningBundle = QStringLiteral("/Applications/Notes.app");

QString trashed(const QString& path)
{
    return home() + QStringLiteral("/.Trash/") + QFileInfo(path).fileName();
}

std::shared_ptr<AppDependencyItem> relatedFileAt(const QString& path)
{
    return AppDependencyItemGenerator::GetInstance().createWithDepItem(
        DepFileItem::initWithFileItem(FileItem::createTreeForPath(path, 0), 8));
}

const QString kStepsLog = QStringLiteral("/tmp/brisko-steps.log");

// A script that appends a word to the log file of the test.
std::shared_ptr<CustomBashScript> logging(const QString& word)
{
    return std::make_shared<CustomBashScript>(
        QStringLiteral("printf '%s\\n' ") + word + QStringLiteral(" >> ") + kStepsLog, false);
}

QStringList stepsLogged()
{
    QFile file(kStepsLog);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

class MultyStepRemoverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        first = caches() + QStringLiteral("/com.example.first");
        locked = caches() + QStringLiteral("/com.example.locked");
        emptied = home() + QStringLiteral("/Library/Application Support/Emptied");
        // The scripts of an earlier test of this process wrote there too.
        QFile::remove(kStepsLog);
        writeFile(first + QStringLiteral("/cache.db"));
        writeFile(locked);
        ASSERT_TRUE(QDir().mkpath(emptied));
        ASSERT_TRUE(Platform::FileFlags::setFlagsAtPath(locked, Platform::FileFlags::UserImmutable));
        window = std::make_unique<QObject>();
        sentBefore = ServerCommunication::shared().countOfRemovedDataSendRequests();
        MultyStepRemover::setBrowserCleanupReset(std::make_shared<RecordingCleanupReset>(events));
    }
    void TearDown() override
    {
        AdministratorPrompt::acceptWithPassword();
        Platform::FileFlags::setFlagsAtPath(locked, 0);
        MultyStepRemover::setSudoersPath(QStringLiteral("/etc/sudoers"));
        MultyStepRemover::setSudoersAlertPresenter(nullptr);
        MultyStepRemover::setGrantAccessPresenter(nullptr);
        MultyStepRemover::setBrowserCleanupReset(nullptr);
    }

    std::shared_ptr<MultyStepRemoverData> dataFor(
        const MultyStepRemoverData::Items& items, bool permanently, bool withWindow = true)
    {
        auto data = MultyStepRemoverData::init();
        data->windowForFinderAlert = withWindow ? window.get() : nullptr;
        data->unifiedRemoverUsePermanentRemoveForFiles = permanently;
        data->unifiedRemoverItems = items;
        data->emptyFoldersForRemove = QStringList { emptied };
        data->compoundBashScriptBeforeRemove->append(logging(QStringLiteral("knowledge-base-before")));
        data->compoundBashScriptAfterRemove->append(logging(QStringLiteral("knowledge-base-after")));
        return data;
    }

    // Runs the try and waits for its one completion.
    int run(const std::shared_ptr<MultyStepRemover>& remover, const std::shared_ptr<MultyStepRemoverData>& data)
    {
        int completions = 0;
        remover->startUsing(data, [this, &completions] {
            ++completions;
            events.push_back(QStringLiteral("completion"));
        });
        Platform::RunLoop::runUntil([&] { return completions > 0; }, 60.0);
        EXPECT_TRUE(TestSupport::drainMainQueue());
        return completions;
    }

    int64_t sentSinceStart() const
    {
        return ServerCommunication::shared().countOfRemovedDataSendRequests() - sentBefore;
    }

    // The end of the n-th try of the test: the statistics handed over, the
    // Firefox cleaner dropped, the Chromium-family one reset, the completion.
    std::vector<QString> endOfTries(int tries) const
    {
        std::vector<QString> expected;
        for (int n = 1; n <= tries; ++n) {
            const QString sent = QString::number(sentBefore + n);
            expected.push_back(QStringLiteral("firefox after statistics ") + sent);
            expected.push_back(QStringLiteral("v8 after statistics ") + sent);
            expected.push_back(QStringLiteral("completion"));
        }
        return expected;
    }

    QString first;
    QString locked;
    QString emptied;
    std::unique_ptr<QObject> window;
    int64_t sentBefore = 0;
    std::vector<QString> events;
};

} // namespace

TEST_F(MultyStepRemoverTest, BeforeTheItemsRunTheKnowledgeBaseScriptsThenTheKillThenTheUnlock)
{
    RunningProgram notes(makeApplication(kRunningBundle, QStringLiteral("com.example.notes"), QStringLiteral("Notes")));
    ASSERT_TRUE(notes.isRunning());
    // "Continue" while it still runs asks again, offering to terminate it.
    ScriptedCloseAlert alert({ 1, -1 });
    const auto remover = MultyStepRemover::init();
    const auto data = dataFor({ relatedFileAt(first), relatedFileAt(locked), relatedFileAt(kRunningBundle) }, false);
    // The Dock's list changed during the removal: it is restarted.
    DockChanger::GetInstance().saveDockApps({});
    ASSERT_TRUE(DockChanger::GetInstance().isNeedRelaunchDock());

    EXPECT_EQ(run(remover, data), 1);
    EXPECT_EQ(alert.suggested, (std::vector<bool> { false, true }));
    EXPECT_EQ(alert.windows.front(), window.get());
    const auto& parts = data->compoundBashScriptBeforeRemove->scripts();
    ASSERT_EQ(parts.size(), 3);
    EXPECT_TRUE(std::dynamic_pointer_cast<PkillBashScript>(parts[1]));
    const auto unlock = std::dynamic_pointer_cast<UnlockSystemLockedFilesScript>(parts[2]);
    ASSERT_TRUE(unlock);
    EXPECT_EQ(unlock->paths(), QStringList { locked });
    EXPECT_TRUE(notes.waitForEnd());
    EXPECT_TRUE(existsWithoutFollowing(trashed(kRunningBundle)));

    EXPECT_EQ(stepsLogged(), (QStringList { "knowledge-base-before", "knowledge-base-after" }));
    // Both went to the Trash, the locked one unlocked first; the emptied
    // folder went too.
    EXPECT_FALSE(existsWithoutFollowing(first));
    EXPECT_FALSE(existsWithoutFollowing(locked));
    EXPECT_TRUE(existsWithoutFollowing(trashed(first)));
    EXPECT_TRUE(existsWithoutFollowing(trashed(locked)));
    EXPECT_FALSE(existsWithoutFollowing(emptied));
    EXPECT_FALSE(DockChanger::GetInstance().isNeedRelaunchDock());
    ASSERT_TRUE(remover->notRemovedInfo());
    EXPECT_TRUE(remover->notRemovedInfo()->empty());
    EXPECT_FALSE(remover->isEndedBeforeRemoval());
    EXPECT_EQ(sentSinceStart(), 1);
    EXPECT_EQ(events, endOfTries(1));

    // A started remover starts nothing again, nor ends again.
    int again = 0;
    remover->startUsing(data, [&again] { ++again; });
    ASSERT_TRUE(TestSupport::drainMainQueue());
    EXPECT_EQ(again, 0);
    EXPECT_EQ(events, endOfTries(1));
}

TEST_F(MultyStepRemoverTest, TheKillRunsAsTheUserInATaskOfItsOwnWhateverElseNeedsAnAdministrator)
{
    // The unlock of the locked file needs an administrator, who refuses:
    // what needs no rights still runs in its order, the kill of the
    // application the user chose to terminate among it, and nothing is
    // removed.
    RunningProgram notes(makeApplication(kRunningBundle, QStringLiteral("com.example.notes"), QStringLiteral("Notes")));
    ASSERT_TRUE(notes.isRunning());
    ScriptedCloseAlert alert({ 1, -1 });
    AdministratorPrompt::cancel();
    const auto remover = MultyStepRemover::init();
    const auto data = dataFor({ relatedFileAt(first), relatedFileAt(locked), relatedFileAt(kRunningBundle) }, false);
    EXPECT_EQ(run(remover, data), 1);
    const auto& parts = data->compoundBashScriptBeforeRemove->scripts();
    ASSERT_EQ(parts.size(), 3);
    EXPECT_TRUE(std::dynamic_pointer_cast<PkillBashScript>(parts[1]));
    EXPECT_TRUE(notes.waitForEnd()) << "the kill ran, without the administrator";
    EXPECT_EQ(stepsLogged(), QStringList { "knowledge-base-before" });
    EXPECT_TRUE(remover->isEndedBeforeRemoval());
    EXPECT_TRUE(existsWithoutFollowing(first));
    EXPECT_TRUE(existsWithoutFollowing(kRunningBundle));
    EXPECT_EQ(Platform::FileFlags::flagsAtPath(locked).value_or(0), Platform::FileFlags::UserImmutable);
}

TEST_F(MultyStepRemoverTest, WhatTheUnlockClearedIsLockedAgainWhereItStays)
{
    // The volume's Trash may take nothing: the files there stay. The one
    // that went to the home's Trash keeps nothing of its lock.
    const QString volumeTrash = QStringLiteral("/Volumes/Backup/.Trashes/%1").arg(getuid());
    ASSERT_TRUE(QDir().mkpath(volumeTrash));
    ASSERT_TRUE(Platform::FileFlags::setFlagsAtPath(volumeTrash, Platform::FileFlags::UserImmutable));
    const uint32_t flags[]
        = { Platform::FileFlags::UserImmutable, Platform::FileFlags::SystemImmutable, Platform::FileFlags::Immutable };
    for (const uint32_t lock : flags) {
        SCOPED_TRACE(Platform::FileFlags::encode(lock).toStdString());
        const QString kept = QStringLiteral("/Volumes/Backup/kept %1.txt").arg(lock);
        writeFile(kept);
        ASSERT_TRUE(RemovalTest::setFlagsAsRoot(kept, lock));
        writeFile(locked);
        ASSERT_TRUE(Platform::FileFlags::setFlagsAtPath(locked, Platform::FileFlags::UserImmutable));
        Platform::FileManager::defaultManager().removeItemAtPath(trashed(locked));
        // Found afresh, as by a new scan: the file is a new one.
        AppDependencyItemGenerator::GetInstance().clearCache();
        const auto remover = MultyStepRemover::init();
        EXPECT_EQ(run(remover, dataFor({ relatedFileAt(kept), relatedFileAt(locked) }, false)), 1);
        ASSERT_TRUE(remover->notRemovedInfo());
        EXPECT_EQ(remover->notRemovedInfo()->size(), 1u);
        EXPECT_TRUE(existsWithoutFollowing(kept));
        EXPECT_EQ(Platform::FileFlags::flagsAtPath(kept).value_or(0), lock) << "locked again as it was";
        EXPECT_TRUE(existsWithoutFollowing(trashed(locked)));
        EXPECT_EQ(Platform::FileFlags::flagsAtPath(trashed(locked)).value_or(0), 0u);
        RemovalTest::setFlagsAsRoot(kept, 0);
    }
    Platform::FileFlags::setFlagsAtPath(volumeTrash, 0);
}

TEST_F(MultyStepRemoverTest, CancelRemovesNothingAndSkipsEveryLaterStepButTheStatistics)
{
    RunningProgram notes(makeApplication(kRunningBundle, QStringLiteral("com.example.notes"), QStringLiteral("Notes")));
    ASSERT_TRUE(notes.isRunning());
    ScriptedCloseAlert alert({ 0 });
    const auto remover = MultyStepRemover::init();
    DockChanger::GetInstance().saveDockApps({});
    EXPECT_EQ(run(remover, dataFor({ relatedFileAt(first), relatedFileAt(kRunningBundle) }, false)), 1);
    EXPECT_EQ(alert.suggested, std::vector<bool> { false });
    EXPECT_TRUE(notes.isRunning());
    EXPECT_TRUE(existsWithoutFollowing(kRunningBundle));
    EXPECT_TRUE(existsWithoutFollowing(first));
    EXPECT_TRUE(existsWithoutFollowing(emptied));
    EXPECT_TRUE(stepsLogged().isEmpty());
    EXPECT_TRUE(DockChanger::GetInstance().isNeedRelaunchDock());
    EXPECT_FALSE(remover->unifiedRemover());
    EXPECT_FALSE(remover->notRemovedInfo());
    EXPECT_TRUE(remover->isEndedBeforeRemoval());
    EXPECT_EQ(sentSinceStart(), 1);
    // The browsers' clean-up is reset all the same.
    EXPECT_EQ(events, endOfTries(1));
}

TEST_F(MultyStepRemoverTest, AStopBeforeTheItemsOrAPreRemovalScriptThatDidNotRunEndsTheTry)
{
    // Stopped while the knowledge base's script runs.
    const auto stopped = MultyStepRemover::init();
    const auto data = dataFor({ relatedFileAt(first) }, false);
    data->compoundBashScriptBeforeRemove->append(
        std::make_shared<CustomBashScript>(QStringLiteral("sleep 0.3"), false));
    int completions = 0;
    stopped->startUsing(data, [this, &completions] {
        ++completions;
        events.push_back(QStringLiteral("completion"));
    });
    stopped->stop();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return completions > 0; }, 30.0));
    EXPECT_TRUE(stopped->isEndedBeforeRemoval());
    EXPECT_TRUE(existsWithoutFollowing(first));
    EXPECT_EQ(stepsLogged(), QStringList { "knowledge-base-before" });
    EXPECT_EQ(sentSinceStart(), 1);
    EXPECT_EQ(events, endOfTries(1));

    // A script that may not run at all.
    const auto refused = MultyStepRemover::init();
    const auto second = dataFor({ relatedFileAt(first) }, false);
    second->compoundBashScriptBeforeRemove->append(
        std::make_shared<CustomBashScript>(Platform::Error::posix(EINVAL, "/x"), false));
    EXPECT_EQ(run(refused, second), 1);
    EXPECT_TRUE(refused->isEndedBeforeRemoval());
    EXPECT_TRUE(existsWithoutFollowing(first));
    EXPECT_EQ(sentSinceStart(), 2);
    EXPECT_EQ(events, endOfTries(2));
}

TEST_F(MultyStepRemoverTest, DeletingAtOnceAddsNoUnlockAndFailuresMeetTheSudoersCheck)
{
    const QString sudoers = QStringLiteral("/Users/Shared/sudoers");
    writeFile(sudoers);
    MultyStepRemover::setSudoersPath(sudoers);
    std::vector<QObject*> alerts;
    MultyStepRemover::setSudoersAlertPresenter([&alerts](QObject* shownOn) { alerts.push_back(shownOn); });

    struct Case {
        const char* name;
        QFile::Permissions permissions;
        bool withFailure;
        bool alert;
    };
    const QFile::Permissions readOnly = QFile::ReadOwner | QFile::ReadGroup;
    const Case cases[] = {
        { "0440 with a failure", readOnly, true, false },
        { "0644 with a failure", readOnly | QFile::WriteOwner | QFile::ReadOther, true, true },
        { "0644 without failures", readOnly | QFile::WriteOwner | QFile::ReadOther, false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        alerts.clear();
        ASSERT_TRUE(QFile::setPermissions(sudoers, c.permissions));
        writeFile(first + QStringLiteral("/cache.db"));
        // Found afresh, as by a new scan: the folder is a new one.
        AppDependencyItemGenerator::GetInstance().clearCache();
        MultyStepRemoverData::Items items { relatedFileAt(first) };
        // An item that cannot remove itself fails.
        if (c.withFailure)
            items.push_back(std::make_shared<UnifiedRemoveItem>());
        const auto remover = MultyStepRemover::init();
        const auto data = dataFor(items, true);
        EXPECT_EQ(run(remover, data), 1);
        // The locked file was not in this try; nothing to unlock anyway.
        EXPECT_EQ(data->compoundBashScriptBeforeRemove->scripts().size(), 1);
        EXPECT_FALSE(existsWithoutFollowing(first));
        ASSERT_TRUE(remover->notRemovedInfo());
        ASSERT_EQ(remover->notRemovedInfo()->size(), c.withFailure ? 1u : 0u);
        if (c.withFailure) {
            const auto& error = remover->notRemovedInfo()->front()->error();
            EXPECT_EQ(error && NSErrorExtra::isSudoersFileHasWrongPermissionsError(*error), c.alert);
        }
        EXPECT_EQ(alerts, c.alert ? std::vector<QObject*> { window.get() } : std::vector<QObject*> {});
    }

    // Deleting at once adds no unlock, even with locked files recorded: the
    // permanent route clears the owner's lock itself.
    const auto remover = MultyStepRemover::init();
    const auto data = dataFor({ relatedFileAt(locked) }, true);
    EXPECT_EQ(run(remover, data), 1);
    EXPECT_EQ(remover->accumulator()->lockedFilesManager()->lockedItems(), QStringList { locked });
    EXPECT_EQ(data->compoundBashScriptBeforeRemove->scripts().size(), 1);
    EXPECT_FALSE(existsWithoutFollowing(locked));
    ASSERT_TRUE(remover->notRemovedInfo());
    EXPECT_TRUE(remover->notRemovedInfo()->empty());
}

// The original paths of the files moved to the Trash in the log written
// last, of the related files of the application.
QStringList movedInLastLog(const QString& owner)
{
    const QDir folder(VQLog::shared().logFolderPath());
    const QStringList logs = folder.entryList({ QStringLiteral("*.log") }, QDir::Files, QDir::Name);
    if (logs.isEmpty())
        return {};
    QFile file(folder.filePath(logs.last()));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QStringList paths;
    const QJsonArray moved = QJsonDocument::fromJson(file.readAll())
                                 .object()
                                 .value(QStringLiteral("changes"))
                                 .toObject()
                                 .value(owner)
                                 .toObject()
                                 .value(QStringLiteral("moved to trash"))
                                 .toArray();
    for (const QJsonValue& entry : moved)
        paths << entry.toObject().value(QStringLiteral("original path")).toString();
    paths.sort();
    return paths;
}

// A try of more items than it prepares at once looks at their flags and
// opens the log away from the main loop; the order stays: the locks are
// known before the close question, which comes before any file moves, and
// the log holds every file moved.
TEST_F(MultyStepRemoverTest, ATryOfManyFilesLooksAtThemAwayFromTheMainLoopInTheSameOrder)
{
    RunningProgram notes(makeApplication(kRunningBundle, QStringLiteral("com.example.notes"), QStringLiteral("Notes")));
    ASSERT_TRUE(notes.isRunning());
    NSUserDefaultsSettings::setLogRemovedFiles(true);
    const QString owner = QStringLiteral("bi:com.example.many");
    const auto app = RelatedFilesTest::TestApp::make(owner);
    QStringList files { locked };
    for (size_t index = 0; index <= MultyStepRemover::kItemsStartedAtOnce; ++index)
        files << caches() + QStringLiteral("/com.example.many/part%1").arg(index);
    MultyStepRemoverData::Items items;
    for (const QString& path : files) {
        writeFile(path);
        const auto item = relatedFileAt(path);
        app->list()->addDependencyItem(item, QStringLiteral("Caches"));
        items.push_back(item);
    }
    items.push_back(relatedFileAt(kRunningBundle));
    files.sort();

    const auto remover = MultyStepRemover::init();
    const auto& lockedFiles = remover->accumulator()->lockedFilesManager();
    struct Question {
        QStringList lockedKnown;
        qsizetype filesInPlace = 0;
    };
    std::vector<Question> questions;
    PreremovalCloseAlertManager::setCloseAlertPresenter(
        [&](const QPointer<QObject>&, const PreremovalCloseAlertManager::CloseAlert& alert,
            std::function<void(int)> done) {
            questions.push_back(
                { lockedFiles->lockedItems(), std::count_if(files.begin(), files.end(), [](const QString& path) {
                     return existsWithoutFollowing(path);
                 }) });
            // "Continue", then "Terminate" once it is offered.
            done(alert.suggestTermination ? -1 : 1);
        });
    int completions = 0;
    remover->startUsing(dataFor(items, false), [&completions] { ++completions; });
    // The flags are looked at elsewhere; nothing is known, nor asked, yet.
    EXPECT_TRUE(lockedFiles->lockedItems().isEmpty());
    EXPECT_TRUE(questions.empty());
    EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return completions > 0; }, 60.0));
    PreremovalCloseAlertManager::setCloseAlertPresenter(nullptr);

    ASSERT_EQ(questions.size(), 2u);
    for (const Question& question : questions) {
        EXPECT_EQ(question.lockedKnown, QStringList { locked });
        EXPECT_EQ(question.filesInPlace, files.size());
    }
    EXPECT_TRUE(notes.waitForEnd());
    for (const QString& path : files)
        EXPECT_TRUE(existsWithoutFollowing(trashed(path))) << path.toStdString();
    ASSERT_TRUE(remover->notRemovedInfo());
    EXPECT_TRUE(remover->notRemovedInfo()->empty());
    EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return movedInLastLog(owner) == files; }, 10.0))
        << movedInLastLog(owner).join(QLatin1Char(' ')).toStdString();

    // Stopped while the flags are looked at: nothing is asked or removed.
    const auto stopped = MultyStepRemover::init();
    writeFile(first + QStringLiteral("/cache.db"));
    MultyStepRemoverData::Items many;
    for (size_t index = 0; index <= MultyStepRemover::kItemsStartedAtOnce; ++index)
        many.push_back(relatedFileAt(first));
    int ends = 0;
    stopped->startUsing(dataFor(many, false), [&ends] { ++ends; });
    stopped->stop();
    EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return ends > 0; }, 30.0));
    EXPECT_TRUE(stopped->isEndedBeforeRemoval());
    EXPECT_FALSE(stopped->unifiedRemover());
    EXPECT_TRUE(existsWithoutFollowing(first));
    ASSERT_TRUE(TestSupport::drainMainQueue());
    EXPECT_EQ(ends, 1);
}

TEST_F(MultyStepRemoverTest, TheScriptsFolderIsGrantedOnlyThroughAWindow)
{
    std::vector<QString> asked;
    MultyStepRemover::setGrantAccessPresenter(
        [&asked](QObject*, const QString& folder, std::function<void(bool)> answer) {
            asked.push_back(folder);
            answer(true);
        });
    std::vector<bool> answers;
    const auto withoutData = MultyStepRemover::init();
    withoutData->appleScriptsManagerNeedAccessToScriptsFolderWithFolder(
        "/f", [&](bool yes) { answers.push_back(yes); });

    const auto withoutWindow = MultyStepRemover::init();
    run(withoutWindow, dataFor({}, true, false));
    withoutWindow->appleScriptsManagerNeedAccessToScriptsFolderWithFolder(
        "/f", [&](bool yes) { answers.push_back(yes); });

    const auto withWindow = MultyStepRemover::init();
    run(withWindow, dataFor({}, true));
    withWindow->appleScriptsManagerNeedAccessToScriptsFolderWithFolder("/f", [&](bool yes) { answers.push_back(yes); });
    EXPECT_EQ(answers, (std::vector<bool> { false, false, true }));
    EXPECT_EQ(asked, std::vector<QString> { "/f" });
}

} // namespace MultyStepRemoverTestFile
