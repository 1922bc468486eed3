// Whole scans through the applications-list manager over the fixture Mac:
// what the lists hold afterwards, the order of the steps, forced rescans,
// requests held back while a scan runs, and the add-applications operation
// with its partial rescan.

#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/AppDependenciesSearch/DependenciesContainer.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/AppReport.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/DependenciesTreeSeparator.h"
#include "Model/AppsList/AddAppsOperation.h"
#include "Model/AppsList/AppsListManagerDelegate.h"
#include "Model/AppsList/AppsListSorter.h"
#include "Network/ServerCommunication.h"
#include "ScanDriving.h"
#include "fixtures/SampleMac.h"

#include <gtest/gtest.h>

namespace AppsListManagerTestFile {

using namespace ScanDriving;

namespace {

// A null result means that the list does not hold the application; the tests use it to check for
// absence as well as presence.
std::shared_ptr<AppsListEntry> itemOf(const std::shared_ptr<AppsList>& list, const char* bundleId)
{
    return list->getAppWithIdentifier(bundleDomain(bundleId));
}

// Gives null when the item is null, has no dependencies or has no file at that path. The walk does
// not stop at a match, so the last of several files with one path would win. Callers that
// dereference the result directly rely on the file being there.
std::shared_ptr<AppDependencyItem> relatedFile(const std::shared_ptr<AppsContainer>& item, const QString& path)
{
    std::shared_ptr<AppDependencyItem> found;
    if (const auto list = item ? item->getDependencies() : nullptr) {
        list->iterateAllDependencyItemsWithBlock([&](const std::shared_ptr<AppDependencyItem>& file) {
            if (file->getPath() == path)
                found = file;
        });
    }
    return found;
}

// The path is given without a leading slash, since one is added between it and the home folder.
QString fromHome(const char* path)
{
    return SeparationFixture::home() + QLatin1Char('/') + QString::fromUtf8(path);
}

// A delegate that turns down every request, used to show that a refused rescan does not even
// begin.
class Refusing : public AppsListManagerDelegate {
public:
    bool isPossibleToStartScanForAppsListManager(const AppsListManager&) override { return false; }
};

} // namespace

// Compares the whole outcome of one scan as text: the three lists first, then the files of one
// item from each list, and after that the sizes, the notification counts and the order of the
// steps.
TEST(AppsListManagerTest, AFullScanFillsTheThreeListsWithTheFixtureAnswer)
{
    ASSERT_TRUE(prepareFixtureMac());
    // The installed application's own domain is skipped too: an installed
    // application keeps its files all the same.
    NSUserDefaultsSettings::setSkipLeftoversData(
        QVariantList { QStringLiteral(R"({"name":"Harbor Sketch","id":"bi:com.harborlabs.sketch"})"),
            QStringLiteral(R"({"name":"Quillnote","id":"bi:com.quillsoft.quillnote"})") });
    // Has to exist before the rescan, so that the start of the scan is counted as well as its end.
    ScanNotifications notifications;
    const auto manager = AppsListManager::GetInstance();
    manager->rescan();
    // The call returns while the scan is still under way, so the lists may be read only after the
    // wait below.
    EXPECT_TRUE(manager->isScanning());
    ASSERT_TRUE(waitForScans(notifications, 1));

    // A group prints its members in brackets and each member names its group after the arrows, so
    // the text covers the link in both directions.
    EXPECT_EQ(text(describe(manager->getList())),
        text({ "bi:com.quillsoft.quillnote", "bi:com.tonewheel.prefs",
            "g:/Applications/Harbor Suite [ch:bi:com.harborlabs.draw<<<g:/Applications/Harbor Suite, "
            "ch:bi:com.harborlabs.paint<<<g:/Applications/Harbor Suite]" }));
    EXPECT_EQ(
        text(describe(manager->getLeftovers())), text({ "bi:com.oldtimer.app", "bi:dev.mossbyte", "bi:dev.tidepool" }));
    // Two domains were put on the skip list, but one appears here: Quillnote is installed and
    // stays in the main list above.
    EXPECT_EQ(text(describe(manager->getSkipLeftoversList())), text({ "bi:com.harborlabs.sketch" }));

    EXPECT_EQ(text(relatedFiles(itemOf(manager->getList(), "com.quillsoft.quillnote"))),
        text({ "Executables: /Applications/Quillnote.app",
            "Application Support: ~/Library/Application Support/Quillnote",
            "Caches: ~/Library/Caches/com.quillsoft.quillnote.ShipIt",
            "Preferences: ~/Library/Preferences/com.quillsoft.quillnote.helper.plist",
            "Logs: ~/Library/Logs/Quillnote Sync.log", "Aliases: ~/Desktop/Quillnote" }));
    EXPECT_EQ(text(relatedFiles(itemOf(manager->getSkipLeftoversList(), "com.harborlabs.sketch"))),
        text({ "Containers: ~/Library/Containers/com.harborlabs.sketch",
            "Preferences: ~/Library/Preferences/com.harborlabs.sketch.plist" }));
    // A leftover has files but no Executables entry, in contrast to the installed Quillnote above.
    EXPECT_EQ(text(relatedFiles(itemOf(manager->getLeftovers(), "com.oldtimer.app"))),
        text({ "Preferences: ~/Library/Preferences/com.oldtimer.app.plist" }));

    // The sizes were calculated after the scan.
    for (const auto& list : manager->getAllLists()) {
        list->iterateAllItemsWithAction([](const AppsList::Entry& item, bool&) {
            EXPECT_TRUE(item->dependenciesContainer()->isSizeCalculated())
                << item->domainIdentifier()->uniqueIdentifier().toStdString();
        });
    }
    // The flag checked above says only that sizes were worked out; this makes sure that a real
    // amount came of it.
    EXPECT_GT(itemOf(manager->getList(), "com.quillsoft.quillnote")->dependenciesContainer()->getTotalSize(), 0);

    EXPECT_EQ(notifications.prepared, 1);
    EXPECT_EQ(notifications.finished, 1);
    EXPECT_TRUE(manager->canPerformActions());
    EXPECT_EQ(ServerCommunication::shared().countOfInstalledAppsReportRequests(), 1);

    // The manager's own steps around the separation, in order.
    const QStringList expected { "Start scan all items...", "Start scanning...", "Start search apps...",
        "End create app groups...", "Add dock items...", "Add login items...", "Start search extensions...",
        "End search extensions...", "Scan is finished." };
    QStringList seen;
    // Other status lines may stand between the expected ones, so the history is filtered first.
    // Repeats are kept, which means that a step run twice fails the comparison just as a swapped
    // one does.
    for (const QString& line : AppReport::shared().buildStatusHistory()) {
        if (expected.contains(line))
            seen << line;
    }
    EXPECT_EQ(text(seen), text(expected));
}

// Tells the two kinds of request apart: a plain rescan is lost when it cannot start, while a
// forced one is remembered and run after the current scan.
TEST(AppsListManagerTest, RescansAreDroppedWhileScanningOrRefusedButForcedOnesFollowOnce)
{
    ASSERT_TRUE(prepareFixtureMac());
    ScanNotifications notifications;
    const auto manager = AppsListManager::GetInstance();

    const auto refusing = std::make_shared<Refusing>();
    manager->setDelegate(refusing);
    manager->rescan();
    EXPECT_FALSE(manager->isScanning());
    EXPECT_EQ(notifications.prepared, 0);
    // With no delegate set nothing turns the scan down, which the requests below depend on.
    manager->setDelegate(nullptr);

    // The first call starts a scan and the second is dropped because that scan is running. The two
    // forced calls merge into a single follow-up, so four calls make two scans.
    manager->rescan();
    manager->rescan();
    manager->rescanForced();
    manager->rescanForced();
    ASSERT_TRUE(waitForScans(notifications, 2));
    EXPECT_EQ(notifications.prepared, 2);
    EXPECT_EQ(notifications.finished, 2);
    // The report of installed applications follows the last scan only.
    EXPECT_EQ(ServerCommunication::shared().countOfInstalledAppsReportRequests(), 1);
    EXPECT_TRUE(itemOf(manager->getList(), "com.quillsoft.quillnote"));
}

TEST(AppsListManagerTest, ARescanLetsGoOfEveryItemOfTheLastScan)
{
    ASSERT_TRUE(prepareFixtureMac());
    NSUserDefaultsSettings::setSkipLeftoversData(
        QVariantList { QStringLiteral(R"({"name":"Harbor Sketch","id":"bi:com.harborlabs.sketch"})") });
    ScanNotifications notifications;
    const auto manager = AppsListManager::GetInstance();
    manager->rescan();
    ASSERT_TRUE(waitForScans(notifications, 1));
    // Weak pointers only: a shared pointer kept by the test would itself hold the items alive and
    // the check could never succeed.
    std::vector<std::weak_ptr<AppsListEntry>> items;
    std::vector<std::weak_ptr<AppDependencyItem>> files;
    for (const auto& list : { manager->getList(), manager->getLeftovers(), manager->getSkipLeftoversList() }) {
        list->iterateAllItemsWithAction([&](const AppsList::Entry& item, bool&) {
            items.push_back(item);
            item->getDependencies()->iterateAllDependencyItemsWithBlock(
                [&](const std::shared_ptr<AppDependencyItem>& file) { files.push_back(file); });
        });
    }
    // Guards the check below, which would hold trivially for empty collections. Every item also
    // has to bring files, so there must be more files than items.
    ASSERT_GT(items.size(), 5u);
    ASSERT_GT(files.size(), items.size());
    const std::weak_ptr<AppsListEntry> quillnote = itemOf(manager->getList(), "com.quillsoft.quillnote");

    // The old items are let go of off the main queue, once the lists are
    // empty; none of them is kept alive by the new scan or its lists.
    manager->rescan();
    // The lists are emptied before the call returns, not when the new results arrive.
    EXPECT_EQ(manager->getList()->countOfApps(), 0);
    ASSERT_TRUE(waitForScans(notifications, 2));
    // True once every pointer in the collection has expired, and also for an empty collection.
    const auto letGo = [](const auto& pointers) {
        return std::all_of(pointers.begin(), pointers.end(), [](const auto& pointer) { return pointer.expired(); });
    };
    // Polled instead of checked once, because the release runs apart from the main queue and may
    // end later than the scan does.
    EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return letGo(items) && letGo(files); }, 10.0));
    const auto again = itemOf(manager->getList(), "com.quillsoft.quillnote");
    ASSERT_TRUE(again);
    // The identifier is found again while the old object is gone, so the scan built a new item and
    // did not carry the old one over.
    EXPECT_TRUE(quillnote.expired());
    EXPECT_FALSE(relatedFiles(again).isEmpty());
}

