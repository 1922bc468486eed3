#include <gtest/gtest.h>

#include "Platform/UI/Widgets/TableRowView.h"
#include "Views/Controls/CustomOutlineView.h"
#include "Views/Controls/NSTableViewScrollTop.h"
#include "Views/Controls/TableviewNoEmptySelection.h"
#include "Views/Support/SampleTree.h"

#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using Platform::OutlineItem;
using ViewsTestSupport::SampleTreeController;

TEST(CustomOutlineView, ArrowsCollapseAndExpandTheSelectedItemAndTellIt)
{
    CustomOutlineView outline;
    SampleTreeController controller(outline);
    controller.roots = ViewsTestSupport::sampleGroups(3, 2);
    controller.roots[1]->group = false; // selectable
    outline.resize(200, 300);
    outline.show();
    outline.reloadData();
    QList<std::pair<QString, bool>> told;
    outline.setExpansionRecorder([&](const OutlineItem& item, bool expanded) {
        told.append({ SampleTreeController::nodeOf(item)->name, expanded });
    });
    outline.setFocus();
    outline.selectRow(1);
    QTest::keyClick(&outline, Qt::Key_Right);
    EXPECT_TRUE(outline.isItemExpanded(controller.itemNamed("Group 1")));
    EXPECT_EQ(outline.selectedRow(), 1);
    QTest::keyClick(&outline, Qt::Key_Left);
    EXPECT_FALSE(outline.isItemExpanded(controller.itemNamed("Group 1")));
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
    controller.roots = ViewsTestSupport::sampleGroups(2, 2);
    outline.resize(200, 300);
    outline.show();
    outline.reloadData();
    auto* button = new QPushButton(outline.viewAtColumn(0, 1));
    outline.expandButtonPressed(button);
    EXPECT_TRUE(outline.isItemExpanded(controller.itemNamed("Group 1")));
}

TEST(TableviewNoEmptySelection, AClickBelowTheRowsKeepsTheSelection)
{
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
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, QPoint(50, 250));
    EXPECT_EQ(table.selectedRow(), 1);
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, QPoint(50, 5));
    EXPECT_EQ(table.selectedRow(), 0);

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
    controller.roots = ViewsTestSupport::sampleGroups(20, 10);
    outline.resize(200, 200);
    outline.show();
    outline.reloadData();
    outline.expandItem(OutlineItem(), true);
    const qsizetype row = outline.rowForItem(controller.itemNamed("Item 5.3"));
    NSTableViewScrollTop::scrollToMakeRowVisibleAtTop(outline, row);
    EXPECT_EQ(outline.verticalScrollBar()->value(), int(outline.rectOfRow(row).top()));

    outline.setFloatsGroupRows(true);
    NSTableViewScrollTop::scrollToMakeRowVisibleAtTop(outline, row);
    // The group row of 24 points floats above it.
    EXPECT_EQ(outline.verticalScrollBar()->value(), int(outline.rectOfRow(row).top()) - 24);
}
