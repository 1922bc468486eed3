#include "Core/FileItem.h"
#include "Core/FileItemData.h"
#include "Core/FileItemSizeCalculationListener.h"
#include "Core/SimpleFileTree.h"
#include "Core/SimpleSizeCalculation.h"
#include "Core/SimpleSizeCalculationTask.h"
#include "Core/SimpleSizeCalculationTaskListener.h"
#include "Core/SizeCalculation.h"
#include "Core/SizeCalculationAppItem.h"
#include "Core/SizeCalculationAppsList.h"
#include "Core/SizeCalculationDependencyItem.h"
#include "Core/SizeCalculationFile.h"
#include "Core/SizeCalculationTask.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Workspace/FilePackages.h"

#include "Platform/PlatformTestUtil.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QMap>
#include <QSet>
#include <QStringList>

#include <condition_variable>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace SizeCalculationTestFile {

namespace {

using PlatformTestUtil::writeFile;

// Paths are compared as text, both in WalkGate and against buildURL(), so this has to be spelled
// as the calculation reports it, without a slash at the end.
const QString Root = QStringLiteral("/tmp/sizes");

// What the disk says, read without our platform layer.
uint64_t allocatedSize(const QString& path)
{
    // lstat() and not stat(), so that a symbolic link gives its own size and not that of its
    // target.
    struct stat info { };
    // A path that cannot be examined counts as 0, the same answer the tests expect from the
    // calculator for a missing path.
    if (::lstat(path.toUtf8().constData(), &info) != 0)
        return 0;
    // st_blocks counts units of 512 bytes whatever the block size of the file system. A 5000-byte
    // file that takes two blocks of 4096 reports 16 units, which makes 8192 bytes.
    return uint64_t(info.st_blocks) * 512;
}

// A failed ASSERT leaves only this helper. The calling test is marked as failed but runs on, so
// its later checks may fail as a consequence.
void writeSized(const QString& path, int bytes)
{
    ASSERT_TRUE(writeFile(path, QByteArray(bytes, 'x')));
}

// Takes the target first, while the file manager takes the link first. The target does not have to
// exist, which the dangling link in the first test uses.
void symlinkTo(const QString& target, const QString& link)
{
    ASSERT_TRUE(Platform::FileManager::defaultManager().createSymbolicLinkAtPath(link, target));
}

// Stand-ins for what the related-file search and the lists hand over.
class FoundFile : public SizeCalculationFile {
public:
    explicit FoundFile(std::shared_ptr<FileItem> item)
        : m_item(std::move(item))
    {
    }
    std::shared_ptr<FileItem> getFileItem() override { return m_item; }

private:
    // Can be null when no item could be made for the path, so users of getFileItem() have to allow
    // for that.
    std::shared_ptr<FileItem> m_item;
};

// One path belonging to a fake application. The FileItem tree is made once, in the constructor,
// and the same FoundFile is handed out on every call. Tests rely on that identity when they look
// for its pointer among the files in calculation.
class RelatedFile : public SizeCalculationDependencyItem {
public:
    explicit RelatedFile(const QString& path)
        : path(path)
        , file(std::make_shared<FoundFile>(FileItem::createTreeForPath(path, 0)))
    {
    }
    // With stale set, it claims to need a size it can never receive.
    bool isNeedCalculateSize() override
    {
        if (stale)
            return true;
        // Without an item there is nothing to store a size in, so the answer is that none is
        // needed.
        const auto item = file->getFileItem();
        return item && item->getData()->isNeedCalculateSize();
    }
    std::shared_ptr<SizeCalculationFile> getSizeCalculationFile() override { return file; }
    // Meant for paths that have an item: unlike isNeedCalculateSize(), it does not check for null.
    // Each call goes through the item again, so it gives the data current at that moment.
    std::shared_ptr<FileItemData> data() { return file->getFileItem()->getData(); }

