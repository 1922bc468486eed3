// Extensions removed through the removal road: selected in their groups,
// reviewed, removed to the Trash (a daemon of the system with the
// administrator's rights), and gone from their groups.

#include "Core/NSUserDefaultsSettings.h"
#include "Core/PathsGenerator.h"
#include "Core/SimpleFileTree.h"
#include "Model/Extensions/ExtGroups.h"
#include "Model/Extensions/ExtManager.h"
#include "Model/Extensions/GenericExtGroup.h"
#include "Model/Extensions/GenericExtItem.h"
#include "Model/Extensions/LoginItemExtItem.h"
#include "Model/Extensions/SelectionAccess.h"
#include "Model/Removal/RemoveDisplayExtensionLoginItem.h"
#include "Model/Removal/RemoveDisplayFileItem.h"
#include "Model/Removal/RemoveDisplayGroupedExtensionItem.h"
#include "Model/Removal/RemoveDisplayInfoRemovePossibilityChecker.h"
#include "Model/Removal/RemoverDisplayInfo.h"
#include "Model/Removal/TrashManager.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/ServiceManagement/SessionLoginItemList.h"
#include "RemovalFixture.h"
#include "ScriptExecution/AdministratorPrompt.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace ExtensionRemovalTestFile {

using namespace RemovalFixture;

namespace {

// Matches the executable path exactly and gives null when no item has it. The group of the given
// type has to exist, since it is used without a check; the caller asserts the items it gets before
// touching them.
std::shared_ptr<GenericExtItem> itemAt(ExtGroupType type, const QString& path)
{
    const auto group = ExtManager::sharedManager()->extGroups()->findGroupWithType(type, true);
    for (const auto& item : group->items()) {
        if (item->executablePath() == path)
            return item;
    }
    return nullptr;
}

// The access is made for the state "selected" and has to be allowed to change selections before it
// is applied. Callers drain the main queue before they read the selection counts.
void select(const std::shared_ptr<GenericExtItem>& item)
{
    auto access = SelectionAccess::initWithSelectedState(true, nullptr);
    access->allowToChangeSelection();
    item->applySelectionStateWithAccess(access);
}

// The names of a row and of its sub rows, depth first.
QStringList rowNames(const std::shared_ptr<RemoveDisplayItem>& row)
{
    QStringList names { row->getCachedName() };
    // The two leading spaces mark a sub row, so a pane and its own file, both called "Soundbar",
    // remain distinguishable in the expected list.
    for (const auto& sub : row->subItems())
        names << QStringLiteral("  ") + sub->getCachedName();
    return names;
}

} // namespace

