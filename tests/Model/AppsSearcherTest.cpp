// A whole discovery over a sample Mac: the metadata query, the walk, the
// identifiers in the user's Library, the batches and the completion.
#include "Core/DiskAccessRestoreManager.h"
#include "Core/MacOSVersion.h"
#include "Core/PathsGenerator.h"
#include "Core/ScanLocationManager.h"
#include "Core/SizeCalculation.h"
#include "Core/SpotlightEasySearch.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/AppReport.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/DependenciesTreeSeparator.h"
#include "Model/AppDependenciesSearch/DomainBundleIdentifier.h"
#include "Model/AppsList/AppsSearcherBase.h"
#include "Model/AppsList/AppsSearcherDelegate.h"
#include "Model/AppsList/BundleIdItem.h"
#include "Model/AppsList/SpotlightAppsSearcher.h"
#include "Model/KnowledgeBase/KnowledgeBase.h"
#include "Model/KnowledgeBase/KnowledgeRecordGroup.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/LaunchServices/LaunchServices.h"
#include "fixtures/SampleMac.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QMap>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>

namespace AppsSearcherTestFile {

namespace {

// Limit in seconds for the waits in these tests. A wait ends as soon as its condition holds, so
// the limit only costs time when something never arrives, and then the test fails instead of
// hanging.
constexpr double kWaitLimit = 60.0;

// Takes the rest without a leading slash: "Tools" becomes "~/Tools" before the sample's home
// folder is put in.
QString home(const QString& rest)
{
    return SampleMac::expandPath(QStringLiteral("~/") + rest);
}

// What reached the delegate, in order, and whether on its working queue.
struct Log {
    // One callback as it arrived. Only the field that belongs to the kind is filled, so a call of
    // kind "ids" has no paths, and an empty list is still recorded as a call.
    struct Call {
        QString kind; // "paths", "ids" or "complete"
        QStringList paths;
        QMap<QString, bool> ids; // identifier → strong
        bool onWorkingQueue = false;
    };

    // The callbacks come from other threads than the one running the test, so they add to calls
    // and scanningPaths under this mutex. The complete flag is atomic and can be polled without
    // it.
    std::mutex mutex;
    std::vector<Call> calls;
    QStringList scanningPaths;
    std::atomic<bool> complete { false };

    // Hands out a copy made under the lock, so a test can go through the calls while further ones
    // are still being recorded.
    std::vector<Call> snapshot()
    {
        std::lock_guard lock(mutex);
        return calls;
    }
    // Keeps the order and any repeats, which lets a test compare the length of the list with the
    // size of its set.
    QStringList allPaths()
    {
        QStringList paths;
        for (const Call& call : snapshot())
            paths += call.paths;
        return paths;
    }
    // Merges the calls in order; an identifier handed over twice shows the strength of the later
    // call.
    QMap<QString, bool> allIds()
    {
        QMap<QString, bool> ids;
        for (const Call& call : snapshot())
            ids.insert(call.ids);
        return ids;
    }
};

// Writes into a log it shares with the fixture, so what arrived can still be read after the
// delegate is destroyed. The tests that drop the delegate in mid-search depend on this.
class RecordingDelegate : public AppsSearcherDelegate {
public:
    RecordingDelegate(std::shared_ptr<Log> log, std::shared_ptr<Platform::DispatchQueue> queue)
        : m_log(std::move(log))
        , m_queue(std::move(queue))
    {
    }

    std::shared_ptr<Platform::DispatchQueue> getWorkingQueue() const override { return m_queue; }
    void onFoundAppsPaths(const QStringList& paths) override { record({ QStringLiteral("paths"), paths, {}, false }); }
    void onFoundBundleIdItems(const std::vector<std::shared_ptr<BundleIdItem>>& items) override
    {
        Log::Call call { QStringLiteral("ids"), {}, {}, false };
        for (const auto& item : items)
            call.ids.insert(item->str(), item->strongAppReference());
        record(call);
    }
    void onStartScanningPath(const QString& path) override
    {
        {
            // The lock is held only for the append and is released before the hook runs, so the
            // hook is free to read the log or to let go of the delegate.
            std::lock_guard lock(m_log->mutex);
            m_log->scanningPaths.append(path);
        }
        if (startScanningHook)
            startScanningHook();
    }
    void onAppsSearchComplete() override
    {
        record({ QStringLiteral("complete"), {}, {}, false });
        if (completeHook)
            completeHook();
        // Set last, after the call is recorded and the hook has run. A test that sees the flag can
        // therefore rely on both having happened.
        m_log->complete = true;
    }

