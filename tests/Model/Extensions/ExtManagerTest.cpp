/*
 * Scans a made-up Mac through the shared extension manager and checks what each group finds, the
 * orders the groups are kept in and the status lines a scan writes. A test builds the Mac and
 * loads its jobs, refreshes the groups while the main loop runs, waits for the late items and then
 * compares lists read from the groups. The groups, the status history and the folder access value
 * are shared by the whole process, so a test sets or clears what it depends on before it scans.
 */
#include "Model/Extensions/ExtensionScan.h"

#include "Core/NSUserDefaultsSettings.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/AppReport.h"
#include "Model/Extensions/ExtGroupConstData.h"
#include "Model/Extensions/LaunchAgentExtItem.h"
#include "Model/Extensions/LoginItemExtItem.h"
#include "fixtures/SampleMac.h"
#include "fixtures/SampleMacExtensions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace ExtManagerTestFile {

namespace {

// Keeps the order of the groups, so that one comparison covers both which groups are there and
// where they stand.
std::vector<ExtGroupType> kindsOf(const ExtGroups::Groups& groups)
{
    std::vector<ExtGroupType> kinds;
    for (const auto& group : groups)
        kinds.push_back(group->type());
    return kinds;
}

// The sample Mac with the extensions of a Mac in use, its jobs loaded.
bool buildMacInUse(SampleMac& mac)
{
    // The extensions go in before the build, and the jobs are loaded only if the build succeeded.
    SampleMacExtensions::addTo(mac);
    return mac.build() && SampleMacExtensions::loadJobs();
}

// The items that come after their group's completion are in.
bool lateItemsAreIn()
{
    // The counts are exact and match the names listed in the scan test below. A login item or an
    // installation added to the sample Mac needs a new number here, or the wait runs to its limit
    // and returns false.
    return Platform::RunLoop::runUntil(
        [] {
            return ExtensionScan::group(ExtGroupTypeLoginItems)->countOfItems() == 4
                && ExtensionScan::group(ExtGroupTypeInstallations)->countOfItems() == 6;
        },
        30);
}

// Refreshes every group as a scan does and waits for the items that come
// after the refresh (the walk of the applications, the Spotlight query).
bool refreshAll()
{
    // The refresh relies on this cached value. While it says that the home folder is not
    // accessible, a group completes at once and finds nothing.
    DiskAccessRestoreManager::GetInstance().updateIsUserFolderAccessibleCachedValue();
    const auto manager = ExtManager::sharedManager();
    manager->prepareForFutureRefresh();
    bool done = false;
    manager->refreshGroupsWithCompletion([&done] { done = true; });
    // The late items are waited for only once the completion has come, so each of the two waits
    // has its own limit of 30.
    return Platform::RunLoop::runUntil([&done] { return done; }, 30) && lateItemsAreIn();
}

// What each group holds, in the order its items joined.
QStringList contentsOfGroups()
{
    // A group without items still adds its name, so an empty group shows up in a comparison too.
    QStringList contents;
    for (const auto& group : ExtManager::sharedManager()->extGroups()->allGroupsOrderedForUpdateDependecies()) {
        contents << group->name();
        for (const auto& item : group->items()) {
            // The first arg call fills %1 to %4 and the second fills %5 to %7, where a flag that
            // is off leaves nothing. An enabled daemon that is neither switchable nor a system
            // item ends in " enabled daemon".
            contents << QStringLiteral("  %1 | %2 | %3 | %4%5%6%7")
                            .arg(item->displayName(), item->executablePath(), item->bundleID(), item->mainAppPath())
                            .arg(item->isEnabled() ? " enabled" : "", item->canBeDisabled() ? " switchable" : "",
                                item->isSystem() ? " system" : "", item->isDaemon() ? " daemon" : "");
        }
    }
    return contents;
}

// The groups in the order their items joined, a group named again each
// time another one's items came in between.
class JoiningOrder : public GenericExtGroupListener {
public:
    // The count from before the change is kept, because the call after the change sees the new
    // count only.
    void onGroupWillChange(GenericExtGroup& group) override { m_counts[&group] = group.countOfItems(); }
    void onGroupDidChange(GenericExtGroup& group) override
    {
        // Only growth counts, so emptying a group for a new scan records nothing. Two widgets in a
        // row give one "Widgets", while a login item between them gives "Widgets", "Login Items",
        // "Widgets".
        if (group.countOfItems() > m_counts[&group] && (m_order.isEmpty() || m_order.last() != group.name()))
            m_order << group.name();
    }
    QStringList order() const { return m_order; }

private:
    // One listener serves all groups, so the counts are kept for each group apart.
    std::map<const GenericExtGroup*, qsizetype> m_counts;
    QStringList m_order;
};

// The sort is case-sensitive and puts capitals first: "Skybox Drive Agent" comes before
// "com.apple.photolibraryd". Equal names all stay in the list, so duplicates are checked as well.
QStringList namesOf(ExtGroupType type)
{
    QStringList names;
    for (const auto& item : ExtensionScan::group(type)->items())
        names << item->displayName();
    names.sort();
    return names;
}

} // namespace