    QString path;
    std::shared_ptr<FoundFile> file;
    bool stale = false;
};

class App : public SizeCalculationAppItem {
public:
    // Derived from the items on each call, with no flag of its own. An application without items
    // counts as calculated.
    bool isSizeCalculated() override
    {
        for (const auto& item : items)
            if (item->isNeedCalculateSize())
                return false;
        return true;
    }
    // Puts all the files into a single group. Building it from an iterator range converts each
    // pointer to the element type of the group.
    std::vector<Group> getSizeCalculationGroups() override { return { Group(items.begin(), items.end()) }; }
    std::vector<std::shared_ptr<RelatedFile>> items;
};

class AppsList : public SizeCalculationAppsList {
public:
    // An action that returns true ends the iteration, which lets the caller stop at the first
    // application it can use.
    void iterateAllItemsForSizeCalculation(const Action& action) override
    {
        for (const auto& app : apps)
            if (action(app))
                return;
    }
    std::vector<std::shared_ptr<App>> apps;
};

// An application of `count` folders, each holding one file of its own size.
std::shared_ptr<App> makeApp(const QString& name, int count)
{
    auto app = std::make_shared<App>();
    for (int index = 0; index < count; ++index) {
        // The first arg() call fills in both names at once, so a percent sign and digit inside a
        // name would not be replaced by the second. The result looks like /tmp/sizes/first/f0.
        const QString folder = QStringLiteral("%1/%2/f%3").arg(Root, name).arg(index);
        // Lengths grow by 1000 bytes with the index, from 1000 for f0 to 8000 for f7. The file is
        // written before RelatedFile builds its item for the folder.
        writeFile(folder + "/content", QByteArray(1000 * (index + 1), 'c'));
        app->items.push_back(std::make_shared<RelatedFile>(folder));
    }
    return app;
}

std::shared_ptr<AppsList> listOf(std::vector<std::shared_ptr<App>> apps)
{
    auto list = std::make_shared<AppsList>();
    list->apps = std::move(apps);
    return list;
}

bool allSized(const std::shared_ptr<App>& app)
{
    return app->isSizeCalculated();
}

// Holds every measurement at its start until its path is let go, and counts
// how many run at once. The state outlives the gate: walks still running
// when a test ends hold it through the observer.
class WalkGate {
public:
    WalkGate()
        : m_state(std::make_shared<State>())
    {
        // The observer is set for the class and not for one task, so a gate has to be in place
        // before the test starts its first walk. The lambda holds the state and not the gate
        // itself.
        SizeCalculationTask::setWalkObserver(
            [state = m_state](const QString& path, bool begins) { state->observe(path, begins); });
    }
    ~WalkGate()
    {
        // Comes before the observer is removed. Walks already waiting inside observe() are not
        // woken by its removal and would hold their threads for good.
        openAll();
        SizeCalculationTask::setWalkObserver({});
    }

    // The path stays in the set, so one released before its walk begins passes straight through.
    // All waiters are woken, because each waits for a different path and checks for itself.
    void release(const QString& path)
    {
        std::lock_guard lock(m_state->mutex);
        m_state->released.insert(path);
        m_state->condition.notify_all();
    }
    void openAll()
    {
        std::lock_guard lock(m_state->mutex);
        // Not set back, so walks that begin later pass as well. A test that needs no holding opens
        // the gate at once and uses it as a plain record.
        m_state->open = true;
        m_state->condition.notify_all();
    }
    // Returns a copy made under the lock, in the order the walks began. Callers can index into it
    // while other walks are being added.
    QStringList begun() const
    {
        std::lock_guard lock(m_state->mutex);
        return m_state->begun;
    }
    // Counts cancelled walks too, since they also report their end. Tests use this to know that a
    // cancelled walk is really over.
    int ended() const
    {
        std::lock_guard lock(m_state->mutex);
        return m_state->ended;
    }
    int maxRunning() const
    {
        std::lock_guard lock(m_state->mutex);
        return m_state->maxRunning;
    }
    // Turns the run loop between checks instead of blocking, because the main thread has to stay
    // free for finished walks to be handled and new ones started. The count is a lower bound;
    // tests that need an exact number compare begun() themselves.
    bool waitForBegun(int count)
    {
        return Platform::RunLoop::runUntil([&] { return begun().size() >= count; }, 10.0);
    }

private:
    struct State {
        void observe(const QString& path, bool begins)
        {
            std::unique_lock lock(mutex);
            // The end of a walk is only counted and never waits, so the gate holds walks at their
            // start alone.
            if (!begins) {
                --running;
                ++ended;
                return;
            }
            begun << path;
            // The walk counts itself as running before it waits. With three held, the fourth
            // raises the maximum to 4 even though none has read anything yet.
            maxRunning = std::max(maxRunning, ++running);
            // Waiting gives up the mutex, so other walks can report in the meantime. The condition
            // is checked again on each wake-up, as a release may have been for another path.
            condition.wait(lock, [&] { return open || released.contains(path); });
        }

