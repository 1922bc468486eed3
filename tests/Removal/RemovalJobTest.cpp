// The removal job over rows of a scanned Mac: tries, the knowledge base's
// scripts of the applications concerned, the results of each try on the
// rows, regrouping, and items removed outside the program.

#include "Core/NSUserDefaultsSettings.h"
#include "Model/AppDependenciesSearch/DomainBundleIdentifier.h"
#include "Model/KnowledgeBase/KnowledgeBase.h"
#include "Model/Removal/MultyStepRemover.h"
#include "Model/Removal/RemoveDisplayAppDependencyItem.h"
#include "Model/Removal/RemoveDisplayAppItem.h"
#include "Model/Removal/RemoveDisplayAppItemFactory.h"
#include "Model/Removal/RemoveDisplayFileItem.h"
#include "Model/Removal/RemoveDisplayFileItemDelegate.h"
#include "Model/Removal/RemoveDisplayInfoRemovePossibilityChecker.h"
#include "Model/Removal/RemoverDisplayInfo.h"
#include "Model/Removal/RemoverDisplayInfoListener.h"
#include "Model/ScriptExecution/CompoundBashScript.h"
#include "Model/ScriptExecution/CustomBashScript.h"
#include "Platform/Foundation/FileFlags.h"
#include "RemovalFixture.h"
#include "RemovalTestSupport.h"
#include "ScriptExecution/AdministratorPrompt.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace RemovalJobTestFile {

using namespace RemovalFixture;

namespace {

// A path a file row stands for; its size is what the test wrote.
class TestPath : public RemoveDisplayFileItemDelegate {
public:
    explicit TestPath(QString path)
        : path(std::move(path))
    {
    }
    RemoveDisplayItemType removeDisplayItemType() const override { return RemoveDisplayItemTypeFile; }
    QIcon removeDisplayIcon() const override { return {}; }
    QString removeDisplayName() const override { return QFileInfo(path).fileName(); }
    QString removeDisplayPath() const override { return path; }
    int64_t removeDisplayFileSize() const override { return size; }
    bool isRemoveDisplayFileSizeCalculated() const override { return true; }
    bool removeDisplayCheckIsActuallyRemoved() const override { return !QFileInfo::exists(path); }
    void onRemoveDisplayFileItemRemoved() override { }
    std::shared_ptr<RemovedItemDataCollected> generateRemoveDataForSending() const override { return nullptr; }

    QString path;
    int64_t size = 4096;
};

class Listener : public RemoverDisplayInfoListener {
public:
    void onRemoverDisplayInfoChanged(const std::shared_ptr<RemoverDisplayInfo>& info) override
    {
        ++changes;
        removingWhenTold.push_back(info->isRemoving());
    }
    int changes = 0;
    std::vector<bool> removingWhenTold;
};

std::shared_ptr<RemoveDisplayAppItem> wholeRow(const std::shared_ptr<AppsListEntry>& item)
{
    const auto factory = RemoveDisplayAppItemFactory::init();
    factory->setItem(item);
    factory->setType(item->isLeftover() ? RemoveDisplayAppItemRemoveTypeFiles : RemoveDisplayAppItemRemoveTypeWholeApp);
    return factory->createDisplayItem();
}

QStringList names(const RemoverDisplayInfo::Items& items)
{
    QStringList lines;
    for (const auto& item : items)
        lines << item->getCachedName() + (item->isMarkedAsRemoved() ? QStringLiteral(" removed") : QString())
                + (item->removeError() ? QStringLiteral(" failed") : QString());
    return lines;
}

QStringList contentsOf(const std::shared_ptr<CompoundBashScript>& compound)
{
    QStringList texts;
    for (const auto& part : compound->scripts())
        texts << part->buildScript().trimmed();
    return texts;
}

class RemovalJobTest : public ScannedMacTest {
protected:
    void SetUp() override
    {
        ScannedMacTest::SetUp();
        RemoveDisplayInfoRemovePossibilityChecker::setCheckInterval(0.05);
        window = std::make_unique<QObject>();
    }
    void TearDown() override
    {
        AdministratorPrompt::acceptWithPassword();
        RemoveDisplayInfoRemovePossibilityChecker::setCheckInterval(
            RemoveDisplayInfoRemovePossibilityChecker::kDefaultCheckInterval);
        ScannedMacTest::TearDown();
    }