TEST(ExtManagerTest, TheGroupsStandInTheirThreeOrdersAndTheCoreGroupsWaitForTheSetting)
{
    NSUserDefaultsSettings::setShownCoreExtensions(false);
    const auto groups = ExtManager::sharedManager()->extGroups();
    EXPECT_EQ(kindsOf(groups->allGroupsIncludeHidden()),
        (std::vector<ExtGroupType> { ExtGroupTypeLaunchAgents, ExtGroupTypeLoginItems, ExtGroupTypeInternetPlugins,
            ExtGroupTypeWidgets, ExtGroupTypeScreenSavers, ExtGroupTypeBrowserExtensions, ExtGroupTypePreferencePanes,
            ExtGroupTypeInstallations }));
    // The scan and the status lines follow this order, which differs from the one above:
    // Preference Panes come first here and seventh there.
    EXPECT_EQ(kindsOf(groups->allGroupsOrderedForUpdateDependecies()),
        (std::vector<ExtGroupType> { ExtGroupTypePreferencePanes, ExtGroupTypeInternetPlugins, ExtGroupTypeLaunchAgents,
            ExtGroupTypeLoginItems, ExtGroupTypeWidgets, ExtGroupTypeScreenSavers, ExtGroupTypeBrowserExtensions,
            ExtGroupTypeInstallations }));
    // With the setting off, the three core groups (Preference Panes, Internet Plugins and Widgets)
    // are left out of the visible ones.
    EXPECT_EQ(kindsOf(groups->items()),
        (std::vector<ExtGroupType> { ExtGroupTypeLaunchAgents, ExtGroupTypeLoginItems, ExtGroupTypeInstallations,
            ExtGroupTypeBrowserExtensions, ExtGroupTypeScreenSavers }));
    // With false only visible groups are searched. ExtensionScan::group passes true and so reaches
    // the hidden ones as well.
    EXPECT_EQ(groups->findGroupWithType(ExtGroupTypePreferencePanes, false), nullptr);
    // The index just past the last visible group gives null.
    EXPECT_EQ(groups->groupAtIndex(groups->count()), nullptr);
    for (const auto& group : groups->allGroupsIncludeHidden()) {
        EXPECT_EQ(group->name(), ExtGroupConstData::nameOfType(group->type()));
        // The browsers' extensions lie in the browsers' own folders.
        EXPECT_EQ(group->contentPath().isNull(), group->type() == ExtGroupTypeBrowserExtensions)
            << group->name().toStdString();
    }
    EXPECT_EQ(ExtGroupConstData::nameOfType(ExtGroupTypeNone), QStringLiteral("Extensions"));
    EXPECT_TRUE(ExtGroupConstData::iconNameForType(ExtGroupType(9)).isNull());
    EXPECT_EQ(ExtGroupConstData::iconNameForType(ExtGroupTypeWidgets), QStringLiteral("ext_widget_icon"));

    // The core groups join behind the five visible ones, whose order stays as it was.
    groups->setCoreGroupsHidden(false);
    EXPECT_EQ(kindsOf(groups->items()),
        (std::vector<ExtGroupType> { ExtGroupTypeLaunchAgents, ExtGroupTypeLoginItems, ExtGroupTypeInstallations,
            ExtGroupTypeBrowserExtensions, ExtGroupTypeScreenSavers, ExtGroupTypePreferencePanes,
            ExtGroupTypeInternetPlugins, ExtGroupTypeWidgets }));
    // The groups belong to the shared manager, and the count of extensions in the next test is
    // right only while the core groups are hidden.
    groups->setCoreGroupsHidden(true);
}