        std::mutex mutex;
        std::condition_variable condition;
        QStringList begun;
        QSet<QString> released;
        bool open = false;
        int running = 0;
        int maxRunning = 0;
        int ended = 0;
    };
    std::shared_ptr<State> m_state;
};

class CountingListener : public FileItemSizeCalculationListener {
public:
    void onFileItemSizeCalculated() override
    {
        ++count;
        // Once false it stays false, so a single call from another thread is still visible at the
        // end.
        onMainThread = onMainThread && Platform::DispatchQueue::isMainThread();
    }
    int count = 0;
    bool onMainThread = true;
};

class SizeCalculationTest : public ::testing::Test {
protected:
    // The calculation outlives the test. Lists left in it would be worked on during the next test
    // and take up places there.
    void TearDown() override { calculation().cancelAllCalculations(); }
    static SizeCalculation& calculation() { return SizeCalculation::GetInstance(); }

    // Runs the calculation for one application alone until it is done.
    static void calculateAlone(const std::shared_ptr<App>& app)
    {
        // Forgets the lists of earlier rounds, so no other files compete for the walks. Sizes
        // already stored in items are not touched by this.
        calculation().cancelAllCalculations();
        calculation().calculateSizeOfAppsInList(listOf({ app }));
        // The condition is checked on the main thread while its run loop turns. On a timeout only
        // this helper returns, and the checks of the caller then fail as well.
        ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return allSized(app); }, 10.0));
    }
};

TEST_F(SizeCalculationTest, EntriesThatAreNoFoldersMeasureThemselves)
{
    writeSized(Root + "/big.bin", 200000);
    symlinkTo(Root + "/big.bin", Root + "/link-to-file");
    symlinkTo(Root + "/missing", Root + "/dangling");
    ASSERT_TRUE(Platform::FileManager::defaultManager().createDirectoryAtPath(Root + "/folder", true));
    writeSized(Root + "/folder/inside.bin", 300000);
    // The folder behind this link holds 300000 bytes, so following the link would give a clearly
    // different size and a list of contents.
    symlinkTo(Root + "/folder", Root + "/link-to-folder");

    for (const char* name : { "big.bin", "link-to-file", "dangling", "link-to-folder" }) {
        SCOPED_TRACE(name);
        const QString path = Root + "/" + name;
        auto app = std::make_shared<App>();
        app->items.push_back(std::make_shared<RelatedFile>(path));
        const auto listener = std::make_shared<CountingListener>();
        // Set before the calculation starts, otherwise the single call expected below could be
        // missed.
        app->items.front()->data()->setListener(listener);

        calculateAlone(app);
        const auto data = app->items.front()->data();
        EXPECT_EQ(data->getSize(), allocatedSize(path));
        // Things that are not folders get no list at all, which is different from an empty one.
        // Even the dangling link counts as one file.
        EXPECT_FALSE(data->subItems());
        EXPECT_EQ(data->countOfFiles(), 1);
        EXPECT_EQ(data->countOfFolders(), 0);
        EXPECT_EQ(listener->count, 1);
        EXPECT_TRUE(listener->onMainThread);
    }
    // Makes sure the loop could tell the two apart: if the link took as much room as its target,
    // following it would go unnoticed.
    EXPECT_GT(allocatedSize(Root + "/big.bin"), allocatedSize(Root + "/link-to-file"));
}

