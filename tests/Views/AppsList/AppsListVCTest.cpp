/*
 * Drives the applications list in a shown window and checks what a user would see or cause: rows,
 * selection, menus, check boxes, keys and notices to the delegate. The fixture builds a sample
 * Mac, creates the list with a recording host and delegate, and waits for one scan before a test
 * body starts. Tests then act through the widgets or the list's own calls and read the result back
 * through the outline and the display controller. Part of the work is put off to a later turn of
 * the loop, so settle() or a runUntil() has to stand between such an action and its check. Checks
 * placed before settle() are deliberate: they pin down what happens at once.
 */
#include "Core/AppNotification.h"
#include "Core/NSUserDefaultsSettings.h"
#include "Model/AppsList/AppsListManager.h"
#include "Model/AppsList/AppsListManagerDelegate.h"
#include "Model/AppsList/AppsGroupItem.h"
#include "Model/ScanDriving.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/UI/KeyCodes.h"
#include "Platform/UI/ModalRunner.h"
#include "Model/AppDependenciesSearch/AppDependencyGroup.h"
#include "Removal/RemovalFixture.h"
#include "Views/Details/ConcurrentSelectionAlertManager.h"
#include "Views/Main/AppicationCellView.h"
#include "Views/Main/AppsListContextMenuController.h"
#include "Views/Main/AppsListDataDisplayController.h"
#include "Views/Main/AppsListFilterController.h"
#include "Views/Main/AppsListSortController.h"
#include "Views/Controls/CustomButtonSubclasses.h"
#include "Views/Main/AppsListOutlineView.h"
#include "Views/Main/AppsListVC.h"
#include "Views/Main/AppsListVCHost.h"
#include "Views/Main/AppsListVCProtocol.h"
#include "Views/Support/DrawnText.h"
#include "Views/Support/RunnerScope.h"
#include "Views/Support/Screenshot.h"
#include "Views/Support/Settled.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QSet>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>

namespace AppsListVCTestFile {

namespace {

using RemovalFixture::application;
using RemovalFixture::leftover;
using ViewsTestSupport::drawnText;

// The applications screen as far as the list needs it.
class TestHost : public AppsListVCHost {
public:
    unsigned screenState() const override { return state; }
    void setScreenState(unsigned newState) override { state = newState; }
    ConcurrentSelectionAlertManager* concurrentSelectionAlertManager() override { return &alerts; }
    void toggleQuickLookForPaths(const QStringList& paths) override { quickLooks << paths; }

