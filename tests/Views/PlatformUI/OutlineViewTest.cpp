/*
 * Runs an OutlineView against a SampleTreeController and checks its rows, geometry, view reuse,
 * selection, input, animation and painting. The controller holds the tree in roots and keeps a
 * record of what the outline asks and reports, such as didExpand, didCollapse, cellRequests and
 * selectionChanges, which the tests compare. A change to the tree is followed by a reload before
 * the outline is checked again. Many of the numbers rest on two row heights: 24 points for a group
 * row and 22 for an item row.
 */
#include <gtest/gtest.h>

#include "Platform/Dispatch/RunLoop.h"
#include "Platform/UI/AnimationDuration.h"
#include "Platform/UI/Widgets/OutlineView.h"
#include "Platform/UI/Widgets/TableRowView.h"
#include "Views/Support/SampleTree.h"
#include "Views/Support/Screenshot.h"

#include <QPainter>
#include <QScopeGuard>

#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

namespace OutlineViewTestFile {

using Platform::OutlineItem;
using Platform::OutlineView;
using ViewsTestSupport::SampleTreeController;

namespace {

// An outline of `groups` group rows of `perGroup` items, 400 points high.
struct Fixture {
    // Leaves the outline shown with its top level alone: there are as many rows as groups, since
    // reloadData opens nothing by itself.
    explicit Fixture(int groups = 5, int perGroup = 4)
        : controller(outline)
    {
        controller.roots = ViewsTestSupport::sampleGroups(groups, perGroup);
        outline.resize(300, 400);
        outline.show();
        outline.reloadData();
    }
    // Members are built in the order they are declared, so the outline has to stand before the
    // controller that is constructed from it; it is also destroyed after it.
    OutlineView outline;
    SampleTreeController controller;

