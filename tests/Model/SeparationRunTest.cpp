// A whole separation run over a small Mac with a known answer: which
// application or leftover gets each file, which files are system files and
// which stay unplaced.

#include "Core/DiskAccessRestoreManager.h"
#include "Core/FolderListings.h"
#include "Model/AppsList/BundleIdItem.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/AppReport.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/ScanningDirectoryNameListener.h"
#include "Model/AppDependenciesSearch/ScanDisposal.h"
#include "Model/KnowledgeBase/KnowledgeBase.h"
#include "Model/KnowledgeBase/KnowledgeBaseReadAhead.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/BundleFolderNames.h"
#include "Platform/Foundation/FileManager.h"
#include "AppItemsTestDoubles.h"
#include "SeparationFixture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QHashFunctions>

#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <optional>
#include <thread>
#include <unistd.h>

namespace SeparationRunTestFile {

using namespace SeparationFixture;

namespace {

// Runs a full separation on the working queue and waits for its end on the
// main loop (the application groups are made there).
// `first`, when given, runs on the working queue as the fresh separator's
// first step, before the applications are found.
using FirstStep = std::function<void(const std::shared_ptr<DependenciesTreeSeparator>&)>;

std::shared_ptr<DependenciesTreeSeparator> runFullSeparation(const std::shared_ptr<RecordingDelegate>& delegate,
    const QStringList& skipUniqueIdentifiers = {}, const FirstStep& first = {})
{
    // As a scan does first: the home folder is readable, so the Trash and
    // the Library's identifiers are searched too.
    DiskAccessRestoreManager::GetInstance().updateIsUserFolderAccessibleCachedValue();
    const auto queue = Platform::DispatchQueue::createSerial(QStringLiteral("com.oruvex.appslistmanager.background"));
    std::shared_ptr<DependenciesTreeSeparator> separator;
    std::atomic<bool> started = false;
    // Never wait for the working queue from the main thread: the run waits
    // for the main queue at times.
    queue->async([&, queue, delegate] {
        DependenciesTreeSeparator::RecreateInstance();
        separator = DependenciesTreeSeparator::GetInstance();
        if (first)
            first(separator);
        separator->setWorkingQueue(queue);
        separator->prepareForScan();
        separator->changeSkipUniqueIdentifiers(skipUniqueIdentifiers);
        separator->tryToFindDependenciesUsingDelegate(delegate);
        // What the applications searcher reports for this Mac, ahead of its
        // own batches and in a fixed order; the helper inside Quillnote is
        // what a metadata index that lists nested bundles adds.
        separator->onFoundAppsPaths({ QStringLiteral("/Applications/Quillnote.app"),
            QStringLiteral("/Applications/Harbor Suite/Harbor Draw.app"),
            QStringLiteral("/Applications/Harbor Suite/Harbor Paint.app"),
            home() + QStringLiteral("/.Trash/Oldtimer.app"),
            QStringLiteral("/Applications/Quillnote.app/Contents/Library/LoginItems/Quillnote Helper.app") });
        std::vector<std::shared_ptr<BundleIdItem>> identifiers;
        for (const char* identifier : { "com.harborlabs.draw", "com.harborlabs.sketch", "com.tonewheel.prefs",
                 "com.oldtimer.app", "dev.tidepool.sync", "dev.mossbyte.viewer", "com.apple.dock",
                 "com.quillsoft.quillnote.helper", "com.deskwidgets.worldclock" })
            identifiers.push_back(BundleIdItem::bundleId(QString::fromLatin1(identifier), false));
        identifiers.push_back(BundleIdItem::bundleId(QStringLiteral("com.harborlabs.sketch"), true));
        separator->onFoundBundleIdItems(identifiers);
        started = true;
    });
    EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return started.load(); }, 30.0));
    EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return delegate->completions.load() == 1; }, 60.0));
    // The group step was queued on the main queue before the completion:
    // whatever is queued now runs after it.
    std::atomic<bool> flushed = false;
    Platform::DispatchQueue::main()->async([&flushed] { flushed = true; });
    EXPECT_TRUE(Platform::RunLoop::runUntil([&] { return flushed.load() && separator->isCanBeUsed(); }, 10.0));
    return separator;
}

