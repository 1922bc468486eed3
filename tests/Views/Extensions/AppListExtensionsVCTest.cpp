/*
 * Drives the list of extension groups as real widgets and checks its rows, the switch between user
 * and core groups, badges, the info popover and the context menu. The fixture resets the saved
 * filter settings, installs doubles for the groups in the shared manager and shows a window. A
 * test then fills its groups, builds the list with makeList, acts on a row, button or menu, and
 * drains the main queue or waits for a condition where the result comes later. What the list asks
 * of its surroundings is read from a recording host, and the alerts it raises are answered from a
 * variable of the fixture.
 */
#include <gtest/gtest.h>

#include "Model/ExtensionGroupsDoubles.h"

#include "Core/NSUserDefaultsSettings.h"
#include "Model/KnowledgeBase/ExtSkipList.h"
#include "Network/PromoManager.h"
#include "Platform/UI/Widgets/Button.h"
#include "Platform/UI/Widgets/Popover.h"
#include "Views/Texts/AppModelLocalizable.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/UI/Alert.h"
#include "Platform/UI/Image.h"
#include "Platform/UI/ModalRunner.h"
#include "Views/Controls/CustomButtonSubclasses.h"
#include "Views/Controls/PopoverWithMessage.h"
#include "Views/Details/AppListExtensionsCellView.h"
#include "Views/Details/AppListExtensionsVC.h"
#include "Views/Details/ConcurrentSelectionAlertManager.h"
#include "Views/Details/ShowCoreExtCellView.h"
#include "Views/Details/SpinningProgressIndicator.h"
#include "Views/Main/AppsListVCHost.h"
#include "Views/Support/DrawnText.h"
#include "Views/Support/RunnerScope.h"
#include "TestSupport.h"
#include "Views/Support/Screenshot.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTest>

namespace AppListExtensionsVCTestFile {

using ExtensionGroupsDoubles::Group;

namespace {

// The applications screen as far as the extension groups list needs it.
class TestHost : public AppsListVCHost {
public:
    unsigned screenState() const override { return 2; }
    void setScreenState(unsigned) override { }
    ConcurrentSelectionAlertManager* concurrentSelectionAlertManager() override { return &alerts; }
    void showAppDepExtensionsVC() override { ++extensionsPaneShown; }
    // Calls are kept in order, repeats included, so back() is the group shown last and the size
    // tells whether a call was made at all.
    void updateAppDepExtensionsVCWithGroup(const std::shared_ptr<GenericExtGroup>& group) override
    {
        shownGroups.push_back(group);
    }
    // Counts the request and selects nothing, so the groups keep the selection they had when the
    // list asks for it.
    void selectAllItemsInExtensionsPane() override { ++selectAllAsked; }

    ConcurrentSelectionAlertManager alerts { [] { return nullptr; } };
    int extensionsPaneShown = 0;
    int selectAllAsked = 0;
    std::vector<std::shared_ptr<GenericExtGroup>> shownGroups;
};

// The list gets raw pointers to the host and the window, so both have to outlive it. It is
// declared after them for that reason, and TearDown drops it earlier still.
class AppListExtensionsVCTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // These settings are static and outlive a list: the test that ends on All Extensions
        // leaves them at true, true and 1. Set back here, they let the next list start with the
        // user groups and with its question still to be asked.
        NSUserDefaultsSettings::setShownCoreExtensions(false);
        NSUserDefaultsSettings::setDontShowCoreExtensionsAlertDialog(false);
        NSUserDefaultsSettings::setExtItemsFilterType(0);
        groups = ExtensionGroupsDoubles::installAllKinds();
        // The question is noted before the answer is returned, so asked also holds an alert for
        // which no answer was set. The variable is read when the alert comes, which lets a test
        // change it between two alerts.
        Platform::ModalRunner::setAlertAnswererForTesting([this](const Platform::Alert& alert) {
            asked << alert.messageText;
            return answer;
        });
        window.resize(380, 600);
        window.show();
    }
    void TearDown() override
    {
        // The list goes first, while the groups it shows are still installed. The shared manager
        // then lets go of them, so they do not reach the next test.
        list.reset();
        ExtManager::sharedManager()->setExtGroups(nullptr);
    }

