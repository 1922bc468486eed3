// The groupings of the review screen: by kind before the removal, with the
// title, and by removal state during and after it.

#include "ExtensionDoubles.h"
#include "Model/Removal/CustomPurposeViewData.h"
#include "Model/Removal/RemoveDisplayAppItem.h"
#include "Model/Removal/RemoveDisplayAppItemFactory.h"
#include "Model/Removal/RemoveDisplayItemsContainer.h"
#include "Model/Removal/RemoverDisplayInfo.h"
#include "Model/Removal/SelectedFilesGroupsByRemoveStatus.h"
#include "Model/Removal/SelectedFilesGroupsByType.h"
#include "RecordingOutline.h"
#include "RemovalFixture.h"

#include <gtest/gtest.h>

namespace SelectedFilesGroupsTestFile {

using namespace RemovalFixture;
using namespace ExtensionDoubles;

namespace {

// Builds a row through the factory. Called without files it passes on nullopt, which is not the
// same as an empty list: rows made that way for whole applications still have sub-items, which
// later tests pick out and mark.
std::shared_ptr<RemoveDisplayAppItem> rowOf(const std::shared_ptr<AppsListEntry>& item,
    RemoveDisplayAppItemRemoveType type, std::optional<RemoveDisplayAppItemFactory::Dependencies> files = std::nullopt)
{
    const auto factory = RemoveDisplayAppItemFactory::init();
    factory->setItem(item);
    factory->setDependencies(std::move(files));
    factory->setType(type);
    return factory->createDisplayItem();
}

// Adds the rows in the order given. Some tests give them in another order than the screen should
// show, to tell sorting by kind from mere order of arrival.
std::shared_ptr<RemoverDisplayInfo> jobOf(std::initializer_list<std::shared_ptr<RemoveDisplayItem>> rows)
{
    auto job = RemoverDisplayInfo::init();
    for (const auto& row : rows)
        job->addRemoveDisplayItem(row);
    return job;
}

// Fills the groups from the job and returns the lines they draw, headers marked with "#". The
// groups stay filled, so the caller can then ask for the title, size and counts. Filling has to
// replace what was there: one object serves several jobs in a row, and the lines expected are
// those of the last job alone.
QStringList outlineByType(const std::shared_ptr<RemoverDisplayInfo>& job, SelectedFilesGroupsByType& groups)
{
    groups.addItemsFrom(job);
    RecordingOutline outline;
    groups.addTo(outline);
    return outline.lines;
}

QString titleOf(const SelectedFilesGroupsByType& groups)
{
    return groups.buildPurposeViewData()->purposeText();
}

using SelectedFilesGroupsTest = ScannedMacTest;

} // namespace

TEST_F(SelectedFilesGroupsTest, ASingleGroupHasNoHeaderAndTwoKindsTheirHeadersInOrder)
{
    SelectedFilesGroupsByType groups;
    const auto twoApps = jobOf({ rowOf(tallyho, RemoveDisplayAppItemRemoveTypeWholeApp),
        rowOf(marlin, RemoveDisplayAppItemRemoveTypeWholeApp) });
    EXPECT_EQ(text(outlineByType(twoApps, groups)), text({ "Tallyho", "Marlin" }));
    EXPECT_TRUE(groups.onlyOneGroup());
    EXPECT_EQ(groups.oneGroupItems().size(), 2u);
    EXPECT_EQ(titleOf(groups), "<b>2 Applications</b> Uninstalling");

    // The leftover is added first but expected last, so the order of the groups comes from the
    // kinds.
    const auto appAndLeftover = jobOf(
        { rowOf(gone, RemoveDisplayAppItemRemoveTypeFiles), rowOf(tallyho, RemoveDisplayAppItemRemoveTypeWholeApp) });
    const QString goneName = gone->displayName();
    EXPECT_EQ(text(outlineByType(appAndLeftover, groups)),
        text({ "# APPLICATIONS UNINSTALL", "Tallyho", "# REMAINS", goneName }));
    EXPECT_FALSE(groups.onlyOneGroup());
    EXPECT_TRUE(groups.hasRemains());
    // These items are offered for a single group only; with two groups the list is empty.
    EXPECT_TRUE(groups.oneGroupItems().empty());

    const auto tallyhoCaches = relatedFile(tallyho, fromHome(QStringLiteral("Library/Caches/com.tallyho.mac")));
    const auto agent = std::make_shared<TestExtension>(fromHome("Library/LaunchAgents/com.a.plist"), 700);
    const auto threeKinds = jobOf({ rowOf(gone, RemoveDisplayAppItemRemoveTypeFiles), agent->buildRemoveDisplayItem(),
        rowOf(tallyho, RemoveDisplayAppItemRemoveTypeFiles,
            RemoveDisplayAppItemFactory::Dependencies { tallyhoCaches }) });
    // Added as leftover, extension, application and shown the other way round. The header says
    // cleanup and not uninstall because this Tallyho row removes files and not the whole
    // application.
    EXPECT_EQ(text(outlineByType(threeKinds, groups)),
        text({ "# APPLICATIONS CLEANUP", "Tallyho", "# EXTENSIONS", "com.a.plist", "# REMAINS", goneName }));
    // Rows of one kind are counted by its name, as in "2 Applications" above; with mixed kinds the
    // title counts plain items.
    EXPECT_EQ(titleOf(groups), "<b>3 Items</b> Cleanup");
}

TEST_F(SelectedFilesGroupsTest, TheTitleNamesTheOneApplicationEscapedAndTheSizeOfTheJob)
{
    SelectedFilesGroupsByType groups;
    const auto job = jobOf({ rowOf(bolt, RemoveDisplayAppItemRemoveTypeWholeApp) });
    outlineByType(job, groups);
    const auto data = groups.buildPurposeViewData();
    // The title is markup, so the ampersand and the opening bracket in the name have to appear as
    // entities, or they would be read as part of it.
    EXPECT_EQ(data->purposeText(), "<b>Bolt &amp; &lt;Nut></b> Uninstalling");
    // An assertion, because the optional is dereferenced on the next lines.
    ASSERT_TRUE(data->selectedSize());
    EXPECT_EQ(*data->selectedSize(), job->calculateTotalSize());
    EXPECT_GT(*data->selectedSize(), 0u);
    // The check has not run: the size is not final yet.
    EXPECT_FALSE(data->isSizeCalculated());
    // No listener is needed for a check: its end shows in the job's own state, which the wait
    // below watches.
    job->checkPosibilityOfRemoveWithListener(nullptr);
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return job->isPossibleToRemove(); }, 30.0));
    // The groups were filled before the check ended, so they are filled again before the new view
    // data is asked for.
    outlineByType(job, groups);
    EXPECT_TRUE(groups.buildPurposeViewData()->isSizeCalculated());

    // Same application, but just its files go: the name stays and the last word changes.
    const auto cleanup = jobOf({ rowOf(bolt, RemoveDisplayAppItemRemoveTypeFiles) });
    outlineByType(cleanup, groups);
    EXPECT_EQ(titleOf(groups), "<b>Bolt &amp; &lt;Nut></b> Cleanup");
}