template <typename Map> std::string render(const Map& map)
{
    QString text;
    for (auto it = map.cbegin(); it != map.cend(); ++it) {
        text += it.key() + QStringLiteral(":\n");
        for (const QString& path : QStringList(it.value()))
            text += QStringLiteral("  ") + path + QLatin1Char('\n');
    }
    return text.toStdString();
}

} // namespace

TEST(SeparationRunTest, EveryFileOfTheFixtureMacGoesToItsOwner)
{
    ASSERT_TRUE(buildMac());
    putInSkipList(home() + QStringLiteral("/Library/Application Support/Quillnote/Templates"));
    const auto delegate = std::make_shared<RecordingDelegate>();
    const auto separator = runFullSeparation(delegate, { QStringLiteral("bi:com.harborlabs.sketch") });

    const QMap<QString, QString> expectedApps {
        { "bi:com.quillsoft.quillnote", "/Applications/Quillnote.app" },
        { "bi:com.harborlabs.draw", "/Applications/Harbor Suite/Harbor Draw.app" },
        { "bi:com.harborlabs.paint", "/Applications/Harbor Suite/Harbor Paint.app" },
        { "bi:com.tonewheel.prefs", "~/Library/PreferencePanes/Tonewheel.prefPane" },
    };
    EXPECT_EQ(render(delegate->apps), render(expectedApps));

    const QMap<QString, QStringList> expectedFiles {
        // The vendor has one application: everything of the vendor's domain
        // goes to it, the helper inside it included.
        { "bi:com.quillsoft.quillnote",
            { "/Applications/Quillnote.app", "~/Desktop/Quillnote", "~/Library/Application Support/Quillnote",
                "~/Library/Caches/com.quillsoft.quillnote.ShipIt", "~/Library/Logs/Quillnote Sync.log",
                "~/Library/Preferences/com.quillsoft.quillnote.helper.plist" } },
        { "bi:com.harborlabs.draw",
            { "/Applications/Harbor Suite/Harbor Draw.app", "~/Library/Logs/Harbor Draw Render.log",
                "~/Library/Preferences/com.harborlabs.draw.plist" } },
        { "bi:com.harborlabs.paint",
            { "/Applications/Harbor Suite/Harbor Paint.app", "~/Library/Caches/com.harborlabs.paint.ShipIt" } },
        // A removed application of a vendor with others installed: only its
        // container makes it a leftover.
        { "bi:com.harborlabs.sketch",
            { "~/Library/Containers/com.harborlabs.sketch", "~/Library/Preferences/com.harborlabs.sketch.plist" } },
        { "bi:com.tonewheel.prefs",
            { "~/Library/PreferencePanes/Tonewheel.prefPane", "~/Library/Preferences/com.tonewheel.prefs.plist" } },
        // The application in the Trash is not listed: its files are a
        // leftover.
        { "bi:com.oldtimer.app", { "~/Library/Preferences/com.oldtimer.app.plist" } },
        // Two vendors gone under one first component are two leftovers:
        // a first component alone names no vendor.
        { "bi:dev.mossbyte",
            { "~/Library/Caches/dev.mossbyte.viewer", "~/Library/Preferences/dev.mossbyte.viewer.plist" } },
        { "bi:dev.tidepool", { "~/Library/Preferences/dev.tidepool.sync.plist" } },
    };
    EXPECT_EQ(render(delegate->files), render(expectedFiles));
    EXPECT_EQ(delegate->skippedLeftovers, QStringList { "bi:com.harborlabs.sketch" });
    EXPECT_EQ(delegate->completions.load(), 1);

    const QStringList system = pathsOf(separator->systemItems());
    EXPECT_TRUE(system.contains("~/Library/Caches/.DS_Store")) << system.join('\n').toStdString();
    EXPECT_TRUE(pathsOf(separator->fullyNotProcessedItems()).contains("~/Library/Logs/unnamed-thing.log"));
    EXPECT_TRUE(pathsOf(separator->fullyNotProcessedItems()).contains("~/Desktop/Gone"));
}