    // Both hooks are empty unless a test sets them, and an empty one is skipped.
    std::function<void()> startScanningHook;
    std::function<void()> completeHook;

private:
    void record(Log::Call call)
    {
        // The queue is determined here, inside the callback, and replaces the placeholder value
        // the callers pass. Queues are compared by pointer, so only the very queue given to the
        // delegate counts.
        call.onWorkingQueue = Platform::DispatchQueue::current() == m_queue;
        std::lock_guard lock(m_log->mutex);
        m_log->calls.push_back(std::move(call));
    }

    std::shared_ptr<Log> m_log;
    std::shared_ptr<Platform::DispatchQueue> m_queue;
};

// Each test starts from the disk, links, locations, registry and knowledge base made in SetUp. It
// then grants access to the home folder if it needs it, calls start, waits for the completion and
// drains the queues before reading the log.
class AppsSearcherTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SampleMac mac;
        auto app = [&](const char* name, const char* id, const QString& folder) {
            mac.addApplication(
                { .name = QString::fromUtf8(name), .bundleId = QString::fromUtf8(id), .folder = folder });
        };
        const QString apps = QStringLiteral("/Applications");
        app("Notes", "com.example.notes", apps);
        // The executable of 2 * 1048576 = 2097152 bytes makes this the large bundle whose size the
        // query is expected to leave in the cache.
        mac.addApplication({ .name = QStringLiteral("Big"),
            .bundleId = QStringLiteral("com.example.big"),
            .executableSize = 2 * 1048576 });
        app("Editor", "com.example.editor", apps + QStringLiteral("/Suite"));
        // Hidden folders are left to the walk: the query does not look there.
        // The query finds applications inside others, the walk does not.
        app("Shown", "com.example.shown", apps + QStringLiteral("/.hidden"));
        // One level below Shown in the same hidden folder, and in no list of expected paths. Far,
        // three levels down in the hidden part of an added location, is expected, so the depth of
        // the walk differs between the two places.
        app("Missed", "com.example.missed", apps + QStringLiteral("/.hidden/Deep"));
        app("Outer", "com.example.outer", apps);
        app("Inner", "com.example.inner", apps + QStringLiteral("/Outer.app/Contents/Helpers"));
        app("Mine", "com.example.mine", QStringLiteral("~/Applications"));
        app("Far", "com.example.far", QStringLiteral("~/Tools/.a/b/c"));
        app("Old", "com.example.old", QStringLiteral("~/.Trash"));
        // /Volumes/Ext is no search location. Linked is reached through the link in /Applications,
        // and Elsewhere only through its saved state, whose identifier the registry turns into a
        // path.
        app("Linked", "com.example.linked", QStringLiteral("/Volumes/Ext"));
        app("Elsewhere", "com.example.elsewhere", QStringLiteral("/Volumes/Ext"));
        // It has a preferences file and is known to the registry, yet its path is never expected:
        // an application in the temporary folders is filtered out, while its identifier is still
        // reported.
        app("Copy", "com.example.copy", QStringLiteral("/private/var/folders/zz/xy/T/AppTranslocation/A1/d"));
        // Behind the alias to a folder: never reached, the walk follows no link.
        app("Behind", "com.example.behind", QStringLiteral("/Volumes/Ext/Documents"));