    // Starts at 0; the tests pass 1 to showScreenState() to reach the leftovers.
    unsigned state = 0;
    QWidget* window = nullptr;
    // The lambda reads window when it is called, so SetUp can assign the window after the host is
    // built. It captures this, so the host has to stay at the address where it was constructed.
    ConcurrentSelectionAlertManager alerts { [this] { return static_cast<QObject*>(window); } };
    // One entry per call, so the size tells how often a quick look was asked for and the entry
    // tells for which paths.
    QList<QStringList> quickLooks;
};

// Keeps the last item and flag but counts all calls. Tests note the count before they act and
// compare with that, because showing the list in SetUp may already have led to calls.
class RecordingDelegate : public AppsListVCProtocol {
public:
    void appsListVCSelectedAppItem(
        AppsListVC*, const std::shared_ptr<AppsListEntry>& item, int, bool isLeftover) override
    {
        selected = item;
        leftovers = isLeftover;
        ++calls;
    }
    std::shared_ptr<AppsListEntry> selected;
    bool leftovers = false;
    int calls = 0;
};

// Owns the window, host and delegate as members, while the list is a raw pointer with the window
// as its Qt parent. A failed ASSERT in SetUp skips the test body, but TearDown still runs.
class AppsListVCTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(RemovalFixture::buildMac());
        // Made before the list and its window, so that a scan ending while the window is still
        // being activated can count towards the wait below.
        ScanDriving::ScanNotifications notifications;
        window.resize(380, 560);
        host.window = &window;
        list = new AppsListVC(&host, &window);
        list->setDelegate(&delegate);
        // A short interval between the throttled updates keeps the many settle() calls quick.
        list->setTableUpdateInterval(0.05);
        list->setGeometry(window.rect());
        window.show();
        // Widgets get the keyboard focus only in an active window, and the search and key tests
        // depend on focus, so SetUp waits for activation instead of mere exposure.
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 30000));
        ASSERT_TRUE(ScanDriving::waitForScans(notifications, 1));
        settle();
    }
    void TearDown() override
    {
        // Deleted before the members go, so the host and delegate the list was given are still
        // alive in its destructor. Deleting a child also takes it off its parent, so the window
        // does not delete it again. After a SetUp that failed early the pointer is null, which
        // delete accepts.
        delete list;
        // Runs what is still queued now, so that it does not run in the middle of the next test.
        ScanDriving::flushMainQueue();
    }

    // Lets the throttled list updates run, and what they leave to the main
    // queue.
    void settle() { ASSERT_TRUE(ViewsTestSupport::waitForListToSettle(*list)); }

    AppsListOutlineView& outline() const { return *list->appContainersOutlineView(); }
    AppsListDataDisplayController& display() const { return *list->dataDisplayController(); }

    // The names of the item rows, members indented by two blanks.
    QStringList rows() const
    {
        QStringList names;
        // Rows for which the display controller has no item are skipped, so a position in the
        // returned list is not necessarily a row index of the outline.
        for (qsizetype row = 0; row < outline().numberOfRows(); ++row) {
            if (const auto item = display().appItemAtRowIndex(row))
                names << (item->parent() ? QStringLiteral("  ") : QString()) + item->displayName();
        }
        return names;
    }

    // Types as a user does, key by key, so the list also goes through the shorter prefixes. The
    // callers read the rows straight afterwards, which means the filtering itself must not wait
    // for a later turn.
    void search(const QString& text)
    {
        list->searchTextField()->setFocus();
        // With the old text selected, the first key replaces it: after "TALLY", typing "pier
        // suite" leaves only "pier suite".
        list->searchTextField()->selectAll();
        // An empty string would send no key at all and leave the old text in place, so Backspace
        // removes the selection instead.
        if (text.isEmpty())
            QTest::keyClick(list->searchTextField(), Qt::Key_Backspace);
        else
            QTest::keyClicks(list->searchTextField(), text);
    }

    void select(const std::shared_ptr<AppsListEntry>& item)
    {
        // An ASSERT in a helper returns from the helper only. The test goes on with the failure
        // recorded.
        ASSERT_TRUE(item);
        display().selectItem(item);
        // The keys Return, Space and the right arrow act only while the outline has the focus, so
        // selecting the item alone would not be enough for the key test.
        outline().setFocus();
        ASSERT_EQ(list->getSelectedAppItem(), item);
    }

    // The visible items of the menu the row's secondary click opens; empty
    // when no menu opens.
    QStringList contextMenuOfRow(qsizetype row, const QString& screenshot = QString())
    {
        QMenu* menu = list->contextMenuController()->contextMenu();
        const QPoint point = outline().rectOfRow(row).center().toPoint();
        // The event goes to the viewport, which is where a scroll area receives its mouse events,
        // so the point is in viewport coordinates and the global position is mapped from the same
        // widget.
        QContextMenuEvent event(QContextMenuEvent::Mouse, point, outline().viewport()->mapToGlobal(point));
        QApplication::sendEvent(outline().viewport(), &event);
        QStringList titles;
        // This relies on sendEvent() returning with the menu still open. A menu run by a blocking
        // exec() would hold the test here until somebody closed it.
        if (!menu->isVisible())
            return titles;
        // Separators become "-" and hidden actions are left out, so the expected lists describe
        // the menu as drawn, grouping included.
        for (const QAction* action : menu->actions()) {
            if (action->isVisible())
                titles << (action->isSeparator() ? QStringLiteral("-") : drawnText(action->text()));
        }
        if (!screenshot.isEmpty())
            ViewsTestSupport::saveScreenshot(*menu, screenshot);
        // Closed before returning, so that the visibility check of the next call speaks of a newly
        // opened menu. The actions remain, which lets menuAction() find one afterwards.
        menu->hide();
        return titles;
    }

    // Looks through the actions left by the last opened menu, so contextMenuOfRow() has to be
    // called for the wanted row first. It compares drawn text, hence a name containing "&" is
    // passed as the user reads it. Returns null when no title matches.
    QAction* menuAction(const QString& title) const
    {
        for (QAction* action : list->contextMenuController()->contextMenu()->actions()) {
            if (drawnText(action->text()) == title)
                return action;
        }
        return nullptr;
    }

    // The check box of the item's row, and the image it shows now.
    Platform::Button* checkboxOf(const std::shared_ptr<AppsListEntry>& item) const
    {
        const auto* cell
            = qobject_cast<AppicationCellView*>(outline().viewAtColumn(0, display().rowForItem(item), true));
        // The cast gives null for a missing view as well as for a view of another type, so one
        // test covers both.
        return cell ? cell->checkbox() : nullptr;
    }
    static QString shownImage(const Platform::Button& button)
    {
        // A button holds two images and showsAlternate() decides between them, so reading image()
        // alone could name one that is not on screen.
        return (button.showsAlternate() ? button.alternateImage() : button.image()).name();
    }

    // Declared first, so it is constructed before the window and destroyed after it.
    ViewsTestSupport::RunnerScope runner;
    QWidget window;
    TestHost host;
    RecordingDelegate delegate;
    AppsListVC* list = nullptr;
};

} // namespace