TEST(SeparationRunTest, TheStatusLinesOfARunComeInOrder)
{
    ASSERT_TRUE(buildMac());
    AppReport::shared().clearStatusHistory();
    const auto delegate = std::make_shared<RecordingDelegate>();
    runFullSeparation(delegate);

    const QStringList expected { "Start search apps...", "Start search dependencies...",
        "Prepare info for new separation...", "Create domains for new separation...",
        "Prepare separators for new separation...", "Start separation...", "Start add desktop aliases...",
        "Start add aliases...", "Add unused records to domains...", "Try reseparate some items...",
        "End search dependencies...", "Start add dependencies...", "End add dependencies...",
        "Start create app groups...", "End create app groups..." };
    QStringList seen;
    for (const QString& line : AppReport::shared().buildStatusHistory()) {
        if (expected.contains(line))
            seen << line;
    }
    EXPECT_EQ(seen.join('\n').toStdString(), expected.join('\n').toStdString());
}

TEST(SeparationRunTest, APartialRunAddsTheNewApplicationAndKeepsTheEarlierOnes)
{
    ASSERT_TRUE(buildMac());
    SampleMac later;
    later.addApplication({ .name = "Latecomer", .bundleId = "com.latecomer.app", .folder = "/Volumes/Stick" });
    later.addPreferences("~/Library/Preferences/com.latecomer.app.plist", { { "a", 1 } });
    ASSERT_TRUE(later.build());

    auto delegate = std::make_shared<RecordingDelegate>();
    const auto separator = runFullSeparation(delegate);
    const auto queue = separator->getWorkingQueue();
    const auto before = separator->allSeparatedBundles().size();

    // An application the user adds is shown even on a volume outside the
    // scan locations.
    delegate = std::make_shared<RecordingDelegate>();
    queue->async([separator, delegate] {
        separator->prepareForScan();
        separator->addUserSelectedApps({ QStringLiteral("/Volumes/Stick/Latecomer.app") }, delegate);
    });
    ASSERT_TRUE(Platform::RunLoop::runUntil(
        [&] { return delegate->completions.load() == 1 && separator->isCanBeUsed(); }, 60.0));
    EXPECT_TRUE(separator->isUserSelectedPath(QStringLiteral("/Volumes/Stick/Latecomer.app")));
    EXPECT_TRUE(separator->isNewUserSelectedPath(QStringLiteral("/Volumes/Stick/Latecomer.app")));
    EXPECT_EQ(separator->allSeparatedBundles().size(), before + 1);
    std::lock_guard lock(delegate->m_lock);
    EXPECT_EQ(delegate->apps.value("bi:com.latecomer.app"), "/Volumes/Stick/Latecomer.app");
    EXPECT_EQ(delegate->apps.value("bi:com.quillsoft.quillnote"), "/Applications/Quillnote.app");
    EXPECT_EQ(delegate->files.value("bi:com.latecomer.app"),
        (QStringList { "/Volumes/Stick/Latecomer.app", "~/Library/Preferences/com.latecomer.app.plist" }));
    EXPECT_EQ(delegate->files.value("bi:com.harborlabs.draw"),
        (QStringList { "/Applications/Harbor Suite/Harbor Draw.app", "~/Library/Logs/Harbor Draw Render.log",
            "~/Library/Preferences/com.harborlabs.draw.plist" }));
}