    std::shared_ptr<RemoverDisplayInfo> jobOf(std::initializer_list<std::shared_ptr<RemoveDisplayItem>> rows)
    {
        auto job = RemoverDisplayInfo::init();
        for (const auto& row : rows)
            job->addRemoveDisplayItem(row);
        job->setListener(listener);
        job->checkPosibilityOfRemoveWithListener(nullptr);
        EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return job->isPossibleToRemove(); }, 10.0));
        return job;
    }

    // One try, to its end.
    void runTry(const std::shared_ptr<RemoverDisplayInfo>& job)
    {
        job->removeWithMainWindow(window.get());
        ASSERT_TRUE(job->isRemoving());
        ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !job->isRemoving(); }, 60.0));
        flushMainQueue();
    }

    std::shared_ptr<Listener> listener = std::make_shared<Listener>();
    std::unique_ptr<QObject> window;
};

} // namespace

TEST_F(RemovalJobTest, AGroupWithOneFailureIsShownFileByFileAndComesBackWhenItsLastFileGoes)
{
    NSUserDefaultsSettings::setRemoveFilesPermanently(true);
    // Marlin: its bundle, its preferences and its caches; the caches are
    // locked by the system and administrator rights are refused, so deleting
    // them fails.
    AdministratorPrompt::cancel();
    const QString caches = fromHome(QStringLiteral("Library/Caches/com.marlin.editor"));
    ASSERT_TRUE(RemovalTest::setFlagsAsRoot(caches, Platform::FileFlags::SystemImmutable));
    const auto row = wholeRow(marlin);
    ASSERT_EQ(row->subItems().size(), 3u);
    const auto job = jobOf({ row });
    EXPECT_EQ(job->countOfItemsForRemove(), 3);
    const uint64_t total = job->calculateTotalSize();
    EXPECT_GT(total, 0u);

    runTry(job);
    EXPECT_TRUE(job->isAlreadyUseRemove());
    EXPECT_EQ(job->getCountOfErrorsLastTry(), 1);
    EXPECT_EQ(job->getRemovedCountOfItemsLastTry(), 2);
    EXPECT_FALSE(job->isFullyRemoved());
    EXPECT_FALSE(job->isRemoveStopedLastTry());
    // The group gave way to its files: two removed, the failed one with its
    // error.
    QStringList shown = names(job->items());
    shown.sort();
    EXPECT_EQ(text(shown), text({ "Marlin removed", "com.marlin.editor failed", "com.marlin.editor.plist removed" }));
    EXPECT_EQ(job->itemsThatCanBeCombined(), RemoverDisplayInfo::Items { row });
    const auto failedRow = std::find_if(
        job->items().begin(), job->items().end(), [](const auto& item) { return item->removeError().has_value(); });
    ASSERT_NE(failedRow, job->items().end());
    const uint64_t firstBytes = job->getRemovedSizeLastTry();
    EXPECT_EQ(firstBytes + uint64_t((*failedRow)->getCachedSize()), total);
    EXPECT_TRUE(job->takeFinishedTry());
    EXPECT_FALSE(job->takeFinishedTry());
    EXPECT_EQ(listener->removingWhenTold.back(), false);

    // The second try removes only the failed file; the group is back as
    // one row at the end, its files gone from the list.
    ASSERT_TRUE(RemovalTest::setFlagsAsRoot(caches, 0));
    runTry(job);
    EXPECT_EQ(job->getCountOfErrorsLastTry(), 0);
    EXPECT_EQ(job->getRemovedCountOfItemsLastTry(), 1);
    EXPECT_EQ(job->getTotalRemovedCountOfItems(), 3);
    EXPECT_EQ(job->getTotalRemovedSize(), total);
    EXPECT_EQ(job->items(), RemoverDisplayInfo::Items { row });
    EXPECT_TRUE(row->isMarkedAsRemoved());
    EXPECT_TRUE(job->itemsThatCanBeCombined().empty());
    EXPECT_TRUE(job->isFullyRemoved());
    // The size stays the one of the first try.
    EXPECT_EQ(job->calculateTotalSize(), total);
    EXPECT_EQ(job->calculateTotalSizeThatNeedToRemove(), 0u);
    EXPECT_FALSE(QFileInfo::exists(caches));

    // Found again later: counts nothing twice.
    job->processRemovedItems({ std::static_pointer_cast<UnifiedRemoveItem>(
        std::dynamic_pointer_cast<RemoveDisplayAppDependencyItem>(row->subItems().front())->item()) });
    EXPECT_EQ(job->getTotalRemovedSize(), total);
    EXPECT_EQ(job->getTotalRemovedCountOfItems(), 3);
}

