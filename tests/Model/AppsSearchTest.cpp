// The scan driver: where delivered files go (applications, leftovers,
// skipped leftovers), and the Dock icons and login items it attaches after
// the separation.

#include "Model/AppDependenciesSearch/AppDependencyGroup.h"
#include "Model/AppDependenciesSearch/AppDependencyGroupName.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/AppsList/AppsSearch.h"
#include "Model/Removal/DockChanger.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/ServiceManagement/SessionLoginItemList.h"
#include "AppItemsTestDoubles.h"
#include "RelatedFilesTestDoubles.h"
#include "ScanDriving.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace AppsSearchTestFile {

using namespace ScanDriving;

namespace {

QVariantMap dockTile(const QString& path, const QString& bundleId)
{
    const QVariantMap fileData { { "_CFURLString", QUrl::fromLocalFile(path).toString() }, { "_CFURLStringType", 15 } };
    return QVariantMap { { "tile-data", QVariantMap { { "file-data", fileData }, { "bundle-identifier", bundleId } } },
        { "tile-type", "file-tile" } };
}

// Keeps the order of the lines, not that of the groups, so the comparisons made with it also check
// the order in which an item lists its files.
QStringList linesOfGroups(const QStringList& lines, const QStringList& groups)
{
    QStringList picked;
    for (const QString& line : lines) {
        for (const QString& group : groups) {
            // The colon and space belong to the prefix, so a group whose name merely begins with
            // the wanted one is not picked.
            if (line.startsWith(group + QStringLiteral(": ")))
                picked << line;
        }
    }
    return picked;
}

} // namespace

TEST(AppsSearchTest, DeliveredFilesGoToTheApplicationOrToTheRightLeftoversList)
{
    const auto manager = AppsListManager::GetInstance();
    const auto search = manager->search();
    const QString library = SeparationFixture::home() + QStringLiteral("/Library");
    const QString bundle = QStringLiteral("/Applications/Installed.app");
    AppItemsTest::writeBundle(
        bundle, { { "CFBundleIdentifier", "com.example.installed" }, { "CFBundleName", "Installed" } });
    // The application has to be listed before the files are delivered, because the first case
    // below depends on it being found.
    search->foundAppInfo(AppItemsTest::bundleAt(bundle), bundleDomain("com.example.installed"));
    // The search hands its list changes to the main queue, so they become visible in the lists
    // after a flush.
    flushMainQueue();
    ASSERT_TRUE(manager->getList()->getAppWithIdentifier(bundleDomain("com.example.installed")));

    struct Case {
        const char* bundleId;
        bool isSkipLeftover;
        const char* expectedList;
    };
    // The first case sets the skip flag on purpose: files of a listed application go to that
    // application whatever the flag says. The flag decides between the two leftovers lists just
    // when no application matches.
    const Case cases[] = {
        { "com.example.installed", true, "applications" },
        { "com.example.gone", false, "leftovers" },
        { "com.example.skipped", true, "skipped" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bundleId);
        const QString path = library + QStringLiteral("/Preferences/") + QString::fromLatin1(c.bundleId) + ".plist";
        RelatedFilesTest::writeFile(path);
        search->foundDependendencies({ RelatedFilesTest::foundFile(path, APP_DEPENDENCY_GROUP_TYPE_PREFERENCES) },
            bundleDomain(c.bundleId), c.isSkipLeftover);
        flushMainQueue();
        const QMap<QString, std::shared_ptr<AppsList>> lists { { "applications", manager->getList() },
            { "leftovers", manager->getLeftovers() }, { "skipped", manager->getSkipLeftoversList() } };
        // All three lists are looked at for each case, so an item that turns up in the right list
        // and also in a wrong one fails.
        for (auto it = lists.cbegin(); it != lists.cend(); ++it) {
            const auto item = it.value()->getAppWithIdentifier(bundleDomain(c.bundleId));
            EXPECT_EQ(item != nullptr, it.key() == c.expectedList) << it.key().toStdString();
            if (item) {
                EXPECT_EQ(text(linesOfGroups(relatedFiles(item), { "Preferences" })),
                    text({ "Preferences: " + tilde(path) }));
            }
        }
    }

    // Nothing is delivered for no files, no identifier or no bundle.
    search->foundDependendencies({}, bundleDomain("com.example.empty"), false);
    // These files have no identifier, so no lookup could show a stray item made for them. The
    // total at the end covers this call.
    search->foundDependendencies(
        { RelatedFilesTest::foundFile(library + "/Preferences/x.plist", APP_DEPENDENCY_GROUP_TYPE_PREFERENCES) },
        nullptr, false);
    search->foundAppInfo(nullptr, bundleDomain("com.example.nobundle"));
    flushMainQueue();
    EXPECT_FALSE(manager->appByIdentifier(bundleDomain("com.example.empty")));
    EXPECT_FALSE(manager->appByIdentifier(bundleDomain("com.example.nobundle")));
    // The 3 items are installed, gone and skipped. The sum runs over the lists of the shared
    // manager, so the test relies on them being empty when it starts.
    EXPECT_EQ(manager->getList()->countOfApps() + manager->getLeftovers()->countOfApps()
            + manager->getSkipLeftoversList()->countOfApps(),
        3);
}