// A full scan's separator is made while the extension groups refresh, once
// the last one is taken apart; a partial rescan goes on with the separator
// of the scan before it.
TEST(AppsListManagerTest, EveryFullScanSeparatesAfreshAndAPartialRescanKeepsTheLastSeparator)
{
    ASSERT_TRUE(prepareFixtureMac());
    ScanNotifications notifications;
    const auto manager = AppsListManager::GetInstance();
    // The separator line after each list makes an item that moves from one list to another change
    // the text, even if the items as a whole stay the same.
    const auto lists = [&manager] {
        QStringList lines;
        for (const auto& list : { manager->getList(), manager->getLeftovers(), manager->getSkipLeftoversList() })
            lines << describe(list) << QStringLiteral("--");
        return lines;
    };
    manager->rescan();
    ASSERT_TRUE(waitForScans(notifications, 1));
    const QStringList first = lists();
    // Held weakly so that the test does not prolong its life; expiry then shows that the next full
    // scan has let go of it.
    std::weak_ptr<DependenciesTreeSeparator> last = DependenciesTreeSeparator::GetInstance();
    // The loop variable doubles as the total of finished scans to wait for, since the
    // notifications count on from the first scan.
    for (int scan = 2; scan <= 3; ++scan) {
        SCOPED_TRACE(scan);
        manager->rescan();
        // Checked before the wait, while the scan has yet to prepare a separator that can be used.
        EXPECT_FALSE(DependenciesTreeSeparator::GetInstance()->isCanBeUsed());
        ASSERT_TRUE(waitForScans(notifications, scan));
        EXPECT_TRUE(last.expired());
        EXPECT_EQ(text(lists()), text(first));
        // Moves on to the separator of this scan, so that the next round checks the release of
        // this one and not of the first again.
        last = DependenciesTreeSeparator::GetInstance();
    }

    // Built after the full scans, so the lists do not know this application until the operation
    // below adds it.
    SampleMac later;
    later.addApplication({ .name = "Latecomer", .bundleId = "com.latecomer.app", .folder = "/Volumes/Stick" });
    ASSERT_TRUE(later.build());
    const auto operation = manager->getAddAppsOpertion();
    operation->addTaskForPath(QStringLiteral("/Volumes/Stick/Latecomer.app"), true, false, false, [](bool) {});
    int done = 0;
    manager->performAddAppsOperationWithCompletion([&] { ++done; });
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return done > 0; }, 90.0));
    flushMainQueue();
    // The weak pointer still locks to the object of the third scan, so equality means that the
    // partial rescan made no separator of its own.
    EXPECT_EQ(DependenciesTreeSeparator::GetInstance(), last.lock());
    EXPECT_TRUE(itemOf(manager->getList(), "com.latecomer.app"));
    EXPECT_TRUE(itemOf(manager->getList(), "com.quillsoft.quillnote"));

    manager->rescan();
    // Three full scans and the partial rescan make four, so this full scan is the fifth to finish.
    ASSERT_TRUE(waitForScans(notifications, 5));
    EXPECT_TRUE(last.expired());
    // Equality with the first result also means that Latecomer is gone again: a full scan does not
    // keep an application that was added from outside its locations.
    EXPECT_EQ(text(lists()), text(first));
}

