/*
 * Checks how files are selected for removal in the related-files view, through the top button and
 * box, the group and file boxes, and the Return key. Each test shows an item, acts on a control,
 * and compares the remove state in the model with the images and titles on screen, so that the two
 * cannot drift apart. Alerts are answered by the test and their titles logged, which also shows
 * where no question may come. Questions arrive through the run loop, so tests wait for them before
 * they look.
 */
#include <gtest/gtest.h>

#include "Views/RelatedFiles/RelatedFilesFixture.h"

#include "Model/AppDependenciesSearch/AppDependencyGroup.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/UI/KeyCodes.h"
#include "Platform/UI/ModalRunner.h"
#include "Platform/UI/Widgets/Button.h"
#include "Views/Controls/CustomButton.h"
#include "Views/Details/AppDependenceCellView.h"
#include "Views/Details/AppDependenceHeaderCellView.h"
#include "Views/Details/DependenciesImageView.h"

#include <QTest>

namespace SelectionTestFile {

using Platform::OutlineItem;
using RelatedFilesFixture::RelatedFilesTest;

namespace {

// The image a check box shows now.
QString shownImage(const Platform::Button& button)
{
    // The image name stands for the state in these tests: checkbox0 for nothing selected,
    // checkbox1 for all and checkbox2 for a part.
    return (button.showsAlternate() ? button.alternateImage() : button.image()).name();
}

// Reads the model rather than the screen: 1 when everything is selected, 0 when nothing is, -1 for
// a part.
int64_t removeState(const std::shared_ptr<AppsListEntry>& item)
{
    return item->dependenciesContainer()->getRemoveState();
}

// Adds an answerer that logs alert titles, and lookups from a path to its cell, its group's header
// cell and its model item.
class SelectionTest : public RelatedFilesTest {
protected:
    void SetUp() override
    {
        RelatedFilesTest::SetUp();
        Platform::ModalRunner::setAlertAnswererForTesting([this](const Platform::Alert& alert) {
            // The title is logged first and the answer read from the member at that moment, so a
            // test can change it between two clicks.
            asked << alert.messageText;
            return answer;
        });
    }

    // Looks the cell up on each call, since the list may fill itself again between two steps. The
    // path must be in the list: callers use the result without a null check.
    AppDependenceCellView* fileCell(const QString& path)
    {
        return qobject_cast<AppDependenceCellView*>(outline().viewAtColumn(0, rowOfPath(path), true));
    }
    // Goes from the path to its row and item, from there to the parent group, and then to the cell
    // in the group's own row.
    AppDependenceHeaderCellView* headerOf(const QString& path)
    {
        const OutlineItem group = outline().parentForItem(itemAt(rowOfPath(path)));
        return qobject_cast<AppDependenceHeaderCellView*>(outline().viewAtColumn(0, outline().rowForItem(group), true));
    }
    std::shared_ptr<AppDependencyItem> file(const QString& path)
    {
        return itemAt(rowOfPath(path)).as<AppDependencyItem>();
    }