TEST_F(SelectedFilesGroupsTest, AnEmptyJobShowsNothingAndHasNoSize)
{
    SelectedFilesGroupsByType groups;
    const auto job = RemoverDisplayInfo::init();
    EXPECT_TRUE(outlineByType(job, groups).isEmpty());
    // No group at all is not one group. Likewise the size is absent and not 0 when there are no
    // rows.
    EXPECT_FALSE(groups.onlyOneGroup());
    EXPECT_FALSE(groups.selectedSize());
    EXPECT_FALSE(groups.buildPurposeViewData()->selectedSize());
}

TEST_F(SelectedFilesGroupsTest, ARelatedFileOnItsOwnIsShownInAGroupOfItsOwn)
{
    // After a try with errors an application row is taken apart, and its
    // files stand at the top level.
    const auto marlinRow = rowOf(marlin, RemoveDisplayAppItemRemoveTypeWholeApp);
    // Relies on the scan having found at least one file for Marlin, since front() needs an
    // element.
    const auto file = marlinRow->subItems().front();
    SelectedFilesGroupsByType groups;
    // As the only kind it gets no header; next to an application row, below, it stands under
    // "FILES".
    EXPECT_EQ(text(outlineByType(jobOf({ file }), groups)), text({ file->getCachedName() }));
    EXPECT_EQ(text(outlineByType(jobOf({ rowOf(tallyho, RemoveDisplayAppItemRemoveTypeWholeApp), file }), groups)),
        text({ "# APPLICATIONS UNINSTALL", "Tallyho", "# FILES", file->getCachedName() }));
    EXPECT_EQ(groups.files().size(), 1u);

    SelectedFilesGroupsByRemoveStatus status;
    status.setNotRemovedItemsGroupName("Not Removed Items");
    status.setRemovedItemsGroupName("Successfully Removed Items");
    status.addItemsFrom(jobOf({ file }));
    // A file outside an application row is sorted by its own state, and nothing has marked this
    // one as removed.
    EXPECT_EQ(status.notRemovedItems().size(), 1u);
}

TEST_F(SelectedFilesGroupsTest, ByRemovalStateTheRowsNotRemovedComeFirst)
{
    const auto tallyhoRow = rowOf(tallyho, RemoveDisplayAppItemRemoveTypeWholeApp);
    const auto marlinRow = rowOf(marlin, RemoveDisplayAppItemRemoveTypeWholeApp);
    const auto job = jobOf({ tallyhoRow, marlinRow });
    SelectedFilesGroupsByRemoveStatus status;
    status.setNotRemovedItemsGroupName("Removing Items");
    status.setRemovedItemsGroupName("Successfully Removed Items");
    // Sorts the same job anew at each call, so the lines show the state of the rows at that
    // moment.
    const auto shown = [&] {
        status.addItemsFrom(job);
        RecordingOutline outline;
        status.addTo(outline);
        return text(outline.lines);
    };
    // Unlike the grouping by kind, a single group keeps its header here. A group without rows
    // shows none, as the missing second header tells.
    EXPECT_EQ(shown(), text({ "# Removing Items", "Tallyho", "Marlin" }));
    for (const auto& sub : marlinRow->subItems())
        sub->setIsMarkedAsRemoved(true);
    // The row itself was not marked: it counts as removed because its parts are.
    EXPECT_TRUE(marlinRow->isMarkedAsRemoved());
    EXPECT_EQ(shown(), text({ "# Removing Items", "Tallyho", "# Successfully Removed Items", "Marlin" }));
    for (const auto& sub : tallyhoRow->subItems())
        sub->setIsMarkedAsRemoved(true);
    // Marlin was marked first, yet Tallyho stands above it: within a group the order is that of
    // the job, not that of removal.
    EXPECT_EQ(shown(), text({ "# Successfully Removed Items", "Tallyho", "Marlin" }));
}

} // namespace SelectedFilesGroupsTestFile