TEST_F(SizeCalculationTest, FolderSumsItsFilesAndListsWhatIsInside)
{
    writeSized(Root + "/data/one.txt", 5000);
    writeSized(Root + "/data/two.txt", 9000);
    writeSized(Root + "/data/sub/three.txt", 13000);
    auto app = std::make_shared<App>();
    app->items.push_back(std::make_shared<RelatedFile>(Root + "/data"));

    calculateAlone(app);
    const auto data = app->items.front()->data();
    // Only files add to the sum. The room taken by the folders data and sub themselves is left
    // out.
    EXPECT_EQ(data->getSize(),
        allocatedSize(Root + "/data/one.txt") + allocatedSize(Root + "/data/two.txt")
            + allocatedSize(Root + "/data/sub/three.txt"));
    const auto tree = data->subItems();
    ASSERT_TRUE(tree);
    // The four are one.txt, two.txt, sub and three.txt. The measured folder itself is not in its
    // own list.
    ASSERT_EQ(tree->countOfItems(), 4);
    QStringList urls;
    int subIndex = -1;
    int threeIndex = -1;
    for (int64_t index = 0; index < tree->countOfItems(); ++index) {
        const auto item = tree->itemAtIndex(index);
        urls << item->buildURL().toLocalFile();
        if (item->name() == "sub") {
            subIndex = int(index);
            EXPECT_TRUE(item->isDir());
        }
        if (item->name() == "three.txt")
            threeIndex = int(index);
    }
    // Sorted because the order among neighbours is not promised. The one rule about order is
    // checked separately, with the two indexes.
    urls.sort();
    EXPECT_EQ(urls,
        (QStringList {
            Root + "/data/one.txt", Root + "/data/sub", Root + "/data/sub/three.txt", Root + "/data/two.txt" }));
    EXPECT_LT(subIndex, threeIndex); // a folder comes before its content
    // Here the measured folder does count: data and sub make two, although the list holds only
    // sub.
    EXPECT_EQ(data->countOfFolders(), 2);
    EXPECT_EQ(data->countOfFiles(), 3);
}

TEST_F(SizeCalculationTest, PackagesAreCountedInFullButListedOnce)
{
    writeSized(Root + "/Tool.app/Contents/MacOS/Tool", 40000);
    writeSized(Root + "/Tool.app/Contents/Info.plist", 3000);
    writeSized(Root + "/Support/Marked/inner.bin", 7000);
    // The name Marked has no extension that tells of a package, so this covers recognition by the
    // mark, while Plugin.bundle covers recognition by name.
    ASSERT_FALSE(Platform::FilePackages::setPackageMark(Root + "/Support/Marked", true));
    writeSized(Root + "/Support/Plugin.bundle/Contents/code", 11000);
    writeSized(Root + "/Support/after.txt", 2000);
    writeSized(Root + "/Support/hard.bin", 50000);
    // Gives the same file a second name. Both names are listed below, but the blocks they share
    // may be added only once.
    ASSERT_EQ(::link(QString(Root + "/Support/hard.bin").toUtf8().constData(),
                  QString(Root + "/Support/hard-again.bin").toUtf8().constData()),
        0);
    // Lies outside the measured folder, so its 90000 bytes would show in the sum only if the link
    // were followed.
    writeSized(Root + "/outside.bin", 90000);
    symlinkTo(Root + "/outside.bin", Root + "/Support/link");

    auto app = std::make_shared<App>();
    app->items.push_back(std::make_shared<RelatedFile>(Root + "/Tool.app"));
    app->items.push_back(std::make_shared<RelatedFile>(Root + "/Support"));
    calculateAlone(app);

    const auto bundle = app->items[0]->data();
    EXPECT_EQ(bundle->getSize(),
        allocatedSize(Root + "/Tool.app/Contents/MacOS/Tool") + allocatedSize(Root + "/Tool.app/Contents/Info.plist"));
    // A package that is measured itself behaves like one inside a folder: its contents are summed
    // but not listed, and it counts as a single folder.
    EXPECT_FALSE(bundle->subItems());
    EXPECT_EQ(bundle->countOfFolders(), 1);

    const auto support = app->items[1]->data();
    // The hard-linked file counts once; the link counts as itself.
    EXPECT_EQ(support->getSize(),
        allocatedSize(Root + "/Support/Marked/inner.bin") + allocatedSize(Root + "/Support/Plugin.bundle/Contents/code")
            + allocatedSize(Root + "/Support/after.txt") + allocatedSize(Root + "/Support/hard.bin")
            + allocatedSize(Root + "/Support/link"));
    const auto tree = support->subItems();
    ASSERT_TRUE(tree);
    // The map sorts by name, with capitals before small letters, which gives the order expected
    // below. Contents and inner.bin must be absent, as they lie inside packages.
    QMap<QString, bool> listed; // name -> is folder
    for (int64_t index = 0; index < tree->countOfItems(); ++index)
        listed.insert(tree->itemAtIndex(index)->name(), tree->itemAtIndex(index)->isDir());
    EXPECT_EQ(
        listed.keys(), (QStringList { "Marked", "Plugin.bundle", "after.txt", "hard-again.bin", "hard.bin", "link" }));
    // A map would hide an entry listed twice, so the number of items is checked as well.
    EXPECT_EQ(tree->countOfItems(), 6);
    EXPECT_TRUE(listed.value("Marked"));
    EXPECT_TRUE(listed.value("Plugin.bundle"));
    EXPECT_FALSE(listed.value("link"));
}

