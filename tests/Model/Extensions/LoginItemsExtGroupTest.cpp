/*
 * Checks the two sources of login items: helper applications inside an application's
 * Contents/Library/LoginItems folder, and entries of the session's login item list. The main test
 * fills both, refreshes the group and waits, because the walk over the applications brings items
 * after the refresh has returned. It then compares names, states and removal for each sort of
 * item, and finally changes the session list to see the items follow it. The other tests take
 * smaller pieces alone: how a job is judged from its dictionary and how session records are
 * compared and removed.
 */
#include "Model/Extensions/ExtensionScan.h"

#include "Model/Extensions/ExtScannerLoginItems.h"
#include "Model/Extensions/LoginItemExtItem.h"
#include "Model/Extensions/SessionLoginItemRecord.h"
#include "Model/Extensions/SessionLoginItems.h"
#include "Model/Removal/RemoveDisplayExtensionLoginItem.h"
#include "Platform/ServiceManagement/LaunchdJobStore.h"
#include "Platform/ServiceManagement/SessionLoginItemList.h"
#include "fixtures/SampleMac.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace LoginItemsExtGroupTestFile {

namespace {

using Domain = Platform::LaunchdJobStore::Domain;

// A helper application inside the application's login-items folder.
QString addHelper(SampleMac& mac, const QString& application, const QString& name, const QString& bundleId)
{
    // Returns the path of the helper's bundle. The application has to be added first, as its path
    // is what the helper's folder is built from.
    return mac.addApplication(
        { .name = name, .bundleId = bundleId, .folder = application + QStringLiteral("/Contents/Library/LoginItems") });
}

// Null both when nothing is listed at the path and when the item there is of another type, so
// callers assert the result before using it.
std::shared_ptr<LoginItemExtItem> loginItemAt(const QString& path)
{
    return std::dynamic_pointer_cast<LoginItemExtItem>(
        ExtensionScan::itemAt(ExtensionScan::group(ExtGroupTypeLoginItems), path));
}

// Refreshes the group and waits until the walk of the applications has
// brought the expected number of items.
bool scanLoginItems(qsizetype expected)
{
    // Waiting for "at least" lets surplus items through, so a caller that needs an exact number
    // must compare the count afterwards.
    const auto group = ExtensionScan::group(ExtGroupTypeLoginItems);
    return ExtensionScan::refresh(group)
        && Platform::RunLoop::runUntil([&] { return group->countOfItems() >= expected; }, 10.0);
}

} // namespace