        mac.addFolder(QStringLiteral("~/Library/Containers/com.example.notes"));
        mac.addFolder(QStringLiteral("~/Library/Containers/com.apple.Safari"));
        mac.addFolder(QStringLiteral("~/Library/Containers/com.example.component"));
        mac.addPreferences(QStringLiteral("~/Library/Preferences/com.example.inner.plist"), {});
        mac.addPreferences(QStringLiteral("~/Library/Preferences/com.example.copy.plist"), {});
        // Also present as a container. The container gives a strong identifier and the preferences
        // a weak one, and the searcher has to report the strong one whichever it meets later.
        mac.addPreferences(QStringLiteral("~/Library/Preferences/com.example.notes.plist"), {});
        // Must come out as "com.example.prefs": both the extension and the list suffix are
        // dropped. The next file, loginwindow.plist, yields no identifier.
        mac.addPreferences(QStringLiteral("~/Library/Preferences/com.example.prefs.LSSharedFileList.plist"), {});
        mac.addPreferences(QStringLiteral("~/Library/Preferences/loginwindow.plist"), {});
        mac.addFolder(QStringLiteral("~/Library/Preferences/widget-com.example.clock"));
        mac.addFolder(QStringLiteral("~/Library/Saved Application State/com.example.elsewhere.savedState"));
        mac.addFolder(QStringLiteral("~/Library/Saved Application State/Other"));
        // The links below need their parent folders, so the sample has to be on disk first.
        ASSERT_TRUE(mac.build());

        // Aliases: to an application outside the locations, to nothing, and
        // to a folder that is no application.
        ASSERT_TRUE(QFile::link(QStringLiteral("/Volumes/Ext/Linked.app"), QStringLiteral("/Applications/Linked")));
        // A symbolic link can be made without its target, which gives the search a link that leads
        // nowhere.
        ASSERT_TRUE(QFile::link(QStringLiteral("/Volumes/Ext/Gone.app"), home(QStringLiteral("Applications/Gone"))));
        ASSERT_TRUE(QFile::link(QStringLiteral("/Volumes/Ext/Documents"), QStringLiteral("/Applications/Docs")));

        ASSERT_TRUE(ScanLocationManager::shared().addUserLocation(home(QStringLiteral("Tools"))));
        // The registry also knows where copies and other volumes live.
        Platform::LaunchServices::shared().registerFolder(QStringLiteral("/private/var/folders"));
        Platform::LaunchServices::shared().registerFolder(QStringLiteral("/Volumes/Ext"));

        // A component the knowledge base says is no application of its own.
        const auto component = DomainBundleIdentifier::initWithBundleId(QStringLiteral("com.example.component"));
        KnowledgeBase::sharedInstance()->setRecordGroups({ { component->uniqueIdentifier(),
            KnowledgeRecordGroup::initWithDomainIdentifier(component, std::nullopt, false, std::nullopt, nullptr) } });
    }

    // Refreshes the cached answer about access to the home folder. Until then the cache says no,
    // and a search leaves out the Trash and the identifiers, so tests that need them call this
    // before start.
    void grantHomeFolder() { DiskAccessRestoreManager::GetInstance().updateIsUserFolderAccessibleCachedValue(); }

    // Starts the search from the working queue, as the separator does.
    void start()
    {
        delegate = std::make_shared<RecordingDelegate>(log, workingQueue);
        searcher = AppsSearcherBase::init();
        // The task holds its own references, so searcher and delegate live at least until
        // findAppsWithDelegate has returned, even if the fixture lets go earlier.
        workingQueue->async([s = searcher, d = delegate] { s->findAppsWithDelegate(d); });
    }

    // The main thread stays busy (as with a window's first painting) until
    // the query's paths have reached the delegate; then the whole search
    // ends as usual.
    void expectPathsWhileTheMainThreadIsBusy()
    {
        start();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(int(kWaitLimit));
        bool handedOn = false;
        while (!handedOn && std::chrono::steady_clock::now() < deadline) {
            for (const Log::Call& call : log->snapshot())
                handedOn = handedOn || (call.kind == QStringLiteral("paths") && !call.paths.isEmpty());
            // Yields instead of running the run loop. Running it would serve the main queue and
            // hide a dependence on it, which is the very thing checked here.
            std::this_thread::yield();
        }
        // A failure here does not end the test, so the search is still brought to its end before
        // another round begins.
        EXPECT_TRUE(handedOn) << "the paths waited for the main queue";
        ASSERT_TRUE(waitForCompletion());
        drain();
        const QStringList found = log->allPaths();
        const QStringList expected = expectedPaths(true);
        EXPECT_EQ(QSet<QString>(found.begin(), found.end()), QSet<QString>(expected.begin(), expected.end()));
    }

