/*
 * Runs the whole extensions pane against groups and items made of doubles: sorting into sections,
 * selecting with its question, the empty state, the keys and the preview. A test fills a group,
 * hands it to the pane with updateWithGroup, settles the main queue and then reads rows and
 * controls back. Alerts never wait for a person, since the fixture answers them from a member that
 * the test sets beforehand. The settings, the extension manager and the preview panel are shared
 * by the process, so tests put back what they change there.
 */
#include <gtest/gtest.h>

#include "Model/ExtensionGroupsDoubles.h"

#include "Core/AppNotification.h"
#include "Core/NSUserDefaultsSettings.h"
#include "Core/UserDefaultsSettings.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/UI/Alert.h"
#include "Platform/UI/ModalRunner.h"
#include "Platform/UI/Widgets/Button.h"
#include "Platform/UI/Widgets/PreviewPanel.h"
#include "Views/Controls/CustomButtonSubclasses.h"
#include "Views/Controls/CustomOutlineView.h"
#include "Views/Details/AppDepExtensionsCellView.h"
#include "Views/Details/AppDepExtensionsVC.h"
#include "Views/Dialogs/QuickLookController.h"
#include "Views/Support/DrawnText.h"
#include "Views/Support/RunnerScope.h"
#include "TestSupport.h"
#include "Views/Support/Screenshot.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QMenu>

namespace ExtensionsOutlineTestFile {

using ExtensionGroupsDoubles::Group;
using ExtensionGroupsDoubles::Item;
using Platform::OutlineItem;

namespace {

// Owns the window with the pane in it and records the alerts that were raised. Tests get a group
// from groupOf, fill it with add and compare shownRows.
class ExtensionsOutlineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The question must be live at the start, whatever an earlier test left in this shared
        // setting.
        UserDefaultsSettings::extensionSelectionConfirmIsSuppressed_bridge()->setValue(false);
        // The answerer reads the answer member when an alert comes up, not now, so a test can
        // change its reply between two alerts. It also notes the text and the first button, an
        // empty string standing for an alert without buttons.
        Platform::ModalRunner::setAlertAnswererForTesting([this](const Platform::Alert& alert) {
            asked << alert.messageText;
            firstButtonIdentifiers << (alert.buttons().isEmpty() ? QString() : alert.buttons().first().identifier);
            return answer;
        });
        window.resize(640, 560);
        pane = new AppDepExtensionsVC(&window);
        pane->setGeometry(window.rect());
        window.show();
    }
    // The manager outlives the test, so the doubles installed by groupOf are taken out of it
    // again.
    void TearDown() override { ExtManager::sharedManager()->setExtGroups(nullptr); }

    // Installs a full set of groups and returns the one asked for, using the kind as its index.
    // This relies on the set holding the kinds in the order of the enum.
    std::shared_ptr<Group> groupOf(ExtGroupType kind)
    {
        // Shown core extensions are switched on just while the groups are installed and off again
        // before the test goes on.
        NSUserDefaultsSettings::setShownCoreExtensions(true);
        const auto groups = ExtensionGroupsDoubles::installAllKinds();
        NSUserDefaultsSettings::setShownCoreExtensions(false);
        return groups[size_t(kind)];
    }
    // Adds an item whose path is made from its name, so different names give different paths. The
    // path is under LaunchAgents whatever the group's kind.
    std::shared_ptr<Item> add(const std::shared_ptr<Group>& group, const QString& name, uint64_t size,
        bool system = false, bool daemon = false)
    {
        const auto item
            = Item::make(group, QStringLiteral("/Library/LaunchAgents/") + name + QStringLiteral(".plist"), size);
        // Name and flags are set before the item joins the group, so the group and a pane already
        // showing it meet a finished item.
        item->setName(name);
        item->setIsSystem(system);
        item->setIsDaemon(daemon);
        group->addItem(item);
        return item;
    }
    // What the rows show: a section title as "# title", an item by name.
    QStringList shownRows() const
    {
        QStringList rows;
        auto* outline = pane->outlineView();
        // Goes by row number, so the result has the order on screen. A row holds either a title
        // string or an item, and as() comes back empty for the other type, which picks the branch.
        for (qsizetype row = 0; row < outline->numberOfRows(); ++row) {
            const OutlineItem item = outline->itemAtRow(row);
            if (const auto title = item.as<QString>())
                rows << QStringLiteral("# ") + *title;
            else if (const auto extItem = item.as<GenericExtItem>())
                rows << extItem->name();
        }
        return rows;
    }
    // Lets what the groups and the views left to the main queue run.
    static void settle() { ASSERT_TRUE(TestSupport::drainMainQueue()); }