    // The node is used without a check, so the row has to be one the outline has.
    QString nameAt(qsizetype row) const { return SampleTreeController::nodeOf(outline.itemAtRow(row))->name; }
    // rectOfRow counts from the top of all rows, however far the outline is scrolled, while mouse
    // events count from the top of the viewport; the scroll bar's value is the difference.
    QPoint pointOfRow(qsizetype row) const
    {
        const QRectF rect = outline.rectOfRow(row);
        return QPoint(100, int(rect.center().y()) - outline.verticalScrollBar()->value());
    }
};

} // namespace

TEST(OutlineView, ShowsTheTopLevelAndExpandsOnRequest)
{
    Fixture f;
    EXPECT_EQ(f.outline.numberOfRows(), 5);
    EXPECT_TRUE(f.outline.isGroupRow(0));
    EXPECT_TRUE(f.outline.expandItem(f.controller.itemNamed("Group 1")));
    // Five groups and the four items of Group 1, which take rows 2 to 5 right below their group at
    // row 1.
    EXPECT_EQ(f.outline.numberOfRows(), 9);
    EXPECT_EQ(f.nameAt(2), "Item 1.0");
    EXPECT_EQ(f.outline.levelForRow(2), 1);
    EXPECT_EQ(f.outline.parentForItem(f.outline.itemAtRow(2)), f.controller.itemNamed("Group 1"));
    EXPECT_EQ(f.controller.didExpand, QStringList { "Group 1" });
    // Row geometry follows the delegate's heights.
    EXPECT_EQ(f.outline.rectOfRow(2).top(), 24 + 24);
    EXPECT_EQ(f.outline.rowAtPoint(QPointF(5, 48)), 2);
    // A row owns its top edge but not its bottom one: row 1 covers 24 up to 48, so 47.9 is still
    // in it while 48 belongs to row 2. All nine rows end at 5 * 24 + 4 * 22 = 208, so 10000 hits
    // none and gives -1.
    EXPECT_EQ(f.outline.rowAtPoint(QPointF(5, 47.9)), 1);
    EXPECT_EQ(f.outline.rowAtPoint(QPointF(5, 10000)), -1);
    // The rectangle reaches from 30 to 60. Row 1 lies at 24 to 48 and row 2 at 48 to 70, so both
    // count although neither is covered whole.
    EXPECT_EQ(f.outline.rowsInRect(QRectF(0, 30, 10, 30)), QList<qsizetype>({ 1, 2 }));
}

TEST(OutlineView, RemembersExpansionAcrossReloadsAndForgetsItemsThatAreGone)
{
    Fixture f;
    f.outline.expandItem(f.controller.itemNamed("Group 2"));
    f.outline.reloadData();
    EXPECT_TRUE(f.outline.isItemExpanded(f.controller.itemNamed("Group 2")));
    EXPECT_EQ(f.outline.numberOfRows(), 9);

    // New objects are new items, whatever their names.
    f.controller.roots = ViewsTestSupport::sampleGroups(5, 4);
    f.outline.reloadData();
    EXPECT_EQ(f.outline.numberOfRows(), 5);
    EXPECT_FALSE(f.outline.isItemExpanded(f.controller.itemNamed("Group 2")));

    // A collapsed parent keeps the expansion of its children for later.
    auto inner = std::make_shared<ViewsTestSupport::SampleNode>();
    inner->name = "Inner";
    auto leaf = std::make_shared<ViewsTestSupport::SampleNode>();
    leaf->name = "Leaf";
    inner->children.push_back(leaf);
    f.controller.find("Group 0")->children.push_back(inner);
    f.outline.reloadData();
    // The flag opens the descendants too, so Inner is expanded along with Group 0.
    f.outline.expandItem(f.controller.itemNamed("Group 0"), true);
    EXPECT_TRUE(f.outline.isItemExpanded(OutlineItem::of(inner)));
    f.outline.collapseItem(f.controller.itemNamed("Group 0"));
    f.outline.expandItem(f.controller.itemNamed("Group 0"));
    // Group 0 is opened here without the flag, so Leaf can only have a row if Inner kept its own
    // expansion while its parent was closed.
    EXPECT_GE(f.outline.rowForItem(f.controller.itemNamed("Leaf")), 0);
}

TEST(OutlineView, AsksBeforeExpandingAndCollapsing)
{
    Fixture f;
    f.controller.refusedExpansion = { "Group 3" };
    // An empty item with the flag means the whole tree. The answer is true although Group 3
    // refuses, whereas asking for Group 3 alone, below, gives false.
    EXPECT_TRUE(f.outline.expandItem(OutlineItem(), true));
    EXPECT_FALSE(f.outline.isItemExpanded(f.controller.itemNamed("Group 3")));
    EXPECT_TRUE(f.outline.isItemExpanded(f.controller.itemNamed("Group 4")));
    // All five groups keep their rows, and the four that opened add four items each: 21 rows.
    EXPECT_EQ(f.outline.numberOfRows(), 5 + 4 * 4);
    EXPECT_FALSE(f.outline.expandItem(f.controller.itemNamed("Group 3")));

    f.controller.refusedCollapse = { "Group 1" };
    EXPECT_FALSE(f.outline.collapseItem(f.controller.itemNamed("Group 1")));
    EXPECT_TRUE(f.outline.isItemExpanded(f.controller.itemNamed("Group 1")));
    EXPECT_TRUE(f.outline.collapseItem(f.controller.itemNamed("Group 0")));
    // The refused collapse of Group 1 leaves no entry; only a collapse that took place is
    // reported.
    EXPECT_EQ(f.controller.didCollapse, QStringList { "Group 0" });
}

TEST(OutlineView, OnlyRowsOnScreenHaveViewsAndViewsAreReused)
{
    Fixture f(500, 20); // 10,500 rows once expanded
    f.outline.expandItem(OutlineItem(), true);
    ASSERT_EQ(f.outline.numberOfRows(), 500 * 21);
    // An upper bound for the rows in 400 points, taken with the smaller row height: 400 / 22 is 18
    // in whole numbers, and 2 more allow for rows cut off at the top and the bottom, which makes
    // 20. The limit then adds RowMargin rows on either side and one to spare.
    const int visible = 400 / 22 + 2;
    const int limit = visible + 2 * OutlineView::RowMargin + 1;
    EXPECT_LE(f.outline.materializedRowCount(), limit);
    // 173 is a multiple of neither row height, so the steps stop at changing offsets within a row
    // instead of meeting row edges each time.
    for (int y = 0; y < f.outline.verticalScrollBar()->maximum(); y += 173) {
        f.outline.scrollToPoint(y);
        EXPECT_LE(f.outline.materializedRowCount(), limit);
    }
    // Row views and the two kinds of cell each come from their own pool:
    // however far it scrolled, no more of each than one screenful was made.
    const qsizetype made = f.outline.createdViewCount();
    EXPECT_LE(made, 3 * (limit + 1));
    f.outline.reloadData();
    f.outline.scrollToPoint(0);
    // Both the reload and the jump back to the top have to be served from the views already made,
    // so the count may not move at all.
    EXPECT_EQ(f.outline.createdViewCount(), made);
}

TEST(OutlineView, AReloadKeepsTheViewsOnScreenAndEachShowsItsNewRow)
{
    Fixture f(5, 4);
    f.outline.expandItem(OutlineItem(), true);
    const auto labelAt = [&](qsizetype row) { return qobject_cast<QLabel*>(f.outline.viewAtColumn(0, row)); };
    QList<QWidget*> rowViews;
    // The 25 rows are 5 * 24 + 20 * 22 = 560 points high in an outline of 400, so rows near the
    // end may have no view and are left out.
    for (qsizetype row = 0; row < f.outline.numberOfRows(); ++row) {
        if (QWidget* rowView = f.outline.rowViewAtRow(row))
            rowViews << rowView;
    }
    const qsizetype made = f.outline.createdViewCount();

    // Other items in the same places: the views there were, each with its
    // row's name, no row view hidden in between.
    f.controller.roots = ViewsTestSupport::sampleGroups(5, 4);
    for (const auto& group : f.controller.roots) {
        for (const auto& leaf : group->children)
            leaf->name = "New " + leaf->name;
    }
    int hidden = 0;
    // Watches the row views for hide events. Returning false passes each event on, so counting
    // changes nothing about how the views behave.
    struct HideCounter : QObject {
        int* count;
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::Hide)
                ++*count;
            return false;
        }
    } counter;
    // The filter writes through this pointer, so it has to be set before the filter is installed
    // on the first view.
    counter.count = &hidden;
    for (QWidget* rowView : rowViews)
        rowView->installEventFilter(&counter);
    // The groups are new objects whose expansion the outline cannot know, so they are named here;
    // a plain reload would leave five closed groups and nothing to compare the old item views
    // with.
    f.outline.reloadDataExpanding(
        { f.controller.itemNamed("Group 0"), f.controller.itemNamed("Group 1"), f.controller.itemNamed("Group 2"),
            f.controller.itemNamed("Group 3"), f.controller.itemNamed("Group 4") });
    EXPECT_EQ(hidden, 0);
    EXPECT_EQ(f.outline.createdViewCount(), made);
    for (qsizetype row = 0; row < f.outline.numberOfRows(); ++row) {
        QLabel* label = labelAt(row);
        if (!label)
            continue;
        EXPECT_EQ(label->text(), f.nameAt(row));
        EXPECT_TRUE(label->isVisible());
    }

    // Fewer rows: what no row took again is hidden.
    f.controller.roots.resize(1);
    f.outline.reloadData();
    int shown = 0;
    // Finds the labels at every depth below the viewport, the unused ones among them, and counts
    // those that can be seen. Group 0 is the same object as before the resize and stays open, so
    // one group row and four items remain.
    for (const QLabel* cell : f.outline.viewport()->findChildren<QLabel*>())
        shown += cell->isVisible() ? 1 : 0;
    EXPECT_EQ(shown, f.outline.numberOfRows());
    for (qsizetype row = 0; row < f.outline.numberOfRows(); ++row)
        EXPECT_EQ(labelAt(row)->text(), f.nameAt(row));
}