// Five items are expected: the helpers of Syncer and Office Suite, and the session entries Player,
// Dr. Cleaner and Gone. The other applications are there to show what is not listed.
TEST(LoginItemsExtGroupTest, HelpersInsideApplicationsAndTheSessionsEntriesAreListed)
{
    SampleMac mac;
    const QString syncer = mac.addApplication({ .name = "Syncer", .bundleId = "com.syncer.mac" });
    const QString helper = addHelper(mac, syncer, "SyncHelper", "com.syncer.helper");
    // Lies beside the real helper and must not be taken for one or hide it.
    mac.addFile(syncer + "/Contents/Library/LoginItems/.DS_Store", 10);
    // Several helpers: the first entry the folder names is the one.
    const QString office = mac.addApplication(
        { .name = "Office Suite", .bundleId = "com.office.suite", .folder = "/Applications/Office" });
    // Of these two only Office Launcher is looked up below, and the count of five leaves no room
    // for Office Updater.
    addHelper(mac, office, "Office Launcher", "com.office.launcher");
    addHelper(mac, office, "Office Updater", "com.office.updater");
    // Only a plain file: no helper.
    const QString notes = mac.addApplication({ .name = "Notes", .bundleId = "com.notes" });
    mac.addFile(notes + "/Contents/Library/LoginItems/readme.txt", 10);
    // A bundle without its Info.plist: no helper either.
    const QString clock = mac.addApplication({ .name = "Clock", .bundleId = "com.clock" });
    mac.addFolder(clock + "/Contents/Library/LoginItems/Clock Helper.app/Contents/MacOS");
    // An application inside another application is not looked into.
    const QString nested
        = mac.addApplication({ .name = "Inner", .bundleId = "com.inner", .folder = syncer + "/Contents/Applications" });
    addHelper(mac, nested, "Inner Helper", "com.inner.helper");
    // The program's own helper is no extension of the user's.
    const QString own = mac.addApplication({ .name = "Brisko", .bundleId = "com.oruvex.Brisko-Pro" });
    addHelper(mac, own, "Brisko Helper", "com.oruvex.Brisko-Pro-Helper");
    const QString player = mac.addApplication({ .name = "Player", .bundleId = "com.player" });
    const QString cleaner = mac.addApplication({ .name = "Dr. Cleaner", .bundleId = "com.drcleaner" });
    ASSERT_TRUE(mac.build());
    // appendItem answers 0 on success. Player is appended first, so it has index 0, which the
    // removal at the end of the test relies on.
    ASSERT_EQ(Platform::SessionLoginItemList::appendItem({ QUrl::fromLocalFile(player), "Player.app" }), 0);
    // A dot inside the name ends no extension.
    ASSERT_EQ(Platform::SessionLoginItemList::appendItem({ QUrl::fromLocalFile(cleaner), "Dr. Cleaner" }), 0);
    // An entry whose application was deleted.
    ASSERT_EQ(Platform::SessionLoginItemList::appendItem({ QUrl(), "Gone.app" }), 0);
    // The helper's job is loaded and not running.
    ASSERT_TRUE(Platform::LaunchdJobStore::loadJob(Domain::User,
        { { "Label", "com.syncer.helper" }, { "ProgramArguments", QVariantList { helper } }, { "OnDemand", true } }));

    ASSERT_TRUE(scanLoginItems(5));
    // The wait ends as soon as five items are there. Running off the queue lets a surplus sixth
    // one arrive before the exact count is checked.
    ASSERT_TRUE(TestSupport::drainMainQueue());
    const auto group = ExtensionScan::group(ExtGroupTypeLoginItems);
    EXPECT_EQ(group->countOfItems(), 5);

    const auto syncerHelper = loginItemAt(helper);
    ASSERT_TRUE(syncerHelper);
    // Named after the application that contains it, not after SyncHelper.
    EXPECT_EQ(syncerHelper->name(), QStringLiteral("Syncer Login Item"));
    EXPECT_EQ(syncerHelper->bundleID(), QStringLiteral("com.syncer.helper"));
    EXPECT_EQ(syncerHelper->mainAppPath(), syncer);
    EXPECT_EQ(syncerHelper->displayPath(), syncer);
    EXPECT_TRUE(syncerHelper->isSandboxedLoginItem());
    // The job is loaded without a PID, so being loaded is enough to count as enabled.
    EXPECT_TRUE(syncerHelper->isEnabled());
    EXPECT_TRUE(syncerHelper->canBeDisabled());
    EXPECT_FALSE(syncerHelper->isCanBeSelected()) << "a helper goes only with its application";
    EXPECT_TRUE(syncerHelper->shouldShowInformationButton());
    // Agrees with the item not being selectable: there is no removal of its own to offer.
    EXPECT_FALSE(syncerHelper->buildRemoveDisplayItem());

    const auto launcher = loginItemAt(office + "/Contents/Library/LoginItems/Office Launcher.app");
    ASSERT_TRUE(launcher);
    EXPECT_EQ(launcher->name(), QStringLiteral("Office Suite Login Item"));
    EXPECT_FALSE(launcher->isEnabled()) << "no job of it is loaded";

    const auto session = loginItemAt(player);
    ASSERT_TRUE(session);
    EXPECT_EQ(session->name(), QStringLiteral("Player Login Item"));
    // The entry's own name is kept with its extension, while the shown name "Player Login Item"
    // has lost it.
    EXPECT_EQ(session->nonSandboxedLoginItemName(), QStringLiteral("Player.app"));
    EXPECT_FALSE(session->isSandboxedLoginItem());
    EXPECT_TRUE(session->isEnabled());
    EXPECT_FALSE(session->canBeDisabled());
    EXPECT_TRUE(session->isCanBeSelected());
    // A session entry takes no space of its own, so its size is zero and known without any
    // calculation.
    EXPECT_EQ(session->totalSize(), 0u);
    EXPECT_TRUE(session->totalSizeCalculated());
    EXPECT_TRUE(std::dynamic_pointer_cast<RemoveDisplayExtensionLoginItem>(session->buildRemoveDisplayItem()));
    // The entry's icon comes with it, for the review of its removal.
    ASSERT_TRUE(session->loginItemRecord());
    EXPECT_EQ(session->loginItemRecord()->icon().size(), QSize(32, 32));

    const auto dotted = loginItemAt(cleaner);
    ASSERT_TRUE(dotted);
    // Cutting at the last dot, as for "Player.app", would have left "Dr" here.
    EXPECT_EQ(dotted->name(), QStringLiteral("Dr. Cleaner Login Item"));

    // The entry that cannot be resolved is listed, broken, and can go.
    std::shared_ptr<LoginItemExtItem> broken;
    // The broken entry has no URL, so it cannot be looked up by path as the others are and is
    // searched for by name.
    for (const auto& item : group->items()) {
        if (item->name() == QStringLiteral("Gone Login Item"))
            broken = std::dynamic_pointer_cast<LoginItemExtItem>(item);
    }
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->displayPath(), QStringLiteral("Broken Login Item"));
    ASSERT_TRUE(broken->loginItemRecord());
    EXPECT_EQ(broken->loginItemRecord()->icon().size(), QSize(32, 32)) << "a generic application's icon";
    EXPECT_TRUE(broken->isCanBeSelected());
    // Removed means gone from the session list. A missing application does not count, as long as
    // the entry is still listed.
    EXPECT_FALSE(broken->isRemoved());
    EXPECT_TRUE(broken->canBeAddedToSkipList() == false);
    // The identifier ends in the item's name.
    EXPECT_EQ(broken->skipItemUniqueIdentifier(), QStringLiteral("2li::Gone Login Item"));

    // By kind the session's entries come before the helpers.
    const auto byKind = group->sortedItemsUsingSort(GenericExtGroup::SortByKind);
    // Three session entries take the places 0 to 2 and the two helpers 3 and 4, hence the
    // comparison with 3.
    ASSERT_EQ(byKind.size(), 5u);
    for (size_t index = 0; index < byKind.size(); ++index)
        EXPECT_EQ(std::dynamic_pointer_cast<LoginItemExtItem>(byKind[index])->isSandboxedLoginItem(), index >= 3)
            << index;

    // An entry that left the session list counts as removed.
    ASSERT_EQ(Platform::SessionLoginItemList::removeItemAtIndex(0), 0);
    // Nothing was refreshed in between, so the item itself has to notice that its entry has left
    // the list.
    EXPECT_TRUE(session->isRemoved());
    EXPECT_FALSE(broken->isRemoved());
}

