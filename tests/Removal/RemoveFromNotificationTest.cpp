// The model of a removal asked for by the helper: its items (message paths
// and listed related files), the job they fill, the grouping by kind of
// related file and the three titles.

#include "Core/SimpleSizeCalculation.h"
#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/Leftovers/PathForRemove.h"
#include "Model/Leftovers/RemoveFromNotificationInfoData.h"
#include "Model/Removal/FastRemoveItem.h"
#include "Model/Removal/PurposeViewData.h"
#include "Model/Removal/RemoveDisplayAppDependencyItem.h"
#include "Model/Removal/RemoveDisplayFileItem.h"
#include "Model/Removal/RemoveDisplayItemsContainer.h"
#include "Model/Removal/RemoverDisplayInfo.h"
#include "Platform/Dispatch/RunLoop.h"
#include "RecordingOutline.h"
#include "RemovalFixture.h"

#include <QFile>

#include <gtest/gtest.h>

namespace RemoveFromNotificationTestFile {

using namespace RemovalFixture;

namespace {

// A file row that no item of the request made.
class LooseFile : public RemoveDisplayFileItemDelegate {
public:
    RemoveDisplayItemType removeDisplayItemType() const override { return RemoveDisplayItemTypeFile; }
    QIcon removeDisplayIcon() const override { return {}; }
    QString removeDisplayName() const override { return QStringLiteral("loose"); }
    QString removeDisplayPath() const override { return fromHome(QStringLiteral("loose")); }
    int64_t removeDisplayFileSize() const override { return 1; }
    bool isRemoveDisplayFileSizeCalculated() const override { return true; }
    bool removeDisplayCheckIsActuallyRemoved() const override { return false; }
    void onRemoveDisplayFileItemRemoved() override { }
    // The row accepts a delegate that makes no record.
    std::shared_ptr<RemovedItemDataCollected> generateRemoveDataForSending() const override { return nullptr; }
};

// A message path with the size the helper sent.
std::shared_ptr<FastRemoveItem> messagePath(const QString& path, int32_t type, uint64_t size = 2048)
{
    // The identifier kGone becomes the item's domain, which a later test reads back with the
    // prefix "bi:".
    auto forRemove = PathForRemove::initWithPath(path, type, kGone);
    // With a size set, the item counts as calculated at once and nothing is measured.
    forRemove->setSize(size);
    return FastRemoveItem::initWithPathForRemove(forRemove);
}

class RemoveFromNotificationTest : public ScannedMacTest {
protected:
    // Turns the collected items into rows of a new job. Items for the same path become one row
    // here, not when they are added to the collector.
    std::shared_ptr<RemoverDisplayInfo> fill()
    {
        auto job = RemoverDisplayInfo::init();
        data->itemsCollector().fillRemoveDisplayInfo(job);
        return job;
    }
    // Besides writing the lines, this loads the job's rows into data. countOfItems and the title
    // depend on that, so the tests call this first.
    QStringList outline(const std::shared_ptr<RemoverDisplayInfo>& job)
    {
        data->addItemsFrom(job);
        RecordingOutline lines;
        data->addTo(lines);
        return lines.lines;
    }
    // Built again on each call, so it shows the state that data has now.
    QString title() const { return data->buildPurposeViewData()->purposeText(); }