TEST(OutlineView, AHiddenOutlineMakesItsViewsWhenShownOrAskedFor)
{
    Fixture f(5, 4);
    f.outline.hide();
    // The fixture has already laid out its rows while shown, so later counts are taken relative to
    // this number.
    const int requests = f.controller.cellRequests;
    f.controller.roots = ViewsTestSupport::sampleGroups(6, 4);
    f.outline.reloadDataExpanding({ f.controller.itemNamed("Group 5") }, true);
    // Scrolling a hidden outline must not make it lay out rows either; the unchanged request count
    // below covers this as well as the reload.
    f.outline.scrollToPoint(0);
    EXPECT_EQ(f.outline.numberOfRows(), 6 + 4);
    // One reload in the fixture and one here; hiding and scrolling add none.
    EXPECT_EQ(f.outline.reloadCount(), 2);
    EXPECT_EQ(f.controller.didExpand, QStringList { "Group 5" });
    EXPECT_EQ(f.controller.cellRequests, requests);

    // Asked for a row's views, it lays its rows out as if shown.
    auto* label = qobject_cast<QLabel*>(f.outline.viewAtColumn(0, 6));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), "Item 5.0");
    // Six groups and four items are 6 * 24 + 4 * 22 = 232 points high. They all fit into 400, so
    // asking for one row gives all ten their views, with one cell request each.
    EXPECT_EQ(f.outline.materializedRowCount(), 10);
    EXPECT_EQ(f.controller.cellRequests, requests + 10);

    // Rows changed while hidden get their views once it shows.
    f.controller.roots.resize(2);
    f.outline.reloadData();
    EXPECT_EQ(f.controller.cellRequests, requests + 10);
    f.outline.show();
    // The reload while hidden asked for nothing. Showing the outline asks once for each of the two
    // groups left, which takes the count from 10 to 12.
    EXPECT_EQ(f.controller.cellRequests, requests + 12);
    EXPECT_EQ(f.outline.materializedRowCount(), 2);
    EXPECT_EQ(qobject_cast<QLabel*>(f.outline.viewAtColumn(0, 1))->text(), "Group 1");
    EXPECT_TRUE(f.outline.viewAtColumn(0, 1)->isVisible());
}