    bool waitForCompletion()
    {
        // Runs the main run loop while waiting, so work posted to the main queue goes on. Sleeping
        // instead would hold back the searcher's tasks there.
        return Platform::RunLoop::runUntil([&] { return log->complete.load(); }, kWaitLimit);
    }

    // Everything the searcher scheduled so far has run: the query it posted
    // to the main queue has started (else no search would be counted yet),
    // has ended, and its answer has been delivered.
    void drain()
    {
        runMainQueue();
        ASSERT_TRUE(
            Platform::RunLoop::runUntil([] { return SpotlightEasySearch::runningSearchesCount() == 0; }, kWaitLimit));
        // A second round on the main queue, for what the ending query posted there after the
        // first.
        runMainQueue();
        searcher->getScanningQueue()->sync([] {});
        // The working queue comes last because the scanning queue hands its results on to it;
        // emptied the other way round, a late delivery could be missed.
        workingQueue->sync([] {});
    }

    // Runs what was posted to the main queue before now.
    static void runMainQueue()
    {
        // The flag is shared with the block, so a block that runs only after the wait has given up
        // does not touch a variable that is gone.
        auto reached = std::make_shared<std::atomic<bool>>(false);
        Platform::DispatchQueue::main()->async([reached] { reached->store(true); });
        ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return reached->load(); }, kWaitLimit));
    }

    // Nine paths need no access to the home folder, among them those in ~/Applications and
    // ~/Tools. Missed, Copy and Behind are left out on purpose, as no search may report them.
    QStringList expectedPaths(bool withHome) const
    {
        QStringList paths { QStringLiteral("/Applications/Notes.app"), QStringLiteral("/Applications/Big.app"),
            QStringLiteral("/Applications/Suite/Editor.app"), QStringLiteral("/Applications/.hidden/Shown.app"),
            QStringLiteral("/Applications/Outer.app"),
            QStringLiteral("/Applications/Outer.app/Contents/Helpers/Inner.app"),
            home(QStringLiteral("Applications/Mine.app")), home(QStringLiteral("Tools/.a/b/c/Far.app")),
            QStringLiteral("/Volumes/Ext/Linked.app") };
        // These two depend on access: Old lies in the Trash, and Elsewhere is found only through
        // an identifier from the Library. That makes eleven paths in all.
        if (withHome)
            paths += { home(QStringLiteral(".Trash/Old.app")), QStringLiteral("/Volumes/Ext/Elsewhere.app") };
        return paths;
    }

    // Tests that search twice put a new log here before the second start. A delegate from the
    // first search keeps the log it was made with, so the two do not mix.
    std::shared_ptr<Log> log = std::make_shared<Log>();
    // Being serial, this queue delivers one callback at a time, so the order in the log is the
    // order of delivery.
    std::shared_ptr<Platform::DispatchQueue> workingQueue
        = Platform::DispatchQueue::createSerial(QStringLiteral("com.oruvex.appslistmanager.background"));
    std::shared_ptr<RecordingDelegate> delegate;
    std::shared_ptr<AppsSearcherBase> searcher;
};

// Drops order and repeats, which is why tests that care about repeats compare sizes separately.
QSet<QString> asSet(const QStringList& list)
{
    return QSet<QString>(list.begin(), list.end());
}