    // Call this after filling the groups and before using a helper that reads rows, since those
    // use the list without checking that it exists. A second call replaces the list.
    AppListExtensionsVC& makeList()
    {
        list = std::make_unique<AppListExtensionsVC>(&host, &window);
        list->setGeometry(window.rect());
        list->show();
        // An ASSERT ends only the function it stands in, so a failed drain marks the test as
        // failed but the list is still returned.
        settle();
        return *list;
    }
    // Lets what the groups and the views left to the main queue run.
    static void settle() { ASSERT_TRUE(TestSupport::drainMainQueue()); }

    // The kind is used directly as an index, without a range check, so the doubles have to be
    // stored in the order of the enum's values.
    std::shared_ptr<Group> group(ExtGroupType kind) const { return groups[size_t(kind)]; }
    // The kinds of the group rows, top to bottom.
    std::vector<ExtGroupType> rowKinds() const
    {
        std::vector<ExtGroupType> kinds;
        for (qsizetype row = 0; row < list->tableView()->numberOfRows(); ++row) {
            // The row with the core-extensions button has another cell class, so the cast gives
            // null and the row is left out: six rows give five kinds.
            if (auto* cell = groupCell(row))
                kinds.push_back(cell->group()->type());
        }
        return kinds;
    }
    // Gives null for a row that does not show a group. Tests that keep the cell assert on it
    // before they use it.
    AppListExtensionsCellView* groupCell(qsizetype row) const
    {
        return qobject_cast<AppListExtensionsCellView*>(list->tableView()->viewAtColumn(0, row, true));
    }
    // The cast gives null when the last row is anything but the core-extensions row, so this also
    // tells whether that row stands at the end.
    ShowCoreExtCellView* lastRow() const
    {
        return qobject_cast<ShowCoreExtCellView*>(
            list->tableView()->viewAtColumn(0, list->tableView()->numberOfRows() - 1, true));
    }
    // Chooses an item of the filter menu as the user does.
    void chooseFilter(const QString& title)
    {
        // Calls the button's handler directly, then looks the item up by its drawn text. A failed
        // ASSERT leaves only this helper, so the test itself goes on.
        list->filterButtonPressed();
        QMenu* menu = list->filterMenu();
        ASSERT_NE(menu, nullptr);
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            if (ViewsTestSupport::drawnText(action->text()) == title)
                chosen = action;
        }
        ASSERT_NE(chosen, nullptr) << title.toStdString();
        // The menu is closed before the action runs, as it would be after a real click, so it is
        // not left open when the action raises an alert.
        menu->hide();
        chosen->trigger();
        settle();
    }

    // The visible items of the menu a secondary click on the row opens;
    // empty when no menu opens.
    QStringList contextMenuOfRow(qsizetype row)
    {
        Platform::TableView& table = *list->tableView();
        // The row's rectangle is in the coordinates of the whole table, while the event needs
        // those of the viewport. With a row centre at y 250 and the table scrolled down by 40, the
        // event goes to y 210.
        const QPoint point = table.rectOfRow(row).center().toPoint() - QPoint(0, int(table.visibleRect().top()));
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, table.viewport()->mapToGlobal(point));
        QApplication::sendEvent(table.viewport(), &event);
        QStringList titles;
        QMenu* menu = list->contextMenu();
        // The menu object can remain from an earlier click, so its existence alone proves nothing;
        // it has to be visible. For the same reason a menu left open must be hidden before the
        // next row is tried.
        if (!menu || !menu->isVisible())
            return titles;
        for (const QAction* action : menu->actions()) {
            if (action->isVisible())
                titles << ViewsTestSupport::drawnText(action->text());
        }
        return titles;
    }
    // Chooses an item of the open context menu.
    void chooseInContextMenu(const QString& title)
    {
        // Works on the menu that contextMenuOfRow opened just before, and fails when none is open.
        // Hidden items are passed over, as a user could not choose them.
        QMenu* menu = list->contextMenu();
        ASSERT_TRUE(menu && menu->isVisible());
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions()) {
            if (ViewsTestSupport::drawnText(action->text()) == title && action->isVisible())
                chosen = action;
        }
        ASSERT_NE(chosen, nullptr) << title.toStdString();
        menu->hide();
        chosen->trigger();
        settle();
    }

    // The order is the display order, and the tests use the positions as row numbers: launch
    // agents are row 0, login items 1, installations 2, browser extensions 3 and screen savers 4.
    // The core-extensions row follows as row 5.
    const std::vector<ExtGroupType> userKinds { ExtGroupTypeLaunchAgents, ExtGroupTypeLoginItems,
        ExtGroupTypeInstallations, ExtGroupTypeBrowserExtensions, ExtGroupTypeScreenSavers };
    const QString coreQuestion = QStringLiteral("Are you sure you want to show Core Extensions?");

    // Declared ahead of the window, the host and the list, so it is set up before them and
    // destroyed after them.
    ViewsTestSupport::RunnerScope runner;
    QWidget window;
    TestHost host;
    std::vector<std::shared_ptr<Group>> groups;
    std::unique_ptr<AppListExtensionsVC> list;
    QStringList asked;
    std::optional<Platform::ModalRunner::AlertAnswer> answer;
};

} // namespace