TEST(ExtManagerTest, AScanOfAMacInUseFindsItsExtensionsInEveryGroupAndReportsEachStep)
{
    SampleMac mac;
    ASSERT_TRUE(buildMacInUse(mac));
    // Cleared just before the scan, so that the lines compared below come from this scan alone.
    AppReport::shared().clearStatusHistory();
    ASSERT_TRUE(refreshAll());

    EXPECT_EQ(namesOf(ExtGroupTypeLaunchAgents),
        (QStringList { "Inkwell Studio Agent", "Padlock Vault Agent", "Skybox Drive Agent", "com.apple.photolibraryd",
            "com.inkwell.licensing", "com.inkwell.updater", "com.skyboxdrive.helper" }));
    const auto sync = std::dynamic_pointer_cast<LaunchAgentExtItem>(
        ExtensionScan::itemAt(ExtensionScan::group(ExtGroupTypeLaunchAgents), SampleMacExtensions::syncAgentPath()));
    // Fails both when no item has the path and when the item found is not a launch agent item.
    ASSERT_TRUE(sync);
    EXPECT_TRUE(sync->isEnabled());
    EXPECT_EQ(sync->mainAppPath(), SampleMacExtensions::skyboxApplicationPath());
    const auto daemon = ExtensionScan::itemAt(
        ExtensionScan::group(ExtGroupTypeLaunchAgents), SampleMacExtensions::licensingDaemonPath());
    ASSERT_TRUE(daemon);
    EXPECT_TRUE(daemon->isEnabled() && daemon->isSystem() && daemon->isDaemon());
    // The two are the sync agent and the licensing daemon checked above, out of seven items.
    EXPECT_EQ(ExtensionScan::group(ExtGroupTypeLaunchAgents)->countOfEnabledItems(), 2)
        << "the system's own job is never enabled";

    EXPECT_EQ(namesOf(ExtGroupTypeLoginItems),
        (QStringList { "Meeting Notes Login Item", "Padlock Vault Login Item", "Padlock Vault Login Item",
            "Skybox Drive Login Item" }));
    EXPECT_EQ(ExtensionScan::group(ExtGroupTypeLoginItems)->countOfEnabledItems(), 3)
        << "the session's two and the helper whose job is loaded";
    EXPECT_EQ(namesOf(ExtGroupTypeInternetPlugins),
        (QStringList { "Inkwell Document Viewer", "Old Media Player", "Streamcast" }));
    EXPECT_EQ(namesOf(ExtGroupTypeScreenSavers), QStringList { "Northern Lights" });
    EXPECT_EQ(namesOf(ExtGroupTypeWidgets), QStringList { "World Clock" });
    EXPECT_EQ(namesOf(ExtGroupTypePreferencePanes), (QStringList { "Inkwell Tablet", "Old Mouse", "Skybox Drive" }));
    EXPECT_EQ(namesOf(ExtGroupTypeInstallations),
        (QStringList { "InkwellStudio-5.2.pkg", "PADLOCK VAULT 8.DMG", "Pocket Maps 3.1.ipa",
            "SkyboxDrive-Installer.dmg", "Streamcast.dmg", "Tablet Driver.pkg" }));

    // Each group's refresh is announced, in the order of the related-file
    // search, between the lines of the whole refresh.
    QStringList lines = AppReport::shared().buildStatusHistory();
    // The scanners write lines of their own as well; only those about a refresh are kept, which
    // leaves one for each of the eight groups and the two around them.
    lines.removeIf([](const QString& line) { return !line.contains(QStringLiteral("refresh")); });
    EXPECT_EQ(lines,
        (QStringList { "Start refresh extensions...", "Start refresh Preference Panes...",
            "Start refresh Internet Plugins...", "Start refresh Launch Agents...", "Start refresh Login Items...",
            "Start refresh Widgets...", "Start refresh Screen Savers...", "Start refresh Web Browser Extensions...",
            "Start refresh Installations...", "End refresh extensions..." }));

    // The visible groups count what the user sees.
    const auto manager = ExtManager::sharedManager();
    // Launch agents, login items, installations and the one screen saver make 18. The browser
    // group is visible but adds nothing, and the seven items of the core groups are not counted.
    EXPECT_EQ(manager->countOfExtensions(), 7 + 4 + 6 + 1);
    EXPECT_TRUE(manager->buildRemoveList().empty());
}