// Four requests are held back: two completions asked for before the first scan, and two removals
// made by listeners while the scan fills the lists. After the scan each must have taken effect,
// and each callback must have run once.
TEST(AppsListManagerTest, RequestsMadeBeforeAndDuringAScanAreReplayedAfterIt)
{
    ASSERT_TRUE(prepareFixtureMac());
    ScanNotifications notifications;
    const auto manager = AppsListManager::GetInstance();

    // Before the first scan nothing may change the lists yet.
    QList<bool> found;
    int firstDone = 0;
    manager->getAddAppsOpertion()->addTaskForPath(
        QStringLiteral("/Applications/Quillnote.app"), true, false, false, [&](bool app) { found << app; });
    manager->performAddAppsOperationWithCompletion([&] { ++firstDone; });
    // A second request joins the first one's tasks.
    int secondDone = 0;
    manager->performAddAppsOperationWithCompletion([&] { ++secondDone; });
    // Each call to perform is held as a task of its own, although both belong to one operation
    // with a single path.
    EXPECT_EQ(manager->countOfDelayedTasks(), 2u);

    // Starts as false, so the test also fails if the listener never gets to run.
    bool heldWhileScanning = false;
    const auto leftoverWatch = std::make_shared<AddedItemListener>(
        QStringLiteral("bi:com.oldtimer.app"), [&](const std::shared_ptr<AppsListEntry>& item) {
            // The removal is asked for in the middle of the scan. Finding the item still in the
            // leftovers directly afterwards proves that the request was put off and not carried
            // out.
            manager->removeFromModelAppItem(item);
            heldWhileScanning = manager->isScanning() && manager->getLeftovers()->isContainsAppItem(item);
        });
    // Both listeners are set before the rescan because they react to items being added while it
    // runs.
    manager->getLeftovers()->setListener(leftoverWatch);
    const auto appWatch = std::make_shared<AddedItemListener>(QStringLiteral("bi:com.tonewheel.prefs"),
        [&](const std::shared_ptr<AppsListEntry>& item) { manager->removeFromModelAppItem(item); });
    manager->getList()->setListener(appWatch);

    manager->rescan();
    ASSERT_TRUE(waitForScans(notifications, 1));
    // Without these checks an absent item further down could mean that the scan never added it,
    // not that the delayed removal worked.
    ASSERT_TRUE(leftoverWatch->fired());
    ASSERT_TRUE(appWatch->fired());
    EXPECT_TRUE(heldWhileScanning);

    EXPECT_EQ(found, QList<bool> { true });
    EXPECT_EQ(firstDone, 1);
    EXPECT_EQ(secondDone, 1);
    EXPECT_EQ(manager->countOfDelayedTasks(), 0u);
    const auto quillnote = itemOf(manager->getList(), "com.quillsoft.quillnote");
    ASSERT_TRUE(quillnote);
    EXPECT_TRUE(relatedFile(quillnote, QStringLiteral("/Applications/Quillnote.app"))->isSelectedForRemove());
    // The same removal call ends differently for the two items: the application just leaves its
    // list, while the leftover moves over to the skip list.
    EXPECT_FALSE(itemOf(manager->getList(), "com.tonewheel.prefs"));
    EXPECT_FALSE(itemOf(manager->getLeftovers(), "com.oldtimer.app"));
    EXPECT_TRUE(itemOf(manager->getSkipLeftoversList(), "com.oldtimer.app"));
    // The skipped leftover comes back on request.
    manager->restoreFromSkipListLeftoverWithIdentifier(bundleDomain("com.oldtimer.app"));
    EXPECT_TRUE(itemOf(manager->getLeftovers(), "com.oldtimer.app"));
    // Replaying the add operation caused no further scan, as Quillnote was already in the list. An
    // application that the lists lack needs a partial rescan.
    EXPECT_EQ(notifications.finished, 1);
}