// Walks one search field through a match by application, by group, by group member and by nothing,
// then clears it with the button. The selection and the delegate are followed along the way.
TEST_F(AppsListVCTest, ShowsTheApplicationsAndSearchesAsTheUserTypes)
{
    // Group members follow their group and are indented by rows(), which is why Pier Draw and Pier
    // Paint stand after Pier Suite.
    EXPECT_EQ(
        rows(), (QStringList { "Bolt & <Nut>", "Marlin", "Pier Suite", "  Pier Draw", "  Pier Paint", "Tallyho" }));
    ViewsTestSupport::saveScreenshot(window, QStringLiteral("AppsList-applications"));

    const int callsBefore = delegate.calls;
    // Capitals find "Tallyho", so the search does not depend on case.
    search("TALLY");
    EXPECT_EQ(rows(), QStringList { "Tallyho" });
    EXPECT_FALSE(list->clearSearchTextButton()->isHidden());
    // Nothing was selected: the first shown item is, and the delegate hears
    // of it once, on the next turn of the loop.
    EXPECT_EQ(list->getSelectedAppItem(), application(RemovalFixture::kTallyho));
    settle();
    EXPECT_EQ(delegate.selected, application(RemovalFixture::kTallyho));
    // Five keys were typed, yet one call is expected: the notices are gathered until the loop
    // turns.
    EXPECT_EQ(delegate.calls, callsBefore + 1);

    // A group found by its own name keeps all its members; by one member's
    // name, that member alone.
    search("pier suite");
    EXPECT_EQ(rows(), (QStringList { "Pier Suite", "  Pier Draw", "  Pier Paint" }));
    search("paint");
    EXPECT_EQ(rows(), (QStringList { "Pier Suite", "  Pier Paint" }));
    ViewsTestSupport::saveScreenshot(window, QStringLiteral("AppsList-search"));

    search("zzz");
    EXPECT_TRUE(rows().isEmpty());
    EXPECT_TRUE(list->hasntResultsForNonEmptySearchQuery());
    // With no row left there is nothing to select, so the selection is dropped and not kept on a
    // hidden item.
    EXPECT_EQ(list->getSelectedAppItem(), nullptr);

    QTest::mouseClick(list->clearSearchTextButton(), Qt::LeftButton);
    // Six counts the two members of the suite as rows of their own.
    EXPECT_EQ(rows().size(), 6);
    EXPECT_TRUE(list->clearSearchTextButton()->isHidden());
    EXPECT_FALSE(list->hasntResultsForNonEmptySearchQuery());
}

// The blanks around the typed text are no part of what is looked for.
TEST_F(AppsListVCTest, BlanksAroundTheSearchAreIgnored)
{
    // Taken before any typing, as the expected result for queries made only of blanks.
    const QStringList all = rows();
    ASSERT_EQ(all.size(), 6);
    struct Case {
        QString typed;
        QStringList shown;
    };
    const std::vector<Case> cases = {
        { "  tally", { "Tallyho" } },
        { "tally   ", { "Tallyho" } },
        { " marlin ", { "Marlin" } },
        { "   ", all },
        { " ", all },
        // Blanks inside the text are part of it.
        { "  pier draw ", { "Pier Suite", "  Pier Draw" } },
        { "pier  draw", {} },
    };
    // The cases share one list and each replaces the text of the one before. The query of three
    // blanks therefore comes while only Marlin is shown, and has to bring all six rows back.
    for (const Case& c : cases) {
        search(c.typed);
        EXPECT_EQ(rows(), c.shown) << "\"" << c.typed.toStdString() << "\"";
        // A query of blanks counts as empty and shows all rows, so the answer is false there.
        // "pier  draw" with two inner blanks matches nothing and gives true.
        EXPECT_EQ(list->hasntResultsForNonEmptySearchQuery(), c.shown.isEmpty())
            << "\"" << c.typed.toStdString() << "\"";
    }
    search(" zzz ");
    EXPECT_EQ(list->searchQuery(), "zzz") << "what the no-results view names";
}

