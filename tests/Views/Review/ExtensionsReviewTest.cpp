// Extensions removed from the main window: selected in their groups, the
// Remove button, the review with an extension's related files under it,
// the removal to the Trash.

#include <gtest/gtest.h>

#include "ReviewFixture.h"

#include "Core/SimpleFileTree.h"
#include "Model/Extensions/ExtGroups.h"
#include "Model/Extensions/ExtManager.h"
#include "Model/Extensions/GenericExtGroup.h"
#include "Model/Extensions/GenericExtItem.h"
#include "Model/Extensions/SelectionAccess.h"
#include "Model/Removal/RemoveDisplayGroupedExtensionItem.h"
#include "Model/Removal/RemoverDisplayInfo.h"
#include "Views/Details/SelectedFilesVCRowData.h"

namespace ExtensionsReviewTestFile {

using namespace ReviewFixture;
using RemovalFixture::fromHome;

namespace {

// Prepares a launch agent with no files added beside it and a preference pane with one preferences
// file, so that a single removal covers a lone extension and one with a related file. The paths
// are kept for the lookups and for the checks on disk.
class ExtensionsReviewTest : public ReviewTest {
protected:
    bool addToMac() override
    {
        // This setting outlives the test, so TearDown() puts it back, even when the test body
        // stops at an assert.
        NSUserDefaultsSettings::setShownCoreExtensions(true);
        SampleMac mac;
        agent = mac.addLaunchAgent(
            "~/Library/LaunchAgents/com.tallyho.updater.plist", "com.tallyho.updater", { "/usr/bin/true" });
        pane = mac.addPreferencePane({ .name = "Soundbar", .bundleId = "com.soundbar.prefs" });
        panePreferences = mac.addPreferences("~/Library/Preferences/com.soundbar.prefs.plist", { { "a", 1 } });
        return mac.build();
    }
    void TearDown() override
    {
        ReviewTest::TearDown();
        NSUserDefaultsSettings::setShownCoreExtensions(false);
    }
    // Matches on the path the sample Mac returned when it made the extension; null when the group
    // has no such item. A group of the given type has to exist.
    std::shared_ptr<GenericExtItem> itemAt(ExtGroupType type, const QString& path) const
    {
        for (const auto& item : ExtManager::sharedManager()->extGroups()->findGroupWithType(type, true)->items()) {
            if (item->executablePath() == path)
                return item;
        }
        return nullptr;
    }

    QString agent;
    QString pane;
    QString panePreferences;
};

void select(const std::shared_ptr<GenericExtItem>& item)
{
    // The access object carries the wanted state, and changing the selection has to be allowed
    // before it is applied to the item.
    auto access = SelectionAccess::initWithSelectedState(true, nullptr);
    access->allowToChangeSelection();
    item->applySelectionStateWithAccess(access);
}

} // namespace

TEST_F(ExtensionsReviewTest, AnAgentAndAPaneWithItsFileAreReviewedAndRemoved)
{
    const auto agentItem = itemAt(ExtGroupTypeLaunchAgents, agent);
    const auto paneItem = itemAt(ExtGroupTypePreferencePanes, pane);
    ASSERT_TRUE(agentItem && paneItem);
    // The size is not there at once, so the test waits for it before it selects the pane.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return paneItem->totalSizeCalculated(); }, 30.0));
    select(agentItem);
    select(paneItem);
    QPushButton* remove = screen().bottomBarVC()->removeButton();
    // The button follows the selection on a later turn; a click on it while disabled would do
    // nothing.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return remove->isEnabled(); }, 30.0));
    remove->click();
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return review() && review()->isVisible(); }, 30.0));
    SelectedFilesVC& shown = *review();
    ASSERT_TRUE(waitForRemoveEnabled());

    // The pane's row holds its preferences and its own bundle.
    std::shared_ptr<RemoveDisplayGroupedExtensionItem> paneRow;
    // The cast picks out grouped rows, and the last one found is kept.
    for (const auto& row : shown.removerDisplayInfo()->items()) {
        if (auto grouped = std::dynamic_pointer_cast<RemoveDisplayGroupedExtensionItem>(row))
            paneRow = grouped;
    }
    ASSERT_TRUE(paneRow);
    const auto data = SelectedFilesVCRowData::fromDisplayItem(paneRow);
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->hasChildren());
    // One preferences file and the bundle make two children; the related file stands first.
    ASSERT_EQ(data->simpleFileTree->countOfItems(), 2);
    EXPECT_EQ(data->simpleFileTree->itemAtIndex(0)->name(), QStringLiteral("com.soundbar.prefs.plist"));
    ViewsTestSupport::saveScreenshot(window(), QStringLiteral("Extensions-review"));

    shown.firstButton()->click();
    ASSERT_TRUE(waitForState(SelectedFilesVC::State::Finished));
    // Moved, not erased: the pane's com.soundbar.prefs.plist, for one, must be gone from
    // Library/Preferences and turn up under the same name in the Trash.
    for (const QString& path : { agent, pane, panePreferences }) {
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
        EXPECT_TRUE(
            QFileInfo::exists(RemovalFixture::home() + QStringLiteral("/.Trash/") + QFileInfo(path).fileName()));
    }
    // The agent has to leave the model's group too, not only its place on disk.
    EXPECT_FALSE(ExtManager::sharedManager()
                     ->extGroups()
                     ->findGroupWithType(ExtGroupTypeLaunchAgents, true)
                     ->hasItem(agentItem));
}

} // namespace ExtensionsReviewTestFile