// The found applications' bundles are read on several threads and enter
// the tree in the order found: the report is the same for any count of
// threads.
class SeparationReportTest : public testing::TestWithParam<std::size_t> {
protected:
    void TearDown() override
    {
        DependenciesTreeSeparator::setBundleReadingThreads(DependenciesTreeSeparator::DefaultBundleReadingThreads);
    }
};

namespace {

// The diagnostic report of a full separation of the fixture Mac as built,
// the versions that differ from machine to machine left out.
std::string reportOfFixtureSeparation(const FirstStep& first = {})
{
    const auto owner = AppItemsTest::TestListsOwner::install();
    const auto delegate = std::make_shared<ListFillingDelegate>(owner, owner->skipped);
    const auto separator = runFullSeparation(delegate, { QStringLiteral("bi:com.harborlabs.sketch") }, first);
    QStringList lines = separator->createReport().replace(home(), QStringLiteral("~")).split(QLatin1Char('\n'));
    EXPECT_GT(lines.size(), 3);
    if (lines.size() > 1) {
        lines[0] = QStringLiteral("<program version>");
        lines[1] = QStringLiteral("<system version>");
    }
    return lines.join(QLatin1Char('\n')).toStdString();
}

std::string storedReport()
{
    QFile stored(QStringLiteral(BRISKO_SOURCE_DIR) + QStringLiteral("/tests/Model/golden/separation-report.txt"));
    EXPECT_TRUE(stored.open(QIODevice::ReadOnly)) << stored.fileName().toStdString();
    return QString::fromUtf8(stored.readAll()).toStdString();
}

void expectStoredReport(const std::string& report)
{
    const std::string expected = storedReport();
    if (report != expected)
        std::fprintf(stderr, "----- report -----\n%s----- end -----\n", report.c_str());
    EXPECT_EQ(report, expected);
}

} // namespace

TEST_P(SeparationReportTest, TheDiagnosticReportOfTheFixtureMacMatchesTheStoredOne)
{
    DependenciesTreeSeparator::setBundleReadingThreads(GetParam());
    // Hash order decides the order of a few unordered walks; the stored
    // report needs one fixed order.
    QHashSeed::setDeterministicGlobalSeed();
    ASSERT_TRUE(buildMac());
    putInSkipList(home() + QStringLiteral("/Library/Application Support/Quillnote/Templates"));
    expectStoredReport(reportOfFixtureSeparation());
}

INSTANTIATE_TEST_SUITE_P(BundleReadingThreads, SeparationReportTest,
    testing::Values(DependenciesTreeSeparator::DefaultBundleReadingThreads, std::size_t(1), std::size_t(3)),
    [](const testing::TestParamInfo<std::size_t>& info) { return "Threads" + std::to_string(info.param); });

// The search rules' folders are read ahead on threads of their own while
// the rules walk; on a Mac at rest what they read is kept and taken up by
// the walks. The report is the same for any count of threads.
class SeparationReadAheadTest : public testing::TestWithParam<std::size_t> {
protected:
    void TearDown() override { KnowledgeBase::setFolderReadingThreads(KnowledgeBase::DefaultFolderReadingThreads); }

    // The report of the fixture Mac at rest, none of its folders read yet.
    void expectStoredReportOfMacAtRest(const FirstStep& first = {})
    {
        KnowledgeBase::setFolderReadingThreads(GetParam());
        QHashSeed::setDeterministicGlobalSeed();
        ASSERT_TRUE(buildMac());
        putInSkipList(home() + QStringLiteral("/Library/Application Support/Quillnote/Templates"));
        sleep(3);
        FolderListings::clear();
        Platform::BundleFolderNames::clear();
        expectStoredReport(reportOfFixtureSeparation(first));
    }
};

TEST_P(SeparationReadAheadTest, TheReportOfTheFixtureMacAtRestMatchesTheStoredOne)
{
    expectStoredReportOfMacAtRest();
}