    // Set when the test object is constructed, before SetUp builds the Mac, so it is a path and no
    // proof that the file exists.
    const QString preferences = RemovalFixture::fromHome("Library/Preferences/com.tallyho.mac.plist");
    QStringList asked;
    std::optional<Platform::ModalRunner::AlertAnswer> answer;
};

} // namespace

TEST_F(SelectionTest, SelectAllSelectsEverythingAndThenReadsDeselectAllInBlue)
{
    show(tallyho);
    EXPECT_EQ(view->completeRemovalButton()->title(), QStringLiteral("Select All"));
    EXPECT_EQ(shownImage(*view->selectAllCheckbox()), QStringLiteral("checkbox0"));
    view->completeRemovalButton()->click();
    EXPECT_EQ(removeState(tallyho), 1);
    EXPECT_EQ(view->completeRemovalButton()->title(), QStringLiteral("Deselect All"));
    const QColor blue = view->completeRemovalButton()->style()->textColor.toQColor();
    // Each channel may be off by one, which leaves room for rounding when the colour becomes a
    // QColor.
    EXPECT_NEAR(blue.red(), 70, 1);
    EXPECT_NEAR(blue.green(), 141, 1);
    EXPECT_NEAR(blue.blue(), 214, 1);
    EXPECT_EQ(shownImage(*view->selectAllCheckbox()), QStringLiteral("checkbox1"));
    // One click has to show at all three levels: the top box, the group's header and the file's
    // own cell.
    EXPECT_EQ(shownImage(*headerOf(preferences)->checkbox()), QStringLiteral("checkbox1"));
    EXPECT_EQ(shownImage(*fileCell(preferences)->checkbox()), QStringLiteral("checkbox1"));
    ViewsTestSupport::saveScreenshot(*view, QStringLiteral("related-files-all-selected"));

    // The check box does the same: everything selected, so it deselects.
    view->selectAllCheckbox()->click();
    EXPECT_EQ(removeState(tallyho), 0);
    EXPECT_EQ(view->completeRemovalButton()->title(), QStringLiteral("Select All"));
    EXPECT_EQ(shownImage(*view->selectAllCheckbox()), QStringLiteral("checkbox0"));
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(SelectionTest, OneFileMakesTheTopBoxPartAndItsGroupWhole)
{
    show(tallyho);
    fileCell(preferences)->checkbox()->click();
    EXPECT_TRUE(file(preferences)->isSelectedForRemove());
    // The file is all its group holds, so the group reads whole, while the item has other files
    // left and reads -1.
    EXPECT_EQ(removeState(tallyho), -1);
    EXPECT_EQ(shownImage(*view->selectAllCheckbox()), QStringLiteral("checkbox2"));
    // The title changes only when everything is selected; a part still offers to select the rest.
    EXPECT_EQ(view->completeRemovalButton()->title(), QStringLiteral("Select All"));
    EXPECT_EQ(shownImage(*headerOf(preferences)->checkbox()), QStringLiteral("checkbox1"));
    EXPECT_EQ(shownImage(*fileCell(preferences)->checkbox()), QStringLiteral("checkbox1"));
    // The group's box deselects its whole group.
    headerOf(preferences)->checkbox()->click();
    EXPECT_FALSE(file(preferences)->isSelectedForRemove());
    EXPECT_EQ(shownImage(*view->selectAllCheckbox()), QStringLiteral("checkbox0"));
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(SelectionTest, ASharedFileAsksBeforeItsBoxSelectsItButReturnDoesNot)
{
    // The preferences file also belongs to Marlin, as when a scan finds a
    // file that two applications claim.
    const auto shared = RemovalFixture::relatedFile(tallyho, preferences);
    std::shared_ptr<AppDependencyGroup> group;
    // findGroup hands the group back through its first argument. Its name is needed to file the
    // item under the same group for Marlin.
    tallyho->getDependencies()->findGroup(group, shared);
    ASSERT_TRUE(shared && group);
    // The same object goes to both applications, not a copy, and that makes it shared. This
    // happens before Tallyho is shown, so its cells are made for a file that is already shared.
    ASSERT_TRUE(marlin->getDependencies()->addDependencyItem(shared, group->getName()));
    ASSERT_TRUE(shared->isShared());
    show(tallyho);

    answer = Platform::ModalRunner::AlertAnswer::clicking(QStringLiteral("Cancel"));
    fileCell(preferences)->checkbox()->click();
    // The click returns before the question is asked. Settling afterwards lets the answer take
    // effect.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !asked.isEmpty(); }, 30));
    settle();
    EXPECT_EQ(asked, QStringList { QStringLiteral("Confirm the selection of common Service Files") });
    EXPECT_FALSE(shared->isSelectedForRemove());
    // A cancelled click must leave the box unticked on screen too, not only in the model.
    EXPECT_EQ(shownImage(*fileCell(preferences)->checkbox()), QStringLiteral("checkbox0"));

    answer = Platform::ModalRunner::AlertAnswer::clicking(QStringLiteral("Select"));
    fileCell(preferences)->checkbox()->click();
    // Waits for the selection and not for an alert, because the log already holds the title from
    // the cancelled try.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return shared->isSelectedForRemove(); }, 30));
    EXPECT_EQ(asked.size(), 2);

    // Return toggles the selected row's file, shared or not, without asking.
    outline().selectRow(rowOfPath(preferences));
    focusOutline();
    // The file was selected through the alert just now, so the first Return deselects it and the
    // second selects it again, each within the key press.
    QTest::keyClick(&outline(), Qt::Key_Return);
    EXPECT_FALSE(shared->isSelectedForRemove());
    QTest::keyClick(&outline(), Qt::Key_Return);
    EXPECT_TRUE(shared->isSelectedForRemove());
    // Toggling must keep the row and the focus, or the next Return would go elsewhere.
    EXPECT_EQ(outline().selectedRow(), rowOfPath(preferences));
    EXPECT_TRUE(outline().hasFocus());
    settle();
    // Settled first, so that a late question would be counted too. The two are those of the
    // clicks.
    EXPECT_EQ(asked.size(), 2);
}

TEST_F(SelectionTest, ReturnOnAGroupSelectsAPartlySelectedOneWholeAndDeselectsAWholeOne)
{
    show(pier);
    // The suite's executables hold its two applications.
    qsizetype groupRow = -1;
    for (qsizetype row = 0; row < outline().numberOfRows(); ++row) {
        const auto group = itemAt(row).as<AppDependencyGroup>();
        // The group is known by its count of two, and the row stays -1 if no group matches.
        if (group && group->getCountOfItems() == 2)
            groupRow = row;
    }
    ASSERT_GE(groupRow, 0);
    const auto group = itemAt(groupRow).as<AppDependencyGroup>();
    // Selects one of the two in the model directly, which gives -1 without a click in the view.
    group->getItemWithIndex(0)->setSelection(true);
    ASSERT_EQ(group->getRemoveState(), -1);
    auto* header = qobject_cast<AppDependenceHeaderCellView*>(outline().viewAtColumn(0, groupRow, true));
    EXPECT_EQ(shownImage(*header->checkbox()), QStringLiteral("checkbox2"));

    outline().selectRow(groupRow);
    focusOutline();
    QTest::keyClick(&outline(), Qt::Key_Return);
    // A partly selected group goes from -1 to 1, not to 0; only a whole one is cleared by the next
    // Return.
    EXPECT_EQ(group->getRemoveState(), 1);
    QTest::keyClick(&outline(), Qt::Key_Return);
    EXPECT_EQ(group->getRemoveState(), 0);
    // Other keys do nothing to the selection.
    QTest::keyClick(&outline(), Qt::Key_Space);
    QTest::keyClick(&outline(), Qt::Key_A);
    EXPECT_EQ(group->getRemoveState(), 0);
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(SelectionTest, SelectServiceFilesIsForApplicationsThatHaveThem)
{
    show(tallyho);
    auto* reset = view->applicationResetButton();
    EXPECT_FALSE(reset->isHidden());
    EXPECT_TRUE(reset->isEnabled());
    EXPECT_FALSE(view->backToScanResultsButton()->isHidden());
    // Everything is selected first, so the reset has to let files go as well as keep others
    // selected.
    view->completeRemovalButton()->click();
    reset->click();
    // Service files selected, what the application needs to run let go.
    tallyho->getDependencies()->iterateAllDependencyGroupsWithBlock(
        [](const std::shared_ptr<AppDependencyGroup>& group) {
            // Expects 0 for a group needed for execution and 1 for the others. The streamed name
            // tells which group failed.
            EXPECT_EQ(group->getRemoveState(), AppDependencyGroup::IsGroupNeedForExecution(group->getName()) ? 0 : 1)
                << group->getName().toStdString();
        });

    // Pier Paint has nothing but its executable.
    std::shared_ptr<AppsListEntry> paint;
    for (const auto& child : pier->childrenCopy()) {
        if (child->displayName() == QStringLiteral("Pier Paint"))
            paint = child;
    }
    ASSERT_NE(paint, nullptr);
    show(paint);
    EXPECT_FALSE(reset->isHidden());
    // For an application without service files the button stays in place but is disabled, and its
    // image is dimmed to half.
    EXPECT_FALSE(reset->isEnabled());
    EXPECT_EQ(view->applicationResetImage()->alphaValue(), 0.5);

    // A leftover has neither the reset nor the way back to the overview.
    show(gone, true);
    EXPECT_TRUE(reset->isHidden());
    EXPECT_TRUE(view->applicationResetImage()->isHidden());
    EXPECT_TRUE(view->backToScanResultsButton()->isHidden());
    // Selecting everything still works for a leftover; only the two application controls are gone.
    EXPECT_TRUE(view->completeRemovalButton()->isEnabled());

    // Nothing shown: nothing to select.
    show(nullptr);
    EXPECT_EQ(outline().numberOfRows(), 0);
    EXPECT_FALSE(view->completeRemovalButton()->isEnabled());
    EXPECT_EQ(view->selectAllCheckbox()->alphaValue(), 0.5);
    EXPECT_EQ(view->completeRemovalImage()->alphaValue(), 0.5);
}

TEST_F(SelectionTest, FilesThatVanishedAreDroppedWhenTheItemIsShown)
{
    const QString caches = RemovalFixture::fromHome("Library/Caches/com.tallyho.mac");
    show(tallyho);
    // The folder must be listed at first, or its absence later would prove nothing.
    ASSERT_GE(rowOfPath(caches), 0);
    // Showing another item makes the later return to Tallyho a new showing, which is when vanished
    // files are dropped.
    show(marlin);
    ASSERT_TRUE(Platform::FileManager::defaultManager().removeItemAtPath(caches));
    show(tallyho);
    EXPECT_EQ(rowOfPath(caches), -1);
    // Only the vanished path goes; a file still on disk keeps its row.
    EXPECT_GE(rowOfPath(preferences), 0);
}

TEST_F(SelectionTest, SelectingASuiteWhoseFolderMustStaySaysSoAndCanShowTheFolder)
{
    // The related-files view asks through the screen's one gate.
    EXPECT_EQ(view->alertManager(), screen->concurrentSelectionAlertManager());
    const QString alertTitle = QStringLiteral("Only the folder’s items will be selected");

    // A suite whose folder can go whole is selected without a word.
    show(pier);
    ASSERT_TRUE(pier->canRemoveCombinedPath());
    view->completeRemovalButton()->click();
    settle();
    EXPECT_EQ(removeState(pier), 1);
    EXPECT_TRUE(asked.isEmpty());
    // Empties the selection, so the next click on this button selects again.
    view->completeRemovalButton()->click();
    ASSERT_EQ(removeState(pier), 0);

    // With one of its applications on the skip list the folder stays.
    pier->addSkipPath(RemovalFixture::kSuite + QStringLiteral("/Pier Draw.app"));
    ASSERT_FALSE(pier->canRemoveCombinedPath());
    struct Case {
        const char* button;
        bool revealsFolder;
    };
    // Each pass clears both logs at its start and the selection at its end, so the second does not
    // depend on the first.
    for (const Case& c : { Case { "OK", false }, Case { "Show in Finder", true } }) {
        SCOPED_TRACE(c.button);
        asked.clear();
        opener->revealed.clear();
        answer = Platform::ModalRunner::AlertAnswer::clicking(QString::fromUtf8(c.button));
        view->completeRemovalButton()->click();
        ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !asked.isEmpty(); }, 30));
        settle();
        EXPECT_EQ(asked, QStringList { alertTitle });
        // Checked as not 0 because a part (-1) counts as well as the whole (1).
        EXPECT_NE(removeState(pier), 0) << "the folder's items stay selected whatever the answer";
        EXPECT_EQ(opener->revealed,
            c.revealsFolder ? QList<QUrl> { QUrl::fromLocalFile(RemovalFixture::kSuite) } : QList<QUrl> {});
        view->completeRemovalButton()->click();
        // With files still selected, the next pass would start by deselecting and would wait for a
        // question in vain.
        ASSERT_EQ(removeState(pier), 0);
    }

    // Deselecting never asks.
    asked.clear();
    // The first click selects and asks once, with the answer left from the last pass. The second
    // deselects, so the log must stay at one.
    view->completeRemovalButton()->click();
    settle();
    view->completeRemovalButton()->click();
    settle();
    EXPECT_EQ(asked.size(), 1);
}

} // namespace SelectionTestFile
