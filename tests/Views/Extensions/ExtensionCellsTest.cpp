/*
 * Builds table cells for extension items and checks which controls appear, where they stand and
 * what they say. The first test lays out a sample Mac on disk, creates items from its paths and
 * reads the cell of each one back; the second drives a test double through its size and new-mark
 * states. Both go through cellFor, which stacks the cells in one window, so the geometry is
 * checked at a fixed width of 560 and the first test can save the whole stack as a screenshot.
 */
#include <gtest/gtest.h>

#include "Model/ExtensionGroupsDoubles.h"

#include "Model/Extensions/GenericExtItem.h"
#include "Model/Extensions/LaunchAgentExtItem.h"
#include "Model/Extensions/LoginItemExtItem.h"
#include "Model/Extensions/PreferencePanesExtItem.h"
#include "Model/Extensions/WidgetExtItem.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/UI/Widgets/Button.h"
#include "Platform/UI/Widgets/Popover.h"
#include "Platform/UI/Widgets/Switch.h"
#include "Views/Controls/ShowButton.h"
#include "Views/Controls/UMTickerScrollView.h"
#include "Views/Details/AppDepExtensionsCellView.h"
#include "Views/Details/SpinningProgressIndicator.h"
#include "TestSupport.h"
#include "Views/Support/Screenshot.h"
#include "fixtures/SampleMac.h"

#include <QLabel>
#include <QVBoxLayout>

#include <memory>

namespace ExtensionCellsTestFile {

namespace {

// Holds the window that the cells live in. The cells are Qt children of that window, which deletes
// them, so the vector keeps plain pointers for counting and placing.
class ExtensionCellsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The height starts at 0 because cellFor sets it again with each cell it adds.
        window.resize(560, 0);
        window.show();
    }
    // A cell of the outline's size showing the item.
    AppDepExtensionsCellView* cellFor(const std::shared_ptr<GenericExtItem>& item)
    {
        auto* cell = new AppDepExtensionsCellView(&window);
        cell->resize(560, AppDepExtensionsCellView::Height);
        // The item is set after the resize, so the controls are laid out for the real width.
        cell->setExtensionItem(item, nullptr);
        cell->show();
        cells.push_back(cell);
        // The cell is already in the vector here, so the window grows to hold it and the move
        // below uses the count less one: the first cell goes to y 0, the second to one Height.
        window.resize(560, int(cells.size()) * AppDepExtensionsCellView::Height);
        cell->move(0, int(cells.size() - 1) * AppDepExtensionsCellView::Height);
        return cell;
    }

    QWidget window;
    std::vector<AppDepExtensionsCellView*> cells;
};

} // namespace