TEST_F(AppsSearcherTest, FindsEveryApplicationOnceAndEndsWithTheRest)
{
    grantHomeFolder();
    start();
    ASSERT_TRUE(waitForCompletion());
    drain();

    const QStringList found = log->allPaths();
    // A repeat would vanish in the set comparison below: eleven paths with one reported twice give
    // a list of twelve and a set of eleven.
    EXPECT_EQ(found.size(), asSet(found).size()) << "a path was reported twice";
    EXPECT_EQ(asSet(found), asSet(expectedPaths(true)));

    // Only a container can give a strong identifier here, and of the three containers one belongs
    // to Apple and one is known as a component, which leaves notes. Those from preferences and
    // saved states are weak.
    const QMap<QString, bool> ids {
        { QStringLiteral("com.example.notes"), true },
        { QStringLiteral("com.apple.Safari"), false },
        { QStringLiteral("com.example.component"), false },
        { QStringLiteral("com.example.inner"), false },
        { QStringLiteral("com.example.copy"), false },
        { QStringLiteral("com.example.prefs"), false },
        { QStringLiteral("com.example.clock"), false },
        { QStringLiteral("com.example.elsewhere"), false },
        // The program's own preferences, written when the location was added.
        { Platform::Bundle::mainBundle()->bundleIdentifier(), false },
    };
    EXPECT_EQ(log->allIds(), ids);

    const auto calls = log->snapshot();
    // The checks below count back from the end, and the size is unsigned: with fewer than three
    // calls, size() - 3 would wrap round to a huge index.
    ASSERT_GE(calls.size(), 3u);
    for (const auto& call : calls)
        EXPECT_TRUE(call.onWorkingQueue) << call.kind.toStdString();
    // The completion block: the rest of the paths, the rest of the
    // identifiers, then the end, and nothing after it.
    EXPECT_EQ(calls[calls.size() - 3].kind, QStringLiteral("paths"));
    EXPECT_EQ(calls[calls.size() - 2].kind, QStringLiteral("ids"));
    EXPECT_EQ(calls.back().kind, QStringLiteral("complete"));
    EXPECT_EQ(
        std::count_if(calls.begin(), calls.end(), [](const auto& c) { return c.kind == QStringLiteral("complete"); }),
        1);

    // The locations come in this order, with the added one after the two standard ones, and the
    // Trash is walked last.
    EXPECT_EQ(log->scanningPaths,
        (QStringList { QStringLiteral("/Applications"), home(QStringLiteral("Applications")),
            home(QStringLiteral("Tools")), home(QStringLiteral(".Trash")) }));

    std::vector<std::pair<QString, int32_t>> aliases = DependenciesTreeSeparator::GetInstance()->brokenAliasesPathes();
    // Sorted by path so that the order in which the links were met does not matter. The link to an
    // application and the link to nothing carry different numbers; the link to a plain folder is
    // not listed.
    std::sort(aliases.begin(), aliases.end());
    EXPECT_EQ(aliases,
        (std::vector<std::pair<QString, int32_t>> {
            { QStringLiteral("/Applications/Linked"), 16 }, { home(QStringLiteral("Applications/Gone")), 17 } }));
}

TEST_F(AppsSearcherTest, TheQueryGivesTheSizesOfLargeBundles)
{
    start();
    ASSERT_TRUE(waitForCompletion());
    uint64_t size = 0;
    EXPECT_TRUE(SizeCalculation::GetInstance().getCachedSize(size, QStringLiteral("/Applications/Big.app")));
    // At least, not exactly: the bundle holds more than its executable, so its size may exceed
    // 2097152 bytes.
    EXPECT_GE(size, uint64_t(2 * 1048576));
    // A small bundle gets no cached size from the query, so the lookup answers false.
    EXPECT_FALSE(SizeCalculation::GetInstance().getCachedSize(size, QStringLiteral("/Applications/Notes.app")));
}

// Before 10.10 the registry is asked for one application per identifier.
class AppsSearcherOnSystemTest : public AppsSearcherTest, public ::testing::WithParamInterface<const char*> { };