TEST_F(SizeCalculationTest, UnreadableSubfolderIsListedButNotEntered)
{
    writeSized(Root + "/data/locked/secret.bin", 8000);
    writeSized(Root + "/data/open.bin", 4000);
    // Takes away the right to list the folder. Its mode is restored right after the calculation,
    // before the checks, so that the folder can be removed again even if one of them fails.
    ASSERT_EQ(::chmod(QString(Root + "/data/locked").toUtf8().constData(), 0), 0);
    auto app = std::make_shared<App>();
    app->items.push_back(std::make_shared<RelatedFile>(Root + "/data"));
    calculateAlone(app);
    ::chmod(QString(Root + "/data/locked").toUtf8().constData(), 0755);

    const auto data = app->items.front()->data();
    // The 8000 bytes inside are left out without spoiling the rest of the sum. The locked folder
    // is still one of the two listed entries.
    EXPECT_EQ(data->getSize(), allocatedSize(Root + "/data/open.bin"));
    ASSERT_TRUE(data->subItems());
    EXPECT_EQ(data->subItems()->countOfItems(), 2);
}

TEST_F(SizeCalculationTest, CachedSizesAreTakenWithoutAWalk)
{
    writeSized(Root + "/Cached.app/Contents/binary", 30000);
    writeSized(Root + "/Walked.app/Contents/binary", 30000);
    // Nothing is held here. The gate is opened at once and serves to record which paths were
    // walked.
    WalkGate gate;
    gate.openAll();
    // The value is far from what the 30000-byte file takes up, so the result shows whether it came
    // from the cache or from the disk.
    calculation().setCachedSizes(SizeCalculation::CachedSizes { { Root + "/Cached.app", 5'000'000 } });

    auto app = std::make_shared<App>();
    app->items.push_back(std::make_shared<RelatedFile>(Root + "/Cached.app"));
    app->items.push_back(std::make_shared<RelatedFile>(Root + "/Walked.app"));
    calculateAlone(app);
    EXPECT_EQ(app->items[0]->data()->getSize(), 5'000'000u);
    EXPECT_EQ(app->items[1]->data()->getSize(), allocatedSize(Root + "/Walked.app/Contents/binary"));
    EXPECT_EQ(gate.begun(), QStringList { Root + "/Walked.app" });

    uint64_t size = 0;
    EXPECT_TRUE(calculation().getCachedSize(size, Root + "/Cached.app"));
    // Passing no value drops the cache. It also keeps the made-up size from later tests, since
    // TearDown() only cancels calculations.
    calculation().setCachedSizes(std::nullopt);
    EXPECT_FALSE(calculation().getCachedSize(size, Root + "/Cached.app"));
}

