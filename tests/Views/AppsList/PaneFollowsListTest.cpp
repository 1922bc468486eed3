// The right-hand pane shows the item the list highlights, whatever moved it
// there: a click, a switch of category, a search, a change of order. The
// list selects items, not row numbers: an item that lands on the row the
// last one had is still a new selection.

#include <gtest/gtest.h>

#include "Views/RelatedFiles/RelatedFilesFixture.h"
#include "Views/Support/PaneAndList.h"

#include "Views/Main/AppsListDataDisplayController.h"
#include "Views/Main/AppsListOutlineView.h"

#include <QLineEdit>
#include <QToolButton>

using ViewsTestSupport::nameOf;
using ViewsTestSupport::paneAndListMismatch;

namespace {

class PaneFollowsListTest : public RelatedFilesFixture::RelatedFilesTest {
protected:
    void SetUp() override
    {
        RelatedFilesTest::SetUp();
        // The list shows the scan's items once its held-back update came.
        wait();
    }

    // The list tells the pane on the next turn after a search or a switch.
    static void wait() { Platform::RunLoop::runFor(0.2); }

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
        wait();
    }
    void showScreen(unsigned state)
    {
        bool shown = false;
        list().showScreenState(state, false, [&](bool done) { shown = done; });
        ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return shown; }, 5.0));
        wait();
    }
    void search(const QString& text)
    {
        QLineEdit* field = list().searchTextField();
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, text);
        wait();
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
    wait();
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
        wait();
        EXPECT_EQ(paneAndListMismatch(*screen), "") << "sorted by " << sort;
        EXPECT_EQ(nameOf(list().getSelectedAppItem()), nameOf(picked)) << "sorted by " << sort;
        // Whatever lands on the row picked first, a click on it shows it.
        clickRow(first);
        EXPECT_EQ(paneAndListMismatch(*screen), "") << "sorted by " << sort << ", clicked";
        clickRow(rowOf(picked));
    }
}