// Callers wait for the completion, so it has to run even when there is no path to add, and it must
// not start a scan for that.
TEST(AppsListManagerTest, AnOperationWithNothingToDoStillCompletesOnce)
{
    ASSERT_TRUE(prepareFixtureMac());
    ScanNotifications notifications;
    const auto manager = AppsListManager::GetInstance();
    manager->rescan();
    ASSERT_TRUE(waitForScans(notifications, 1));

    struct Case {
        const char* name;
        bool makeEmptyOperation;
    };
    // The first case performs with no operation created; the second asks for one, which creates
    // it, but gives it no tasks.
    for (const Case& c : { Case { "no pending operation", false }, Case { "an empty operation", true } }) {
        SCOPED_TRACE(c.name);
        if (c.makeEmptyOperation)
            manager->getAddAppsOpertion();
        int done = 0;
        manager->performAddAppsOperationWithCompletion([&] { ++done; });
        // The completion writes to a local of this round, so the queue is emptied before that
        // variable goes out of scope.
        flushMainQueue();
        EXPECT_EQ(done, 1);
        EXPECT_FALSE(manager->isScanning());
    }
    // Still the one scan from the start of the test: neither case set off another.
    EXPECT_EQ(notifications.finished, 1);
}

// Follows two paths through one operation, one to a real bundle and one to nothing, and checks
// that the partial rescan adds the first, answers for both and leaves the user's choices alone.
TEST(AppsListManagerTest, ADroppedApplicationOutsideTheScanLocationsIsAddedByAPartialRescan)
{
    ASSERT_TRUE(prepareFixtureMac());
    ScanNotifications notifications;
    const auto manager = AppsListManager::GetInstance();
    manager->rescan();
    ASSERT_TRUE(waitForScans(notifications, 1));

    SampleMac later;
    later.addApplication({ .name = "Latecomer", .bundleId = "com.latecomer.app", .folder = "/Volumes/Stick" });
    later.addPreferences("~/Library/Preferences/com.latecomer.app.plist", { { "a", 1 } });
    ASSERT_TRUE(later.build());

    // The user's selection survives the rescan.
    const QString log = fromHome("Library/Logs/Quillnote Sync.log");
    // Set before the operation starts, so that the rescan has a selection it could lose.
    relatedFile(itemOf(manager->getList(), "com.quillsoft.quillnote"), log)->setSelection(true);

    const QString latecomer = QStringLiteral("/Volumes/Stick/Latecomer.app");
    // Nothing is built at this path, so its task has to be answered with false and must not hold
    // up the other one.
    const QString missing = QStringLiteral("/Volumes/Stick/Missing.app");
    QMap<QString, QList<bool>> answers;
    const auto operation = manager->getAddAppsOpertion();
    // The path is captured by value because the loop variable is gone by the time the answer
    // comes; the map outlives the wait and can be captured by reference.
    for (const QString& path : { latecomer, missing })
        operation->addTaskForPath(path, true, false, false, [&answers, path](bool app) { answers[path] << app; });
    int done = 0;
    manager->performAddAppsOperationWithCompletion([&] { ++done; });
    // An operation with tasks sets off its scan before the call returns, unlike the empty one in
    // the test above.
    EXPECT_TRUE(manager->isScanning());
    // A new operation collects what comes while this one runs.
    EXPECT_NE(manager->getAddAppsOpertion(), operation);
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return done > 0; }, 90.0));
    flushMainQueue();
    // Sizes are worked out after the scan has ended, so they need a wait of their own.
    EXPECT_TRUE(waitForSizes());

    EXPECT_EQ(done, 1);
    // Comparing with a list of one entry checks the answer and also that it was given just once.
    EXPECT_EQ(answers.value(latecomer), QList<bool> { true });
    EXPECT_EQ(answers.value(missing), QList<bool> { false });
    EXPECT_FALSE(manager->isScanning());
    // A partial rescan sends the same notifications as a full one, so the two together give 2.
    EXPECT_EQ(notifications.prepared, 2);
    EXPECT_EQ(notifications.finished, 2);
    // The end of every scan reports the installed applications.
    EXPECT_EQ(ServerCommunication::shared().countOfInstalledAppsReportRequests(), 2);

    const auto added = itemOf(manager->getList(), "com.latecomer.app");
    ASSERT_TRUE(added);
    EXPECT_EQ(text(relatedFiles(added)),
        text({ "Executables: /Volumes/Stick/Latecomer.app",
            "Preferences: ~/Library/Preferences/com.latecomer.app.plist" }));
    // The bundle that was added comes out selected for removal, without any call to select it
    // here.
    EXPECT_TRUE(relatedFile(added, latecomer)->isSelectedForRemove());
    EXPECT_EQ(manager->findAppItemByAppPath(latecomer), added);
    const auto quillnote = itemOf(manager->getList(), "com.quillsoft.quillnote");
    ASSERT_TRUE(quillnote);
    // Selection is kept file by file: the log chosen earlier is still selected, and the
    // application's bundle, which nobody chose, is not.
    EXPECT_TRUE(relatedFile(quillnote, log)->isSelectedForRemove());
    EXPECT_FALSE(relatedFile(quillnote, QStringLiteral("/Applications/Quillnote.app"))->isSelectedForRemove());
    // The first line belongs to the partial rescan, so the history begins anew with each scan
    // instead of growing. With an empty history value(0) gives an empty string, and the check
    // fails without a crash.
    EXPECT_EQ(AppReport::shared().buildStatusHistory().value(0), "Refind dependencies including apps...");
    EXPECT_TRUE(AppReport::shared().buildStatusHistory().contains("Start add apps..."));
}