// Resizes the same list from narrow to wide, so the second pass also proves that a shortened label
// gets its full name back.
TEST_F(AppsListVCTest, NamesLongerThanTheirPlaceEndInAnEllipsisAndShowWholeOnceThereIsRoom)
{
    // What each row's name label shows, and how many were shortened.
    const auto check = [this](int width) {
        list->setGeometry(0, 0, width, window.height());
        settle();
        int shortened = 0;
        for (qsizetype row = 0; row < outline().numberOfRows(); ++row) {
            const auto item = display().appItemAtRowIndex(row);
            const auto* cell = qobject_cast<AppicationCellView*>(outline().viewAtColumn(0, row, false));
            // Asked for with false, a row may have no view. Such rows are passed over and do not
            // count as shortened.
            if (!item || !cell)
                continue;
            const QLabel& name = *cell->nameLabel();
            EXPECT_EQ(name.toolTip(), item->displayName());
            // Measured with the label's own font: the text must fit its width whether or not it
            // was shortened.
            EXPECT_LE(name.fontMetrics().horizontalAdvance(name.text()), name.width()) << name.text().toStdString();
            // A shortened label must be a true beginning of the name plus U+2026. For instance
            // "Pier Su…" loses its last character through chopped(1), and "Pier Su" is a prefix of
            // "Pier Suite".
            if (name.text() != item->displayName()) {
                EXPECT_TRUE(
                    name.text().endsWith(QChar(0x2026)) && item->displayName().startsWith(name.text().chopped(1)))
                    << name.text().toStdString();
                ++shortened;
            }
        }
        return shortened;
    };
    // The order matters: 250 must shorten at least one name before 380, the window's own width, is
    // expected to shorten none.
    EXPECT_GT(check(250), 0);
    EXPECT_EQ(check(380), 0);
}

TEST_F(AppsListVCTest, TheDelegateHearsOfTheItemASwitchSelectsOnTheNextTurn)
{
    // The leftovers screen selects its first item; the list shows first,
    // the delegate hears of the item once the loop comes round.
    const int callsBefore = delegate.calls;
    bool shown = false;
    list->showScreenState(1, false, [&](bool done) { shown = done; });
    // With false as the second argument the completion has run by the time the call returns, so no
    // loop is needed here.
    ASSERT_TRUE(shown);
    const auto first = list->getSelectedAppItem();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->isLeftover());
    // The selection has already changed but the delegate has not been told. This check has to come
    // before settle(), which lets the notice through.
    EXPECT_EQ(delegate.calls, callsBefore);
    settle();
    EXPECT_EQ(delegate.calls, callsBefore + 1);
    EXPECT_EQ(delegate.selected, first);
    EXPECT_TRUE(delegate.leftovers);
}

TEST_F(AppsListVCTest, TheDelegateHearsOfTheSelectedItemAfterASortOnTheNextTurn)
{
    const auto tallyho = application(RemovalFixture::kTallyho);
    select(tallyho);
    // Lets the notice of the selection itself arrive first, so that the count taken next leaves
    // room only for the one caused by sorting.
    settle();
    const int callsBefore = delegate.calls;
    // Sizes large to small: the item moves to another row.
    list->onSortMenuControllerChangedSortType(0);
    EXPECT_EQ(list->getSelectedAppItem(), tallyho);
    EXPECT_EQ(delegate.calls, callsBefore);
    settle();
    EXPECT_EQ(delegate.calls, callsBefore + 1);
    EXPECT_EQ(delegate.selected, tallyho);
    // Puts type 2 back. A chosen sort type goes into the stored settings and could otherwise
    // outlast this list.
    list->onSortMenuControllerChangedSortType(2);
}

// Sends the key notifications directly, first with the focus on the outline and then with it on
// the search field, and compares the effects.
TEST_F(AppsListVCTest, ReturnSpaceAndTheRightArrowActOnTheSelectedItemOnlyWhileTheListHasTheFocus)
{
    const auto tallyho = application(RemovalFixture::kTallyho);
    select(tallyho);
    const auto container = tallyho->dependenciesContainer();
    int madeActive = 0;
    // The pointer serves as the observer's identity, by which it is removed at the end.
    const auto token = std::make_shared<int>(0);
    Platform::NotificationCenter::defaultCenter().addObserver(token,
        AppNotification::MakeDependenciesViewActiveNotificationName(),
        [&](const Platform::Notification&) { ++madeActive; });

    AppNotification::CreateKeyPressedNotificationWithCode(Platform::KeyCodes::Return);
    // Return toggles: the state goes from 0 to 1, and the second press takes it back to 0.
    EXPECT_EQ(container->getRemoveState(), 1);
    AppNotification::CreateKeyPressedNotificationWithCode(Platform::KeyCodes::Return);
    EXPECT_EQ(container->getRemoveState(), 0);
    AppNotification::CreateKeyPressedNotificationWithCode(Platform::KeyCodes::Space);
    EXPECT_EQ(host.quickLooks, QList<QStringList> { QStringList { RemovalFixture::kTallyhoBundle } });
    AppNotification::CreateKeyPressedNotificationWithCode(Platform::KeyCodes::RightArrow);
    EXPECT_EQ(madeActive, 1);

    // The same keys while the search field has the focus do nothing.
    list->searchTextField()->setFocus();
    for (const auto code : { Platform::KeyCodes::Return, Platform::KeyCodes::Space, Platform::KeyCodes::RightArrow })
        AppNotification::CreateKeyPressedNotificationWithCode(code);
    // Had Return still acted, the state would now be 1, since it stood at 0 before the loop.
    EXPECT_EQ(container->getRemoveState(), 0);
    EXPECT_EQ(host.quickLooks.size(), 1);
    EXPECT_EQ(madeActive, 1);
    // The callback holds madeActive by reference, so it has to be taken off before that local goes
    // out of scope.
    Platform::NotificationCenter::defaultCenter().removeObserver(token.get());
}