TEST_F(RemovalJobTest, TriesStartOnlyWhenPossibleAndOneAtATime)
{
    const auto empty = RemoverDisplayInfo::init();
    EXPECT_EQ(empty->countOfItemsForRemove(), 0);
    EXPECT_TRUE(empty->prepareRemoveList().empty());
    EXPECT_TRUE(empty->isFullyRemoved());
    // Before the check has answered nothing starts.
    empty->removeWithMainWindow(window.get());
    EXPECT_FALSE(empty->isRemoving());
    EXPECT_FALSE(empty->isAlreadyUseRemove());
    empty->stopRemove();
    EXPECT_FALSE(empty->isRemoveStopedLastTry());

    const auto job = jobOf({ wholeRow(bolt) });
    job->removeWithMainWindow(window.get());
    const auto first = job->remover();
    ASSERT_TRUE(first);
    job->removeWithMainWindow(window.get());
    EXPECT_EQ(job->remover(), first);
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !job->isRemoving(); }, 60.0));
    EXPECT_TRUE(job->isFullyRemoved());
    // Another try has nothing left to remove.
    EXPECT_TRUE(job->prepareRemoveList().empty());
}

TEST_F(RemovalJobTest, AStopBeforeTheItemsMarksTheTryStoppedAndRemovesNothing)
{
    // The knowledge base has a script to run before Vaultline goes: the
    // stop arrives while it runs.
    SampleMac mac;
    const QString bundle
        = mac.addApplication({ .name = "Vaultline", .bundleId = "com.vaultline.client", .version = "8.0" });
    const QString preferences = mac.addPreferences("~/Library/Preferences/com.vaultline.client.plist", { { "a", 1 } });
    ASSERT_TRUE(mac.build());
    ASSERT_TRUE(scan());
    const auto job = jobOf({ wholeRow(application(QStringLiteral("com.vaultline.client"))) });
    job->removeWithMainWindow(window.get());
    ASSERT_TRUE(job->isRemoving());
    EXPECT_FALSE(job->remover()->unifiedRemover());
    job->stopRemove();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !job->isRemoving(); }, 60.0));
    EXPECT_TRUE(job->isRemoveStopedLastTry());
    EXPECT_EQ(job->getRemovedCountOfItemsLastTry(), 0);
    EXPECT_TRUE(QFileInfo::exists(bundle));
    EXPECT_TRUE(QFileInfo::exists(preferences));
    EXPECT_TRUE(job->takeFinishedTry());

    // An application row whose files vanished is not found by the check:
    // only rows without sub rows look at the disk.
    ASSERT_TRUE(QFile::remove(preferences));
    bool done = false;
    job->checkAlreadyRemovedItemsWithCompletion([&done] { done = true; });
    EXPECT_TRUE(done);
}