// The list changes a search hands over from its queues reach the lists on
// the main queue in the order they were handed over, also while they come
// faster than the main queue takes them: each delivery's files join their
// group after those of the deliveries before it, and none is lost.
TEST(AppsSearchTest, ListChangesComeInTheOrderTheyWereHandedOver)
{
    const auto manager = AppsListManager::GetInstance();
    const auto search = manager->search();
    const QString bundle = QStringLiteral("/Applications/Ordered.app");
    AppItemsTest::writeBundle(
        bundle, { { "CFBundleIdentifier", "com.example.ordered" }, { "CFBundleName", "Ordered" } });
    const auto application = AppItemsTest::bundleAt(bundle);
    // Named so that the order handed over is the reverse of the name order.
    constexpr int Deliveries = 300;
    QStringList handedOver;
    std::vector<std::shared_ptr<DepFileItem>> files;
    // Counts down from 300 to 1. The number is padded to three digits, so 7 becomes 007 and the
    // order by name matches the order by number; sorting by name anywhere on the way would reverse
    // the result.
    for (int index = Deliveries; index > 0; --index) {
        const QString path = SeparationFixture::home()
            + QStringLiteral("/Library/Preferences/com.example.ordered.%1.plist").arg(index, 3, 10, QLatin1Char('0'));
        RelatedFilesTest::writeFile(path);
        files.push_back(RelatedFilesTest::foundFile(path, APP_DEPENDENCY_GROUP_TYPE_PREFERENCES));
        handedOver << path;
    }
    const QString gone = SeparationFixture::home() + QStringLiteral("/Library/Preferences/com.example.gone.plist");
    RelatedFilesTest::writeFile(gone);
    // Like the other files, this one is created before the thread starts, so the thread does
    // nothing but hand over finished objects.
    const auto goneFile = RelatedFilesTest::foundFile(gone, APP_DEPENDENCY_GROUP_TYPE_PREFERENCES);
    std::atomic<bool> done = false;
    // Plays the part of the search's own queue: the calls come from another thread while the main
    // thread runs its loop below.
    std::thread queue([&] {
        // The application goes first, so the files that follow find it in the list. If the order
        // were lost, early files could end up with a leftover instead.
        search->foundAppInfo(application, bundleDomain("com.example.ordered"));
        for (const auto& file : files) {
            // One file in each call makes 300 separate changes. The extra delivery comes after
            // files[150], the file numbered 300 - 150 = 150, in the middle of the run.
            search->foundDependendencies({ file }, bundleDomain("com.example.ordered"), false);
            // A leftover's delivery between them goes to its own item.
            if (file == files[Deliveries / 2])
                search->foundDependendencies({ goneFile }, bundleDomain("com.example.gone"), false);
        }
        done = true;
    });
    // The main queue takes the changes while more come.
    const bool handedOverAll = Platform::RunLoop::runUntil([&done] { return done.load(); }, 30);
    // Joined before the assertion, because a failed ASSERT returns from the test, and destroying a
    // thread that is still joinable would end the whole program.
    queue.join();
    ASSERT_TRUE(handedOverAll);
    // The done flag says that the last change was handed over, not that the main queue has carried
    // it out; the flush takes care of the rest.
    flushMainQueue();

    const auto item = manager->getList()->getAppWithIdentifier(bundleDomain("com.example.ordered"));
    ASSERT_TRUE(item);
    const auto group = item->getDependencies()->getGroupWithType(APP_DEPENDENCY_GROUP_TYPE_PREFERENCES);
    ASSERT_TRUE(group);
    QStringList joined;
    for (const auto& file : group->buildCopyOfItemsArray())
        joined << file->getPath();
    // Compares the complete sequence, so a lost, doubled or swapped file fails the test.
    EXPECT_EQ(joined, handedOver);
    const auto leftover = manager->getLeftovers()->getAppWithIdentifier(bundleDomain("com.example.gone"));
    ASSERT_TRUE(leftover);
    // The leftover's item must hold its single file and none of the application's.
    EXPECT_EQ(text(relatedFiles(leftover)), text({ "Preferences: " + tilde(gone) }));
}