TEST_F(AppsListVCTest, ContextMenusOfAnApplicationAGroupAndALeftover)
{
    // Looks the row up at the moment of use, because the same item can sit in another row after
    // the screen switches.
    const auto rowOf = [&](const std::shared_ptr<AppsListEntry>& item) { return display().rowForItem(item); };
    EXPECT_EQ(contextMenuOfRow(rowOf(application(RemovalFixture::kTallyho))),
        (QStringList { "Select Service Files for Removal", "-", "Launch \"Tallyho\"", "Reveal in Finder", "Get Info",
            "Look Up \"Tallyho\"", "-", "Add \"Tallyho\" to Skip List" }));
    // A name with "&" is drawn as it is, in every item that names it.
    EXPECT_EQ(contextMenuOfRow(rowOf(application(RemovalFixture::kBoltNut)), QStringLiteral("AppsList-context-menu")),
        (QStringList { "Select Service Files for Removal", "-", "Launch \"Bolt & <Nut>\"", "Reveal in Finder",
            "Get Info", "Look Up \"Bolt & <Nut>\"", "-", "Add \"Bolt & <Nut>\" to Skip List" }));
    // Qt reads a single "&" in an action's text as the mark of a mnemonic and draws "&&" as one
    // "&". A name put in without doubling would lose its "&" and could bind a key.
    for (const QAction* action : list->contextMenuController()->contextMenu()->actions())
        EXPECT_TRUE(QKeySequence::mnemonic(action->text()).isEmpty()) << action->text().toStdString();
    // A group has no Launch item, but the rest matches the menu of a single application.
    EXPECT_EQ(contextMenuOfRow(rowOf(RemovalFixture::suite())),
        (QStringList { "Select Service Files for Removal", "-", "Reveal in Finder", "Get Info",
            "Look Up \"Pier Suite\"", "-", "Add \"Pier Suite\" to Skip List" }));
    // Below the rows no menu opens.
    const QPoint below(20, outline().viewport()->height() - 2);
    // Guards the check that follows: if the rows reached the bottom of the viewport, the point
    // would hit one and a menu would rightly open.
    ASSERT_LT(outline().rowAtPoint(QPointF(below)), 0);
    QContextMenuEvent event(QContextMenuEvent::Mouse, below, outline().viewport()->mapToGlobal(below));
    QApplication::sendEvent(outline().viewport(), &event);
    EXPECT_FALSE(list->contextMenuController()->contextMenu()->isVisible());

    bool shown = false;
    list->showScreenState(1, false, [&](bool done) { shown = done; });
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return shown; }, 30.0));
    const auto gone = leftover(RemovalFixture::kGone);
    ASSERT_TRUE(gone);
    const QString name = gone->displayName();
    // A leftover gets a short menu without separators, and with nothing to launch or reveal.
    EXPECT_EQ(contextMenuOfRow(rowOf(gone)),
        (QStringList { "Select for Removal", "Look Up \"" + name + "\"", "Add \"" + name + "\" to Skip List" }));
}

TEST_F(AppsListVCTest, AddingALeftoverToTheSkipListRemovesItsRow)
{
    bool shown = false;
    list->showScreenState(1, false, [&](bool done) { shown = done; });
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return shown; }, 30.0));
    const auto gone = leftover(RemovalFixture::kGone);
    ASSERT_TRUE(gone);
    const qsizetype row = display().rowForItem(gone);
    ASSERT_GE(row, 0);
    // Opening the menu is more than a check here: it makes the menu's actions those of this row,
    // which menuAction() then searches.
    ASSERT_FALSE(contextMenuOfRow(row).isEmpty());
    QAction* add = menuAction("Add \"" + gone->displayName() + "\" to Skip List");
    ASSERT_NE(add, nullptr);
    add->trigger();
    // The row goes some time after the trigger, so the test waits for a negative row index. The
    // local shared pointer keeps the item alive so that it can still be asked for.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return display().rowForItem(gone) < 0; }, 30.0));
    // The model has to have dropped the leftover too, not just the outline its row.
    EXPECT_FALSE(leftover(RemovalFixture::kGone));
}