// Views made ahead stay hidden, also when the outline shows, until rows
// take them; a first layout takes them rather than making its own.
TEST(OutlineView, ViewsMadeAheadAreTakenByTheFirstLayout)
{
    OutlineView outline;
    SampleTreeController controller(outline);
    outline.resize(300, 400);
    for (int made = 0; made < 5; ++made)
        outline.makeViewAhead(QStringLiteral("GroupCell"));
    // No factory of that name: nothing.
    outline.makeViewAhead(QStringLiteral("Unknown"));
    // Only direct children are listed: no row has taken these views yet, so they sit in the
    // viewport itself.
    const QList<QLabel*> ahead = outline.viewport()->findChildren<QLabel*>(Qt::FindDirectChildrenOnly);
    ASSERT_EQ(ahead.size(), 5);
    // The tree is filled only after this, so no row is there to take a view, and a visible one
    // could only have been shown along with the outline.
    outline.show();
    for (const QLabel* view : ahead)
        EXPECT_FALSE(view->isVisible());

    controller.roots = ViewsTestSupport::sampleGroups(3, 2);
    outline.reloadData();
    ASSERT_EQ(outline.numberOfRows(), 3);
    int shown = 0;
    for (const QLabel* view : ahead)
        shown += view->isVisible() ? 1 : 0;
    // Three closed groups take three of the five views; the other two have to stay hidden.
    EXPECT_EQ(shown, 3);
    for (qsizetype row = 0; row < outline.numberOfRows(); ++row) {
        auto* cell = qobject_cast<QLabel*>(outline.viewAtColumn(0, row));
        EXPECT_TRUE(ahead.contains(cell)) << row;
        EXPECT_EQ(cell->text(), QStringLiteral("Group %1").arg(row));
    }
    // This search goes to every depth, because a view that was taken may now sit inside a row
    // view. Still five in all means that the layout made none of its own.
    EXPECT_EQ(outline.viewport()->findChildren<QLabel*>().size(), 5);
}