TEST(ExtManagerTest, TheGroupsScannedAtOnceFillOneAfterAnotherWithWhatAScanOfEachAloneFinds)
{
    SampleMac mac;
    ASSERT_TRUE(buildMacInUse(mac));
    DiskAccessRestoreManager::GetInstance().updateIsUserFolderAccessibleCachedValue();
    const auto groups = ExtManager::sharedManager()->extGroups();

    // Each group alone, one after another.
    groups->prepareForFutureRefresh();
    // Each refresh ends before the next one starts, so this result has no overlap between groups
    // and can serve as the measure for the runs below.
    for (const auto& group : groups->allGroupsOrderedForUpdateDependecies())
        ASSERT_TRUE(ExtensionScan::refresh(group)) << group->name().toStdString();
    ASSERT_TRUE(lateItemsAreIn());
    const QStringList alone = contentsOfGroups();
    // Eight group names and 25 items make 33 lines. The check keeps a scan that found next to
    // nothing from passing as the measure.
    ASSERT_GT(alone.size(), 30);

    QStringList firstLines;
    // The order in which threads finish can differ from run to run, so the scan is repeated.
    for (int run = 0; run < 3; ++run) {
        const auto order = std::make_shared<JoiningOrder>();
        for (const auto& group : groups->allGroupsIncludeHidden())
            group->listeners().add(order);
        AppReport::shared().clearStatusHistory();
        ASSERT_TRUE(refreshAll());
        // Compared as one text with line breaks, for which the test library prints the lines that
        // differ.
        EXPECT_EQ(contentsOfGroups().join('\n').toStdString(), alone.join('\n').toStdString()) << "run " << run;

        // The groups whose items all come before their completion fill in
        // the order of the groups; the walk of the applications and the
        // query may still deliver while later groups fill.
        QStringList filled = order->order();
        filled.removeIf([](const QString& name) { return name == "Login Items" || name == "Installations"; });
        // Web Browser Extensions is not expected here, since no item joins it on this Mac and the
        // listener records growth only.
        EXPECT_EQ(filled.join(", ").toStdString(),
            "Preference Panes, Internet Plugins, Launch Agents, Widgets, Screen Savers")
            << "run " << run;

        // The browsers' scanners write their lines in their group's turn;
        // every line comes as in the first run.
        QStringList lines = AppReport::shared().buildStatusHistory();
        const qsizetype browsersTurn = lines.indexOf("Start refresh Web Browser Extensions...");
        const qsizetype installationsTurn = lines.indexOf("Start refresh Installations...");
        // A missing line gives -1, which must not reach the sort below as an offset.
        ASSERT_GE(browsersTurn, 0);
        for (qsizetype index = 0; index < lines.size(); ++index) {
            if (lines[index].contains(" extensions of ")) {
                EXPECT_TRUE(index > browsersTurn && index < installationsTurn) << lines[index].toStdString();
            }
        }
        // Each browser's scan ends on a thread of its own, in any order.
        std::sort(lines.begin() + browsersTurn, lines.begin() + installationsTurn);
        // The first run sets the lines for the later ones. The sorted stretch includes the
        // browsers' own start line, which may move, but it lands in the same place in every run.
        if (run == 0)
            firstLines = lines;
        EXPECT_EQ(lines.join('\n').toStdString(), firstLines.join('\n').toStdString()) << "run " << run;
    }
}

} // namespace ExtManagerTestFile
