/*
 * Checks the smaller pieces of the extensions outline: cells for related files, row backgrounds
 * with their bottom line, and section titles. The file cells take the place of their reveal button
 * from a shared ValueTracker, which reports changes on the main queue, so a test has to drain that
 * queue between changing a value and measuring. Row colours are checked by drawing a row and
 * reading pixels. The last test also assembles titles and files into one sheet for a screenshot.
 */
#include <gtest/gtest.h>

#include "Core/ValueTracker.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/UI/Image.h"
#include "TestSupport.h"
#include "Platform/UI/Widgets/Button.h"
#include "Views/Controls/Styling/NSColorExtra.h"
#include "Views/Details/AppDepExtensionsRowView.h"
#include "Views/Details/AppDepExtensionsVC.h"
#include "Views/Details/AppDependenceTreeItemCellView.h"
#include "Views/Details/AppDependenciesVC.h"
#include "Views/Details/ExtGroupLabel.h"
#include "Views/Details/ExtItemDependencyCellView.h"
#include "Views/Details/GroupLabelWithIconCell.h"
#include "Views/Support/Screenshot.h"

#include <QLabel>
#include <QVBoxLayout>

#include <functional>
#include <memory>

namespace ExtensionsOutlineCellsTestFile {

namespace {

// The distance of the cell's reveal button from its right edge.
int trailingOfOpenButton(const TreeItemCellView& cell)
{
    // right() is the last pixel inside the button, so one more is taken off: in a cell 500 wide a
    // button ending at pixel 442 gives 500 - 442 - 1 = 57.
    return cell.width() - cell.openButton()->geometry().right() - 1;
}

// Lets the trackers tell their listeners (they do on the main queue).
void deliver()
{
    // ASSERT macros return from the function they stand in, which therefore has to return void.
    ASSERT_TRUE(TestSupport::drainMainQueue());
}

// Pairs a kind of cell with two trackers, so one test body can serve both outlines.
struct TrackerCase {
    const char* name;
    // A factory and not a finished cell, because the test has to change the tracker before the
    // cell is made.
    std::function<TreeItemCellView*()> make;
    // The tracker the cell follows, and the one it must not follow.
    std::shared_ptr<ValueTracker> tracker;
    std::shared_ptr<ValueTracker> other;
};

std::vector<TrackerCase> trackerCases()
{
    // The two entries name the same two trackers in swapped roles, so a cell that followed the
    // wrong one would fail in its own case.
    return {
        { "an entry of a related folder", [] { return new AppDependenceTreeItemCellView; },
            AppDependenciesVC::openButtonTrailingToCellTracker(), AppDepExtensionsVC::openButtonTrailingToCellTracker() },
        { "a related file of an extension", [] { return new ExtItemDependencyCellView; },
            AppDepExtensionsVC::openButtonTrailingToCellTracker(), AppDependenciesVC::openButtonTrailingToCellTracker() },
    };
}

} // namespace

TEST(ExtensionsOutlineCellsTest, TreeItemCellsPutTheirTrailingButtonWhereTheirOutlinesTrackerSays)
{
    for (const TrackerCase& c : trackerCases()) {
        SCOPED_TRACE(c.name);
        // The two values differ, so the result shows which tracker was read. Both are set anew in
        // each pass because the passes share the trackers.
        c.tracker->updateValue(57);
        c.other->updateValue(91);
        deliver();

        // A cell made after the value changed starts in the common column.
        std::unique_ptr<TreeItemCellView> cell(c.make());
        // The size comes before awakeFromNib, and the button's distance is measured against this
        // width of 500.
        cell->resize(500, TreeItemCellView::Height);
        cell->awakeFromNib();
        EXPECT_EQ(trailingOfOpenButton(*cell), 57);
        // Waking again does not register twice, and the text stops before
        // the button.
        cell->awakeFromNib();
        EXPECT_LE(cell->textField()->geometry().right(), cell->openButton()->geometry().left());

        // Now the cell already exists, so this checks that it listens, where the 57 above checked
        // its starting value.
        c.tracker->updateValue(73);
        deliver();
        EXPECT_EQ(trailingOfOpenButton(*cell), 73);
        c.other->updateValue(12);
        deliver();
        EXPECT_EQ(trailingOfOpenButton(*cell), 73) << "the other outline's column is not this one's";

        // A cell that has gone is no longer told anything.
        cell.reset();
        // The cell is destroyed before this update. A listener left behind would be called for a
        // dead object, so getting through deliver() is the check.
        c.tracker->updateValue(64);
        deliver();
    }
}

// The bottom line depends on three flags. A selected row, or a selected row below it, gives the
// blue line and wins over the end of a section; the section end in turn wins over the plain
// separator. The fill depends on the row's own selection alone.
TEST(ExtensionsOutlineCellsTest, ExtensionRowsLineTheirBottomByTheirNeighboursAndTheirSection)
{
    const QColor blue = NSColorExtra::appsListSelectedCellBordersColor().toQColor();
    const QColor sectionEnd = NSColorExtra::appsListTableHeaderTopSeparatorColor().toQColor();
    const QColor plain = NSColorExtra::appsListCellSeparatorColor().toQColor();
    // One combination of flags with the line and fill colours it should give.
    struct Case {
        bool selected;
        bool nextSelected;
        bool lastInSection;
        QColor line;
        QColor fill;
    };
    const QColor cell = NSColorExtra::appsListCellColor().toQColor();
    const QColor selection = NSColorExtra::dependenciesSelectedCellColor().toQColor();
    // The third case has both a selected neighbour and the section end, and expects blue: this is
    // the one that fixes the order for an unselected row. Its fill stays that of an ordinary cell.
    for (const Case& c : {
             Case { false, false, false, plain, cell },
             Case { false, false, true, sectionEnd, cell },
             Case { false, true, true, blue, cell },
             Case { true, false, true, blue, selection },
             Case { true, false, false, blue, selection },
         }) {
        SCOPED_TRACE(testing::Message() << c.selected << c.nextSelected << c.lastInSection);
        AppDepExtensionsRowView row;
        row.resize(300, 40);
        row.setSelected(c.selected);
        row.setNextRowSelected(c.nextSelected);
        row.setIsLastInSection(c.lastInSection);
        EXPECT_EQ(row.separatorLineColor(), c.line);
        const QImage image = row.grab().toImage();
        // The row is 40 high, so its last pixel line is y 39. Reading 38 as fill as well proves
        // that the line is one pixel thick.
        EXPECT_EQ(image.pixelColor(150, 39), c.line);
        EXPECT_EQ(image.pixelColor(150, 20), c.fill);
        EXPECT_EQ(image.pixelColor(150, 38), c.fill);
    }
}

TEST(ExtensionsOutlineCellsTest, SectionTitlesShowTheirTextAndIconAndTheCellsLookRight)
{
    ExtGroupLabel plainTitle;
    plainTitle.textField()->setText(QStringLiteral("Launch Agents"));
    GroupLabelWithIconCell iconTitle;
    iconTitle.titleLabel()->setText(QStringLiteral("Login Items"));
    // The icon is asked for at its size in points with a scale of 2.
    iconTitle.titleImage()->setPixmap(Platform::Image::named(QStringLiteral("scanresults_icon_extensions60"))
            .pixmap(QSizeF(GroupLabelWithIconCell::IconSide, GroupLabelWithIconCell::IconSide), 2.0));
    // The two classes differ, so the casts give the list one common element type.
    for (Platform::TableCellView* title : { static_cast<Platform::TableCellView*>(&plainTitle),
             static_cast<Platform::TableCellView*>(&iconTitle) }) {
        title->resize(420, 30);
        title->show();
    }
    EXPECT_EQ(plainTitle.textField()->geometry().left(), 16);
    EXPECT_EQ(plainTitle.textField()->height(), 30);
    // The icon stands before the text, centred on the row.
    EXPECT_LT(iconTitle.titleImage()->geometry().right(), iconTitle.titleLabel()->geometry().left());
    // A row 30 high covers y 0 to 29, and QRect rounds the centre of that, 14.5, down to 14.
    EXPECT_EQ(iconTitle.titleImage()->geometry().center().y(), 14);
    EXPECT_GT(iconTitle.titleLabel()->geometry().left(), plainTitle.textField()->geometry().left());

    // Title rows, then the related files of an extension, the middle one
    // selected, the last one ending the section.
    QWidget sheet;
    // Room for two titles of 30 and three file cells, matching the rows added below.
    sheet.resize(420, 30 * 2 + 3 * TreeItemCellView::Height);
    auto* column = new QVBoxLayout(&sheet);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Wraps a cell in a row view. The sheet owns the row and the row takes over the cell, so
    // nothing here needs deleting. The row has a fixed height, as the layout would otherwise be
    // free to stretch it.
    const auto addRow = [&](QWidget* content, int height) {
        auto* row = new AppDepExtensionsRowView(&sheet);
        row->setFixedHeight(height);
        content->setParent(row);
        content->setGeometry(0, 0, 420, height);
        column->addWidget(row);
        return row;
    };
    auto* first = new ExtGroupLabel;
    first->textField()->setText(QStringLiteral("Launch Agents"));
    addRow(first, 30);
    auto* second = new GroupLabelWithIconCell;
    second->titleLabel()->setText(QStringLiteral("Login Items"));
    second->titleImage()->setPixmap(Platform::Image::named(QStringLiteral("scanresults_icon_extensions60"))
            .pixmap(QSizeF(GroupLabelWithIconCell::IconSide, GroupLabelWithIconCell::IconSide), 2.0));
    addRow(second, 30);
    QList<AppDepExtensionsRowView*> fileRows;
    for (const char* name : { "com.harbor.sync.plist", "Harbor Sync Helper", "sync.log" }) {
        auto* file = new ExtItemDependencyCellView;
        file->awakeFromNib();
        file->textField()->setText(QString::fromUtf8(name));
        file->imageView()->setPixmap(Platform::Image::named(QStringLiteral("scanresults_icon_extensions60")).pixmap(QSizeF(16, 16), 2.0));
        fileRows << addRow(file, TreeItemCellView::Height);
    }
    // The flags must agree with each other by hand, since no outline sets them here: row 1 is
    // selected, so row 0 is told that the next one is.
    fileRows[0]->setNextRowSelected(true);
    fileRows[1]->setSelected(true);
    fileRows[2]->setIsLastInSection(true);
    // The extension cells above them keep their reveal buttons left of
    // their sizes; the pointer rests on the selected row.
    AppDepExtensionsVC::openButtonTrailingToCellTracker()->updateValue(70);
    sheet.show();
    deliver();
    // No pointer is moved in this test, so the button is shown directly.
    fileRows[1]->findChild<ExtItemDependencyCellView*>()->openButton()->show();
    ViewsTestSupport::saveScreenshot(sheet, QStringLiteral("ExtensionsOutline-cells"));
}

} // namespace ExtensionsOutlineCellsTestFile