TEST(OutlineView, RowViewsKnowTheirSelectionAndTheNextRowsSelection)
{
    Fixture f;
    f.outline.expandItem(OutlineItem(), true);
    // Row 3 is Item 0.2, with Item 0.1 above it and Item 0.3 below, so both neighbours belong to
    // the same group.
    f.outline.selectRow(3);
    EXPECT_EQ(f.controller.selectionChanges, 1);
    EXPECT_TRUE(f.outline.rowViewAtRow(3)->isSelected());
    EXPECT_TRUE(f.outline.rowViewAtRow(2)->isNextRowSelected());
    EXPECT_TRUE(f.outline.rowViewAtRow(4)->isPreviousRowSelected());
    EXPECT_FALSE(f.outline.rowViewAtRow(4)->isNextRowSelected());
    EXPECT_TRUE(f.outline.rowViewAtRow(0)->isGroupRowStyle());

    // Collapsing the selected row's group takes the selection away.
    f.outline.collapseItem(f.controller.itemNamed("Group 0"));
    EXPECT_EQ(f.outline.selectedRow(), -1);
    // Losing the selection counts as a change too, the second after selectRow.
    EXPECT_EQ(f.controller.selectionChanges, 2);
    // A selected item keeps its selection when rows above it move.
    f.outline.selectRow(f.outline.rowForItem(f.controller.itemNamed("Item 2.1")));
    // Item 2.1 is at row 8 while Group 0 is closed. Opening that group puts four rows above it, so
    // the selection has to move to row 12 to stay with its item.
    f.outline.expandItem(f.controller.itemNamed("Group 0"));
    EXPECT_EQ(f.nameAt(f.outline.selectedRow()), "Item 2.1");
}

TEST(OutlineView, ClicksDoubleClicksAndKeys)
{
    Fixture f(3, 3);
    f.outline.expandItem(OutlineItem(), true);
    f.controller.unselectable = { "Item 0.1" };
    int clicks = 0;
    int doubleClicks = 0;
    // No row has the number -2, and it also differs from the -1 that stands for no row, so an
    // action that never ran shows up in the check.
    qsizetype doubleClicked = -2;
    f.outline.setAction([&] { ++clicks; });
    f.outline.setDoubleAction([&] {
        ++doubleClicks;
        doubleClicked = f.outline.clickedRow();
    });
    QTest::mouseClick(f.outline.viewport(), Qt::LeftButton, {}, f.pointOfRow(1));
    EXPECT_EQ(f.outline.selectedRow(), 1);
    EXPECT_EQ(f.outline.clickedRow(), 1);
    EXPECT_EQ(clicks, 1);
    QTest::mouseDClick(f.outline.viewport(), Qt::LeftButton, {}, f.pointOfRow(3));
    EXPECT_EQ(doubleClicks, 1);
    EXPECT_EQ(doubleClicked, 3);

    // A group row is not selected by a click; Down skips what may not be
    // selected.
    f.outline.selectRow(1);
    QTest::mouseClick(f.outline.viewport(), Qt::LeftButton, {}, f.pointOfRow(0));
    EXPECT_EQ(f.outline.selectedRow(), 1);
    f.outline.setFocus();
    // From Item 0.0 at row 1, Down passes the unselectable Item 0.1 and stops at row 3. The next
    // Down passes the row of Group 1 at row 4 and stops at row 5, and Up goes back over that group
    // in the same way.
    QTest::keyClick(&f.outline, Qt::Key_Down);
    EXPECT_EQ(f.nameAt(f.outline.selectedRow()), "Item 0.2");
    QTest::keyClick(&f.outline, Qt::Key_Down);
    EXPECT_EQ(f.nameAt(f.outline.selectedRow()), "Item 1.0");
    QTest::keyClick(&f.outline, Qt::Key_Up);
    EXPECT_EQ(f.nameAt(f.outline.selectedRow()), "Item 0.2");

    // Keys the outline has nothing to do with go on to its parent.
    QWidget parent;
    auto* layout = new QVBoxLayout(&parent);
    // Stands in for the outline's parent and notes the keys that reach it. Qt hands a key event on
    // to the parent widget when the focused widget ignores it.
    struct KeyCatcher : QWidget {
        QList<int> keys;
        void keyPressEvent(QKeyEvent* event) override { keys << event->key(); }
    };
    auto* catcher = new KeyCatcher;
    layout->addWidget(catcher);
    auto* inner = new QVBoxLayout(catcher);
    f.outline.setParent(catcher);
    inner->addWidget(&f.outline);
    parent.show();
    f.outline.setFocus();
    QTest::keyClick(&f.outline, Qt::Key_Return);
    QTest::keyClick(&f.outline, Qt::Key_Space);
    EXPECT_EQ(catcher->keys, QList<int>({ Qt::Key_Return, Qt::Key_Space }));
    // The outline is a member of the fixture, but a Qt parent deletes its children. It has to be
    // taken out before the local parent goes and deletes the catcher with everything in it.
    f.outline.setParent(nullptr);
}