TEST_F(AppListExtensionsVCTest, ListsTheUserGroupsInDisplayOrderAndShowsTheFirst)
{
    AppListExtensionsVC& extensions = makeList();
    EXPECT_EQ(rowKinds(), userKinds);
    // Five group rows and the core-extensions row make six.
    EXPECT_EQ(extensions.tableView()->numberOfRows(), qsizetype(userKinds.size() + 1));
    ASSERT_NE(lastRow(), nullptr);
    EXPECT_EQ(lastRow()->displayCoreExtensionButton()->text(), QStringLiteral("Show Core Extensions"));
    EXPECT_EQ(extensions.filterButton()->title(), QStringLiteral("User Extensions"));
    EXPECT_EQ(extensions.tableView()->selectedRow(), 0);
    // The pane must be asked for exactly once while the list is built. How often the group itself
    // is handed over is left open; only the last one counts.
    EXPECT_EQ(host.extensionsPaneShown, 1);
    ASSERT_FALSE(host.shownGroups.empty());
    EXPECT_EQ(host.shownGroups.back(), group(ExtGroupTypeLaunchAgents));

    // Choosing a row shows its group; the last row cannot be chosen.
    extensions.tableView()->selectRow(3);
    EXPECT_EQ(host.shownGroups.back(), group(ExtGroupTypeBrowserExtensions));
    Platform::TableView& table = *extensions.tableView();
    const QPoint lastRowCentre
        = table.rectOfRow(qsizetype(userKinds.size())).center().toPoint() - QPoint(0, int(table.visibleRect().top()));
    // The click goes to row 5, the core-extensions row. The selection must stay on row 3, and the
    // group shown must stay the one chosen there.
    QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, QPoint(40, lastRowCentre.y()));
    EXPECT_EQ(table.selectedRow(), 3);
    EXPECT_EQ(host.shownGroups.back(), group(ExtGroupTypeBrowserExtensions));

    // Another part asks for a group: a visible one is shown and selected, a
    // hidden one changes nothing.
    extensions.showExtensionGroup(group(ExtGroupTypeLoginItems));
    EXPECT_EQ(extensions.tableView()->selectedRow(), 1);
    EXPECT_EQ(host.shownGroups.back(), group(ExtGroupTypeLoginItems));
    // Widgets are a core group and have no row under the user filter. Comparing the number of
    // calls also catches a repeated showing of the same group, which a look at back() would miss.
    const size_t shown = host.shownGroups.size();
    extensions.showExtensionGroup(group(ExtGroupTypeWidgets));
    EXPECT_EQ(host.shownGroups.size(), shown);
    EXPECT_EQ(extensions.tableView()->selectedRow(), 1);
}