TEST_P(AppsSearcherOnSystemTest, ApplicationsOfAnIdentifier)
{
    SampleMac mac;
    mac.setSystemVersion(QString::fromUtf8(GetParam()));
    // B is added before A, yet the older system is expected to answer with A, so the order of
    // creation does not decide.
    for (const char* folder : { "/Volumes/Ext/B", "/Volumes/Ext/A" })
        mac.addApplication({ .name = QStringLiteral("Twin"),
            .bundleId = QStringLiteral("com.example.twin"),
            .folder = QString::fromUtf8(folder) });
    // The only trace that leads to the twins, since both lie outside the search locations: the
    // identifier comes from this file and the registry supplies the paths.
    mac.addPreferences(QStringLiteral("~/Library/Preferences/com.example.twin.plist"), {});
    ASSERT_TRUE(mac.build());
    const bool old = !MacOSVersion::GetInstance().is_10_10_orHigher();
    // Makes sure the version set above is the one in force. Otherwise both runs could take the
    // same branch and still look plausible.
    ASSERT_EQ(old, QString::fromUtf8(GetParam()).startsWith(QStringLiteral("10.9")));

    grantHomeFolder();
    start();
    ASSERT_TRUE(waitForCompletion());
    const QSet<QString> found = asSet(log->allPaths());
    EXPECT_TRUE(found.contains(QStringLiteral("/Volumes/Ext/A/Twin.app")));
    // On 10.9.5 the second twin must be missing, on 10.15.7 it must be there. The completion is
    // the last call, so the paths are already in the log without a drain.
    EXPECT_EQ(found.contains(QStringLiteral("/Volumes/Ext/B/Twin.app")), !old);
}

INSTANTIATE_TEST_SUITE_P(Versions, AppsSearcherOnSystemTest, ::testing::Values("10.9.5", "10.15.7"));

TEST_F(AppsSearcherTest, StatusLinesOfOneSearch)
{
    grantHomeFolder();
    start();
    ASSERT_TRUE(waitForCompletion());
    const QString end = QStringLiteral("End search apps...");
    // The delegate hears of the completion on its own queue, so that alone does not promise that
    // the closing line has been written; the history is read only once it is there.
    ASSERT_TRUE(Platform::RunLoop::runUntil(
        [&] { return AppReport::shared().buildStatusHistory().contains(end); }, kWaitLimit));

    QStringList expected { QStringLiteral("Start search apps using Spotlight..."),
        QStringLiteral("End search apps using Spotlight..."),
        QStringLiteral("Process result of search apps using Spotlight..."),
        QStringLiteral("Start search apps in folders..."), QStringLiteral("Start search apps in locations...") };
    // One pair of lines for each location, in the order of the walk. The Trash is no location and
    // has its own pair after the locations have ended.
    for (const QString& location :
        { QStringLiteral("/Applications"), home(QStringLiteral("Applications")), home(QStringLiteral("Tools")) }) {
        expected << QStringLiteral("Start search apps in %1...").arg(location)
                 << QStringLiteral("End search apps in %1...").arg(location);
    }
    expected << QStringLiteral("End search apps in locations...") << QStringLiteral("Start search apps in Trash...")
             << QStringLiteral("End search apps in Trash...") << QStringLiteral("Start search bundle ids...")
             << QStringLiteral("Start search bundle ids in ~/Library/Containers ...")
             << QStringLiteral("Start search bundle ids in ~/Library/Preferences ...")
             << QStringLiteral("Start search bundle ids in ~/Library/Saved Application State ...")
             << QStringLiteral("Start search bundle ids using extensions ...")
             << QStringLiteral("Search apps is about to end...") << end;
    // The whole history is compared, so an extra line, a missing one or two lines in a different
    // order fail the test.
    EXPECT_EQ(AppReport::shared().buildStatusHistory(), expected);
}

TEST_F(AppsSearcherTest, AQueryStartedAheadServesTheNextSearchOnce)
{
    grantHomeFolder();
    // Started as a scan starts, and over before the search asks.
    SpotlightAppsSearcher::startSearchAhead();
    ASSERT_TRUE(
        Platform::RunLoop::runUntil([] { return SpotlightEasySearch::runningSearchesCount() == 0; }, kWaitLimit));
    // Only the query finds applications inside others: one that comes now
    // is not among what it found.
    const QString later = QStringLiteral("/Applications/Outer.app/Contents/Helpers/Later.app");
    SampleMac mac;
    mac.addApplication({ .name = QStringLiteral("Later"),
        .bundleId = QStringLiteral("com.example.later"),
        .folder = QStringLiteral("/Applications/Outer.app/Contents/Helpers") });
    ASSERT_TRUE(mac.build());

    start();
    ASSERT_TRUE(waitForCompletion());
    drain();
    // Later.app is on disk by now but must not be reported, which shows that the search used the
    // answer gathered earlier instead of asking again.
    EXPECT_EQ(asSet(log->allPaths()), asSet(expectedPaths(true)));

    // The next search asks the disk again.
    log = std::make_shared<Log>();
    start();
    ASSERT_TRUE(waitForCompletion());
    drain();
    // Now Later.app has to appear: the answer gathered ahead was used up by the first search and
    // may not serve a second one.
    EXPECT_EQ(asSet(log->allPaths()), asSet(expectedPaths(true) << later));
}

