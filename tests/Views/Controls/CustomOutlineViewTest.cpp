/*
 * Drives outline and table views as a user would, with keys, clicks and buttons in cells, and
 * checks rows, selection and scroll position. The outlines get their rows from a sample tree
 * controller whose groups are set before reloadData. Opening or closing a group may start an
 * animation, so several checks wait in the run loop for its end before they read the final state.
 */
#include <gtest/gtest.h>

#include "Platform/Dispatch/RunLoop.h"
#include "Platform/UI/AnimationDuration.h"
#include "Platform/UI/Widgets/TableRowView.h"
#include "Views/Controls/CustomOutlineView.h"
#include "Views/Controls/NSTableViewScrollTop.h"
#include "Views/Controls/TableviewNoEmptySelection.h"
#include "Views/Support/SampleTree.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

namespace CustomOutlineViewTestFile {

using Platform::OutlineItem;
using ViewsTestSupport::SampleTreeController;

namespace {

// The outline shown over that many sample groups of two items.
void showGroups(CustomOutlineView& outline, SampleTreeController& controller, int groups)
{
    // The roots are replaced before reloadData, which is what makes the outline take up the new
    // tree. Groups start collapsed, so the row number of a group equals its index.
    controller.roots = ViewsTestSupport::sampleGroups(groups, 2);
    outline.resize(200, 300);
    outline.show();
    outline.reloadData();
}

} // namespace

TEST(CustomOutlineView, ArrowsCollapseAndExpandTheSelectedItemAndTellIt)
{
    CustomOutlineView outline;
    SampleTreeController controller(outline);
    // Done by hand and not with showGroups, because the flag of the second root has to change
    // before the rows are loaded.
    controller.roots = ViewsTestSupport::sampleGroups(3, 2);
    controller.roots[1]->group = false; // selectable
    outline.resize(200, 300);
    outline.show();
    outline.reloadData();
    // Collects each report in order, so the final comparison catches a missing report, a repeated
    // one and a wrong order alike.
    QList<std::pair<QString, bool>> told;
    outline.setExpansionRecorder([&](const OutlineItem& item, bool expanded) {
        told.append({ SampleTreeController::nodeOf(item)->name, expanded });
    });
    outline.setFocus();
    // With the groups collapsed the rows are 0, 1 and 2, so row 1 is "Group 1". Opening it adds
    // rows below it only, and the selection stays at 1.
    outline.selectRow(1);
    QTest::keyClick(&outline, Qt::Key_Right);
    EXPECT_TRUE(outline.isItemExpanded(controller.itemNamed("Group 1")));
    EXPECT_EQ(outline.selectedRow(), 1);
    QTest::keyClick(&outline, Qt::Key_Left);
    // The collapse ends with its animation.
    ASSERT_TRUE(
        Platform::RunLoop::runUntil([&] { return !outline.isItemExpanded(controller.itemNamed("Group 1")); }, 30.0));
    EXPECT_EQ(outline.selectedRow(), 1);
    EXPECT_EQ(told, (QList<std::pair<QString, bool>> { { "Group 1", true }, { "Group 1", false } }));
    // Left on a collapsed item is the outline's own: nothing to collapse.
    QTest::keyClick(&outline, Qt::Key_Left);
    EXPECT_EQ(told.size(), 2);
    // No disclosure triangles.
    EXPECT_TRUE(outline.frameOfOutlineCellAtRow(1).isNull());
}

TEST(CustomOutlineView, AnExpandButtonInACellTogglesItsRow)
{
    CustomOutlineView outline;
    SampleTreeController controller(outline);
    showGroups(outline, controller, 2);
    // The button is made a child of the cell in row 1. expandButtonPressed receives nothing but
    // the button, so its place inside the cell is what tells the outline which row is meant.
    auto* button = new QPushButton(outline.viewAtColumn(0, 1));
    outline.expandButtonPressed(button);
    EXPECT_TRUE(outline.isItemExpanded(controller.itemNamed("Group 1")));
}

// The children's rows grow from nothing to their height as their parent
// opens, the rows below following, and shrink to nothing before they leave
// as it closes; without the animations' time it is all at once.
TEST(CustomOutlineView, GroupsOpenAndCloseWithAnAnimation)
{
    CustomOutlineView outline;
    SampleTreeController controller(outline);
    showGroups(outline, controller, 3);
    const OutlineItem group = controller.itemNamed("Group 1");
    // The lower edge of a row, used to check that neighbouring rows touch while heights are
    // changing.
    const auto bottomOf = [&](qsizetype row) { return outline.rectOfRow(row).y() + outline.rectOfRow(row).height(); };

    outline.setItem(group, true);
    ASSERT_TRUE(outline.isItemExpanded(group));
    ASSERT_TRUE(outline.isAnimatingExpansion());
    // The rows are now Group 0, Group 1, its two children at 2 and 3, and Group 2 at 4. They count
    // as present from the start of the animation, although the children have no height yet.
    ASSERT_EQ(outline.numberOfRows(), 5);
    EXPECT_EQ(outline.rectOfRow(2).height(), 0.0) << "the children start with no height";
    EXPECT_EQ(outline.rectOfRow(3).height(), 0.0);
    EXPECT_EQ(outline.rectOfRow(4).y(), bottomOf(1)) << "the next group follows right below";
    // The second argument limits the wait. An animation that never ends makes runUntil return
    // false and stops the test here.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !outline.isAnimatingExpansion(); }, 30.0));
    EXPECT_GT(outline.rectOfRow(2).height(), 0.0);
    EXPECT_EQ(outline.rectOfRow(4).y(), bottomOf(3));
    // Taken when the animation has finished, as the measure for the layout that reloadData must
    // reach at once further down.
    const double expandedBottom = bottomOf(4);

    outline.setItem(group, false);
    EXPECT_TRUE(outline.isItemExpanded(group)) << "until the rows are gone";
    // Closing runs in the opposite order to opening: the rows stay counted until the animation
    // ends, and only then does the number fall from 5 to 3.
    EXPECT_EQ(outline.numberOfRows(), 5);
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !outline.isAnimatingExpansion(); }, 30.0));
    EXPECT_FALSE(outline.isItemExpanded(group));
    EXPECT_EQ(outline.numberOfRows(), 3);

    // Another change of the rows ends an animation under way.
    outline.setItem(group, true);
    ASSERT_TRUE(outline.isAnimatingExpansion());
    outline.reloadData();
    EXPECT_FALSE(outline.isAnimatingExpansion());
    EXPECT_EQ(bottomOf(4), expandedBottom);

    // The factor is shared by the whole process, so it is set back to 1 at the end; otherwise
    // later tests would run without animations.
    Platform::AnimationDuration::setFactor(0);
    outline.setItem(group, false);
    EXPECT_FALSE(outline.isItemExpanded(group));
    EXPECT_EQ(outline.numberOfRows(), 3);
    Platform::AnimationDuration::setFactor(1);
}