// Covers the lookups that take a path, a folder or a domain, including the ones that must find
// nothing.
TEST(AppsListManagerTest, ItemsAreFoundByPathFolderTrashAndDomain)
{
    ASSERT_TRUE(prepareFixtureMac());
    ScanNotifications notifications;
    const auto manager = AppsListManager::GetInstance();
    manager->rescan();
    ASSERT_TRUE(waitForScans(notifications, 1));

    const auto quillnote = itemOf(manager->getList(), "com.quillsoft.quillnote");
    ASSERT_TRUE(quillnote);
    EXPECT_EQ(manager->findAppItemByAppPath(QStringLiteral("/Applications/Quillnote.app")), quillnote);
    // An empty path has to give null and must not match some item that happens to have no path.
    EXPECT_FALSE(manager->findAppItemByAppPath(QString()));
    EXPECT_FALSE(manager->findAppItemByAppPath(QStringLiteral("/Applications/Nowhere.app")));
    // A suite member is found as the member, not as its group.
    const auto draw = manager->findAppItemByAppPath(QStringLiteral("/Applications/Harbor Suite/Harbor Draw.app"));
    ASSERT_TRUE(draw);
    EXPECT_FALSE(draw->isGroupContainer());

    const auto inApplications = manager->appsInFolder(QUrl::fromLocalFile(QStringLiteral("/Applications")));
    // Only applications directly in the folder count. The Harbor Suite members lie one folder
    // deeper, so Quillnote is the single result.
    ASSERT_EQ(inApplications.size(), 1u);
    EXPECT_EQ(inApplications[0], quillnote);

    EXPECT_TRUE(manager->isVisibleApp(quillnote));
    EXPECT_FALSE(manager->isVisibleLeftover(quillnote));
    const auto oldtimer = itemOf(manager->getLeftovers(), "com.oldtimer.app");
    EXPECT_TRUE(manager->isVisibleLeftover(oldtimer));
    EXPECT_EQ(manager->appsRelatedForDomainIdenfier(bundleDomain("com.quillsoft.quillnote")).size(), 1u);
    const auto paint = manager->appsRelatedForDomainIdenfier(bundleDomain("com.harborlabs.paint"));
    ASSERT_EQ(paint.size(), 1u);
    // The domain of a suite member leads to the member itself, and the group is reached through
    // its parent.
    EXPECT_EQ(paint.front()->parent()->domainIdentifier()->uniqueIdentifier(), "g:/Applications/Harbor Suite");
    EXPECT_TRUE(manager->findAppItemsFullyInTrash().empty());
}