TEST_F(AppsSearcherTest, AQueryStartedAheadHandsItsPathsOnWithoutTheMainQueue)
{
    grantHomeFolder();
    // Gathered before the search asks, or still gathering then.
    for (const bool gatheredFirst : { true, false }) {
        SCOPED_TRACE(gatheredFirst ? "gathered first" : "gathering");
        log = std::make_shared<Log>();
        SpotlightAppsSearcher::startSearchAhead();
        if (gatheredFirst) {
            // This wait runs the main run loop until the query is over. In the other round start
            // follows at once, with the query possibly still under way.
            ASSERT_TRUE(Platform::RunLoop::runUntil(
                [] { return SpotlightEasySearch::runningSearchesCount() == 0; }, kWaitLimit));
        }
        expectPathsWhileTheMainThreadIsBusy();
    }
}

TEST_F(AppsSearcherTest, ASearchOfOtherLocationsThanTheQueryStartedAheadWalksThem)

{
    SampleMac mac;
    mac.addApplication(
        { .name = QStringLiteral("Box"), .bundleId = QStringLiteral("com.example.box"), .folder = "~/More" });
    // Deep lies inside Box.app, where the walk does not look. Finding it shows that a query
    // covered the new location too, not just the walk.
    mac.addApplication({ .name = QStringLiteral("Deep"),
        .bundleId = QStringLiteral("com.example.deep"),
        .folder = "~/More/Box.app/Contents/Helpers" });
    ASSERT_TRUE(mac.build());
    grantHomeFolder();
    // Has to come before the location is added, so that the query is started for a set of
    // locations that no longer matches when the search asks.
    SpotlightAppsSearcher::startSearchAhead();
    // A location added before the search asks is searched too.
    ASSERT_TRUE(ScanLocationManager::shared().addUserLocation(home(QStringLiteral("More"))));
    start();
    ASSERT_TRUE(waitForCompletion());
    drain();
    EXPECT_EQ(asSet(log->allPaths()),
        asSet(expectedPaths(true) << home(QStringLiteral("More/Box.app"))
                                  << home(QStringLiteral("More/Box.app/Contents/Helpers/Deep.app"))));
}

TEST_F(AppsSearcherTest, WithoutTheHomeFolderNeitherTrashNorIdentifiers)
{
    // Confirms the starting point: without grantHomeFolder the cached answer is no. If it were
    // yes, the checks below would fail for a reason unrelated to the search.
    ASSERT_FALSE(DiskAccessRestoreManager::GetInstance().isUserFolderAccessibleCachedValue());
    start();
    ASSERT_TRUE(waitForCompletion());
    drain();

    // Nine paths remain. The folders ~/Applications and ~/Tools are searched all the same; only
    // what comes from the Trash and the Library is missing.
    EXPECT_EQ(asSet(log->allPaths()), asSet(expectedPaths(false)));
    EXPECT_TRUE(log->allIds().isEmpty());
    // The completion still hands over the identifiers, as an empty list.
    const auto calls = log->snapshot();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 2].kind, QStringLiteral("ids"));
    EXPECT_FALSE(log->scanningPaths.contains(home(QStringLiteral(".Trash"))));
}