TEST_F(RemovalJobTest, TheTotalSizeFollowsTheRowsSizesMarksAndNewRows)
{
    std::vector<std::shared_ptr<TestPath>> paths;
    std::vector<std::shared_ptr<RemoveDisplayFileItem>> rows;
    for (const char* name : { "com.example.one", "com.example.two", "com.example.three" }) {
        paths.push_back(std::make_shared<TestPath>(fromHome(QStringLiteral("Library/Caches/") + name)));
        rows.push_back(RemoveDisplayFileItem::initWithDelegate(paths.back()));
    }
    const auto job = jobOf({ rows[0], rows[1] });
    EXPECT_EQ(job->calculateTotalSize(), 2u * 4096u);
    EXPECT_EQ(job->calculateTotalSizeThatNeedToRemove(), 2u * 4096u);

    // A row whose file grew.
    paths[0]->size = 10000;
    rows[0]->updateCachedSize();
    EXPECT_EQ(job->calculateTotalSize(), 10000u + 4096u);
    EXPECT_EQ(job->calculateTotalSizeThatNeedToRemove(), 10000u + 4096u);

    // A row marked removed leaves only the size still to remove, and comes
    // back to it when unmarked.
    rows[1]->setIsMarkedAsRemoved(true);
    EXPECT_EQ(job->calculateTotalSize(), 10000u + 4096u);
    EXPECT_EQ(job->calculateTotalSizeThatNeedToRemove(), 10000u);
    rows[1]->setIsMarkedAsRemoved(false);
    EXPECT_EQ(job->calculateTotalSizeThatNeedToRemove(), 10000u + 4096u);

    // A row added later.
    job->addRemoveDisplayItem(rows[2]);
    EXPECT_EQ(job->calculateTotalSize(), 10000u + 2u * 4096u);
}

TEST_F(RemovalJobTest, TwoRowsOfOneFolderSpeltTwoWaysCountItsBytesOnceAsTheTotalDoes)
{
    // A helper's message may name a folder with a trailing or a doubled
    // slash that a listed related file names plainly: two rows, one folder.
    const std::vector<std::pair<const char*, const char*>> cases {
        { "trailing slash", "Library/Caches/com.example.trailing/" },
        { "doubled slash", "Library//Caches/com.example.doubled" },
    };
    for (const auto& [name, spelling] : cases) {
        SCOPED_TRACE(name);
        const QString other = fromHome(QString::fromLatin1(spelling));
        const QString plain = QDir::cleanPath(other);
        ASSERT_TRUE(QDir().mkpath(plain));
        QFile file(plain + QStringLiteral("/data"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
        file.close();
        const auto job = jobOf({ RemoveDisplayFileItem::initWithDelegate(std::make_shared<TestPath>(plain)),
            RemoveDisplayFileItem::initWithDelegate(std::make_shared<TestPath>(other)) });
        EXPECT_EQ(job->calculateTotalSize(), 4096u);

        runTry(job);
        EXPECT_TRUE(job->isFullyRemoved());
        EXPECT_FALSE(QFileInfo::exists(plain));
        EXPECT_EQ(job->getRemovedCountOfItemsLastTry(), 2);
        EXPECT_EQ(job->getRemovedSizeLastTry(), 4096u);
        EXPECT_EQ(job->getTotalRemovedSize(), job->calculateTotalSize());
        EXPECT_TRUE(job->takeFinishedTry());
    }
}

TEST_F(RemovalJobTest, RowsThatVanishAfterAStoppedTryAreFoundAndTheStopNoLongerCounts)
{
    std::vector<std::shared_ptr<TestPath>> paths;
    for (const char* name : { "com.example.one", "com.example.two", "com.example.three" }) {
        paths.push_back(std::make_shared<TestPath>(fromHome(QStringLiteral("Library/Caches/") + name)));
        QFile file(paths.back()->path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, 'x'));
    }
    const auto job = jobOf({ RemoveDisplayFileItem::initWithDelegate(paths[0]),
        RemoveDisplayFileItem::initWithDelegate(paths[1]), RemoveDisplayFileItem::initWithDelegate(paths[2]) });
    job->removeWithMainWindow(window.get());
    job->stopRemove();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !job->isRemoving(); }, 60.0));
    // The item in flight, if any, still went; the others never started.
    EXPECT_LE(job->getRemovedCountOfItemsLastTry(), 1);
    EXPECT_TRUE(QFileInfo::exists(paths[2]->path));
    EXPECT_TRUE(job->isRemoveStopedLastTry());
    EXPECT_TRUE(job->takeFinishedTry());

    // The rest vanishes outside the program: found, marked and counted.
    for (const auto& path : paths)
        QFile::remove(path->path);
    bool done = false;
    const int changes = listener->changes;
    job->checkAlreadyRemovedItemsWithCompletion([&done] { done = true; });
    EXPECT_FALSE(done);
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return done; }, 30.0));
    EXPECT_EQ(listener->changes, changes + 1);
    EXPECT_TRUE(job->isFullyRemoved());
    EXPECT_FALSE(job->isRemoveStopedLastTry());
    EXPECT_EQ(job->getRemovedCountOfItemsLastTry(), 3);
    // The try's bytes and the check's add up; none counted twice.
    EXPECT_EQ(job->getRemovedSizeLastTry(), 3u * 4096u);
    EXPECT_EQ(job->getTotalRemovedSize(), 3u * 4096u);
    // The end of the try is counted once, whatever the check found.
    EXPECT_FALSE(job->takeFinishedTry());

    // Nothing more to find: the completion comes at once, nobody is told.
    done = false;
    job->checkAlreadyRemovedItemsWithCompletion([&done] { done = true; });
    EXPECT_TRUE(done);
    flushMainQueue();
    EXPECT_EQ(listener->changes, changes + 1);
}