TEST(TableviewNoEmptySelection, AClickBelowTheRowsKeepsTheSelection)
{
    // One object serves as data source and delegate for both tables. It is declared before them
    // and so outlives them.
    struct Rows : Platform::TableViewDataSource, Platform::TableViewDelegate {
        qsizetype numberOfRowsInTableView(Platform::TableView&) override { return 3; }
        QWidget* viewForTableColumn(Platform::TableView&, const QString&, qsizetype row) override
        {
            return new QLabel(QString("Row %1").arg(row));
        }
    } rows;
    TableviewNoEmptySelection table;
    table.setTableDataSource(&rows);
    table.setTableDelegate(&rows);
    table.resize(200, 300);
    table.show();
    table.reloadData();
    table.selectRow(1);
    // Three rows end well above y = 250 in this table of height 300, so the click meets empty
    // space. The click at y = 5 then shows that choosing another row still works.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, QPoint(50, 250));
    EXPECT_EQ(table.selectedRow(), 1);
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, QPoint(50, 5));
    EXPECT_EQ(table.selectedRow(), 0);

    // The plain table gets the same rows and the same click and loses its selection. This shows
    // that the subclass, and not the click position, keeps it.
    Platform::TableView plain;
    plain.setTableDataSource(&rows);
    plain.setTableDelegate(&rows);
    plain.resize(200, 300);
    plain.show();
    plain.reloadData();
    plain.selectRow(1);
    QTest::mouseClick(plain.viewport(), Qt::LeftButton, {}, QPoint(50, 250));
    EXPECT_EQ(plain.selectedRow(), -1);
}

TEST(NSTableViewScrollTop, TheRowEndsBelowAFloatingGroupRow)
{
    Platform::OutlineView outline;
    SampleTreeController controller(outline);
    // Enough rows follow Item 5.3 for it to reach the top; close to the end, the scroll bar would
    // stop at its maximum first.
    controller.roots = ViewsTestSupport::sampleGroups(20, 10);
    outline.resize(200, 200);
    outline.show();
    outline.reloadData();
    outline.expandItem(OutlineItem(), true);
    // An item has a row only while its group is open, so the tree is expanded before the lookup.
    const qsizetype row = outline.rowForItem(controller.itemNamed("Item 5.3"));
    NSTableViewScrollTop::scrollToMakeRowVisibleAtTop(outline, row);
    EXPECT_EQ(outline.verticalScrollBar()->value(), int(outline.rectOfRow(row).top()));

    outline.setFloatsGroupRows(true);
    // The row itself has not moved, but the target is now 24 less: a row with its top at 1000
    // gives a scroll value of 976, which leaves it just below the floating group.
    NSTableViewScrollTop::scrollToMakeRowVisibleAtTop(outline, row);
    // The group row of 24 points floats above it.
    EXPECT_EQ(outline.verticalScrollBar()->value(), int(outline.rectOfRow(row).top()) - 24);
}

} // namespace CustomOutlineViewTestFile