TEST_F(SizeCalculationTest, WorksThroughOneApplicationAtATimeWithAtMostFourInCalculation)
{
    const auto first = makeApp("first", 6);
    const auto second = makeApp("second", 2);
    const auto leftover = makeApp("leftover", 2);
    WalkGate gate;
    calculation().calculateSizeOfAppsInList(listOf({ first, second }));
    // A second list joins the first and does not replace it; its files come after those of both
    // applications above.
    calculation().calculateSizeOfAppsInList(listOf({ leftover }));

    // The main thread is free while four walks are held.
    ASSERT_TRUE(gate.waitForBegun(4));
    // Gives the main queue the chance to start a fifth walk by mistake, so that the exact count
    // that follows means something.
    ASSERT_TRUE(TestSupport::drainMainQueue());
    EXPECT_EQ(gate.begun().size(), 4);
    EXPECT_EQ(calculation().itemsInCalculation().size(), 4u);

    // Each walk let go makes room for exactly one more, and the first
    // application's files come before anything else.
    QStringList order = gate.begun();
    // Ten folders in all, four already begun. Step 0 lets the first go and waits for a fifth to
    // begin, and step 5 waits for the tenth. There is always an entry at order[step], because 4 +
    // step walks have begun by then.
    for (int step = 0; step < 6; ++step) {
        gate.release(order[step]);
        ASSERT_TRUE(gate.waitForBegun(5 + step)) << step;
        order = gate.begun();
        EXPECT_LE(calculation().itemsInCalculation().size(), 4u);
    }
    // Checks only which application each position belongs to. The order of the files within one
    // application is left open.
    for (int index = 0; index < 6; ++index)
        EXPECT_TRUE(order[index].contains("/first/")) << order[index].toStdString();
    for (int index = 6; index < 8; ++index)
        EXPECT_TRUE(order[index].contains("/second/")) << order[index].toStdString();
    for (int index = 8; index < 10; ++index)
        EXPECT_TRUE(order[index].contains("/leftover/")) << order[index].toStdString();

    // Six walks were let go in the loop, so the last four are still held here.
    gate.openAll();
    ASSERT_TRUE(
        Platform::RunLoop::runUntil([&] { return allSized(first) && allSized(second) && allSized(leftover); }, 10.0));
    // Exactly 4, so the limit was kept and also used in full.
    EXPECT_EQ(gate.maxRunning(), 4);
    EXPECT_EQ(QSet<QString>(order.begin(), order.end()).size(), 10); // each walked once
    for (const auto& item : first->items)
        EXPECT_EQ(item->data()->getSize(), allocatedSize(item->path + "/content"));
}

TEST_F(SizeCalculationTest, ShowingAnotherApplicationCancelsAndServesItFirst)
{
    const auto shown = makeApp("shown", 8);
    const auto other = makeApp("other", 3);
    WalkGate gate;
    calculation().calculateSizeOfAppsInList(listOf({ shown, other }));
    ASSERT_TRUE(gate.waitForBegun(4));
    // Kept before anything is cancelled, since begun() will also contain the walks started
    // afterwards.
    const QStringList cancelled = gate.begun();

    // The order of these calls matters: drop the current work, name the application to serve
    // first, then start. The old walks still hang at the gate, yet their places must be free at
    // once.
    calculation().clearPriorityItems();
    calculation().calculateWithHighPrioritySizeOfAppItem(other);
    calculation().startCalculate();
    QSet<SizeCalculationFile*> inCalculation;
    for (const auto& file : calculation().itemsInCalculation())
        inCalculation.insert(file.get());
    // Three files of the other application plus one more to fill the fourth place.
    EXPECT_EQ(inCalculation.size(), 4);
    for (const auto& item : other->items)
        EXPECT_TRUE(inCalculation.contains(item->file.get())) << item->path.toStdString();

    // The cancelled walks end without storing anything.
    for (const QString& path : cancelled)
        gate.release(path);
    // Four ends are awaited because four walks were released. Waiting for the threads alone is not
    // enough, so the main queue is drained next.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return gate.ended() >= 4; }, 10.0));
    ASSERT_TRUE(TestSupport::drainMainQueue()); // where their ends are told
    for (const auto& item : shown->items) {
        if (cancelled.contains(item->path)) {
            EXPECT_TRUE(item->data()->isNeedCalculateSize()) << item->path.toStdString();
        }
    }
    // The late end of a cancelled walk must not give back a place a second time. If it did, more
    // or fewer than four files would be in calculation now.
    EXPECT_EQ(calculation().itemsInCalculation().size(), 4u);

    // They are measured again later, with their true sizes.
    gate.openAll();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return allSized(shown) && allSized(other); }, 10.0));
    for (const auto& item : shown->items)
        EXPECT_EQ(item->data()->getSize(), allocatedSize(item->path + "/content"));
}