TEST_F(RemovalJobTest, TheCheckForVanishedItemsWaitsWhileATryRunsAndLowersTheErrors)
{
    NSUserDefaultsSettings::setRemoveFilesPermanently(true);
    AdministratorPrompt::cancel();
    const QString caches = fromHome(QStringLiteral("Library/Caches/com.marlin.editor"));
    ASSERT_TRUE(RemovalTest::setFlagsAsRoot(caches, Platform::FileFlags::SystemImmutable));
    const auto job = jobOf({ wholeRow(marlin) });
    job->removeWithMainWindow(window.get());
    bool done = false;
    job->checkAlreadyRemovedItemsWithCompletion([&done] { done = true; });
    EXPECT_TRUE(done);
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !job->isRemoving(); }, 60.0));
    ASSERT_EQ(job->getCountOfErrorsLastTry(), 1);

    ASSERT_TRUE(RemovalTest::setFlagsAsRoot(caches, 0));
    ASSERT_TRUE(QDir(caches).removeRecursively());
    done = false;
    job->checkAlreadyRemovedItemsWithCompletion([&done] { done = true; });
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return done; }, 30.0));
    EXPECT_EQ(job->getCountOfErrorsLastTry(), 0);
    EXPECT_TRUE(job->isFullyRemoved());
    EXPECT_EQ(job->items().size(), 1u);
}

TEST_F(RemovalJobTest, TheKnowledgeBaseScriptsComeOncePerVersionOfEachApplication)
{
    const auto pre = CompoundBashScript::makeCompoundBashScript();
    const auto post = CompoundBashScript::makeCompoundBashScript();
    const auto job = RemoverDisplayInfo::init();
    const auto vaultline = DomainBundleIdentifier::initWithBundleId(QStringLiteral("com.vaultline.client"));
    // Before 7 the daemon had another name: its own script; every later
    // version takes the script without a version.
    job->preparePreremoveScript(pre, post, vaultline, { "5.2", "8.0", "9.1" }, false);
    const QStringList texts = contentsOf(pre);
    ASSERT_EQ(texts.size(), 3);
    EXPECT_TRUE(texts[0].contains("com.vaultline.daemon.plist"));
    EXPECT_TRUE(texts[1].contains("com.vaultline.helper.plist"));
    EXPECT_EQ(texts[2], texts[1]);
    EXPECT_TRUE(pre->requireAdminPrivileges());
    EXPECT_TRUE(post->isEmpty());

    const auto after = CompoundBashScript::makeCompoundBashScript();
    job->preparePreremoveScript(
        pre, after, DomainBundleIdentifier::initWithBundleId(QStringLiteral("com.lumensoft.update")), {}, false);
    EXPECT_EQ(after->scripts().size(), 1);
    EXPECT_FALSE(after->requireAdminPrivileges());
}