TEST_F(AppListExtensionsVCTest, AllExtensionsAsksFirstAndAddsTheCoreGroupsAtTheEnd)
{
    AppListExtensionsVC& extensions = makeList();
    std::vector<ExtGroupType> allKinds = userKinds;
    // The core groups take rows 5 to 7, with widgets at row 7, and the button row moves down to
    // row 8.
    allKinds.insert(allKinds.end(), { ExtGroupTypePreferencePanes, ExtGroupTypeInternetPlugins, ExtGroupTypeWidgets });

    answer = Platform::ModalRunner::AlertAnswer::clicking(QStringLiteral("No"));
    chooseFilter(QStringLiteral("All Extensions"));
    // The question can come after the drain inside chooseFilter, so it is waited for. The settle
    // that follows lets the refusal take effect before the rows are checked.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !asked.isEmpty(); }, 30));
    settle();
    EXPECT_EQ(asked, QStringList { coreQuestion });
    EXPECT_EQ(rowKinds(), userKinds);
    EXPECT_EQ(extensions.filterType(), 0);
    EXPECT_FALSE(NSUserDefaultsSettings::shownCoreExtensions());

    answer = Platform::ModalRunner::AlertAnswer::clicking(QStringLiteral("Yes"));
    // The button in the last row leads to the same question as the filter menu. The two waits
    // follow its course: first the question is asked, then the answer changes the filter from 0 to
    // 1.
    lastRow()->displayCoreExtensionButton()->click();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return asked.size() == 2; }, 30));
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return extensions.filterType() == 1; }, 30));
    EXPECT_EQ(rowKinds(), allKinds);
    EXPECT_EQ(lastRow()->displayCoreExtensionButton()->text(), QStringLiteral("Hide Core Extensions"));
    EXPECT_EQ(extensions.filterButton()->title(), QStringLiteral("All Extensions"));
    EXPECT_TRUE(NSUserDefaultsSettings::shownCoreExtensions());
    EXPECT_EQ(NSUserDefaultsSettings::extItemsFilterType(), 1);

    // Back to the user's extensions while a core group is shown: the core
    // groups go, lose their selection, and the first group is shown.
    group(ExtGroupTypeWidgets)->fill(2, 4096, 2);
    // Row 7 is the widgets group, filled with two items that are both selected. The count of zero
    // further down therefore shows that hiding the group cleared its selection.
    extensions.tableView()->selectRow(7);
    EXPECT_EQ(host.shownGroups.back(), group(ExtGroupTypeWidgets));
    lastRow()->displayCoreExtensionButton()->click();
    settle();
    EXPECT_EQ(rowKinds(), userKinds);
    EXPECT_EQ(host.shownGroups.back(), group(ExtGroupTypeLaunchAgents));
    EXPECT_EQ(group(ExtGroupTypeWidgets)->countOfSelectedItems(), 0);
    EXPECT_FALSE(NSUserDefaultsSettings::shownCoreExtensions());
    EXPECT_EQ(lastRow()->displayCoreExtensionButton()->text(), QStringLiteral("Show Core Extensions"));

    // The question comes on every switch until its box is ticked.
    answer = Platform::ModalRunner::AlertAnswer::clicking(QStringLiteral("Yes"), true);
    // The second argument of the answer ticks the alert's box, which the saved setting confirms
    // below.
    chooseFilter(QStringLiteral("All Extensions"));
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return extensions.filterType() == 1; }, 30));
    EXPECT_EQ(asked.size(), 3);
    EXPECT_TRUE(NSUserDefaultsSettings::dontShowCoreExtensionsAlertDialog());
    chooseFilter(QStringLiteral("User Extensions"));
    chooseFilter(QStringLiteral("All Extensions"));
    // With the box ticked the switch needs no answer, so the drain in chooseFilter is enough and
    // the count of questions stays at three.
    EXPECT_EQ(extensions.filterType(), 1);
    EXPECT_EQ(rowKinds(), allKinds);
    EXPECT_EQ(asked.size(), 3);
}