TEST_F(AppsListVCTest, SortAndFilterMenusFollowTheScreenAndTheSelection)
{
    // A leading "* " marks a checked action, so one comparison covers both the titles and the
    // choice.
    const auto titles = [](const QMenu& menu) {
        QStringList shown;
        for (const QAction* action : menu.actions()) {
            if (action->isVisible() && !action->isSeparator())
                shown << (action->isChecked() ? QStringLiteral("* ") : QString()) + drawnText(action->text());
        }
        return shown;
    };
    AppsListSortController& sort = *list->sortMenuController();
    sort.buildSortMenu();
    sort.validateMenu();
    EXPECT_EQ(titles(*sort.sortMenu()),
        (QStringList { "* Name: A to Z", "Name: Z to A", "Size: Large to Small", "Size: Small to Large",
            "Date: Newest to Oldest", "Date: Oldest to Newest", "Selected" }));
    // The title ends in a no-break space, U+00A0, which is part of the text and has to be in the
    // compared string.
    EXPECT_EQ(list->sortButton()->text(), QStringLiteral("Sort by Name\u00A0"));

    // The buttons are laid out at the width of their titles.
    settle();
    EXPECT_GT(list->sortButton()->width(), 40);
    EXPECT_GT(list->filterButton()->width(), 40);
    sort.tryToSetSortType(1);
    EXPECT_EQ(list->sortButton()->text(), QStringLiteral("Sort by Size\u00A0"));
    EXPECT_TRUE(list->contentPresenter().hasSections());
    // The chosen order is what is stored.
    EXPECT_EQ(NSUserDefaultsSettings::appsSortType(), 1);
    sort.tryToSetSortType(2);

    AppsListFilterController& filter = *list->filterController();
    filter.rebuildMenu();
    EXPECT_EQ(titles(*filter.filterMenu()), (QStringList { "* All Applications", "Large & Old" }));
    // "Selected" is offered only when something is selected for removal, hence the menu is rebuilt
    // and compared once before and once after this line.
    application(RemovalFixture::kMarlin)->dependenciesContainer()->setSelection(true);
    filter.rebuildMenu();
    EXPECT_EQ(titles(*filter.filterMenu()), (QStringList { "* All Applications", "Large & Old", "Selected" }));
    // The last action is "Selected", as the comparison just above established. Triggering it
    // leaves Marlin as the single row.
    filter.filterMenu()->actions().last()->trigger();
    EXPECT_EQ(list->filterButton()->text(), "Selected");
    EXPECT_EQ(rows(), QStringList { "Marlin" });
    ViewsTestSupport::saveScreenshot(window, QStringLiteral("AppsList-selected-filter"));

    // The leftovers screen has its own filter, named after it.
    bool shown = false;
    list->showScreenState(1, false, [&](bool done) { shown = done; });
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return shown; }, 30.0));
    filter.rebuildMenu();
    // "Selected" was chosen for the applications, yet here "All Remains" is checked: the choice
    // does not carry over to the other screen.
    EXPECT_EQ(titles(*filter.filterMenu()), (QStringList { "* All Remains", "Large & Old" }));
    EXPECT_EQ(list->filterButton()->text(), "All Remains");
    sort.validateMenu();
    EXPECT_FALSE(titles(*sort.sortMenu()).contains("Newest"));
    QMenu& menu = *filter.filterMenu();
    // popup() returns at once, so the picture can be taken while the menu is open.
    menu.popup(list->filterButton()->mapToGlobal(QPoint(0, list->filterButton()->height())));
    ViewsTestSupport::saveScreenshot(menu, QStringLiteral("AppsList-filter-menu"));
    menu.hide();
    // The button shows the "&" of the chosen filter and binds no key to it.
    menu.actions().at(1)->trigger();
    EXPECT_EQ(list->filterButton()->text(), "Large & Old");
    // A Qt button derives a shortcut from a single "&" in the text it is given, so a title with a
    // plain "&" needs this check beside the one on its text.
    EXPECT_TRUE(list->filterButton()->shortcut().isEmpty());
}