    // Declared first and so destroyed last, after the window and the pane inside it.
    ViewsTestSupport::RunnerScope runner;
    QWidget window;
    // A child of the window, which deletes it.
    AppDepExtensionsVC* pane = nullptr;
    QStringList asked;
    QStringList firstButtonIdentifiers;
    // Empty until a test sets it, and handed to the alert as it is.
    std::optional<Platform::ModalRunner::AlertAnswer> answer;
};

} // namespace

// The three sizes sit on the section limits: 999,999 is still below 1 MB, 1,000,000 already
// belongs to the section from 1 MB, and 1,000,000,000 counts as more than 1 GB. The flags put the
// same items into the three sections by kind: neither flag, system alone, system and daemon.
TEST_F(ExtensionsOutlineTest, EachSortCutsTheItemsIntoItsSections)
{
    const auto agents = groupOf(ExtGroupTypeLaunchAgents);
    const auto user = add(agents, "Updater", 999'999);
    const auto common = add(agents, "Finder Sync", 1'000'000, true);
    const auto daemon = add(agents, "Licensing", 1'000'000'000, true, true);
    pane->updateWithGroup(agents);
    settle();
    EXPECT_EQ(shownRows(),
        (QStringList { "# User Launch Agents", "Updater", "# Common Launch Agents", "Finder Sync", "# System Daemons",
            "Licensing" }));
    auto* outline = pane->outlineView();
    // Row 0 is a section title and row 1 an item, and their heights differ.
    EXPECT_EQ(outline->rectOfRow(0).height(), 30);
    EXPECT_EQ(outline->rectOfRow(1).height(), 66);
    EXPECT_TRUE(outline->isGroupRow(0));
    // The title ends with a no-break space, which a plain comparison with "Sort by Kind" would
    // miss.
    EXPECT_EQ(pane->sortButton()->title(), QStringLiteral("Sort by Kind") + QChar(0x00A0));

    struct SortCase {
        int32_t sort;
        QStringList rows;
    };
    // Needed for the sort by selection below: Updater is then the one item under "# Selected".
    user->select(true);
    // Sections without items get no title, so nothing appears between 10 MB and 1 GB. Sorting by
    // name or state gives bare items, and by state these three come in the order they were added.
    for (const SortCase& c : std::vector<SortCase> {
             { GenericExtGroup::SortBySizeLargeToSmall,
                 { "# More than 1 GB", "Licensing", "# From 1 MB to 10 MB", "Finder Sync", "# From 1 KB to 1 MB",
                     "Updater" } },
             { GenericExtGroup::SortBySizeSmallToLarge,
                 { "# From 1 KB to 1 MB", "Updater", "# From 1 MB to 10 MB", "Finder Sync", "# More than 1 GB",
                     "Licensing" } },
             { GenericExtGroup::SortBySelected,
                 { "# Selected", "Updater", "# Not Selected", "Finder Sync", "Licensing" } },
             { GenericExtGroup::SortByNameZA, { "Updater", "Licensing", "Finder Sync" } },
             { GenericExtGroup::SortByState, { "Updater", "Finder Sync", "Licensing" } },
         }) {
        SCOPED_TRACE(c.sort);
        // The rows are read straight after this call with no settling, so the change of sort has
        // to be complete when it returns.
        pane->setGroupSortType(c.sort);
        EXPECT_EQ(shownRows(), c.rows);
    }

    // Newest first: the new items above the default sections; an item stays
    // there once seen, for as long as the pane lives.
    daemon->setIsNewest(true);
    pane->setGroupSortType(GenericExtGroup::SortByNewest);
    EXPECT_EQ(pane->sortButton()->title(), QStringLiteral("Sort by Newest") + QChar(0x00A0));
    // Licensing was the one system daemon; now that it stands under the newest items, its old
    // section is gone.
    EXPECT_EQ(shownRows(),
        (QStringList { "# Newest Items", "Licensing", "# User Launch Agents", "Updater", "# Common Launch Agents",
            "Finder Sync" }));
    // The cast makes the outline item from a GenericExtItem pointer, the same type under which
    // shownRows reads the rows back.
    outline->selectRow(outline->rowForItem(OutlineItem::of(std::static_pointer_cast<GenericExtItem>(daemon))));
    settle();
    EXPECT_FALSE(daemon->isNewest()) << "selecting a new item's row clears its mark";
    // The sort and the section both stay although no item is marked any more. Otherwise the row
    // would jump away from under the pointer when clicked.
    EXPECT_EQ(agents->sortType(), GenericExtGroup::SortByNewest);
    EXPECT_EQ(shownRows().mid(0, 2), (QStringList { "# Newest Items", "Licensing" }));
    // The selected item stays selected across the change.
    EXPECT_EQ(outline->itemAtRow(outline->selectedRow()).as<GenericExtItem>(), daemon);

    // The sort menu offers what the group allows.
    pane->validateSortMenu();
    QStringList offered;
    for (const QAction* action : pane->sortMenu()->actions()) {
        // Hidden entries remain in the list of actions and have to be passed over, as do the
        // separators.
        if (!action->isSeparator() && action->isVisible())
            offered << ViewsTestSupport::drawnText(action->text());
    }
    EXPECT_EQ(offered,
        (QStringList { "Size: Large to Small", "Size: Small to Large", "Name: A to Z", "Name: Z to A", "Selected",
            "State", "Kind" }))
        << "no new item is left, so no newest entry";
    ViewsTestSupport::saveScreenshot(window, QStringLiteral("Extensions-outline-newest"));
}

// Plays one round with No, one with Yes and one after the question was silenced, and counts the
// alerts along the way.
TEST_F(ExtensionsOutlineTest, SelectingAllAsksOnceAndTheAnswerDecides)
{
    const auto panes = groupOf(ExtGroupTypePreferencePanes);
    const auto first = add(panes, "Audio", 10);
    const auto second = add(panes, "Video", 20);
    pane->updateWithGroup(panes);
    settle();
    EXPECT_EQ(pane->selectAllButton()->title(), QStringLiteral("Select All"));

    // Set before the click, because the answerer looks at it when the alert comes up.
    answer = Platform::ModalRunner::AlertAnswer::clicking(QStringLiteral("No"));
    pane->selectAllButton()->click();
    // The alert does not have to come during the click, so the loop runs until it is recorded, for
    // at most 30 seconds. settle() then lets the answer take effect before the count is checked.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !asked.isEmpty(); }, 30));
    settle();
    EXPECT_EQ(asked, QStringList { "Are you sure you want to remove the extension item?" });
    EXPECT_EQ(firstButtonIdentifiers, QStringList { "uaid:AcceptExtensionSelectionButton" });
    // No leaves both items unselected.
    EXPECT_EQ(panes->countOfSelectedItems(), 0);

    // The second argument makes this answer switch the question off as well, which the setting
    // shows below.
    answer = Platform::ModalRunner::AlertAnswer::clicking(QStringLiteral("Yes"), true);
    pane->doSelectAll();
    // Waits for the count of 2 and not for the alert, since asked already holds the entry from the
    // first round.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return panes->countOfSelectedItems() == 2; }, 30));
    settle();
    EXPECT_EQ(pane->selectAllButton()->title(), QStringLiteral("Deselect All"));
    EXPECT_EQ(pane->selectAllCheckbox()->state(), Platform::Button::StateOn);
    EXPECT_TRUE(UserDefaultsSettings::extensionSelectionConfirmIsSuppressed_bridge()->value());

    // Letting go needs no question, and later selections ask no more.
    pane->selectAllButton()->click();
    settle();
    EXPECT_EQ(panes->countOfSelectedItems(), 0);
    auto* outline = pane->outlineView();
    outline->selectRow(outline->rowForItem(OutlineItem::of(std::static_pointer_cast<GenericExtItem>(first))));
    // Acts on the row selected in the outline, which is a different thing from an item being
    // selected for removal; that is why the row is chosen first.
    pane->selectForRemovalWithKeyPressed();
    settle();
    EXPECT_TRUE(first->isSelected());
    EXPECT_FALSE(second->isSelected());
    // Still two: one alert from the No and one from the Yes. Neither the deselecting nor this last
    // selection added a third.
    EXPECT_EQ(asked.size(), 2);
    // One of two items is selected, and the state for that is Off, not On.
    EXPECT_EQ(pane->selectAllCheckbox()->state(), Platform::Button::StateOff) << "mixed shows the mixed image";
    // The Yes above changed a shared setting, so it is put back.
    UserDefaultsSettings::extensionSelectionConfirmIsSuppressed_bridge()->setValue(false);
}

TEST_F(ExtensionsOutlineTest, AnEmptyGroupShowsItsNoItemsTextCentred)
{
    const auto widgets = groupOf(ExtGroupTypeWidgets);
    pane->updateWithGroup(widgets);
    settle();
    QWidget* empty = pane->noExtensionsView();
    EXPECT_TRUE(empty->isVisible());
    EXPECT_FALSE(pane->noExtensionLabel()->text().isEmpty());
    // Half of the space left over: a view 300 wide in the pane of 640 would start at 170. The
    // height works the same way.
    EXPECT_EQ(empty->geometry().left(), (pane->width() - empty->width()) / 2);
    EXPECT_EQ(empty->geometry().top(), (pane->height() - empty->height()) / 2);
    EXPECT_FALSE(pane->sortButton()->isEnabled());
    // With nothing to sort or select, both controls are disabled, and the check box is also dimmed
    // to half.
    EXPECT_FALSE(pane->selectAllCheckbox()->isEnabled());
    EXPECT_EQ(pane->selectAllCheckbox()->alphaValue(), 0.5);
    ViewsTestSupport::saveScreenshot(window, QStringLiteral("Extensions-outline-empty"));

    add(widgets, "Clock", 10);
    // Nothing was settled and the pane was not updated by hand: it must hear of the new item from
    // the group while add runs.
    EXPECT_FALSE(empty->isVisible()) << "the pane follows its group";
    EXPECT_TRUE(pane->sortButton()->isEnabled());
}

TEST_F(ExtensionsOutlineTest, TheKeysActOnlyWhileTheOutlineHasTheFocus)
{
    // The question is silenced so that Return can select the item at once, with no alert in
    // between.
    UserDefaultsSettings::extensionSelectionConfirmIsSuppressed_bridge()->setValue(true);
    const auto agents = groupOf(ExtGroupTypeLaunchAgents);
    const auto item = add(agents, "Updater", 10);
    pane->updateWithGroup(agents);
    // Something else that can hold the focus, so the outline starts without it.
    auto* field = new QLineEdit(&window);
    field->show();
    window.activateWindow();
    // Focus counts only in an active window, and activation depends on the window system, so the
    // test waits up to 30 seconds for it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 30000));
    field->setFocus();
    settle();
    auto* outline = pane->outlineView();
    // The row is selected while the field has the focus. Any difference between the two halves of
    // the test is then due to the focus and not to a missing row.
    outline->selectRow(outline->rowForItem(OutlineItem::of(std::static_pointer_cast<GenericExtItem>(item))));

    AppNotification::CreateExtKeyPressedNotificationWithCode(AppDepExtensionsVC::ReturnKeyCode);
    EXPECT_FALSE(item->isSelected()) << "the outline does not have the focus";
    // A null string, not a path, is the reply while the outline lacks the focus.
    EXPECT_TRUE(pane->getSelectedExtensionsPathIfKeyWindowAndFirstResponder().isNull());
    outline->setFocus();
    settle();
    // Stops here if the focus did not move, since the checks below would then fail for the wrong
    // reason.
    ASSERT_EQ(QApplication::focusWidget(), outline);
    AppNotification::CreateExtKeyPressedNotificationWithCode(AppDepExtensionsVC::ReturnKeyCode);
    EXPECT_TRUE(item->isSelected());
    EXPECT_EQ(pane->getSelectedExtensionsPathIfKeyWindowAndFirstResponder(), item->executablePath());
    AppNotification::CreateExtKeyPressedNotificationWithCode(AppDepExtensionsVC::ReturnKeyCode);
    EXPECT_FALSE(item->isSelected()) << "Return again lets go of it";
    // Command-Return switches only what can be switched; the double cannot.
    item->setCanBeDisabled(false);
    AppNotification::CreateExtKeyPressedNotificationWithCode(AppDepExtensionsVC::CommandReturnKeyCode);
    settle();
    EXPECT_TRUE(item->isEnabled());
    UserDefaultsSettings::extensionSelectionConfirmIsSuppressed_bridge()->setValue(false);
}

// Two items are used so that the row clicked and the row selected can differ, which tells the two
// ways of previewing apart.
TEST_F(ExtensionsOutlineTest, SpaceAndTheContextMenuPreviewTheExtensionsExecutable)
{
    const auto agents = groupOf(ExtGroupTypeLaunchAgents);
    const auto updater = add(agents, "Updater", 10);
    const auto helper = add(agents, "Helper", 20);
    pane->updateWithGroup(agents);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window, 30000));
    auto* outline = pane->outlineView();
    outline->setFocus();
    settle();
    const auto rowOf = [outline](const std::shared_ptr<Item>& item) {
        return outline->rowForItem(OutlineItem::of(std::static_pointer_cast<GenericExtItem>(item)));
    };
    // The panel is shared and may not exist yet; the check for it comes first, and a missing panel
    // counts as not shown.
    const auto panelShown = [] {
        return Platform::PreviewPanel::sharedPreviewPanelExists()
            && Platform::PreviewPanel::sharedPreviewPanel()->isVisible();
    };

    // Updater stays the selected row for the rest of the test, also while Helper's menu is opened.
    outline->selectRow(rowOf(updater));
    AppNotification::CreateExtKeyPressedNotificationWithCode(AppDepExtensionsVC::SpaceKeyCode);
    ASSERT_TRUE(panelShown());
    EXPECT_EQ(QuickLookController::sharedQuickLookController()->currentFilePath(), updater->executablePath());
    // Space again closes the panel it opened.
    AppNotification::CreateExtKeyPressedNotificationWithCode(AppDepExtensionsVC::SpaceKeyCode);
    EXPECT_FALSE(panelShown());

    // The context menu previews the row clicked, not the one selected.
    const qsizetype row = rowOf(helper);
    // rectOfRow counts from the top of the content and the event from the top of the viewport, so
    // the scrolled distance is taken off: a centre at y 129 with 100 scrolled away is at 29.
    const QPointF centre = outline->rectOfRow(row).center() - QPointF(0, outline->visibleRect().top());
    QContextMenuEvent event(
        QContextMenuEvent::Mouse, centre.toPoint(), outline->viewport()->mapToGlobal(centre.toPoint()));
    // sendEvent returns after the event was handled, so the menu can be read on the next line.
    QCoreApplication::sendEvent(outline->viewport(), &event);
    QAction* quickLook = nullptr;
    for (QAction* action : pane->contextMenu()->actions()) {
        if (action->text() == QLatin1String("Quick Look"))
            quickLook = action;
    }
    // Ends the test when no entry has that text, before the pointer is used.
    ASSERT_NE(quickLook, nullptr);
    EXPECT_TRUE(quickLook->isVisible());
    quickLook->trigger();
    // The action was triggered from code, not by a click in the menu, so the menu is closed by
    // hand.
    pane->contextMenu()->close();
    ASSERT_TRUE(panelShown());
    EXPECT_EQ(QuickLookController::sharedQuickLookController()->currentFilePath(), helper->executablePath());
    // The panel belongs to the process and not to this window, and left open it would make
    // panelShown true for whatever runs next.
    Platform::PreviewPanel::sharedPreviewPanel()->orderOut();
}

} // namespace ExtensionsOutlineTestFile