TEST(AppsListManagerTest, ABundlePutOnTheSkipListLeavesItsApplicationAndMarksItsGroup)
{
    ASSERT_TRUE(prepareFixtureMac());
    ScanNotifications notifications;
    const auto manager = AppsListManager::GetInstance();
    manager->rescan();
    ASSERT_TRUE(waitForScans(notifications, 1));

    const QString draw = QStringLiteral("/Applications/Harbor Suite/Harbor Draw.app");
    // The cast gives null for any other kind of item, which the assertion below would catch.
    const auto member = std::dynamic_pointer_cast<BaseAppItem>(manager->findAppItemByAppPath(draw));
    ASSERT_TRUE(member);
    const auto group = std::dynamic_pointer_cast<AppsGroupItem>(member->parentItem());
    ASSERT_TRUE(group);
    // The folder may go whole at first; without this, the same check turning false at the end
    // would prove nothing.
    ASSERT_TRUE(group->canRemoveCombinedPath());

    manager->updateModelAfterAddToSkipListBundleWithPath(draw);
    flushMainQueue();
    EXPECT_TRUE(member->hasElementInSkipList());
    // The bundle has to disappear from both levels, since the group reports the files of its
    // members too.
    EXPECT_FALSE(relatedFile(member, draw));
    EXPECT_FALSE(relatedFile(group, draw));
    // The suite's folder may no longer go whole.
    EXPECT_FALSE(group->canRemoveCombinedPath());
}