TEST_F(AppListExtensionsVCTest, AGroupRowCountsItsItemsSumsTheirSizeAndBadgesSelectedAndNewItems)
{
    const auto agents = group(ExtGroupTypeLaunchAgents);
    // The arguments are the number of items, the size of each in bytes and how many are selected.
    // Three times 1,500,000 bytes gives the 4.5 MB expected below, in decimal units.
    agents->fill(3, 1'500'000, 0);
    // One of the three items is disabled, which gives "3 items / 2 enabled".
    agents->all[2]->setIsEnabled(false);
    const auto logins = group(ExtGroupTypeLoginItems);
    logins->fill(150, 1000, 150);
    const auto installations = group(ExtGroupTypeInstallations);
    // Items without a size make the row show "--" in place of a total, and seven selected ones
    // need the badge for one digit.
    installations->fill(12, 0, 7);
    installations->all[0]->setIsNewest(true);
    group(ExtGroupTypeBrowserExtensions)->setIsScanning(true);
    makeList();

    AppListExtensionsCellView* agentsRow = groupCell(0);
    ASSERT_NE(agentsRow, nullptr);
    EXPECT_EQ(agentsRow->nameLabel()->text(), QStringLiteral("Launch Agents"));
    EXPECT_EQ(agentsRow->detailLabel()->text(), QStringLiteral("3 items / 2 enabled"));
    EXPECT_EQ(agentsRow->totalSizeLabel()->text(), QStringLiteral("4.5 MB"));
    EXPECT_TRUE(agentsRow->selectedCounterLabel()->isHidden());
    EXPECT_TRUE(agentsRow->newestItemsCounterLabel()->isHidden());
    EXPECT_FALSE(agentsRow->isGroupNameTrailingToBadgeActive());

    // What a row's badges must look like. An empty newestImage means that the row has no badge for
    // new items.
    struct BadgeCase {
        qsizetype row;
        QString selectedText;
        QString selectedImage;
        QString newestImage;
        int labelOffset;
    };
    // Row 1 has 150 selected items, more than two digits can hold, so its badge reads "99+" on the
    // wide picture. Row 2 shows its 7 as it is.
    for (const BadgeCase& c :
        { BadgeCase { 1, QStringLiteral("99+"), QStringLiteral("ext_badge_selection_3digits"), {}, 2 },
            BadgeCase { 2, QStringLiteral("7"), QStringLiteral("ext_badge_selection_1digit"),
                QStringLiteral("ext_badge_1digit"), 1 } }) {
        SCOPED_TRACE(c.row);
        AppListExtensionsCellView* cell = groupCell(c.row);
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->selectedCounterLabel()->text(), c.selectedText);
        EXPECT_EQ(cell->selectedBadgeImageName(), c.selectedImage);
        EXPECT_EQ(cell->newestBadgeImageName(), c.newestImage);
        EXPECT_TRUE(cell->isGroupNameTrailingToBadgeActive());
        // For row 1 the label has to start one pixel right of its badge picture (2 - 1), for row 2
        // at the same x (1 - 1).
        EXPECT_EQ(
            cell->selectedCounterLabel()->geometry().left() - cell->selectedCounterBgImageView()->geometry().left(),
            c.labelOffset - 1);
        EXPECT_LE(cell->nameLabel()->geometry().right(), cell->selectedCounterBgImageView()->geometry().left());
    }
    EXPECT_EQ(groupCell(1)->detailLabel()->text(), QStringLiteral("150 items / 150 enabled"));
    EXPECT_EQ(groupCell(2)->detailLabel()->text(), QStringLiteral("12 items"));
    EXPECT_EQ(groupCell(2)->totalSizeLabel()->text(), QStringLiteral("--"));
    // 150 items of 1000 bytes each are 150 KB.
    EXPECT_EQ(groupCell(1)->selectedCounterBgImageView()->toolTip(),
        QStringLiteral("150 items of 150 KB selected for removal"));
    EXPECT_EQ(groupCell(2)->newestItemsCounterBgImageView()->toolTip(), QStringLiteral("1 new item"));

    // A group that is searched or sized shows the spinner instead of its
    // size; it shows its size once it is done.
    AppListExtensionsCellView* browsers = groupCell(3);
    EXPECT_TRUE(browsers->progressIndicator()->isAnimating());
    EXPECT_TRUE(browsers->totalSizeLabel()->isHidden());
    group(ExtGroupTypeBrowserExtensions)->setIsScanning(false);
    // The row learns of the finished search through the main queue, so the size label is waited
    // for and not checked at once.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !browsers->totalSizeLabel()->isHidden(); }, 30));
    EXPECT_FALSE(browsers->progressIndicator()->isAnimating());

    // The badges of all rows stand in one column left of the widest size.
    settle();
    // Measured only after the queue has run, because the size that has just appeared in row 3 can
    // change the widest size and move the column.
    const int badgeRight = groupCell(1)->selectedCounterBgImageView()->geometry().right();
    EXPECT_EQ(groupCell(2)->selectedCounterBgImageView()->geometry().right(), badgeRight);
    for (qsizetype row = 0; row < 5; ++row)
        EXPECT_LT(badgeRight, groupCell(row)->totalSizeLabel()->geometry().left()) << row;
    ViewsTestSupport::saveScreenshot(window, QStringLiteral("Extensions-groups-list"));
}