// A click on an item's disclosure triangle opens and closes it animated, as
// the Mac's outline does: the children's rows grow from no height, and
// shrink to none before they leave. A click while they move goes on from
// where that animation ends; the triangle selects nothing.
TEST(OutlineView, TheDisclosureTriangleOpensAndClosesItsItemAnimated)
{
    // The factor is shared by the whole process. The guard reads it before the next line changes
    // it and puts it back on every way out, also when an ASSERT ends the test early.
    const auto restoreFactor
        = qScopeGuard([factor = Platform::AnimationDuration::factor()] { Platform::AnimationDuration::setFactor(factor); });
    Platform::AnimationDuration::setFactor(1);
    Fixture f(3, 2);
    f.controller.find("Group 1")->group = false; // a row with a triangle
    f.outline.reloadData();
    const OutlineItem item = f.controller.itemNamed("Group 1");
    // The triangle's frame is relative to its row, so the row's top is added to get a point in the
    // viewport; this needs no scroll offset, as the outline stays at the top. A failing ASSERT
    // leaves only this lambda, not the test.
    const auto clickTriangle = [&] {
        const QRectF triangle = f.outline.frameOfOutlineCellAtRow(1).translated(0, f.outline.rectOfRow(1).top());
        ASSERT_FALSE(triangle.isEmpty());
        QTest::mouseClick(f.outline.viewport(), Qt::LeftButton, {}, triangle.center().toPoint());
    };
    const auto animationEnded = [&] {
        return Platform::RunLoop::runUntil([&] { return !f.outline.isAnimatingExpansion(); }, 30.0);
    };

    clickTriangle();
    EXPECT_TRUE(f.outline.isItemExpanded(item));
    // Opening changes the state first and the looks afterwards: the item counts as expanded and
    // its two children have their rows at once, while their heights still have to grow.
    ASSERT_TRUE(f.outline.isAnimatingExpansion());
    ASSERT_EQ(f.outline.numberOfRows(), 5);
    EXPECT_EQ(f.outline.rectOfRow(2).height(), 0.0) << "the children start with no height";
    ASSERT_TRUE(animationEnded());
    EXPECT_EQ(f.outline.rectOfRow(2).height(), 22.0);
    EXPECT_EQ(f.controller.didExpand, QStringList { "Group 1" });

    clickTriangle();
    ASSERT_TRUE(f.outline.isAnimatingExpansion());
    EXPECT_TRUE(f.outline.isItemExpanded(item)) << "until its rows are gone";
    EXPECT_EQ(f.outline.numberOfRows(), 5);
    // Clicked again while it closes: it opens again.
    clickTriangle();
    // The closing that was cut short is still reported as a collapse, which is why the list at the
    // end of the test names Group 1 twice.
    EXPECT_EQ(f.controller.didCollapse, QStringList { "Group 1" });
    EXPECT_TRUE(f.outline.isItemExpanded(item));
    ASSERT_TRUE(animationEnded());
    EXPECT_EQ(f.outline.numberOfRows(), 5);
    EXPECT_EQ(f.outline.rectOfRow(3).height(), 22.0);

    clickTriangle();
    ASSERT_TRUE(animationEnded());
    EXPECT_FALSE(f.outline.isItemExpanded(item));
    EXPECT_EQ(f.outline.numberOfRows(), 3);
    EXPECT_EQ(f.controller.didCollapse, (QStringList { "Group 1", "Group 1" }));
    EXPECT_EQ(f.outline.selectedRow(), -1);
}

