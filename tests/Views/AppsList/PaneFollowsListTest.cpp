// The right-hand pane shows the item the list highlights, whatever moved it
// there: a click, a switch of category, a search, a change of order. The
// list selects items, not row numbers: an item that lands on the row the
// last one had is still a new selection.

#include <gtest/gtest.h>

#include "Views/RelatedFiles/RelatedFilesFixture.h"
#include "Views/Support/PaneAndList.h"

#include "Views/Main/AppsListDataDisplayController.h"
#include "Views/Main/AppicationCellView.h"
#include "Views/Main/AppsListOutlineView.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QToolButton>

namespace PaneFollowsListTestFile {

using ViewsTestSupport::nameOf;
using ViewsTestSupport::paneAndListMismatch;

namespace {

class PaneFollowsListTest : public RelatedFilesFixture::RelatedFilesTest {
protected:
    void SetUp() override
    {
        RelatedFilesTest::SetUp();
        // The list shows the scan's items once its held-back update came.
        settle();
    }

    AppsListVC& list() const { return *screen->appsListVC(); }
    AppsListOutlineView& outline() const { return *list().appContainersOutlineView(); }
    std::shared_ptr<AppsListEntry> itemAt(qsizetype row) const
    {
        return list().dataDisplayController()->appItemAtRowIndex(row);
    }
    qsizetype rowOf(const std::shared_ptr<AppsListEntry>& item) const
    {
        return list().dataDisplayController()->rowForItem(item);
    }

    void clickRow(qsizetype row)
    {
        ViewsTestSupport::clickRowOfList(list(), row);
        settle();
    }
    void showScreen(unsigned state)
    {
        bool shown = false;
        list().showScreenState(state, false, [&](bool done) { shown = done; });
        ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return shown; }, 30.0));
        settle();
    }
    void search(const QString& text)
    {
        QLineEdit* field = list().searchTextField();
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        settle();
    }
    // The item of the row, clicked as the user picks it.
    std::shared_ptr<AppsListEntry> pickRow(qsizetype row)
    {
        if (row < 0)
            return nullptr;
        clickRow(row);
        return list().getSelectedAppItem();
    }
    // The first row that shows an item (below a section title, if any).
    qsizetype firstItemRow() const
    {
        for (qsizetype row = 0; row < outline().numberOfRows(); ++row) {
            if (itemAt(row))
                return row;
        }
        return -1;
    }
};

} // namespace

TEST_F(PaneFollowsListTest, SwitchingCategoriesShowsEachScreensOwnItem)
{
    showScreen(1);
    EXPECT_EQ(paneAndListMismatch(*screen), "") << "the first remains screen";
    const auto firstLeftover = list().getSelectedAppItem();
    ASSERT_TRUE(firstLeftover) << "the remains screen selects its first item";
    const qsizetype row = rowOf(firstLeftover);

    showScreen(0);
    EXPECT_EQ(paneAndListMismatch(*screen), "") << "back on applications, where nothing was picked";
    EXPECT_EQ(nameOf(list().getSelectedAppItem()), "none");

    // The application on the row the leftover has on the other screen.
    const auto application = itemAt(row);
    ASSERT_TRUE(application);
    clickRow(row);
    ASSERT_EQ(nameOf(list().getSelectedAppItem()), nameOf(application));
    EXPECT_EQ(paneAndListMismatch(*screen), "") << "after the click";

    for (int round = 0; round < 2; ++round) {
        showScreen(1);
        EXPECT_EQ(paneAndListMismatch(*screen), "") << "on remains, round " << round;
        EXPECT_EQ(nameOf(screen->appDependenciesVC()->selectedAppItem()), nameOf(firstLeftover));
        showScreen(0);
        EXPECT_EQ(paneAndListMismatch(*screen), "") << "on applications, round " << round;
        EXPECT_EQ(nameOf(screen->appDependenciesVC()->selectedAppItem()), nameOf(application));
    }
    ViewsTestSupport::saveScreenshot(*screen, QStringLiteral("PaneFollowsList-after-switches"));
}