TEST_F(SizeCalculationTest, AFileAskedForTwiceIsMeasuredOnce)
{
    // Six files: four begin at once and two are left waiting, and these two are the ones that get
    // asked for twice.
    const auto app = makeApp("app", 6);
    WalkGate gate;
    calculation().calculateSizeOfAppsInList(listOf({ app }));
    ASSERT_TRUE(gate.waitForBegun(4));
    // The two files still waiting become priority items as well.
    calculation().calculateWithHighPrioritySizeOfAppItem(app);

    QStringList order = gate.begun();
    // Releases 0 and 1 bring in the two waiting files, as walks five and six. Release 2 has
    // nothing new to start, so the loop waits for its end and not for a seventh walk.
    for (int step = 0; step < 3; ++step) {
        gate.release(order[step]);
        // The third release finds only files in calculation.
        if (step < 2)
            ASSERT_TRUE(gate.waitForBegun(5 + step));
        else
            ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return gate.ended() >= 3; }, 10.0)
                && TestSupport::drainMainQueue());
        order = gate.begun();
    }
    gate.openAll();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return allSized(app); }, 10.0));
    // A repeated walk would be started from the main queue after the sizes are in, so the queue is
    // emptied before counting.
    ASSERT_TRUE(TestSupport::drainMainQueue());
    order = gate.begun();
    EXPECT_EQ(order.size(), 6);
    EXPECT_EQ(QSet<QString>(order.begin(), order.end()).size(), 6);
}

TEST_F(SizeCalculationTest, PriorityRequestsBeforeAnyListAreIgnored)
{
    const auto app = makeApp("app", 2);
    WalkGate gate;
    gate.openAll();
    // Brings the shared calculation into the state without any list, whatever ran before.
    calculation().cancelAllCalculations();
    calculation().calculateWithHighPrioritySizeOfAppItem(app);
    calculation().calculateWithHighPrioritySizeOfAppDependencyItem(app->items.front());
    calculation().startCalculate();
    // A walk is started on the spot or not at all.
    EXPECT_TRUE(calculation().itemsInCalculation().empty());
    ASSERT_TRUE(TestSupport::drainMainQueue());
    EXPECT_TRUE(gate.begun().isEmpty());
    EXPECT_TRUE(app->items.front()->data()->isNeedCalculateSize());

    // Once a list is there, a single related file can be served first.
    const auto later = makeApp("later", 1);
    calculation().calculateSizeOfAppsInList(listOf({ later }));
    // This file belongs to no list. It is served because a list is present, though not one that
    // contains it.
    calculation().calculateWithHighPrioritySizeOfAppDependencyItem(app->items.back());
    calculation().startCalculate();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !app->items.back()->isNeedCalculateSize(); }, 10.0));
    // The other file was asked for only while there was no list. That request must have been
    // dropped, not kept for later.
    EXPECT_TRUE(app->items.front()->data()->isNeedCalculateSize());
}

TEST_F(SizeCalculationTest, CancellingEverythingStoresNothingAndForgetsTheLists)
{
    const auto app = makeApp("app", 6);
    WalkGate gate;
    calculation().calculateSizeOfAppsInList(listOf({ app }));
    ASSERT_TRUE(gate.waitForBegun(4));
    calculation().cancelAllCalculations();
    // Empty at once, although four threads are still held at the gate.
    EXPECT_TRUE(calculation().itemsInCalculation().empty());
    gate.openAll();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return gate.ended() >= 4; }, 10.0));
    ASSERT_TRUE(TestSupport::drainMainQueue()); // where their ends are told
    // Still four: the two files that were waiting were forgotten with their list and never began.
    EXPECT_EQ(gate.begun().size(), 4);
    for (const auto& item : app->items)
        EXPECT_TRUE(item->data()->isNeedCalculateSize());
}

TEST_F(SizeCalculationTest, FilesThatCanReceiveNoSizeAreNotQueued)
{
    auto app = std::make_shared<App>();
    // It claims to need a size but has nowhere to put one. If it were queued, it would still ask
    // for one after each attempt.
    auto stale = std::make_shared<RelatedFile>(Root + "/does-not-exist");
    stale->stale = true;
    app->items.push_back(stale);
    writeSized(Root + "/real.bin", 6000);
    app->items.push_back(std::make_shared<RelatedFile>(Root + "/real.bin"));
    calculation().calculateSizeOfAppsInList(listOf({ app }));
    // Waits for the second file alone, because allSized() can never become true for an application
    // with a stale file.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !app->items.back()->isNeedCalculateSize(); }, 10.0));
    EXPECT_EQ(app->items.back()->data()->getSize(), allocatedSize(Root + "/real.bin"));
}