TEST_F(AppListExtensionsVCTest, TheInfoButtonShowsUnderThePointerAndOpensTheGroupsDescription)
{
    makeList();
    AppListExtensionsCellView* cell = groupCell(1);
    ASSERT_NE(cell, nullptr);
    EXPECT_TRUE(cell->infoButton()->isHidden());
    // The pointer is moved and the handler called by hand, so the check does not depend on the
    // platform sending an enter event.
    QCursor::setPos(cell->mapToGlobal(cell->rect().center()));
    cell->mouseEntered(nullptr);
    EXPECT_FALSE(cell->infoButton()->isHidden());
    EXPECT_GT(cell->infoButton()->geometry().left(), cell->nameLabel()->geometry().right());

    cell->infoButton()->click();
    ASSERT_NE(cell->popover(), nullptr);
    EXPECT_TRUE(cell->popover()->isShown());
    EXPECT_TRUE(cell->isPopoverShown());
    QStringList texts;
    for (const QLabel* label : cell->popover()->findChildren<QLabel*>())
        texts << label->text();
    // The popover shows a message, or the text of a message that is one of
    // its keys.
    const QString description = AppModelLocalizable::extensionsGroupDescriptionForType(
        ExtGroupTypeLoginItems, PromoManager::getAppShortName());
    // descriptionForKey gives an optional: its text when the description is a key, otherwise the
    // description itself is looked for. The joined labels tell in a failure what the popover did
    // show.
    EXPECT_TRUE(texts.contains(PopoverWithMessage::descriptionForKey(description).value_or(description)))
        << texts.join(QStringLiteral(" | ")).toStdString();

    // The button stays while the description is open, and goes with it.
    QCursor::setPos(window.mapToGlobal(QPoint(-200, -200)));
    // The pointer now lies 200 pixels left of and above the window, well outside the row.
    cell->mouseExited(nullptr);
    EXPECT_FALSE(cell->infoButton()->isHidden());
    cell->popover()->performClose();
    EXPECT_FALSE(cell->isPopoverShown());
    EXPECT_TRUE(cell->infoButton()->isHidden());

    // A reused cell drops the description of its former group.
    cell->infoButton()->show();
    // The button was shown by hand because the pointer is away from the row. Were it hidden
    // already, the last check of this test would prove nothing.
    cell->infoButton()->click();
    ASSERT_TRUE(cell->isPopoverShown());
    cell->prepareForReuse();
    EXPECT_EQ(cell->popover(), nullptr);
    EXPECT_TRUE(cell->infoButton()->isHidden());
}