    // Each test runs on its own fixture object, so the collector starts empty.
    std::shared_ptr<RemoveFromNotificationInfoData> data = std::make_shared<RemoveFromNotificationInfoData>();
};

} // namespace

TEST_F(RemoveFromNotificationTest, RowsAreGroupedByKindInTheOrderOfTheKindsTheUnknownFirst)
{
    // Added as kinds 10, 8 and 0 but shown as 0, 8 and 10: the groups follow the kind and not the
    // order of adding. The null item is skipped.
    auto& collector = data->itemsCollector();
    collector.addItem(messagePath(fromHome("Library/Preferences/com.tallyho.mac.plist"), 10));
    collector.addItem(messagePath(fromHome("Library/Caches/com.tallyho.mac"), 8));
    collector.addItem(messagePath(kTallyhoBundle, 0));
    collector.addItem(nullptr);
    const auto job = fill();
    // This row goes straight into the job, so no item of the collector can tell its kind. It lands
    // in the group without a kind, which comes first although the row was added last.
    job->addRemoveDisplayItem(RemoveDisplayFileItem::initWithDelegate(std::make_shared<LooseFile>()));
    EXPECT_EQ(text(outline(job)),
        text({ "# Group not defined", "loose", "# Executables", "Tallyho", "# Caches", "com.tallyho.mac",
            "# Preferences", "com.tallyho.mac.plist" }));

    // One kind keeps its header.
    const auto alone = std::make_shared<RemoveFromNotificationInfoData>();
    alone->itemsCollector().addItem(messagePath(fromHome("Library/Caches/com.tallyho.mac"), 8));
    // A separate model and job, so the rows above cannot add a second group.
    auto single = RemoverDisplayInfo::init();
    alone->itemsCollector().fillRemoveDisplayInfo(single);
    alone->addItemsFrom(single);
    RecordingOutline lines;
    alone->addTo(lines);
    EXPECT_EQ(text(lines.lines), text({ "# Caches", "com.tallyho.mac" }));
}

TEST_F(RemoveFromNotificationTest, ThePathNamedTwiceIsOneRowUnderTheKindGivenLast)
{
    // One file is given four times: as kind 8, as kind 10, and twice as a listed related file. The
    // last kind given is Preferences, so that is its header.
    const QString plist = fromHome("Library/Preferences/com.tallyho.mac.plist");
    data->itemsCollector().addItem(messagePath(plist, 8));
    data->itemsCollector().addItem(messagePath(plist, 10));
    const auto related = relatedFile(tallyho, plist);
    // Without this check a null related file would give null items, and the checks below would
    // fail for a reason hard to see.
    ASSERT_TRUE(related);
    data->itemsCollector().addItem(FastRemoveItem::initWithDependencyItem(related, "Preferences"));
    data->itemsCollector().addItem(FastRemoveItem::initWithDependencyItem(related, "Preferences"));
    const auto job = fill();
    // The message's path and the listed file are one file: one row, counted
    // once, the listed file's row, which the scan's lists hear of.
    ASSERT_EQ(job->items().size(), 1u);
    // The cast tells which item supplied the row: a row made from a message path is not of this
    // class.
    const auto row = std::dynamic_pointer_cast<RemoveDisplayAppDependencyItem>(job->items().front());
    ASSERT_TRUE(row);
    EXPECT_EQ(row->item(), related);
    EXPECT_EQ(job->countOfItemsForRemove(), 1);
    EXPECT_EQ(text(outline(job)), text({ "# Preferences", "com.tallyho.mac.plist" }));
    EXPECT_EQ(data->countOfItems(), 1);
    // Two message paths and two listed files make 4. Merging happens in the job and leaves the
    // collector as it was.
    EXPECT_EQ(data->itemsCollector().itemsForRemove().size(), 4u) << "the collector keeps every item";

    // Named by the message after it was listed, the file keeps the listed
    // row and takes the message's kind; a path spelled with a trailing
    // slash is the same file.
    const auto later = std::make_shared<RemoveFromNotificationInfoData>();
    later->itemsCollector().addItem(FastRemoveItem::initWithDependencyItem(related, "Preferences"));
    // Row and kind are settled separately. The listed item supplies the row although it came
    // first, and the kind 8 given last puts it under Caches.
    later->itemsCollector().addItem(messagePath(plist + QStringLiteral("/"), 8));
    auto laterJob = RemoverDisplayInfo::init();
    later->itemsCollector().fillRemoveDisplayInfo(laterJob);
    ASSERT_EQ(laterJob->items().size(), 1u);
    EXPECT_TRUE(std::dynamic_pointer_cast<RemoveDisplayAppDependencyItem>(laterJob->items().front()));
    later->addItemsFrom(laterJob);
    RecordingOutline lines;
    later->addTo(lines);
    EXPECT_EQ(text(lines.lines), text({ "# Caches", "com.tallyho.mac.plist" }));
}

TEST_F(RemoveFromNotificationTest, AnItemKnowsItsGroupItsApplicationAndItsSize)
{
    // An item made from a message path takes its group from the number sent: 10 gives the name
    // Preferences.
    const auto sent = messagePath(fromHome("Library/Preferences/com.tallyho.mac.plist"), 10, 2048);
    EXPECT_EQ(sent->getGroupName(), "Preferences");
    EXPECT_EQ(sent->getGroupType(), 10);
    // The identifier comes from the message, so it is known even though it is not that of the
    // application found by the scan.
    EXPECT_EQ(sent->getDomainIdentifier()->uniqueIdentifier(), "bi:" + kGone);
    EXPECT_EQ(sent->pathValueForRemove(), fromHome("Library/Preferences/com.tallyho.mac.plist"));
    EXPECT_EQ(sent->removeDisplayPath(), fromHome("Library/Preferences/com.tallyho.mac.plist"));
    EXPECT_EQ(sent->removeDisplayName(), "com.tallyho.mac.plist");
    EXPECT_TRUE(sent->isRemoveDisplayFileSizeCalculated());
    EXPECT_EQ(sent->removeDisplayFileSize(), 2048);
    EXPECT_FALSE(sent->generateRemoveDataForSending()) << "no statistics for the helper's removals";

    // Without a size from the helper the path is measured.
    const QString blob = fromHome("Library/Caches/com.tallyho.mac/blob0");
    // No size is set here, so the item has to find it out. The result arrives later, and the test
    // must keep the run loop going until it does.
    const auto measured = FastRemoveItem::initWithPathForRemove(PathForRemove::initWithPath(blob, 8, kTallyho));
    EXPECT_FALSE(measured->isRemoveDisplayFileSizeCalculated());
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return measured->isRemoveDisplayFileSizeCalculated(); }, 10.0));
    // Measured as every size of the program is, by what the file takes on disk.
    EXPECT_EQ(uint64_t(measured->removeDisplayFileSize()), SimpleSizeCalculation::sizeOfFile(blob));
    // For this file the space taken on disk is not less than its length, so a size cut short would
    // be noticed.
    EXPECT_GE(measured->removeDisplayFileSize(), QFile(blob).size());

    const auto related = relatedFile(tallyho, fromHome("Library/Preferences/com.tallyho.mac.plist"));
    ASSERT_TRUE(related);
    const auto listed = FastRemoveItem::initWithDependencyItem(related, "Preferences");
    // A listed file carries no message path, so code that reads this value has to expect null. Its
    // identifier comes from the application the file belongs to.
    EXPECT_TRUE(listed->pathValueForRemove().isNull());
    EXPECT_EQ(listed->getDomainIdentifier()->uniqueIdentifier(), "bi:" + kTallyho);
    // The row is built around the same related file object that the scan holds, not around a copy
    // of its path.
    const auto row = std::dynamic_pointer_cast<RemoveDisplayAppDependencyItem>(listed->buildRemoveDisplayItem());
    ASSERT_TRUE(row);
    EXPECT_EQ(row->item(), related);
    // Without a path or a related file there is no item, and the collector skips the null it would
    // then be given.
    EXPECT_FALSE(FastRemoveItem::initWithPathForRemove(nullptr));
    EXPECT_FALSE(FastRemoveItem::initWithDependencyItem(nullptr, "Preferences"));
}