TEST(LoginItemsExtGroupTest, AJobCountsAsAHelpersJobUnlessItRunsAsAPlainProgram)
{
    // The starting point is a job that does run as a plain program. Each case changes at most one
    // key of it, so a different answer is due to that key.
    const QVariantMap running { { "Label", "com.example.helper" }, { "PID", 412 },
        { "ProgramArguments", QVariantList { "/Applications/Example.app/Contents/MacOS/Example" } } };
    struct JobCase {
        const char* what;
        QVariantMap job;
        bool sandboxed;
    };
    // Works on a copy, so that the cases do not see each other's changes.
    const auto with = [&running](const QString& key, const QVariant& value) {
        QVariantMap job = running;
        job.insert(key, value);
        return job;
    };
    const auto without = [&running](const QString& key) {
        QVariantMap job = running;
        job.remove(key);
        return job;
    };
    // With a PID, arguments and no transactions the job is a plain program, unless OnDemand is
    // present and false. The number 0 counts as false, while a missing OnDemand gives the same
    // answer as true.
    for (const JobCase& c : std::vector<JobCase> {
             { "running, on demand false", with("OnDemand", false), true },
             { "running, on demand 0", with("OnDemand", 0), true },
             { "running, on demand true", with("OnDemand", true), false },
             { "running, no on demand", running, false },
             { "not running", without("PID"), true },
             { "with transactions", with("EnableTransactions", true), true },
             { "without arguments", without("ProgramArguments"), true },
         }) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ExtScannerLoginItems::jobIsSandboxed(c.job), c.sandboxed);
    }
}

TEST(LoginItemsExtGroupTest, TwoRecordsAreTheSameWithoutRegardToTheirIcons)
{
    const QUrl url = QUrl::fromLocalFile("/Applications/Player.app");
    QImage red(8, 8, QImage::Format_ARGB32);
    red.fill(Qt::red);
    // Has no icon, whereas the record it is compared with next has a red one.
    const auto plain = SessionLoginItemRecord::initWithURL(url, "Player");
    EXPECT_TRUE(plain->isEqualToRecord(SessionLoginItemRecord::initWithURL(url, "Player", red)));
    EXPECT_FALSE(plain->isEqualToRecord(SessionLoginItemRecord::initWithURL(url, "Other")));
    // Two records without address and name are equal too, so missing values need no special care
    // from the caller.
    EXPECT_TRUE(SessionLoginItemRecord::initWithURL(QUrl(), QString())
                    ->isEqualToRecord(SessionLoginItemRecord::initWithURL(QUrl(), QString())));
    // Removing a record no longer listed has nothing left to do.
    int error = 0;
    // The record was never put into the session list by this test. Removal still answers true and
    // leaves the error at 0.
    EXPECT_TRUE(SessionLoginItems::sharedInstance().removeRecord(plain, &error));
    EXPECT_EQ(error, 0);
}

} // namespace LoginItemsExtGroupTestFile