TEST_F(RemovalJobTest, TheVersionsOfTheBundlesRemovedChooseTheScripts)
{
    SampleMac mac;
    mac.addApplication({ .name = "Vaultline", .bundleId = "com.vaultline.client", .version = "5.2" });
    mac.addApplication(
        { .name = "Vaultline", .bundleId = "com.vaultline.client", .folder = "~/Applications", .version = "8.0" });
    mac.addApplication({ .name = "Nameless", .bundleId = "com.nameless.tool", .version = "" });
    ASSERT_TRUE(mac.build());
    ASSERT_TRUE(scan());
    const auto vaultline = application(QStringLiteral("com.vaultline.client"));
    const auto nameless = application(QStringLiteral("com.nameless.tool"));
    ASSERT_TRUE(vaultline && nameless);
    const auto job = RemoverDisplayInfo::init();
    job->addRemoveDisplayItem(wholeRow(vaultline));
    job->addRemoveDisplayItem(wholeRow(nameless));
    job->addRemoveDisplayItem(wholeRow(leftover(kGone)));
    job->prepareRemoveList();
    QStringList versions = job->affectedApps().value("bi:com.vaultline.client");
    versions.sort();
    EXPECT_EQ(versions, (QStringList { "5.2", "8.0" }));
    EXPECT_EQ(job->affectedApps().value("bi:com.nameless.tool"), QStringList { "UnknownVersion" });
    // A leftover has no bundle: no versions, its scripts are a leftover's.
    EXPECT_FALSE(job->affectedApps().contains(leftover(kGone)->domainIdentifier()->uniqueIdentifier()));

    const auto pre = CompoundBashScript::makeCompoundBashScript();
    const auto post = CompoundBashScript::makeCompoundBashScript();
    job->preparePreremoveScript(pre, post);
    QStringList texts = contentsOf(pre);
    ASSERT_EQ(texts.size(), 2);
    texts.sort();
    EXPECT_TRUE(texts[0].contains("com.vaultline.daemon.plist") || texts[1].contains("com.vaultline.daemon.plist"));
    EXPECT_TRUE(texts[0].contains("com.vaultline.helper.plist") || texts[1].contains("com.vaultline.helper.plist"));
}

TEST_F(RemovalJobTest, ALeftoverRemovedInAnEarlierTryRunsNoScriptsInTheNext)
{
    // What the clipboard tool left: the knowledge base unloads its launch
    // agent before such a leftover goes.
    SampleMac mac;
    mac.addPreferences("~/Library/Preferences/com.tinyloop.ClipKeeper.plist", { { "a", 1 } });
    ASSERT_TRUE(mac.build());
    ASSERT_TRUE(scan());
    const auto clipKeeper = leftover(QStringLiteral("com.tinyloop"));
    ASSERT_TRUE(clipKeeper);
    marlin = application(kMarlin);
    ASSERT_TRUE(marlin);
    const auto row = wholeRow(clipKeeper);
    const auto job = jobOf({ row, wholeRow(marlin) });
    const auto scriptsOfNextTry = [&job] {
        job->prepareRemoveList();
        const auto pre = CompoundBashScript::makeCompoundBashScript();
        const auto post = CompoundBashScript::makeCompoundBashScript();
        job->preparePreremoveScript(pre, post);
        return contentsOf(pre);
    };
    const QStringList first = scriptsOfNextTry();
    ASSERT_EQ(first.size(), 1);
    EXPECT_TRUE(first.front().contains("com.tinyloop.ClipKeeper.launcher.plist"));

    // The leftover goes; Marlin's caches, locked by the system, stay while
    // administrator rights are refused.
    NSUserDefaultsSettings::setRemoveFilesPermanently(true);
    AdministratorPrompt::cancel();
    const QString caches = fromHome(QStringLiteral("Library/Caches/com.marlin.editor"));
    ASSERT_TRUE(RemovalTest::setFlagsAsRoot(caches, Platform::FileFlags::SystemImmutable));
    runTry(job);
    ASSERT_TRUE(row->isMarkedAsRemoved());
    ASSERT_EQ(job->getCountOfErrorsLastTry(), 1);

    // The next try is for those caches alone: nothing of the clipboard tool
    // is left, and none of its scripts runs again.
    EXPECT_EQ(scriptsOfNextTry(), QStringList());
    ASSERT_TRUE(RemovalTest::setFlagsAsRoot(caches, 0));
}

