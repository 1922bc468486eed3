// A removal job stopped while one of its files is in flight, and the
// program quitting before the stopped try has ended: the file in flight
// still goes and is counted, no later file is touched, the try ends once,
// and the removal log, on disk by the time the program would end, names
// exactly the files that are gone.

#include "Core/LogManager.h"
#include "Core/NSUserDefaultsSettings.h"
#include "Model/Leftovers/PathForRemove.h"
#include "Model/Removal/FastRemoveItem.h"
#include "Model/Removal/RemoveDisplayInfoRemovePossibilityChecker.h"
#include "Model/Removal/RemoveDisplayItem.h"
#include "Model/Removal/RemoverDisplayInfo.h"
#include "Model/Removal/RemoverDisplayInfoListener.h"
#include "Platform/Dispatch/RunLoop.h"
#include "RemovalLogs.h"
#include "RemovalTestSupport.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

namespace StoppedRemovalTestFile {

using namespace RemovalTest;

namespace {

// A row whose one file waits, on the engine's remove queue, until the test
// opens its gate.
class GatedRow : public RemoveDisplayItem {
public:
    static std::shared_ptr<GatedRow> initWithPath(const QString& path)
    {
        return adopt(std::make_shared<GatedRow>(PassKey {}, path));
    }
    GatedRow(PassKey key, const QString& path)
        : RemoveDisplayItem(key, RemoveDisplayItemTypeFile)
        , file(std::make_shared<TestFileItem>(path))
    {
    }
    QString getCachedName() const override { return file->getUnifiedRemoveFileItemPath(); }
    bool isActuallyRemoved() const override { return !existsWithoutFollowing(file->getUnifiedRemoveFileItemPath()); }
    bool isCanRemove() const override { return true; }
    void enumerateRemovePairs(const RemovePairBlock& block) override { block(self(), file); }
    void enumerateFilePaths(const FilePathBlock& block) const override
    {
        block(file->getUnifiedRemoveFileItemPath(), isMarkedAsRemoved(), 1);
    }

    const std::shared_ptr<TestFileItem> file;
};

class Ends : public RemoverDisplayInfoListener {
public:
    void onRemoverDisplayInfoChanged(const std::shared_ptr<RemoverDisplayInfo>& info) override
    {
        if (!info->isRemoving())
            ++count;
    }
    int count = 0;
};

struct StopCase {
    const char* name;
    // The rows before the gated one, and after it.
    int before;
    int after;
    bool permanently;
};

void PrintTo(const StopCase& stopCase, std::ostream* out)
{
    *out << stopCase.name;
}

class StoppedRemovalTest : public ::testing::TestWithParam<StopCase> {
protected:
    void SetUp() override
    {
        RemoveDisplayInfoRemovePossibilityChecker::setCheckInterval(0.05);
        NSUserDefaultsSettings::setLogRemovedFiles(true);
        NSUserDefaultsSettings::setRemoveFilesPermanently(GetParam().permanently);
    }
    void TearDown() override
    {
        RemoveDisplayInfoRemovePossibilityChecker::setCheckInterval(
            RemoveDisplayInfoRemovePossibilityChecker::kDefaultCheckInterval);
        NSUserDefaultsSettings::setRemoveFilesPermanently(false);
    }

    // A file the helper named, as its review shows it.
    static std::shared_ptr<RemoveDisplayItem> messageRow(const QString& path)
    {
        writeFile(path);
        const auto item = FastRemoveItem::initWithPathForRemove(
            PathForRemove::initWithPath(path, 8, QStringLiteral("com.example.stopped")));
        return item ? item->buildRemoveDisplayItem() : nullptr;
    }
};

} // namespace

TEST_P(StoppedRemovalTest, TheFileInFlightGoesNoLaterOneIsTouchedAndTheLogIsOnDiskAtTheQuit)
{
    const StopCase& stopCase = GetParam();
    const auto job = RemoverDisplayInfo::init();
    QStringList paths;
    for (int i = 0; i < stopCase.before + 1 + stopCase.after; ++i)
        paths << caches() + QStringLiteral("/stopped.%1").arg(i);
    std::shared_ptr<GatedRow> gated;
    for (int i = 0; i < paths.size(); ++i) {
        if (i == stopCase.before) {
            writeFile(paths[i]);
            gated = GatedRow::initWithPath(paths[i]);
            job->addRemoveDisplayItem(gated);
        } else {
            const auto row = messageRow(paths[i]);
            ASSERT_TRUE(row);
            job->addRemoveDisplayItem(row);
        }
    }
    ASSERT_EQ(job->items().size(), size_t(paths.size()));
    const auto ends = std::make_shared<Ends>();
    job->setListener(ends);
    job->checkPosibilityOfRemoveWithListener(nullptr);
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return job->isPossibleToRemove(); }, 10.0));

    gated->file->closeGate();
    QObject window;
    job->removeWithMainWindow(&window);
    ASSERT_TRUE(job->isRemoving());
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return gated->file->starts() > 0; }, 30.0));
    job->stopRemove();
    // The program is asked to end while the stopped try still runs; it
    // ends as soon as no try runs, with whatever the logs saved by then.
    bool ended = false;
    QStringList loggedWhenEnded;
    RemoverDisplayInfo::whenNoTryRuns([&] {
        ended = true;
        LogManager::shared().waitForSavedLogs();
        loggedWhenEnded = RemovalLogs::loggedPaths();
    });
    EXPECT_FALSE(ended);
    gated->file->openGate();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return ended; }, 60.0));
    ASSERT_TRUE(TestSupport::drainMainQueue());

    EXPECT_FALSE(job->isRemoving());
    EXPECT_EQ(ends->count, 1) << "the try ends once";
    EXPECT_TRUE(job->isRemoveStopedLastTry());
    EXPECT_EQ(gated->file->outcomes(), std::vector<bool> { true }) << "the file in flight reported";
    QStringList gone;
    for (int i = 0; i < paths.size(); ++i) {
        const bool removed = i <= stopCase.before;
        EXPECT_EQ(existsWithoutFollowing(paths[i]), !removed) << paths[i].toStdString();
        EXPECT_EQ(job->items()[size_t(i)]->isMarkedAsRemoved(), removed) << paths[i].toStdString();
        // The gated file is no file the log follows.
        if (removed && i != stopCase.before)
            gone << paths[i];
    }
    EXPECT_EQ(job->getRemovedCountOfItemsLastTry(), stopCase.before + 1);
    gone.sort();
    EXPECT_EQ(loggedWhenEnded.join(", ").toStdString(), gone.join(", ").toStdString());
}

INSTANTIATE_TEST_SUITE_P(Stops, StoppedRemovalTest,
    ::testing::Values(StopCase { "TheFirstOfFourToTheTrash", 0, 3, false },
        StopCase { "TheThirdOfTenToTheTrash", 2, 7, false }, StopCase { "TheThirdOfTenPermanently", 2, 7, true },
        // More than the few items a try starts in the same turn, with the
        // one in flight past the remove queue's first short run.
        StopCase { "The300thOf400ToTheTrash", 299, 100, false },
        StopCase { "The300thOf400Permanently", 299, 100, true }),
    [](const ::testing::TestParamInfo<StopCase>& info) { return std::string(info.param.name); });

} // namespace StoppedRemovalTestFile