// A full scan starts the reading with its search for applications, long
// before the walks: they find the same.
TEST_P(SeparationReadAheadTest, TheReportWithTheFoldersReadFromTheRunsStartMatchesTheStoredOne)
{
    expectStoredReportOfMacAtRest(
        [](const std::shared_ptr<DependenciesTreeSeparator>& separator) { separator->readRuleFoldersAhead(); });
}

INSTANTIATE_TEST_SUITE_P(FolderReadingThreads, SeparationReadAheadTest,
    testing::Values(KnowledgeBase::DefaultFolderReadingThreads, std::size_t(0), std::size_t(1), std::size_t(4)),
    [](const testing::TestParamInfo<std::size_t>& info) { return "Threads" + std::to_string(info.param); });

TEST(SeparationRunTest, WhatChangesAfterTheFoldersWereReadAheadIsFound)
{
    ASSERT_TRUE(buildMac());
    sleep(3);
    FolderListings::clear();
    Platform::BundleFolderNames::clear();
    const QString caches = home() + QStringLiteral("/Library/Caches");
    const QString added = caches + QStringLiteral("/com.harborlabs.draw");
    const QString gone = caches + QStringLiteral("/com.harborlabs.paint.ShipIt");
    const auto delegate = std::make_shared<RecordingDelegate>();
    runFullSeparation(delegate, {}, [&](const std::shared_ptr<DependenciesTreeSeparator>& separator) {
        separator->readRuleFoldersAhead();
        // Both kinds of listing of the folder are kept as it was (the
        // reading ahead's, or this one's while it has not got there).
        FolderListings::listingOf(caches, true);
        FolderListings::listingOf(caches, false);
        ASSERT_TRUE(Platform::FileManager::defaultManager().createDirectoryAtPath(added, true));
        ASSERT_TRUE(Platform::FileManager::defaultManager().removeItemAtPath(gone));
    });
    std::lock_guard lock(delegate->m_lock);
    EXPECT_TRUE(delegate->files.value("bi:com.harborlabs.draw").contains("~/Library/Caches/com.harborlabs.draw"))
        << render(delegate->files);
    EXPECT_FALSE(delegate->files.value("bi:com.harborlabs.paint").contains("~/Library/Caches/com.harborlabs.paint.ShipIt"))
        << render(delegate->files);
}

TEST(SeparationRunTest, ANewSeparatorComesAtOnceAndTheLastOneIsLetGoLater)
{
    ASSERT_TRUE(buildMac());
    const auto owner = AppItemsTest::TestListsOwner::install();
    const auto delegate = std::make_shared<ListFillingDelegate>(owner, owner->skipped);
    std::weak_ptr<DependenciesTreeSeparator> last = runFullSeparation(delegate);
    ASSERT_FALSE(last.expired());

    DependenciesTreeSeparator::RecreateInstance();
    EXPECT_NE(DependenciesTreeSeparator::GetInstance(), last.lock());
    // The last scan's tree is taken apart on a queue of its own: nothing of
    // it is left behind.
    owner->apps->removeAllAppsFromModel();
    owner->leftovers->removeAllAppsFromModel();
    owner->skipped->removeAllAppsFromModel();
    // Let go of as the last scan's other leftovers are, which the next
    // scan's search rules wait for.
    ScanDisposal::waitUntilDisposed();
    EXPECT_TRUE(last.expired());
}

