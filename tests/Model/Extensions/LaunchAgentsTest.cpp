/*
 * Lists launchd job files from the user's and the system's LaunchAgents and LaunchDaemons folders
 * and checks what the group makes of each. A sample Mac gets applications and job files, some jobs
 * are loaded into the job store, and one refresh of the group then yields items that are looked up
 * by the path of their file. Names and main applications come from the program arguments, while
 * the enabled state depends on the jobs loaded in the store. The second test runs the same refresh
 * with nothing to find.
 */
#include "Model/Extensions/ExtensionScan.h"

#include "Core/SimpleSizeCalculation.h"
#include "Model/Extensions/LaunchAgentExtItem.h"
#include "Network/RemovedItemDataCollected.h"
#include "Platform/ServiceManagement/LaunchdJobStore.h"
#include "fixtures/SampleMac.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include <optional>

namespace LaunchAgentsTestFile {

namespace {

using Domain = Platform::LaunchdJobStore::Domain;

// A failed assertion here returns from this helper alone; the calling test is marked as failed but
// goes on.
void loadJob(Domain domain, const QString& label)
{
    // The jobs differ in their label and domain only. None has a PID, so a job has to count as
    // enabled by being loaded, not by running.
    ASSERT_TRUE(Platform::LaunchdJobStore::loadJob(domain,
        { { "Label", label }, { "ProgramArguments", QVariantList { "/usr/bin/true" } }, { "OnDemand", true } }));
}

// What one job file is expected to become. The path is the key by which the item is looked up, and
// the remaining values are compared only when a name is given.
struct AgentCase {
    const char* what;
    QString path;
    // Not listed when none.
    std::optional<QString> name;
    // Expected from both label() and bundleID(), as an agent is identified by its label.
    QString label;
    QString mainApp;
    bool enabled;
    bool system;
    bool daemon;
};

} // namespace

TEST(LaunchAgentsTest, EveryJobFileOfTheFourFoldersIsListedWithItsNameStateAndPlace)
{
    SampleMac mac;
    const QString syncer = mac.addApplication({ .name = "Syncer", .bundleId = "com.syncer.mac" });
    const QString vault = mac.addApplication({ .name = "Key Vault", .bundleId = "com.keyvault.app" });
    mac.addApplication({ .name = "Office Suite", .bundleId = "com.office.suite", .folder = "/Applications/Office" });
    // The program lies in SyncHelper.app within Syncer.app. The outer application is the expected
    // main one, which gives "Syncer Agent" and not a name from the helper.
    mac.addLaunchAgent("~/Library/LaunchAgents/com.syncer.helper.plist", "com.syncer.helper",
        { "/Applications/Syncer.app/Contents/Library/LoginItems/SyncHelper.app/Contents/MacOS/SyncHelper",
            "--background" });
    // One text instead of a list, in a binary property list.
    mac.addPropertyList("~/Library/LaunchAgents/com.keyvault.updater.plist",
        QVariantMap { { "Label", "com.keyvault.updater" },
            { "ProgramArguments", "/Applications/Key Vault.app/Contents/MacOS/Updater" } },
        true);
    // This job is loaded below like the others, so its expected disabled state cannot come from a
    // missing job.
    mac.addLaunchAgent("~/Library/LaunchAgents/com.apple.photos.sync.plist", "com.apple.photos.sync",
        { "/System/Library/PrivateFrameworks/Photos.framework/photosync" });
    // No label and no argument inside an application.
    mac.addPropertyList("~/Library/LaunchAgents/nameless.plist", QVariantMap { { "RunAtLoad", true } }, false);
    // The test is on the bare ending.
    mac.addLaunchAgent("~/Library/LaunchAgents/com.example.noext-plist", "com.example.noext", { "/usr/bin/true" });
    // Holds a proper job, but the file name ends in .bak, so it must be left out by name.
    mac.addLaunchAgent("~/Library/LaunchAgents/com.example.old.plist.bak", "com.example.old", { "/usr/bin/true" });
    // A readable property list whose root is a list: it has no keys to look up and must be skipped
    // without ending the scan.
    mac.addPropertyList("~/Library/LaunchAgents/array.plist", QVariantList { "Label", "com.example.array" }, false);
    mac.addFile("~/Library/LaunchAgents/broken.plist", 300);
    mac.addFile("~/Library/LaunchAgents/.DS_Store", 100);
    // Lies in a LaunchDaemons folder, but in the home folder: the item is expected to be neither a
    // system item nor a daemon.
    mac.addLaunchAgent("~/Library/LaunchDaemons/com.office.licensing.plist", "com.office.licensing",
        { "/Applications/Office/Office Suite.app/Contents/Helpers/Licensing" });
    // Both arguments lie inside an application, Syncer first and Key Vault second. The item must
    // take its name and main application from Key Vault.
    mac.addLaunchAgent("/Library/LaunchAgents/com.syncer.finder.plist", "com.syncer.finder",
        { "/Applications/Syncer.app/Contents/MacOS/Syncer", "/Applications/Key Vault.app/Contents/MacOS/Key Vault" });
    mac.addLaunchAgent("/Library/LaunchDaemons/com.keyvault.daemon.plist", "com.keyvault.daemon",
        { "/Library/PrivilegedHelperTools/com.keyvault.daemon" });
    ASSERT_TRUE(mac.build());
    // Four jobs are loaded, yet three items are expected to be enabled: the one of
    // com.apple.photos.sync stays disabled.
    loadJob(Domain::User, "com.syncer.helper");
    loadJob(Domain::User, "com.apple.photos.sync");
    loadJob(Domain::User, "com.office.licensing");
    loadJob(Domain::System, "com.keyvault.daemon");

    const auto agents = ExtensionScan::group(ExtGroupTypeLaunchAgents);
    ASSERT_TRUE(agents);
    // The items are looked up right after this call, so it has to return with the scan finished.
    ASSERT_TRUE(ExtensionScan::refresh(agents));
    EXPECT_FALSE(agents->isScanning());

    // The sample accepts paths starting with a tilde, while items carry absolute ones.
    const QString home = SampleMac::expandPath("~");
    const std::vector<AgentCase> cases {
        { "a list of arguments inside an application", home + "/Library/LaunchAgents/com.syncer.helper.plist",
            "Syncer Agent", "com.syncer.helper", syncer, true, false, false },
        { "one text of arguments", home + "/Library/LaunchAgents/com.keyvault.updater.plist", "Key Vault Agent",
            "com.keyvault.updater", vault, false, false, false },
        { "a job of the system is never enabled", home + "/Library/LaunchAgents/com.apple.photos.sync.plist",
            "com.apple.photos.sync", "com.apple.photos.sync", {}, false, false, false },
        { "no label and no application", home + "/Library/LaunchAgents/nameless.plist", "", {}, {}, false, false,
            false },
        { "a name ending in plist without a dot", home + "/Library/LaunchAgents/com.example.noext-plist",
            "com.example.noext", "com.example.noext", {}, false, false, false },
        { "a backup", home + "/Library/LaunchAgents/com.example.old.plist.bak", std::nullopt, {}, {}, false, false,
            false },
        { "a property list that is no dictionary", home + "/Library/LaunchAgents/array.plist", std::nullopt, {}, {},
            false, false, false },
        { "a file that is no property list", home + "/Library/LaunchAgents/broken.plist", std::nullopt, {}, {}, false,
            false, false },
        { "the user's own daemons folder", home + "/Library/LaunchDaemons/com.office.licensing.plist",
            "Office Suite Agent", "com.office.licensing", "/Applications/Office/Office Suite.app", true, false, false },
        { "the system's agents; the last argument inside an application wins",
            "/Library/LaunchAgents/com.syncer.finder.plist", "Key Vault Agent", "com.syncer.finder", vault, false, true,
            false },
        { "the system's daemons", "/Library/LaunchDaemons/com.keyvault.daemon.plist", "com.keyvault.daemon",
            "com.keyvault.daemon", {}, true, true, true },
    };
    for (const AgentCase& c : cases) {
        SCOPED_TRACE(c.what);
        const auto found = std::dynamic_pointer_cast<LaunchAgentExtItem>(ExtensionScan::itemAt(agents, c.path));
        // Fails both ways: when an expected item is missing and when a file that should be skipped
        // was listed. Being fatal, it also keeps the lines below from reading an absent name.
        ASSERT_EQ(found != nullptr, c.name.has_value());
        if (!found)
            continue;
        EXPECT_TRUE(agents->hasItem(found));
        EXPECT_EQ(found->name(), *c.name);
        EXPECT_EQ(found->label(), c.label);
        EXPECT_EQ(found->bundleID(), c.label);
        EXPECT_EQ(found->mainAppPath(), c.mainApp);
        EXPECT_EQ(found->isEnabled(), c.enabled);
        EXPECT_TRUE(found->canBeDisabled());
        EXPECT_EQ(found->isSystem(), c.system);
        EXPECT_EQ(found->isDaemon(), c.daemon);
        // Removing an agent means removing its job file, not the program that the job starts.
        EXPECT_EQ(found->pathToDelete(), c.path);
        EXPECT_TRUE(found->isCanBeSelected());
    }
    // Eleven cases less the backup, the list and the broken file make 8. The .DS_Store file has no
    // case of its own, so this count is what would reveal it.
    EXPECT_EQ(agents->countOfItems(), 8);
    EXPECT_EQ(agents->countOfEnabledItems(), 3);
    // The item's name itself stays empty, as the table expects; only the displayed name gets a
    // placeholder.
    EXPECT_EQ(ExtensionScan::itemAt(agents, home + "/Library/LaunchAgents/nameless.plist")->displayName(),
        QStringLiteral("No name yet"));

    // A removed agent is counted as one of its kind, by its label.
    const auto removed = ExtensionScan::itemAt(agents, home + "/Library/LaunchAgents/com.syncer.helper.plist");
    const auto record = removed->generateRemoveDataForSending();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->type(), RemovedItemDataCollected::DeletedBundleTypeLaunchAgent);
    EXPECT_EQ(record->bundleId(), QStringLiteral("com.syncer.helper"));
    EXPECT_EQ(record->name(), QStringLiteral("Syncer Agent"));