TEST_F(ExtensionCellsTest, EachKindShowsItsControlsInTheirPlaces)
{
    // The files must be declared and built before the items are created from their paths. The
    // helper is placed inside Syncer's own LoginItems folder, and the agent's program is Syncer's
    // executable.
    SampleMac mac;
    const QString syncer = mac.addApplication({ .name = "Syncer", .bundleId = "com.syncer.mac" });
    mac.addApplication({ .name = "SyncHelper",
        .bundleId = "com.syncer.helper",
        .folder = syncer + QStringLiteral("/Contents/Library/LoginItems") });
    const QString agentPath = mac.addLaunchAgent(
        "~/Library/LaunchAgents/com.syncer.agent.plist", "com.syncer.agent", { syncer + "/Contents/MacOS/Syncer" });
    const QString widgetPath = mac.addFolder("~/Library/Widgets/World Clock.wdgt");
    mac.addPropertyList("~/Library/Widgets/World Clock.wdgt/Info.plist",
        QVariantMap { { "CFBundleIdentifier", "com.example.clock" }, { "CFBundleName", "World Clock" } }, false);
    const QString panePath = mac.addPreferencePane({ .name = "Tonewheel", .bundleId = "com.tonewheel.prefs" });
    ASSERT_TRUE(mac.build());

    const auto agent = GenericExtItem::create<LaunchAgentExtItem>(nullptr, true, agentPath);
    AppDepExtensionsCellView* agentCell = cellFor(agent);
    Platform::Switch* enable = agentCell->enableButton();
    ASSERT_TRUE(enable);
    // The switch is 32 wide and ends 10 from the right edge: 560 - 32 - 10 puts its left at 518.
    EXPECT_EQ(enable->geometry(), QRect(560 - 32 - 10, 10, 32, 16));
    EXPECT_TRUE(enable->isChecked());
    EXPECT_EQ(enable->toolTip(), QStringLiteral("Click to disable this item"));
    // QRect::right() is the last pixel inside, hence the + 1. With the switch at 518 the spinner
    // has to end at 508, leaving a gap of 10.
    EXPECT_EQ(agentCell->progressIndicator()->geometry().right() + 1, enable->geometry().left() - 10);
    EXPECT_TRUE(agentCell->showButton()->isHidden());
    EXPECT_FALSE(agentCell->checkBoxButton()->isHidden());
    EXPECT_TRUE(agentCell->infoButton()->isHidden());
    EXPECT_EQ(agentCell->nameLabel()->text(), QStringLiteral("Syncer Agent"));
    EXPECT_EQ(agentCell->pathTickerView()->stringValue(), agentPath);

    const auto widget = GenericExtItem::create<WidgetExtItem>(nullptr, true, widgetPath);
    // Changed before the cell is made, so the cell finds an item without a switch when it is given
    // the item. enableButton() is then null rather than a hidden button.
    widget->setCanBeDisabled(false);
    AppDepExtensionsCellView* widgetCell = cellFor(widget);
    EXPECT_FALSE(widgetCell->enableButton());
    const QRect spinner = widgetCell->progressIndicator()->geometry();
    // Without a switch the spinner moves to the right: its last pixel is 546, since 560 - 546 - 1
    // is 13.
    EXPECT_EQ(560 - spinner.right() - 1, 13);
    EXPECT_EQ(spinner.top(), 14);

    const auto pane = GenericExtItem::create<PreferencePanesExtItem>(nullptr, true, panePath);
    pane->setCanBeDisabled(false);
    AppDepExtensionsCellView* paneCell = cellFor(pane);
    EXPECT_FALSE(paneCell->showButton()->isHidden());
    EXPECT_EQ(paneCell->showButton()->toolTip(), QStringLiteral("Manage in System Preferences"));

    // A helper inside an application goes with it: a switch, no check box.
    const auto helper = GenericExtItem::create<LoginItemExtItem>(nullptr, false, syncer);
    helper->setIsSandboxedLoginItem(true);
    AppDepExtensionsCellView* helperCell = cellFor(helper);
    ASSERT_TRUE(helperCell->enableButton());
    EXPECT_FALSE(helperCell->enableButton()->isChecked());
    EXPECT_EQ(helperCell->enableButton()->toolTip(), QStringLiteral("Click to enable this item"));
    EXPECT_TRUE(helperCell->showButton()->isHidden());
    EXPECT_TRUE(helperCell->checkBoxButton()->isHidden());
    EXPECT_FALSE(helperCell->infoButton()->isHidden());
    helperCell->infoButton()->click();
    // The popover is asserted before use, as the next lines go through its pointer. It is closed
    // again so that it does not stay open over the later cells.
    ASSERT_TRUE(helperCell->infoButtonPopover());
    EXPECT_TRUE(helperCell->infoButtonPopover()->isShown());
    helperCell->infoButtonPopover()->performClose();

    // An entry of the session that does not resolve shows where it is
    // managed, and a broken path.
    const auto session = LoginItemExtItem::initNonSandboxedLoginItemWithGroup(nullptr, true, "Gone.app");
    session->setCanBeDisabled(false);
    AppDepExtensionsCellView* sessionCell = cellFor(session);
    EXPECT_FALSE(sessionCell->showButton()->isHidden());
    EXPECT_FALSE(sessionCell->enableButton());
    EXPECT_EQ(sessionCell->pathTickerView()->stringValue(), QStringLiteral("Broken Login Item"));
    // A bare item with no path and no kind still gets a text, a different one from the broken
    // login item above.
    const auto nothing = std::make_shared<GenericExtItem>();
    EXPECT_EQ(cellFor(nothing)->pathTickerView()->stringValue(), QStringLiteral("Broken item"));
    // Gives the run loop 0.3 seconds so that pending layout and drawing can happen before the
    // picture is taken.
    Platform::RunLoop::runFor(0.3);
    ViewsTestSupport::saveScreenshot(window, QStringLiteral("Extensions-cells"));

    // A reused cell keeps no switch for an item that has none.
    agentCell->prepareForReuse();
    // The agent's cell had a switch; the widget, which cannot be disabled, must leave it with
    // none. The queue is drained first so that work left over from the old item cannot bring the
    // switch back unnoticed.
    agentCell->setExtensionItem(widget, nullptr);
    ASSERT_TRUE(TestSupport::drainMainQueue());
    EXPECT_FALSE(agentCell->enableButton());
}

// Uses a double in place of a file on disk, so the test decides when the size becomes known.
TEST_F(ExtensionCellsTest, TheSizeShowsOnceKnownAndANewMarkGoesWhenTheRowIsSelected)
{
    const auto group = ExtensionGroupsDoubles::Group::make(ExtGroupTypeWidgets);
    const auto item
        = ExtensionGroupsDoubles::Item::make(group, QStringLiteral("/Library/Widgets/Clock.wdgt"), 4'200'000);
    // Both states are set before the cell exists, so this part checks the first display; the later
    // calls check that a live cell follows its item.
    item->setSizeCalculated(false);
    item->setIsNewest(true);
    AppDepExtensionsCellView* cell = cellFor(item);
    EXPECT_TRUE(cell->sizeLabel()->isHidden());
    EXPECT_FALSE(cell->sizeCalculationProgressIndicator()->isHidden());
    EXPECT_FALSE(cell->newestItemBadge()->isHidden());
    EXPECT_EQ(cell->newestItemBadge()->title(), QStringLiteral("New"));

    // The cell is not given the item again and no queue is drained: the change must reach it
    // during this call.
    item->setSizeCalculated(true);
    EXPECT_FALSE(cell->sizeLabel()->isHidden());
    // Sizes count in powers of ten: 4,200,000 bytes read as 4.2 MB.
    EXPECT_EQ(cell->sizeLabel()->text(), QStringLiteral("4.2 MB"));
    EXPECT_TRUE(cell->sizeCalculationProgressIndicator()->isHidden());

    // Selecting works in both directions: the badge leaves the cell and the mark is cleared on the
    // item itself.
    cell->wasSelected();
    EXPECT_TRUE(cell->newestItemBadge()->isHidden());
    EXPECT_FALSE(item->isNewest());
}

} // namespace ExtensionCellsTestFile