TEST_F(AppsSearcherTest, ABatchBeforeTheCompletionTheRestWithIt)
{
    grantHomeFolder();
    start();
    // The first result comes more than a second after the searcher was made,
    // so it is handed over at once; the next ones wait for the completion
    // or the next turn.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    ASSERT_TRUE(waitForCompletion());
    drain();

    const auto calls = log->snapshot();
    // One early batch plus the three calls of the completion: paths, identifiers and the end.
    ASSERT_GE(calls.size(), 4u);
    EXPECT_EQ(calls.front().kind, QStringLiteral("paths"));
    // The first result goes out alone, and the rest must not repeat it, which the size check below
    // covers.
    EXPECT_EQ(calls.front().paths.size(), 1);
    EXPECT_EQ(calls.back().kind, QStringLiteral("complete"));
    const QStringList found = log->allPaths();
    EXPECT_EQ(found.size(), asSet(found).size());
    EXPECT_EQ(asSet(found), asSet(expectedPaths(true)));
    // The same nine identifiers that the test of a full discovery lists one by one.
    EXPECT_EQ(log->allIds().size(), 9);
}

TEST_F(AppsSearcherTest, NothingReachesADelegateThatWentBeforeTheAnswer)
{
    grantHomeFolder();
    start();
    // Waits until findAppsWithDelegate has run and the task has given up its reference. Only then
    // does the reset below drop the last one the test knows of.
    workingQueue->sync([] {});
    delegate.reset();
    drain();
    // The search is left to run to its end without its delegate. The log outlives the delegate, so
    // a late callback would still have been seen here.
    EXPECT_TRUE(log->snapshot().empty());
    EXPECT_TRUE(log->scanningPaths.isEmpty());
}

TEST_F(AppsSearcherTest, NothingReachesADelegateThatWentDuringTheWalk)
{
    grantHomeFolder();
    // The delegate's only holder lets go from the walking thread.
    auto holder = std::make_shared<std::shared_ptr<RecordingDelegate>>();
    std::atomic<bool> dropped { false };
    *holder = std::make_shared<RecordingDelegate>(log, workingQueue);
    (*holder)->startScanningHook = [holder, &dropped] {
        // The exchange lets only the first call let go. It also breaks the cycle in which the
        // delegate owns the hook, the hook the holder and the holder the delegate.
        if (!dropped.exchange(true))
            holder->reset();
    };
    std::weak_ptr<RecordingDelegate> weak = *holder;
    searcher = AppsSearcherBase::init();
    // The task captures a weak reference and makes it strong only for the call, so the holder
    // remains the one owner on the test's side.
    workingQueue->async([s = searcher, d = weak] {
        if (auto strong = d.lock())
            s->findAppsWithDelegate(strong);
    });
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return dropped.load(); }, kWaitLimit));
    drain();
    // Nothing may keep the delegate alive once its holder has let go; a strong reference left in
    // the searcher or in a queued task would show here.
    EXPECT_TRUE(weak.expired());
    // A batch may have come before the delegate went; the completion never.
    for (const auto& call : log->snapshot())
        EXPECT_EQ(call.kind, QStringLiteral("paths"));
    EXPECT_FALSE(log->complete.load());
    // Only the first folder was announced: after the delegate is gone, the later locations no
    // longer reach the log.
    EXPECT_EQ(log->scanningPaths, QStringList { QStringLiteral("/Applications") });
}

TEST_F(AppsSearcherTest, ADelegateMayDropTheSearcherOnCompletion)
{
    grantHomeFolder();
    start();
    std::weak_ptr<AppsSearcherBase> weakSearcher = searcher;
    // Fetched now because the searcher is moved away below. The fixture's pointer is then empty,
    // so drain, which goes through it, cannot be used in this test.
    auto scanner = searcher->getScanningQueue();
    // Like the separator: the delegate holds the searcher and lets go when
    // told of the completion.
    auto held = std::make_shared<std::shared_ptr<AppsSearcherBase>>(std::move(searcher));
    // Lets go of the searcher from within its own completion callback, the moment at which the
    // searcher may still be at work.
    delegate->completeHook = [held] { held->reset(); };
    ASSERT_TRUE(waitForCompletion());
    // Both queues are emptied first, since a task waiting there may hold one of the last
    // references to the searcher.
    scanner->sync([] {});
    workingQueue->sync([] {});
    // Waits with the run loop running, so a reference held by a task on the main queue is released
    // too before the verdict.
    EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return weakSearcher.expired(); }, kWaitLimit));
    EXPECT_EQ(log->snapshot().back().kind, QStringLiteral("complete"));
}

} // namespace

} // namespace AppsSearcherTestFile