TEST_F(RemovalJobTest, AQuitWhileThePasswordPromptIsUpEndsOnceItIsAnsweredAndNothingIsRemoved)
{
    // Vaultline's script before its removal runs as an administrator; the
    // program is asked to end (the try stopped first, as its review does)
    // while the prompt for it waits.
    SampleMac mac;
    const QString bundle
        = mac.addApplication({ .name = "Vaultline", .bundleId = "com.vaultline.client", .version = "8.0" });
    ASSERT_TRUE(mac.build());
    ASSERT_TRUE(scan());
    for (const bool cancelled : { true, false }) {
        SCOPED_TRACE(cancelled ? "cancelled" : "the password typed");
        AdministratorPrompt::HeldPrompt prompt;
        const auto job = jobOf({ wholeRow(application(QStringLiteral("com.vaultline.client"))) });
        job->removeWithMainWindow(window.get());
        ASSERT_TRUE(prompt.waitUntilShown());
        job->stopRemove();
        bool ended = false;
        RemoverDisplayInfo::whenNoTryRuns([&ended] { ended = true; });
        ASSERT_TRUE(TestSupport::drainMainQueue()); // what the stop left to the main queue
        EXPECT_FALSE(ended) << "the program ended while the try still ran";
        if (cancelled)
            prompt.cancel();
        else
            prompt.acceptWithPassword();
        ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return ended; }, 60.0)) << "the program never ends";
        EXPECT_FALSE(job->isRemoving());
        EXPECT_TRUE(job->isRemoveStopedLastTry());
        EXPECT_EQ(job->getRemovedCountOfItemsLastTry(), 0);
        EXPECT_TRUE(QFileInfo::exists(bundle));
    }
}

TEST_F(RemovalJobTest, AnEmptiedFolderGoesOnlyFromWhereTheReviewFoundIt)
{
    // After the review a folder above the folder that the removal empties
    // became a link to a folder elsewhere, which holds an empty folder of
    // the same name: that one stays, in both modes.
    for (const bool permanently : { false, true }) {
        SCOPED_TRACE(permanently ? "permanently" : "to the Trash");
        NSUserDefaultsSettings::setRemoveFilesPermanently(permanently);
        const QString mode = permanently ? QStringLiteral("p") : QStringLiteral("t");
        const QString above = fromHome(QStringLiteral("Library/Application Support/Vendor ")) + mode;
        const QString emptied = above + QStringLiteral("/Suite");
        const QString decoyAbove = fromHome(QStringLiteral("Documents/Vendor elsewhere ")) + mode;
        RemovalTest::writeFile(emptied + QStringLiteral("/data.txt"));
        RemovalTest::writeFile(decoyAbove + QStringLiteral("/Suite/.DS_Store"));
        const auto job = jobOf({ RemoveDisplayFileItem::initWithDelegate(
            std::make_shared<TestPath>(emptied + QStringLiteral("/data.txt"))) });
        job->addEmptyFolderPathForRemove(emptied);
        ASSERT_TRUE(QDir().rename(above, above + QStringLiteral(" aside")));
        ASSERT_TRUE(QFile::link(decoyAbove, above));

        runTry(job);
        EXPECT_TRUE(RemovalTest::existsWithoutFollowing(decoyAbove + QStringLiteral("/Suite/.DS_Store")))
            << "the folder elsewhere";
        EXPECT_FALSE(QFile::exists(fromHome(QStringLiteral(".Trash/Suite"))));
        QFile::remove(above);
        QDir().rename(above + QStringLiteral(" aside"), above);
        EXPECT_TRUE(RemovalTest::existsWithoutFollowing(emptied + QStringLiteral("/data.txt")))
            << "refused: a link is on its way";
    }
}

} // namespace RemovalJobTestFile