// Runs three answers in a row on one application. Each round starts from nothing selected: Cancel
// leaves it so, and the other two are undone by a second click.
TEST_F(AppsListVCTest, TheCheckBoxOfAnApplicationWithSharedFilesAsksAndFollowsEachAnswer)
{
    // Tallyho's preferences file also belongs to Marlin, as when a scan
    // finds a file that two applications claim.
    const auto tallyho = application(RemovalFixture::kTallyho);
    const auto shared
        = RemovalFixture::relatedFile(tallyho, RemovalFixture::fromHome("Library/Preferences/com.tallyho.mac.plist"));
    std::shared_ptr<AppDependencyGroup> group;
    // Hands the group back through its first argument, which stays null if the file is in no
    // group.
    tallyho->getDependencies()->findGroup(group, shared);
    ASSERT_TRUE(shared && group);
    // The same object is added to Marlin under the same group name, not a copy, so both
    // applications refer to one selection flag.
    ASSERT_TRUE(application(RemovalFixture::kMarlin)->getDependencies()->addDependencyItem(shared, group->getName()));
    const auto container = tallyho->dependenciesContainer();
    QStringList asked;
    QString answer;
    // Answers the alert in place of a user. It reads answer by reference, so click() must set the
    // button's title before the check box is pressed.
    Platform::ModalRunner::setAlertAnswererForTesting([&](const Platform::Alert& alert) {
        asked << alert.informativeText;
        return Platform::ModalRunner::AlertAnswer::clicking(answer);
    });
    const auto click = [&](const QString& button) {
        answer = button;
        const qsizetype before = asked.size();
        checkboxOf(tallyho)->click();
        // The question comes up some time after the click, so a named button means waiting until
        // one more text is recorded. An empty name means no question is expected, and there is
        // nothing to wait for.
        if (!button.isEmpty()) {
            ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return asked.size() > before; }, 30.0));
        }
        settle();
    };
    const QString aboutApp
        = QStringLiteral("The service files of the selected application are used by outside "
                         "application\u2019s copy. Would you like to select common files for removal?");

    // The state is 0 for nothing selected, 1 for all and -1 for a part. The images checkbox0,
    // checkbox1 and checkbox2 stand for these in the same order.
    struct Case {
        const char* answer;
        int64_t state;
        bool sharedSelected;
        const char* image;
    };
    for (const Case& c : { Case { "Cancel", 0, false, "checkbox0" },
             // Everything but the shared file: partial, and shown as such,
             // yet complete enough that the next click deselects.
             Case { "Keep Common Service Files", -1, false, "checkbox2" },
             Case { "Select All Service Files", 1, true, "checkbox1" } }) {
        SCOPED_TRACE(c.answer);
        click(QString::fromUtf8(c.answer));
        EXPECT_EQ(asked.last(), aboutApp);
        EXPECT_EQ(container->getRemoveState(), c.state);
        EXPECT_EQ(shared->isSelectedForRemove(), c.sharedSelected);
        // The button is dereferenced in the next check, so a missing cell has to end the test
        // here.
        ASSERT_NE(checkboxOf(tallyho), nullptr);
        EXPECT_EQ(shownImage(*checkboxOf(tallyho)), QString::fromUtf8(c.image));
        if (c.state == -1) {
            // The box draws the partial image while its state is on. That is what makes the next
            // click deselect, where the partial box of the following test selects all.
            EXPECT_TRUE(checkboxOf(tallyho)->state() == 1);
            ViewsTestSupport::saveScreenshot(window, QStringLiteral("AppsList-partly-selected"));
        }
        // Whatever was selected, the next click deselects without asking.
        if (c.state != 0) {
            const qsizetype before = asked.size();
            click({});
            EXPECT_EQ(asked.size(), before);
            EXPECT_EQ(container->getRemoveState(), 0);
            EXPECT_EQ(shownImage(*checkboxOf(tallyho)), QStringLiteral("checkbox0"));
        }
    }
}

TEST_F(AppsListVCTest, APartlySelectedApplicationWithoutSharedFilesShowsThePartBoxAndItsClickSelectsAll)
{
    const auto tallyho = application(RemovalFixture::kTallyho);
    const auto preferences
        = RemovalFixture::relatedFile(tallyho, RemovalFixture::fromHome("Library/Preferences/com.tallyho.mac.plist"));
    ASSERT_TRUE(preferences);
    preferences->setSelection(true);
    // The file was selected directly and not through the check box, so the listeners are told by
    // hand before the row is looked at.
    tallyho->getDependencies()->notifyViewModelListenersThatSelectionChanged();
    settle();
    ASSERT_EQ(tallyho->dependenciesContainer()->getRemoveState(), -1);
    ASSERT_NE(checkboxOf(tallyho), nullptr);
    EXPECT_EQ(shownImage(*checkboxOf(tallyho)), QStringLiteral("checkbox2"));
    // Same image as in the test above but not on, so the click that follows selects the rest.
    EXPECT_FALSE(checkboxOf(tallyho)->state() == 1);

    bool asked = false;
    // Gives no answer. It is there only to note whether a question came up.
    Platform::ModalRunner::setAlertAnswererForTesting([&](const Platform::Alert&) {
        asked = true;
        return std::nullopt;
    });
    checkboxOf(tallyho)->click();
    settle();
    EXPECT_FALSE(asked);
    EXPECT_EQ(tallyho->dependenciesContainer()->getRemoveState(), 1);
    EXPECT_EQ(shownImage(*checkboxOf(tallyho)), QStringLiteral("checkbox1"));
}