class RecordingSimpleListener : public SimpleSizeCalculationTaskListener {
public:
    void onSimpleSizeCalculationTaskComplete(const std::shared_ptr<SimpleSizeCalculationTask>& task) override
    {
        // Keyed by path, so several tasks for one path leave a single entry with the latest size.
        // The separate count tells how many reports came in.
        sizes.insert(task->itemPath(), task->itemSize());
        ++told;
        onMainThread = onMainThread && Platform::DispatchQueue::isMainThread();
    }
    QMap<QString, uint64_t> sizes;
    int told = 0;
    bool onMainThread = true;
};

std::shared_ptr<SimpleSizeCalculationTask> simpleTask(
    const QString& path, const std::shared_ptr<SimpleSizeCalculationTaskListener>& listener)
{
    // A fresh task per call: path and listener are set before it is added, so they are in place
    // when a worker picks it up.
    auto task = std::make_shared<SimpleSizeCalculationTask>();
    task->setItemPath(path);
    task->setListener(listener);
    return task;
}

TEST(SimpleSizeCalculationTest, MeasuresEachPathAndTellsOnTheMainQueue)
{
    writeSized(Root + "/folder/a.bin", 12000);
    writeSized(Root + "/folder/Inner.app/Contents/b.bin", 20000);
    writeSized(Root + "/file.bin", 70000);
    symlinkTo(Root + "/folder", Root + "/link-to-folder");
    const uint64_t folderSize
        = allocatedSize(Root + "/folder/a.bin") + allocatedSize(Root + "/folder/Inner.app/Contents/b.bin");

    // A missing path is still reported, with size 0, and a link to a folder gives the size of the
    // link itself. The folder includes the contents of the package inside it.
    const QMap<QString, uint64_t> expected {
        { Root + "/folder", folderSize },
        { Root + "/file.bin", allocatedSize(Root + "/file.bin") },
        { Root + "/missing", 0 },
        { Root + "/link-to-folder", allocatedSize(Root + "/link-to-folder") },
    };
    const auto listener = std::make_shared<RecordingSimpleListener>();
    for (const QString& path : expected.keys())
        SimpleSizeCalculation::GetInstance().addTask(simpleTask(path, listener));
    // A null task must be skipped without disturbing the four real ones, whose reports are awaited
    // next.
    SimpleSizeCalculation::GetInstance().addTask(nullptr);
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return listener->sizes.size() == expected.size(); }, 10.0));
    EXPECT_EQ(listener->sizes, expected);
    EXPECT_TRUE(listener->onMainThread);
    // If the two sizes were equal, the comparison above could not show whether the link had been
    // followed.
    EXPECT_NE(folderSize, expected.value(Root + "/link-to-folder"));
}

TEST(SimpleSizeCalculationTest, TasksAddedAfterACancelStillRun)
{
    // Large enough that the cancel comes while the workers are busy.
    for (int index = 0; index < 20000; ++index)
        ASSERT_TRUE(writeFile(QStringLiteral("%1/many/%2/%3").arg(Root).arg(index % 100).arg(index), "m"));
    writeSized(Root + "/file.bin", 9000);
    const auto listener = std::make_shared<RecordingSimpleListener>();
    SimpleSizeCalculation& calculation = SimpleSizeCalculation::GetInstance();
    // Six tasks for the same large folder keep the workers occupied, so that some are under way
    // and others may still be waiting when the cancel comes.
    for (int index = 0; index < 6; ++index)
        calculation.addTask(simpleTask(Root + "/many", listener));
    // Lets the workers get going first; without the pause the cancel could arrive before any of
    // them had begun.
    Platform::RunLoop::runFor(0.02);
    calculation.cancelAllTasks();
    calculation.addTask(simpleTask(Root + "/file.bin", listener));
    // Seven reports: the six tasks added before the cancel and the one after it. Cancelled tasks
    // therefore have to be reported too, and a listener can count on one call per task.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return listener->told == 7; }, 30.0));
    // The files hold one byte each and so take up equal room, which lets one of them stand for all
    // 20000. The entry is the last of the six reports, and it has to be the full size and not a
    // partial sum.
    EXPECT_EQ(listener->sizes.value(Root + "/many"), allocatedSize(Root + "/many/0/0") * 20000);
    EXPECT_EQ(listener->sizes.value(Root + "/file.bin"), allocatedSize(Root + "/file.bin"));
}

} // namespace

} // namespace SizeCalculationTestFile