TEST(AppsSearchTest, DockIconsAndLoginItemsJoinTheApplicationsTheScanFound)
{
    ASSERT_TRUE(prepareFixtureMac());
    const QString quillnote = QStringLiteral("/Applications/Quillnote.app");
    const QString helper = quillnote + QStringLiteral("/Contents/Library/LoginItems/Quillnote Helper.app");
    // The Dock list and the login items must be in place before the rescan, since the scan reads
    // them to attach the entries. The second tile points to an application that is not installed
    // and must lead to nothing.
    ASSERT_TRUE(Platform::UserDefaults::setPersistentDomain(
        QVariantMap { { "persistent-apps",
            QVariantList { dockTile(quillnote, "com.quillsoft.quillnote"),
                dockTile("/Applications/Nowhere.app", "com.nowhere.app") } } },
        DockChanger::dockDomainName()));
    // One login item of a listed application; one of a bundle that is not
    // listed, one whose bundle is gone, and one without a location.
    for (const auto& entry : { Platform::SessionLoginItemEntry { QUrl::fromLocalFile(quillnote), "Quillnote" },
             Platform::SessionLoginItemEntry { QUrl::fromLocalFile(helper), "Quillnote Helper" },
             Platform::SessionLoginItemEntry { QUrl::fromLocalFile("/Applications/Nowhere.app"), "Nowhere" },
             Platform::SessionLoginItemEntry { QUrl(), "Nameless" } })
        ASSERT_EQ(Platform::SessionLoginItemList::appendItem(entry), 0);

    // Created before the rescan starts, so that the end of the scan cannot be missed.
    ScanNotifications notifications;
    const auto manager = AppsListManager::GetInstance();
    manager->rescan();
    ASSERT_TRUE(waitForScans(notifications, 1));

    const QStringList kinds { "Dock Icon", "Login Items" };
    const auto app = manager->getList()->getAppWithIdentifier(bundleDomain("com.quillsoft.quillnote"));
    ASSERT_TRUE(app);
    // Exactly one line of each kind is expected. The helper lies inside the application's bundle
    // but is a bundle of its own, so its login item must not be added here.
    EXPECT_EQ(text(linesOfGroups(relatedFiles(app), kinds)),
        text({ "Login Items: #:LoginItem:/Applications/Quillnote.app",
            "Dock Icon: #:DocIcon:/Applications/Quillnote.app" }));
    // Nobody else got one.
    for (const auto& list : { manager->getList(), manager->getLeftovers(), manager->getSkipLeftoversList() }) {
        // Goes through the items of all three lists, so an icon or login item attached to a
        // leftover would be noticed as well.
        list->iterateAllItemsWithAction([&](const AppsList::Entry& item, bool&) {
            if (item != app) {
                EXPECT_TRUE(linesOfGroups(relatedFiles(item), kinds).isEmpty())
                    << item->domainIdentifier()->uniqueIdentifier().toStdString();
            }
        });
    }
}

TEST(AppsSearchTest, TheMainThreadNeverWaitsForTheSearch)
{
    ASSERT_TRUE(prepareFixtureMac());
    ScanNotifications notifications;
    const auto manager = AppsListManager::GetInstance();
    // The search's queue is held up until the main loop has run on.
    std::atomic<bool> released = false;
    // The block keeps the queue busy until released is set, so the scan cannot get its work done
    // there in the meantime.
    manager->search()->backgroundQueue()->async([&released] {
        while (!released.load())
            std::this_thread::yield();
    });
    // This call has to return while the queue is still blocked. If it waited for the search, the
    // test would hang here, because released is set further down on this same thread.
    manager->rescan();
    bool mainRan = false;
    Platform::DispatchQueue::main()->async([&mainRan] { mainRan = true; });
    // The checks up to the release are EXPECT and not ASSERT. An early return would leave the
    // block spinning on a reference to a local variable that no longer exists.
    EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return mainRan; }, 10.0));
    // The scan must count as running although its queue has not reached it yet, and no end may
    // have been announced.
    EXPECT_TRUE(manager->isScanning());
    EXPECT_EQ(notifications.finished, 0);
    released = true;
    ASSERT_TRUE(waitForScans(notifications, 1));
    // Shows that the delayed scan did its full work after the release and was not simply dropped.
    EXPECT_TRUE(manager->getList()->getAppWithIdentifier(bundleDomain("com.quillsoft.quillnote")));
}

} // namespace AppsSearchTestFile