TEST(OutlineView, TheContextMenuIsRebuiltForTheClickedRow)
{
    Fixture f;
    QMenu menu;
    qsizetype rowWhenShown = -2;
    // Qt emits aboutToShow before the menu appears, so the outline has to know its clicked row by
    // then, or the entry would name the wrong one.
    QObject::connect(&menu, &QMenu::aboutToShow, [&] {
        rowWhenShown = f.outline.clickedRow();
        menu.clear();
        menu.addAction(QString("Reveal %1").arg(f.nameAt(f.outline.clickedRow())));
    });
    f.outline.setMenu(&menu);
    QContextMenuEvent event(
        QContextMenuEvent::Mouse, f.pointOfRow(2), f.outline.viewport()->mapToGlobal(f.pointOfRow(2)));
    // The checks below need the menu still open when sendEvent returns, so the outline may not
    // wait for the menu to close.
    QApplication::sendEvent(f.outline.viewport(), &event);
    EXPECT_EQ(rowWhenShown, 2);
    ASSERT_EQ(menu.actions().size(), 1);
    EXPECT_EQ(menu.actions()[0]->text(), "Reveal Group 2");
    EXPECT_TRUE(f.outline.rowViewAtRow(2)->isTargetForContextMenu());
    // The mark on the row lasts as long as the menu does: hiding the menu has to take it away.
    menu.hide();
    EXPECT_FALSE(f.outline.rowViewAtRow(2)->isTargetForContextMenu());
}

namespace {

// Rows painted the way the program's lists paint theirs.
class ListRowView : public Platform::TableRowView {
protected:
    void drawBackgroundInRect(QPainter& painter, const QRectF& rect) override
    {
        painter.fillRect(rect, isGroupRowStyle() ? QColor(244, 245, 250) : QColor(Qt::white));
    }
    void drawSelectionInRect(QPainter& painter, const QRectF& rect) override
    {
        painter.fillRect(rect, QColor(231, 243, 255));
    }
    void drawSeparatorInRect(QPainter& painter, const QRectF& rect) override
    {
        // The line is at the bottom of its row, so the selection is framed by its own line and
        // that of the row above; with row 3 selected, rows 2 and 3 get the darker color. This is
        // asked before the group style, so a group row right above a selected item gets it as
        // well.
        const QColor color = isSelected() || isNextRowSelected() ? QColor(206, 220, 234)
            : isGroupRowStyle()                                  ? QColor(234, 235, 241)
                                                                 : QColor(246, 246, 246);
        painter.fillRect(QRectF(rect.left(), rect.bottom() - 1, rect.width(), 1), color);
    }
};

// Serves the same sample tree but supplies ListRowView for its rows, so that screenshots show
// backgrounds, selection and separators as painted above.
class ListController : public SampleTreeController {
public:
    using SampleTreeController::SampleTreeController;
    Platform::TableRowView* rowViewForItem(OutlineView& outline, const OutlineItem&) override
    {
        // Asks for a used row view first and makes a new one only if there is none. The new view
        // gets the same identifier that is asked for here; without it, it could not be found again
        // for reuse.
        auto* row = qobject_cast<Platform::TableRowView*>(outline.makeViewWithIdentifier("ListRow"));
        if (!row) {
            row = new ListRowView;
            OutlineView::setViewIdentifier(row, "ListRow");
        }
        return row;
    }
};

} // namespace

TEST(OutlineView, GroupRowsAndASelectedRowScreenshot)
{
    OutlineView outline;
    ListController controller(outline);
    controller.roots = ViewsTestSupport::sampleGroups(3, 4);
    outline.setOutlineCellWidth(0);
    outline.setIndentationPerLevel(0);
    outline.setFloatsGroupRows(true);
    outline.resize(320, 300);
    outline.show();
    outline.reloadData();
    outline.expandItem(OutlineItem(), true);
    outline.selectRow(outline.rowForItem(controller.itemNamed("Item 0.2")));
    EXPECT_FALSE(ViewsTestSupport::saveScreenshot(outline, "outline-groups-selection").isEmpty());

    // Scrolled into the first group, its row floats at the top.
    outline.scrollToPoint(40);
    Platform::TableRowView* floating = outline.rowViewAtRow(0);
    ASSERT_NE(floating, nullptr);
    EXPECT_TRUE(floating->isFloating());
    // Without floating, the row would lie 40 points above the viewport's top edge.
    EXPECT_EQ(floating->geometry().top(), 0);
    ViewsTestSupport::saveScreenshot(outline, "outline-floating-group");
}

} // namespace OutlineViewTestFile