TEST_F(RemoveFromNotificationTest, TheTitleCountsTheJobsItemsAndTellsWhenAllWasGoneOrIsRemoved)
{
    data->itemsCollector().addItem(messagePath(fromHome("Library/Preferences/com.tallyho.mac.plist"), 10));
    data->itemsCollector().addItem(messagePath(fromHome("Library/Caches/com.tallyho.mac"), 8));
    const auto job = fill();
    // Called for its effect: it loads the job into data, and without it the count below would have
    // no rows to rest on.
    outline(job);
    EXPECT_EQ(data->countOfItems(), job->countOfItemsForRemove());
    EXPECT_EQ(title(), QStringLiteral("<b>%1 items</b> detected for removal").arg(job->countOfItemsForRemove()));
    // Empty until the answer comes, so "not answered yet" and "not removed" stay apart while the
    // loop waits.
    std::optional<bool> fullyRemoved;
    data->validateIsAlreadyFullyRemovedInfo(job, [&](bool removed) { fullyRemoved = removed; });
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return fullyRemoved.has_value(); }, 30.0));
    EXPECT_FALSE(*fullyRemoved);
    // The check above found files still there, so this flag alone changes the title, and the
    // number in it stays that of the job.
    data->setIsSuccessfullyRemoved(true);
    EXPECT_EQ(title(), QStringLiteral("<b>%1 items</b> were successfully removed").arg(job->countOfItemsForRemove()));

    // Everything gone before the review opened: that title wins.
    const auto gone = std::make_shared<RemoveFromNotificationInfoData>();
    // Nothing exists at this path, so the job has a row but the check finds it gone before a
    // removal was started.
    gone->itemsCollector().addItem(messagePath(fromHome("Library/Caches/never-there"), 8));
    auto goneJob = RemoverDisplayInfo::init();
    gone->itemsCollector().fillRemoveDisplayInfo(goneJob);
    std::optional<bool> allGone;
    gone->validateIsAlreadyFullyRemovedInfo(goneJob, [&](bool removed) { allGone = removed; });
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return allGone.has_value(); }, 30.0));
    EXPECT_TRUE(*allGone);
    // Now both conditions hold. The title for a completed uninstallation is chosen before the one
    // that counts removed items.
    gone->setIsSuccessfullyRemoved(true);
    EXPECT_EQ(gone->buildPurposeViewData()->purposeText(), "Uninstallation completed");

    // An empty request leaves an empty job, which counts as removed.
    const auto empty = std::make_shared<RemoveFromNotificationInfoData>();
    std::optional<bool> emptyGone;
    empty->validateIsAlreadyFullyRemovedInfo(RemoverDisplayInfo::init(), [&](bool removed) { emptyGone = removed; });
    // The run loop is not run here: with no rows to check, the answer is given before the call
    // returns. A caller must be ready for its callback to run inside the call.
    EXPECT_EQ(emptyGone, std::optional<bool>(true)) << "at once";
}

} // namespace RemoveFromNotificationTestFile