TEST_F(PaneFollowsListTest, ASearchShowsTheItemItHighlights)
{
    const qsizetype first = firstItemRow();
    const auto picked = pickRow(first);
    ASSERT_TRUE(picked);
    // Another application, found alone: it lands on the row of the one
    // picked.
    const auto other = picked == tallyho ? marlin : tallyho;
    search(other->displayName());
    ASSERT_EQ(rowOf(other), first) << "the only result takes the first row";
    EXPECT_EQ(paneAndListMismatch(*screen), "") << "after searching " << other->displayName().toStdString();
    EXPECT_EQ(nameOf(screen->appDependenciesVC()->selectedAppItem()), nameOf(other));
    ViewsTestSupport::saveScreenshot(*screen, QStringLiteral("PaneFollowsList-search"));

    // A click on the highlighted row changes nothing.
    clickRow(first);
    EXPECT_EQ(paneAndListMismatch(*screen), "") << "after clicking the highlighted row";

    // Nothing found: nothing highlighted, nothing in the pane.
    search(QStringLiteral("zzz"));
    EXPECT_EQ(paneAndListMismatch(*screen), "") << "after a search that finds nothing";
    EXPECT_EQ(outline().selectedRow(), -1);

    // The whole list again: the first item is selected.
    QTest::mouseClick(list().clearSearchTextButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(paneAndListMismatch(*screen), "") << "after clearing the search";
    EXPECT_TRUE(list().getSelectedAppItem());

    // Typing letter by letter moves the selection through the results.
    search(QString());
    const QString name = tallyho->displayName();
    for (qsizetype length = 1; length <= name.size(); ++length) {
        search(name.left(length));
        EXPECT_EQ(paneAndListMismatch(*screen), "") << "after typing " << name.left(length).toStdString();
    }
}

TEST_F(PaneFollowsListTest, ANewOrderKeepsTheSelectedItemInThePane)
{
    const qsizetype first = firstItemRow();
    const auto picked = pickRow(first);
    ASSERT_TRUE(picked);
    // By name backwards, by size both ways (with sections), by name again.
    for (int sort : { 3, 0, 1, 2 }) {
        list().onSortMenuControllerChangedSortType(sort);
        settle();
        EXPECT_EQ(paneAndListMismatch(*screen), "") << "sorted by " << sort;
        EXPECT_EQ(nameOf(list().getSelectedAppItem()), nameOf(picked)) << "sorted by " << sort;
        // Whatever lands on the row picked first, a click on it shows it.
        clickRow(first);
        EXPECT_EQ(paneAndListMismatch(*screen), "") << "sorted by " << sort << ", clicked";
        clickRow(rowOf(picked));
    }
}

namespace {

// The colour of the text the label draws: of the pixels in its place on
// screen, the one farthest from the row's background.
QColor drawnTextColour(QWidget& outline, QLabel& label)
{
    // At twice the size, as the screenshots are: the glyphs' cores are of
    // the full colour.
    QPixmap pixmap(outline.size() * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    outline.render(&pixmap);
    const QImage image = pixmap.toImage();
    const QRect place(label.mapTo(&outline, QPoint(0, 0)), label.size());
    const double ratio = image.devicePixelRatio();
    const QColor background = image.pixelColor(QPoint(int(place.left() * ratio), int(place.top() * ratio)));
    QColor farthest = background;
    int distance = 0;
    for (int y = int(place.top() * ratio); y < int(place.bottom() * ratio); ++y) {
        for (int x = int(place.left() * ratio); x < int(place.right() * ratio); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            const int d = qAbs(pixel.red() - background.red()) + qAbs(pixel.green() - background.green())
                + qAbs(pixel.blue() - background.blue());
            if (d > distance) {
                distance = d;
                farthest = pixel;
            }
        }
    }
    return farthest;
}

} // namespace

// The selected row draws its size in "e43917", the others in the common
// text colour.
TEST_F(PaneFollowsListTest, TheSelectedRowDrawsItsSizeInRed)
{
    const qsizetype row = rowOf(tallyho);
    ASSERT_TRUE(pickRow(row));
    const auto cellOf
        = [this](qsizetype at) { return qobject_cast<AppicationCellView*>(outline().viewAtColumn(0, at, false)); };
    AppicationCellView* selected = cellOf(row);
    AppicationCellView* other = cellOf(rowOf(marlin));
    ASSERT_TRUE(selected && other);
    ASSERT_TRUE(selected->sizeLabel()->isVisible() && other->sizeLabel()->isVisible());
    const auto drawnColour = [this](QLabel& label) { return drawnTextColour(outline(), label).name().toStdString(); };
    const std::string kCommonText = "#4c4e54";
    EXPECT_EQ(drawnColour(*selected->sizeLabel()), "#e43917");
    EXPECT_EQ(drawnColour(*other->sizeLabel()), kCommonText);
    // The names keep the common colour on every row.
    EXPECT_EQ(drawnColour(*selected->nameLabel()), kCommonText);
    ViewsTestSupport::saveScreenshot(outline(), QStringLiteral("AppsList-selected-row"));

    // Another selection moves the colour with it.
    clickRow(rowOf(marlin));
    EXPECT_EQ(drawnColour(*cellOf(row)->sizeLabel()), kCommonText);
    EXPECT_EQ(drawnColour(*cellOf(rowOf(marlin))->sizeLabel()), "#e43917");
}

} // namespace PaneFollowsListTestFile