// A scan starts only when asked for here.
class ScansOnlyWhenAllowed : public AppsListManagerDelegate {
public:
    bool isPossibleToStartScanForAppsListManager(const AppsListManager&) override { return allowed; }
    // False until the test sets it, which keeps the manager from scanning while the list's early
    // work is examined.
    bool allowed = false;
};

// Compares a new, still empty list with the fixture's list, which has shown applications, when a
// scan search is announced and later when a real scan ends.
TEST_F(AppsListVCTest, TheFirstListTakesTheViewsMadeWhileTheScanSearchedAndLaterListsMakeNone)
{
    const auto manager = AppsListManager::GetInstance();
    const auto scans = std::make_shared<ScansOnlyWhenAllowed>();
    // The next cases scan as before, whatever this one stops at.
    const std::shared_ptr<void> restoreDelegate(nullptr,
        [manager, previous = manager->delegate()](void*) { manager->setDelegate(previous); });
    // A shared_ptr runs its deleter even for a null pointer, so restoreDelegate acts on an early
    // exit by ASSERT as well. It has read the earlier delegate before this line replaces it.
    manager->setDelegate(scans);
    // A list made while the lists are empty, as at a start: it has shown
    // no applications yet.
    manager->releaseItemsOffTheMainQueue();
    QWidget otherWindow;
    otherWindow.resize(380, 560);
    TestHost otherHost;
    otherHost.window = &otherWindow;
    auto* first = new AppsListVC(&otherHost, &otherWindow);
    first->setGeometry(otherWindow.rect());
    otherWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&otherWindow));
    // Counts cells whether visible or hidden, so those made ahead are found before a row uses
    // them.
    const auto cellsOf = [](AppsListVC* of) {
        return of->appContainersOutlineView()->findChildren<AppicationCellView*>();
    };
    ASSERT_EQ(first->appContainersOutlineView()->numberOfRows(), 0);
    ASSERT_TRUE(cellsOf(first).isEmpty());
    const qsizetype shownBefore = cellsOf(list).size();

    // Only the notification is sent. No scan runs, so the cells that appear next can come from
    // this signal alone.
    AppNotification::CreateScanSearchStartedNotification();
    // The expected number is asked of the list itself, as how many of the first rows use this kind
    // of cell, so no fixed count has to be kept in step with the layout.
    const qsizetype ahead = first->dataDisplayController()->viewsOfFirstRows().count(AppicationCellView::Identifier);
    ASSERT_GT(ahead, 0);
    // Waits until the number is reached, then the flush runs what is still queued. The later
    // comparison thus catches a cell made beyond the expected ones.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return cellsOf(first).size() == ahead; }, 10.0));
    ScanDriving::flushMainQueue();
    const QList<AppicationCellView*> madeAhead = cellsOf(first);
    EXPECT_EQ(madeAhead.size(), ahead);
    for (const AppicationCellView* cell : madeAhead)
        EXPECT_TRUE(cell->isHidden());
    // The list that has shown applications made none.
    EXPECT_EQ(cellsOf(list).size(), shownBefore);

    // Counts from before the rescan, so its end cannot be missed.
    ScanDriving::ScanNotifications notifications;
    scans->allowed = true;
    manager->rescan();
    ASSERT_TRUE(ScanDriving::waitForScans(notifications, 1));
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return first->appContainersOutlineView()->numberOfRows() > 0; }, 10.0));
    // The rows in view took the cells made ahead and made no others.
    const QList<AppicationCellView*> shown = cellsOf(first);
    // Compares the pointers as sets, since the order of the cells may change. Equal sets mean that
    // no cell was added and none thrown away.
    EXPECT_EQ(QSet<AppicationCellView*>(shown.begin(), shown.end()),
        QSet<AppicationCellView*>(madeAhead.begin(), madeAhead.end()));
    // One visible cell is enough: the check is that cells made hidden are put to use, not that all
    // of them are needed.
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const AppicationCellView* cell) { return cell->isVisible(); }));
}

} // namespace AppsListVCTestFile