    // Each one's size is its file's.
    ASSERT_TRUE(ExtensionScan::waitForSizes(agents));
    // The sizes are not part of what refresh waits for, so they are compared only after
    // waitForSizes.
    EXPECT_EQ(removed->totalSize(), SimpleSizeCalculation::sizeOfFile(removed->executablePath()));
    EXPECT_GT(agents->totalSize(), 0u);
}

TEST(LaunchAgentsTest, AMissingFolderOrJobStoreLeavesTheGroupEmptyAndTheScanEnds)
{
    SampleMac mac;
    ASSERT_TRUE(mac.build());
    // Removed after the build, so that the scan meets a missing folder even if the build had made
    // it.
    QDir(SampleMac::expandPath("~/Library/LaunchAgents")).removeRecursively();
    const auto agents = ExtensionScan::group(ExtGroupTypeLaunchAgents);
    // A missing folder is no failure: refresh still has to report success and leave no scan
    // pending.
    ASSERT_TRUE(ExtensionScan::refresh(agents));
    EXPECT_EQ(agents->countOfItems(), 0);
    EXPECT_FALSE(agents->isScanning());
    // With no items there is no size to wait for, so the total must count as calculated at once.
    EXPECT_TRUE(agents->totalSizeCalculated());
}

} // namespace LaunchAgentsTestFile
