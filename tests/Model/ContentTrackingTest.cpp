// Marking what is new since the user last opened the Leftovers or the
// Extensions tab, over whole scans of a small Mac: the first start, later
// starts, the tracking files and what they may hold.

#include "Model/Extensions/ExtGroupType.h"
#include "Model/Extensions/ExtGroups.h"
#include "Model/Extensions/ExtManager.h"
#include "Model/Extensions/GenericExtGroup.h"
#include "Model/Extensions/GenericExtItem.h"
#include "Model/Leftovers/ContentTracker.h"
#include "Model/Leftovers/ContentTrackerManager.h"
#include "Model/Leftovers/ContentTrackingData.h"
#include "Model/Leftovers/ExtensionTrackerItem.h"
#include "Model/Leftovers/ExtensionsContentTrackingBehaviour.h"
#include "Model/Leftovers/RemainsContentTrackingBehaviour.h"
#include "Model/AppDependenciesSearch/ScanDisposal.h"
#include "Platform/Foundation/KeyedArchive.h"
#include "Platform/Foundation/PrivateFolder.h"
#include "ScanDriving.h"
#include "fixtures/SampleMac.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <sys/stat.h>

#include <atomic>
#include <thread>

namespace ContentTrackingTestFile {

using namespace ScanDriving;

namespace {

QString trackersFolder()
{
    return PathsGenerator::GetInstance().buildApplicationFolderPathInApplicationSupport()
        + QStringLiteral("/ContentInfo");
}

QString remainsFile()
{
    return trackersFolder() + QStringLiteral("/remains.dat");
}

// The identifiers a "remains" file holds, sorted; none when it holds no
// "content" array.
std::optional<QStringList> storedRemains()
{
    // No file and a file without a "content" array both give nullopt, while an empty array gives
    // an empty list; the tests rely on telling these apart.
    QFile file(remainsFile());
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QVariant content
        = Platform::KeyedArchive::unarchivedObjectFromData(file.readAll()).toMap().value(QStringLiteral("content"));
    if (content.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    QStringList identifiers;
    for (const QVariant& element : content.toList())
        identifiers << QString::fromUtf8(element.toByteArray());
    identifiers.sort();
    return identifiers;
}

// What an earlier run left: a "remains" file with these identifiers.
void storeRemains(const QStringList& identifiers)
{
    QVariantList content;
    for (const QString& identifier : identifiers)
        content << identifier.toUtf8();
    // A failed ASSERT leaves only this helper; the calling test records the failure and runs on.
    ASSERT_TRUE(Platform::PrivateFolder::openCreating(trackersFolder())
                    .replaceFile(QStringLiteral("remains.dat"),
                        Platform::KeyedArchive::archivedDataWithRootObject(
                            QVariantMap { { QStringLiteral("content"), content } })));
}

// lstat() looks at the entry itself and not at a link's target. Tests compare the numbers of two
// moments to see whether the file was replaced; 0 means that it couldn't be looked up.
ino_t inodeOf(const QString& path)
{
    struct stat info { };
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

// Lets the tracking queue finish what it was given, and the main queue what
// that queued.
void settleTracking()
{
    Platform::DispatchQueue::Block nothing = [] {};
    // Waits behind the work already queued. The main queue has to come second: flushed first, it
    // would miss what the tracking queue still posts to it.
    ContentTracker::trackingQueue()->sync(nothing);
    flushMainQueue();
}

// Opening the Leftovers tab, as the category switch does.
void openLeftoversTab()
{
    ContentTrackerManager::sharedInstance().remainsContentInfo()->saveContent();
    AppsListManager::GetInstance()->getLeftovers()->resetCountOfNewestItems();
    settleTracking();
}

class ContentTrackingTest : public ::testing::Test {
protected:
    // Leftovers of the named gone applications (preferences each).
    static void buildMac(const QStringList& gone)
    {
        SampleMac mac;
        // Keeper is installed and so no leftover; the preferences belong to applications that
        // aren't there, which makes one leftover for each identifier.
        mac.addApplication({ .name = QStringLiteral("Keeper"), .bundleId = QStringLiteral("com.test.keeper") });
        for (const QString& bundleId : gone)
            mac.addPreferences(QStringLiteral("~/Library/Preferences/%1.plist").arg(bundleId), { { "Key", 1 } });
        ASSERT_TRUE(mac.build());
    }

    void scan()
    {
        manager->rescan();
        // The number passed is the total of scans started by this test, so a second call waits for
        // two and isn't satisfied by the first scan's end.
        ASSERT_TRUE(waitForScans(notifications, ++scans));
        settleTracking();
    }

    std::shared_ptr<AppsListEntry> leftover(const char* bundleId) const
    {
        return manager->getLeftovers()->getAppWithIdentifier(bundleDomain(bundleId));
    }

    const std::shared_ptr<AppsListManager> manager = AppsListManager::GetInstance();
    ScanNotifications notifications;
    int scans = 0;
};

} // namespace

TEST_F(ContentTrackingTest, AFirstStartCountsEveryLeftoverAsNewAndTheFirstOpeningSavesThem)
{
    buildMac({ "com.gone.a", "com.gone.b", "com.gone.c" });
    // Stays at -1 if the observer never runs, which a count of 0 couldn't show.
    int64_t countAtTheEndOfTheScan = -1;
    const auto token = std::make_shared<int>(0);
    // Takes the count at the moment of the notification. Once scan() returns, the tracking has
    // been settled as well, so a look then couldn't tell whether the marking came in time.
    Platform::NotificationCenter::defaultCenter().addObserver(token, AppNotification::ScanFinishedNotificationName(),
        [&](const Platform::Notification&) { countAtTheEndOfTheScan = manager->getLeftovers()->countOfNewestItems(); });
    scan();
    EXPECT_EQ(manager->getLeftovers()->countOfApps(), 3);
    // Marked before the scan is reported finished, by the list as a whole.
    EXPECT_EQ(countAtTheEndOfTheScan, 3);
    EXPECT_EQ(manager->getLeftovers()->countOfNewestItems(), 3);
    // On a first start the new leftovers are only counted: the count is 3, yet no single entry
    // carries the mark.
    for (const char* id : { "com.gone.a", "com.gone.b", "com.gone.c" })
        EXPECT_FALSE(leftover(id)->isNewest()) << id;
    // The folder is ready, but a scan writes no file.
    EXPECT_TRUE(QFileInfo(trackersFolder()).isDir());
    EXPECT_FALSE(QFileInfo::exists(remainsFile()));

    openLeftoversTab();
    EXPECT_EQ(storedRemains(), (QStringList { "bi:com.gone.a", "bi:com.gone.b", "bi:com.gone.c" }));
    EXPECT_EQ(manager->getLeftovers()->countOfNewestItems(), 0);
}

TEST_F(ContentTrackingTest, AFirstStartWithoutLeftoversStillSavesAndTheNextStartIsNoFirstOne)
{
    buildMac({});
    scan();
    EXPECT_EQ(manager->getLeftovers()->countOfNewestItems(), 0);
    openLeftoversTab();
    // An empty list, and not nullopt: the file was written with an empty "content" array, which is
    // what makes the next start a later one.
    EXPECT_EQ(storedRemains(), QStringList());

    // A second manager over the same folder stands for the next start. It is given only the
    // folder, so what it knows has to come from the file.
    ContentTrackerManager nextStart(trackersFolder());
    bool loaded = false;
    nextStart.remainsContentTracker()->loadContentWithCompletion([&loaded] { loaded = true; });
    ASSERT_TRUE(Platform::RunLoop::runUntil([&loaded] { return loaded; }, 10));
    EXPECT_FALSE(nextStart.remainsContentInfo()->isFirstStart());
}

TEST_F(ContentTrackingTest, ALaterStartMarksExactlyWhatAppearedAndSavesOnlyWhatChanged)
{
    // The file has to be there before the scan to pass for an earlier run's. With a and b stored
    // and a and c on the Mac, a is known, c is new and b is gone, hence a count of 1.
    storeRemains({ "bi:com.gone.a", "bi:com.gone.b" });
    buildMac({ "com.gone.a", "com.gone.c" });
    scan();
    EXPECT_FALSE(leftover("com.gone.a")->isNewest());
    EXPECT_TRUE(leftover("com.gone.c")->isNewest());
    EXPECT_EQ(manager->getLeftovers()->countOfNewestItems(), 1);
    EXPECT_EQ(manager->getLeftovers()->displaySortType(), SortType::NewestItemsFirst);
    // Still the earlier run's file.
    EXPECT_EQ(storedRemains(), (QStringList { "bi:com.gone.a", "bi:com.gone.b" }));

    openLeftoversTab();
    // The file now holds what this scan found and not a sum of both runs: b is dropped and c is
    // added.
    EXPECT_EQ(storedRemains(), (QStringList { "bi:com.gone.a", "bi:com.gone.c" }));
    const ino_t saved = inodeOf(remainsFile());
    // Opened again: nothing changed, nothing written.
    openLeftoversTab();
    EXPECT_EQ(inodeOf(remainsFile()), saved);

    scan();
    // c was saved when the tab was opened, so this scan finds it among the known ones.
    EXPECT_FALSE(leftover("com.gone.a")->isNewest());
    EXPECT_FALSE(leftover("com.gone.c")->isNewest());
    EXPECT_EQ(manager->getLeftovers()->countOfNewestItems(), 0);
    openLeftoversTab();
    EXPECT_EQ(inodeOf(remainsFile()), saved);
}

TEST_F(ContentTrackingTest, WhatWasMarkedDoesNotKeepTheLastScansLeftoversAlive)
{
    storeRemains({ "bi:com.gone.a" });
    buildMac({ "com.gone.a", "com.gone.c" });
    scan();
    ASSERT_TRUE(leftover("com.gone.c")->isNewest());
    // Weak pointers watch the entries without keeping them alive. One was marked and the other
    // wasn't, so both kinds are covered.
    const std::weak_ptr<AppsListEntry> last = leftover("com.gone.c");
    const std::weak_ptr<AppsListEntry> older = leftover("com.gone.a");

    // The next scan lets go of the last one's items off the main queue;
    // once they are gone (the scan goes on meanwhile), nothing else holds
    // them, the tracking of what was new included.
    manager->rescan();
    std::atomic<int> gone = -1;
    // Waiting for the disposal blocks its thread, while this one has to stay free to wait for the
    // scan; hence a thread of its own.
    std::thread waiter([&] {
        ScanDisposal::waitUntilDisposed();
        gone = last.expired() && older.expired() ? 1 : 0;
    });
    ASSERT_TRUE(waitForScans(notifications, ++scans));
    waiter.join();
    EXPECT_EQ(gone.load(), 1);
    // And the new scan's leftovers are marked as before.
    settleTracking();
    // The tab wasn't opened in between, so the file still names only a, and c counts as new again.
    EXPECT_TRUE(leftover("com.gone.c")->isNewest());
    EXPECT_FALSE(leftover("com.gone.a")->isNewest());
}

TEST_F(ContentTrackingTest, OpeningTheTabBeforeAnyUpdateSavesNothing)
{
    // These trackers have neither loaded a file nor been given a scan's content, so a save has
    // nothing to write.
    ContentTrackerManager trackers(trackersFolder());
    trackers.remainsContentInfo()->saveContent();
    trackers.extensionsContentInfo()->saveContent();
    settleTracking();
    // Hidden entries count too, so a temporary file left behind would also show.
    EXPECT_TRUE(QDir(trackersFolder()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
}

TEST_F(ContentTrackingTest, NewExtensionsAreMarkedAgainstWhatTheTabShowedLast)
{
    SampleMac mac;
    mac.addLaunchAgent(QStringLiteral("~/Library/LaunchAgents/com.test.first.plist"), QStringLiteral("com.test.first"),
        { QStringLiteral("/usr/bin/true") });
    ASSERT_TRUE(mac.build());
    scan();
    const auto groups = ExtManager::sharedManager()->extGroups();
    const auto agents = groups->findGroupWithType(ExtGroupTypeLaunchAgents, true);
    ASSERT_TRUE(agents);
    const int64_t atFirst = groups->countOfNewestItems();
    // Only a lower bound, as the scan may find extensions besides the one agent added here.
    EXPECT_GE(atFirst, 1);
    for (const auto& item : agents->items())
        EXPECT_FALSE(item->isNewest()) << item->displayPath().toStdString();

    ContentTrackerManager::sharedInstance().extensionsContentInfo()->saveContent();
    groups->resetCountOfNewestItems();
    settleTracking();
    EXPECT_TRUE(QFileInfo::exists(trackersFolder() + QStringLiteral("/extensions.dat")));
    EXPECT_EQ(groups->countOfNewestItems(), 0);

    SampleMac more;
    more.addLaunchAgent(QStringLiteral("~/Library/LaunchAgents/com.test.second.plist"),
        QStringLiteral("com.test.second"), { QStringLiteral("/usr/bin/true") });
    ASSERT_TRUE(more.build());
    scan();
    QStringList newest;
    // The group was taken before this scan, so the check also depends on the same group object
    // staying in use and getting the new items.
    for (const auto& item : agents->items()) {
        if (item->isNewest())
            newest << QFileInfo(item->displayPath()).fileName();
    }
    EXPECT_EQ(newest, QStringList { "com.test.second.plist" });
    EXPECT_EQ(ExtManager::sharedManager()->extGroups()->countOfNewestItems(), 1);
}

TEST(ContentTrackerFolder, IsMadePrivateInPlaceOfAFileOrALink)
{
    const QString folder = trackersFolder();
    const QString support = QFileInfo(folder).path();
    // Starts without the parent folder, so the call has to make the missing folders above as well.
    ASSERT_TRUE(QDir(support).removeRecursively() || !QFileInfo::exists(support));
    EXPECT_EQ(ContentTrackerManager::generateTrackersFolderURL(), folder);
    EXPECT_TRUE(QFileInfo(folder).isDir());
    EXPECT_EQ(QFileInfo(folder).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteOther),
        QFile::Permissions());

    ASSERT_TRUE(QDir(folder).removeRecursively());
    QFile plain(folder);
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    EXPECT_EQ(ContentTrackerManager::generateTrackersFolderURL(), folder);
    EXPECT_TRUE(QFileInfo(folder).isDir());

    ASSERT_TRUE(QDir(folder).removeRecursively());
    const QString elsewhere = QDir::homePath() + QStringLiteral("/Documents/Kept");
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    ASSERT_TRUE(QFile::link(elsewhere, folder));
    EXPECT_EQ(ContentTrackerManager::generateTrackersFolderURL(), folder);
    // isDir() follows links, so it alone would also accept the link left in place; this check
    // makes the difference.
    EXPECT_FALSE(QFileInfo(folder).isSymLink());
    EXPECT_TRUE(QFileInfo(folder).isDir());
    // Only the link may go: the folder it led to has to survive.
    EXPECT_TRUE(QFileInfo(elsewhere).isDir());
}

// What a tracking file holds is read as far as it can be; whatever is not
// a tracking file means a first start.
TEST(ContentTrackingData, AnythingButADictionaryWithAContentArrayIsAFirstStart)
{
    // One archive serves twice: whole as the valid case, and cut to half its length as the
    // truncated one.
    const QByteArray valid = Platform::KeyedArchive::archivedDataWithRootObject(
        QVariantMap { { QStringLiteral("content"), QVariantList { QByteArray("bi:a") } } });
    const struct {
        const char* what;
        // nullopt stands for a file that isn't there, as opposed to one that is there and empty.
        std::optional<QByteArray> bytes;
        bool firstStart;
        // How many identifiers remain after loading. In the last case two of the five elements
        // remain: an unusable one is dropped by itself and doesn't make the file a first start.
        qsizetype items;
    } cases[] = {
        { "no file", std::nullopt, true, 0 },
        { "empty", QByteArray(), true, 0 },
        { "not an archive", QByteArray("content"), true, 0 },
        { "truncated", valid.left(valid.size() / 2), true, 0 },
        { "an array at the top", Platform::KeyedArchive::archivedDataWithRootObject(QVariantList { 1 }), true, 0 },
        { "content not an array",
            Platform::KeyedArchive::archivedDataWithRootObject(QVariantMap { { QStringLiteral("content"), 3 } }), true,
            0 },
        { "valid", valid, false, 1 },
        { "elements of other kinds and bad UTF-8",
            Platform::KeyedArchive::archivedDataWithRootObject(QVariantMap { { QStringLiteral("content"),
                QVariantList {
                    QStringLiteral("text"), 4, QByteArray("\xff\xfe"), QByteArray(), QByteArray("bi:b") } } }),
            false, 2 },
    };
    for (const auto& c : cases) {
        ContentTrackingData data;
        data.loadFromData(c.bytes);
        // Loaded means that the attempt was made, so it holds even with no file or unreadable
        // bytes.
        EXPECT_TRUE(data.isLoaded()) << c.what;
        RemainsContentTrackingBehaviour behaviour;
        behaviour.preloadInfo(data);
        EXPECT_EQ(behaviour.isFirstStart(), c.firstStart) << c.what;
        EXPECT_EQ(behaviour.previousContent()->size(), c.items) << c.what;
    }
}

TEST(ContentTrackingData, AnExtensionWithoutItsIdentifierIsSkippedAndTheRestLoads)
{
    // Each extension is an archive of its own, kept as bytes within the outer archive's array.
    const auto element = [](const QVariantMap& dictionary) {
        return QVariant(Platform::KeyedArchive::archivedDataWithRootObject(dictionary));
    };
    // Of these five elements the first and the last are usable. The second has no "i", the third
    // has a number there, and the fourth is no archive; the additional key "x" in the last one
    // does no harm.
    const QVariantList content { element({ { "g", "1la" }, { "i", "1la:/Users/u/Library/LaunchAgents/a.plist" } }),
        element({ { "g", "1la" } }), element({ { "g", "2li" }, { "i", 5 } }), QVariant(QByteArray("not an archive")),
        element({ { "i", "4w:/Library/Widgets/W.wdgt" }, { "g", "4w" }, { "x", "more" } }) };
    ContentTrackingData data;
    data.loadFromData(Platform::KeyedArchive::archivedDataWithRootObject(QVariantMap { { "content", content } }));
    ExtensionsContentTrackingBehaviour behaviour;
    behaviour.preloadInfo(data);
    EXPECT_FALSE(behaviour.isFirstStart());
    QStringList identities = behaviour.previousContent()->keys();
    identities.sort();
    EXPECT_EQ(
        identities.join(QLatin1Char('|')), "1la:/Users/u/Library/LaunchAgents/a.plist|4w:/Library/Widgets/W.wdgt");

    // What is saved reads back the same.
    behaviour.setCurrentContent(*behaviour.previousContent());
    ContentTrackingData saved;
    behaviour.saveTo(saved);
    // The object saved into held nothing before, so the content counts as changed even though it
    // equals what was read.
    EXPECT_TRUE(saved.isChanged());
    ContentTrackingData again;
    again.loadFromData(saved.toData());
    // A new behaviour, so that what it reports can only come from the saved bytes.
    ExtensionsContentTrackingBehaviour reread;
    reread.preloadInfo(again);
    QStringList rereadIdentities = reread.previousContent()->keys();
    rereadIdentities.sort();
    EXPECT_EQ(rereadIdentities, identities);
}

} // namespace ContentTrackingTestFile