TEST_F(AppListExtensionsVCTest, TheContextMenuOfAGroupRowSelectsDeselectsAndSkipsItsItems)
{
    const QString selectAll = QStringLiteral("Select All Items");
    const QString deselectAll = QStringLiteral("Deselect All Items");
    const QString skipAll = QStringLiteral("Add All Items to Skip List");
    const auto agents = group(ExtGroupTypeLaunchAgents);
    // The groups cover the states of the first menu item: here one of three items is selected, so
    // Select All is offered; login items are all selected, so it becomes Deselect All;
    // installations have nothing that can be selected, so it is hidden.
    agents->fill(3, 1000, 1);
    const auto logins = group(ExtGroupTypeLoginItems);
    logins->fill(2, 1000, 2);
    const auto installations = group(ExtGroupTypeInstallations);
    installations->fill(2, 1000, 0);
    for (const auto& item : installations->all)
        item->setCanBeSelected(false);
    AppListExtensionsVC& extensions = makeList();

    // The menu is for the clicked row, whose group the outline then shows.
    EXPECT_EQ(contextMenuOfRow(1), (QStringList { deselectAll, skipAll }));
    EXPECT_EQ(extensions.tableView()->selectedRow(), 1);
    EXPECT_EQ(host.shownGroups.back(), logins);
    chooseInContextMenu(deselectAll);
    EXPECT_EQ(logins->countOfSelectedItems(), 0);
    // Deselecting works on the group directly and does not go through the host.
    EXPECT_EQ(host.selectAllAsked, 0);

    // Selecting goes through the extensions pane, which asks the group's
    // confirmation first.
    EXPECT_EQ(contextMenuOfRow(0), (QStringList { selectAll, skipAll }));
    EXPECT_EQ(host.shownGroups.back(), agents);
    chooseInContextMenu(selectAll);
    EXPECT_EQ(host.selectAllAsked, 1);
    // The host only counted the request, so the one item selected at the start is still the only
    // one.
    EXPECT_EQ(agents->countOfSelectedItems(), 1);

    EXPECT_EQ(contextMenuOfRow(0), (QStringList { selectAll, skipAll }));
    chooseInContextMenu(skipAll);
    EXPECT_EQ(agents->countOfItems(), 0) << "the skipped items leave the group";
    for (const auto& item : agents->all)
        EXPECT_TRUE(ExtManager::sharedManager()->skipList()->containsItem(item));

    // Nothing to select hides the first item, no items the second; no menu
    // opens on the core-extensions row.
    EXPECT_EQ(contextMenuOfRow(2), QStringList { skipAll });
    // This menu is still open, and contextMenuOfRow reports a visible menu whichever row opened
    // it. Left open, it would be taken for the menu of the next row.
    list->contextMenu()->hide();
    EXPECT_EQ(contextMenuOfRow(4), QStringList {});
    EXPECT_EQ(contextMenuOfRow(qsizetype(userKinds.size())), QStringList {});
    // A secondary click that opens no menu does not move the selection either, so row 2 stays
    // selected after the clicks on rows 4 and 5.
    EXPECT_EQ(extensions.tableView()->selectedRow(), 2);
}

TEST_F(AppListExtensionsVCTest, AClickOnTheNewItemsBadgeMarksTheGroupsItemsAsSeen)
{
    const auto installations = group(ExtGroupTypeInstallations);
    installations->fill(4, 1000, 0);
    installations->all[0]->setIsNewest(true);
    installations->all[3]->setIsNewest(true);
    makeList();
    AppListExtensionsCellView* cell = groupCell(2);
    ASSERT_NE(cell, nullptr);
    ASSERT_FALSE(cell->newestItemsCounterBgImageView()->isHidden());
    EXPECT_EQ(cell->newestItemsCounterLabel()->text(), QStringLiteral("2"));
    EXPECT_TRUE(cell->isGroupNameTrailingToBadgeActive());

    // The badge goes within the click itself; the checks that follow do not wait for the queue.
    QTest::mouseClick(cell->newestItemsCounterBgImageView(), Qt::LeftButton);
    EXPECT_TRUE(cell->newestItemsCounterBgImageView()->isHidden());
    EXPECT_TRUE(cell->newestItemsCounterLabel()->isHidden());
    EXPECT_FALSE(cell->isGroupNameTrailingToBadgeActive());
    EXPECT_EQ(installations->countOfNewestItems(), 0);
    // After the group reports a change and the queue has run, the badge must still be hidden. That
    // shows the items themselves were marked as seen, not just the badge taken away.
    installations->changed();
    settle();
    EXPECT_TRUE(cell->newestItemsCounterBgImageView()->isHidden());
}

} // namespace AppListExtensionsVCTestFile