// The dates the Mac keeps for each application's last use are the ones a
// scan's items carry, and the list's date sort orders by them.
TEST(AppsListManagerTest, TheLastUseOfEachApplicationIsTheRecordedOne)
{
    ASSERT_TRUE(prepareFixtureMac());
    // Read once and reused, so that the dates written to the Mac and the dates expected later are
    // exactly equal.
    const QDateTime now = QDateTime::currentDateTimeUtc();
    // The uses lie 200, 1 and 40 days back, so neither the order of the array nor that of the
    // names matches the expected newest-first order: gull, knot, ferry.
    const struct {
        const char* name;
        const char* bundleId;
        QDateTime used;
    } apps[] = {
        { "Ferry Times", "com.example.ferry", now.addDays(-200) },
        { "Gull Watch", "com.example.gull", now.addDays(-1) },
        { "Knot Tying", "com.example.knot", now.addDays(-40) },
    };
    SampleMac mac;
    for (const auto& app : apps)
        mac.addApplication({ .name = app.name, .bundleId = app.bundleId, .lastUsed = app.used });
    ASSERT_TRUE(mac.build());

    ScanNotifications notifications;
    const auto manager = AppsListManager::GetInstance();
    manager->rescan();
    ASSERT_TRUE(waitForScans(notifications, 1));

    for (const auto& app : apps) {
        const auto item = itemOf(manager->getList(), app.bundleId);
        ASSERT_TRUE(item) << app.name;
        EXPECT_EQ(item->getLastAccessDate(), app.used) << app.name;
    }
    // The fixture's own applications are in the list as well and get no date here, so only the
    // three identifiers with the test's prefix are compared.
    QStringList newestFirst;
    for (const auto& item : manager->getList()->getAppsWithSort(SortType::LastUseNewestFirst)) {
        const QString id = item->domainIdentifier()->uniqueIdentifier();
        if (id.startsWith(QStringLiteral("bi:com.example.")))
            newestFirst << id;
    }
    EXPECT_EQ(newestFirst, (QStringList { "bi:com.example.gull", "bi:com.example.knot", "bi:com.example.ferry" }));
}

} // namespace AppsListManagerTestFile