TEST(ExtensionRemovalTest, AnAgentALoginItemAPaneAndADaemonGoThroughTheReviewToTheTrash)
{
    ASSERT_THE_PROMPT_IS_ASKED();
    RemoveDisplayInfoRemovePossibilityChecker::setCheckInterval(0.05);
    NSUserDefaultsSettings::setLogRemovedFiles(true);
    NSUserDefaultsSettings::setRemoveFilesPermanently(false);
    NSUserDefaultsSettings::setShownCoreExtensions(true);
    SampleMac mac;
    const QString agent = mac.addLaunchAgent(
        "~/Library/LaunchAgents/com.tallyho.updater.plist", "com.tallyho.updater", { "/usr/bin/true" });
    const QString daemon = mac.addLaunchAgent(
        "/Library/LaunchDaemons/com.tallyho.helper.plist", "com.tallyho.helper", { "/usr/bin/true" });
    const QString pane = mac.addPreferencePane({ .name = "Soundbar", .bundleId = "com.soundbar.prefs" });
    // The file is named after the pane's bundle identifier, com.soundbar.prefs, and is what the
    // pane is later expected to hold as its one related file.
    const QString panePreferences
        = mac.addPreferences("~/Library/Preferences/com.soundbar.prefs.plist", { { "a", 1 } });
    ASSERT_TRUE(mac.build());
    // As on a Mac, the system's daemons folder is root's.
    ASSERT_EQ(chmod("/Library/LaunchDaemons", 0555), 0);
    ASSERT_TRUE(buildAndScan());
    ExtManager::sharedManager()->extGroups()->setCoreGroupsHidden(false);

    const auto agentItem = itemAt(ExtGroupTypeLaunchAgents, agent);
    // The system's daemon is looked up in the same group as the user's agent; there is no separate
    // type for it here.
    const auto daemonItem = itemAt(ExtGroupTypeLaunchAgents, daemon);
    const auto paneItem = itemAt(ExtGroupTypePreferencePanes, pane);
    std::shared_ptr<GenericExtItem> loginItem;
    for (const auto& item :
        ExtManager::sharedManager()->extGroups()->findGroupWithType(ExtGroupTypeLoginItems, true)->items()) {
        // The login item is found by its name, not by a path as the other three are.
        if (item->name() == QStringLiteral("Tallyho Login Item"))
            loginItem = item;
    }
    ASSERT_TRUE(agentItem && daemonItem && paneItem && loginItem);
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return paneItem->totalSizeCalculated(); }, 10));
    ASSERT_EQ(paneItem->countOfDepItems(), 1) << "the pane's preferences are its related file";
    for (const auto& item : { agentItem, daemonItem, paneItem, loginItem })
        select(item);
    ASSERT_TRUE(TestSupport::drainMainQueue());
    // Four items, though five things will go: the pane's preferences file belongs to the pane and
    // is not counted on its own. The job below has four rows for the same reason.
    EXPECT_EQ(TrashManager::sharedInstance()->countOfSelectedItems(), 4);

    const auto job = RemoverDisplayInfo::init();
    TrashManager::sharedInstance()->fillRemoverDisplayInfo(
        job, TrashManager::sharedInstance()->buildCurrentSelectionSpecificRemoveInfo());
    ASSERT_EQ(job->items().size(), 4u);
    std::shared_ptr<RemoveDisplayGroupedExtensionItem> paneRow;
    for (const auto& row : job->items()) {
        // Only the pane has a related file, so its row is the one expected to be a group.
        if (auto grouped = std::dynamic_pointer_cast<RemoveDisplayGroupedExtensionItem>(row))
            paneRow = grouped;
    }
    ASSERT_TRUE(paneRow);
    // The related files first, the pane's own file last.
    EXPECT_EQ(rowNames(paneRow), (QStringList { "Soundbar", "  com.soundbar.prefs.plist", "  Soundbar" }));
    EXPECT_EQ(paneRow->getCachedSimpleTree()->countOfItems(), 2);
    job->checkPosibilityOfRemoveWithListener(nullptr);
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return job->isPossibleToRemove(); }, 10.0));
    // Nothing here calls updateCachedSize; by the time the check allows the removal, the row must
    // already have taken the item's total.
    EXPECT_EQ(paneRow->getCachedSize(), int64_t(paneItem->totalSize()));

    QObject window;
    job->removeWithMainWindow(&window);
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !job->isRemoving(); }, 90.0));
    flushMainQueue();
    EXPECT_TRUE(job->isFullyRemoved());
    EXPECT_EQ(job->getCountOfErrorsLastTry(), 0);

    const QString trash = PathsGenerator::GetInstance().buildTrashDirectory();
    // The preferences file was never selected itself, yet it has to be in the Trash as well,
    // carried along by the pane's row.
    for (const QString& path : { agent, daemon, pane, panePreferences }) {
        EXPECT_FALSE(QFileInfo::exists(path)) << path.toStdString();
        EXPECT_TRUE(QFileInfo::exists(trash + QLatin1Char('/') + QFileInfo(path).fileName())) << path.toStdString();
    }
    // One request for the whole job, not one for each item.
    EXPECT_EQ(AdministratorPrompt::requests().size(), 1) << "the daemon needed the administrator";
    // The session's list shows this entry as "Tallyho", while the extension item found above is
    // named "Tallyho Login Item".
    for (const auto& entry : Platform::SessionLoginItemList::items())
        EXPECT_NE(entry.displayName, QStringLiteral("Tallyho"));
    // Each item left its group.
    EXPECT_FALSE(ExtManager::sharedManager()
                     ->extGroups()
                     ->findGroupWithType(ExtGroupTypeLaunchAgents, true)
                     ->hasItem(agentItem));
    // The test's own pointers keep the items alive after removal, so the cleared link to the group
    // can be read here.
    EXPECT_FALSE(loginItem->extGroup());
    EXPECT_FALSE(paneItem->extGroup());
    // The setting outlives this test, so it is put back for those that run after it.
    NSUserDefaultsSettings::setShownCoreExtensions(false);
}

} // namespace ExtensionRemovalTestFile