// As a scan starts, the main thread marks the shared separator unusable
// and the scanning pane makes itself the shared separator's, while the
// fresh one may be being made on another thread, which waits for the
// knowledge base's first read: neither waits for it, and the separator made
// is not usable before its run and tells the pane.
TEST(SeparationRunTest, TheMainThreadsQuestionsAtAScansStartWaitForNoSeparatorBeingMade)
{
    struct Pane : ScanningDirectoryNameListener {
        void onScanningDirectoryChangedWithDirectoryName(const QString&) override {}
        void onStartSearchingForDependencies() override {}
    };
    ASSERT_TRUE(buildMac());
    const auto owner = AppItemsTest::TestListsOwner::install();
    const auto separated = runFullSeparation(std::make_shared<ListFillingDelegate>(owner, owner->skipped));
    ASSERT_TRUE(separated->isCanBeUsed());
    DependenciesTreeSeparator::markSharedInstanceAsCannotBeUsed();
    EXPECT_FALSE(separated->isCanBeUsed());

    DependenciesTreeSeparator::forgetSharedInstanceForTesting();
    KnowledgeBase::forgetSharedInstanceForTesting();
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    KnowledgeBaseReadAhead::start([released] { released.wait(); });
    std::future<std::shared_ptr<DependenciesTreeSeparator>> made
        = std::async(std::launch::async, [] { return DependenciesTreeSeparator::GetInstance(); });
    const auto pane = std::make_shared<Pane>();
    std::future<void> asked = std::async(std::launch::async, [pane] {
        DependenciesTreeSeparator::markSharedInstanceAsCannotBeUsed();
        DependenciesTreeSeparator::setSharedScanningDirectoryNameListener(pane);
    });
    const bool answeredWhileHeld = asked.wait_for(std::chrono::seconds(30)) == std::future_status::ready;
    EXPECT_EQ(made.wait_for(std::chrono::seconds(0)), std::future_status::timeout);
    release.set_value();
    EXPECT_TRUE(answeredWhileHeld);
    const auto separator = made.get();
    ASSERT_TRUE(separator);
    EXPECT_EQ(DependenciesTreeSeparator::GetInstance(), separator);
    EXPECT_FALSE(separator->isCanBeUsed());
    EXPECT_EQ(separator->scanningDirectoryNameListener(), pane);
    // And every separator made in its place later.
    DependenciesTreeSeparator::RecreateInstance();
    EXPECT_EQ(DependenciesTreeSeparator::GetInstance()->scanningDirectoryNameListener(), pane);
    DependenciesTreeSeparator::forgetSharedInstanceForTesting();
    EXPECT_EQ(DependenciesTreeSeparator::GetInstance()->scanningDirectoryNameListener(), nullptr);
}

TEST(SeparationRunTest, TheSearchRulesReadOnlyOnceTheLastScanIsLetGoOf)
{
    ASSERT_TRUE(buildMac());
    AppReport::shared().clearStatusHistory();
    // What is let go of takes well longer than the applications' search of
    // this Mac, as a large Mac's last tree can.
    using Clock = std::chrono::steady_clock;
    struct SlowToLetGo {
        explicit SlowToLetGo(std::shared_ptr<std::atomic<Clock::rep>> at)
            : goneAt(std::move(at))
        {
        }
        std::shared_ptr<std::atomic<Clock::rep>> goneAt;
        ~SlowToLetGo()
        {
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            *goneAt = Clock::now().time_since_epoch().count();
        }
    };
    auto goneAt = std::make_shared<std::atomic<Clock::rep>>(0);
    ScanDisposal::dispose(Platform::DispatchQueue::createSerial(QStringLiteral("com.oruvex.test.disposal")),
        std::make_shared<SlowToLetGo>(goneAt));
    const auto delegate = std::make_shared<RecordingDelegate>();
    runFullSeparation(delegate);
    EXPECT_FALSE(delegate->files.isEmpty());

    std::optional<Clock::time_point> rulesStarted;
    for (const AppReport::TimedLine& timed : AppReport::shared().buildTimedStatusHistory()) {
        if (timed.line == QLatin1String("Start separation..."))
            rulesStarted = timed.when;
    }
    ASSERT_TRUE(rulesStarted.has_value());
    ASSERT_NE(goneAt->load(), 0);
    EXPECT_LE(goneAt->load(), rulesStarted->time_since_epoch().count());
}

} // namespace SeparationRunTestFile
