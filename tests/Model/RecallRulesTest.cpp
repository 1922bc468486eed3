// Whole scans over small Macs for the places and names where applications
// leave files that the general rules must find: each file goes to its
// application while it is installed and to its leftover once it is gone,
// never to another application; a removed application's helper tool makes
// no application; no item holds a folder of another item's files, nor a
// leftover a skipped application's; and scans of one Mac decide alike.

#include "RecallPlacing.h"

#include <QHashFunctions>

#include <gtest/gtest.h>

namespace RecallRulesTestFile {

using namespace ScanDriving;
using namespace RecallPlacing;

namespace {

// Everything the lists hold, as text: the items and each one's files.
std::string wholeResult()
{
    const auto manager = AppsListManager::GetInstance();
    QStringList lines;
    for (const auto& list : { manager->getList(), manager->getLeftovers(), manager->getSkipLeftoversList() }) {
        lines << QStringLiteral("== list");
        QStringList items;
        for (const auto& entry : list->getAppsWithSort(-1)) {
            QStringList block { entry->domainIdentifier()->uniqueIdentifier() };
            block << relatedFiles(entry);
            if (const auto group = std::dynamic_pointer_cast<AppsGroupItem>(entry)) {
                for (const auto& member : group->childrenCopy())
                    block << QStringLiteral("  member ") + member->domainIdentifier()->uniqueIdentifier()
                          << relatedFiles(member);
            }
            items << block.join(QLatin1Char('\n'));
        }
        items.sort();
        lines << items;
    }
    return text(lines);
}

// Two products of one vendor, each with the files of the places and names
// the rules cover, a third product that was removed earlier, and an
// unrelated application whose identifier ends in a generic word.
void layOut(SampleMac& mac, bool withBundles)
{
    if (withBundles) {
        mac.addApplication({ .name = "Quarry Slate", .bundleId = "com.quarrylabs.slate", .executable = "quarry" });
        mac.addApplication({ .name = "Quarry Ledger 5",
            .bundleId = "com.quarrylabs.ledger",
            .extraInfo = { { "SMPrivilegedExecutables",
                QVariantMap { { "net.quarrytools.ledgerd", "identifier \"net.quarrytools.ledgerd\"" } } } } });
        mac.addApplication({ .name = "Graphite", .bundleId = "org.inkwell.engine" });
    }
    for (const char* file : {
             "~/Library/Application Support/com.apple.sharedfilelist/"
             "com.apple.LSSharedFileList.ApplicationRecentDocuments/com.quarrylabs.slate.sfl2",
             "~/Library/Application Support/com.apple.sharedfilelist/"
             "com.apple.LSSharedFileList.ApplicationRecentDocuments/com.quarrylabs.ledger.sfl3",
             "~/.quarry/config.json",
             "~/.config/quarry/settings.toml",
             "~/.local/share/quarry/state.db",
             "~/Library/QuarryLabs/Updater/last.check",
             "~/Library/Caches/QuarryLabs/Quarry Slate/cache.db",
             "~/Library/Caches/QuarryLabs/Quarry Ledger/cache.db",
             "~/Library/Logs/QuarryLabs/Quarry Slate/today.log",
             "~/Library/Caches/com.plausiblelabs.crashreporter.data/com.quarrylabs.slate/report.plcrash",
             "~/Library/Caches/SentryCrash/Quarry Ledger/report.json",
             "~/Library/Application Support/CrashReporter/quarry_5E0A7C1D-93B2-4F60-8C1E-2D4B6A9F0E37.plist",
             "~/Library/Logs/DiagnosticReports/Retired/quarry-2025-03-14-101530.ips",
             "~/Library/Application Support/QuarrySlate2025.1/options.xml",
             "~/Library/Application Support/Quarry Ledger/notes.db",
             "~/Library/Preferences/com.quarrylabs.slate.plist.lockfile",
             "~/Library/Preferences/com.quarrylabs.slate.cfg",
             "~/Library/Preferences/Quarry Ledger.ini",
             "/Library/PrivilegedHelperTools/net.quarrytools.ledgerd",
             "~/Library/Application Support/QuarryLabs Galaxy/galaxy.db",
             "~/Library/Application Support/Lumber Engine/engine.ini",
         })
        mac.addFile(QString::fromUtf8(file), 64);
    mac.addFolder("~/Library/Group Containers/" + Team + "com.quarrylabs.ledger", 64);
    mac.addFolder("~/Library/Saved Application State/com.quarrylabs.slate.SavedState", 64);
    mac.addLaunchAgent("/Library/LaunchDaemons/net.quarrytools.ledgerd.plist", "net.quarrytools.ledgerd",
        { "/Library/PrivilegedHelperTools/net.quarrytools.ledgerd" });
    mac.addPreferences("~/Library/Preferences/com.quarrylabs.slate.plist", { { "a", 1 } });
    mac.addPreferences("~/Library/Preferences/com.quarrylabs.ledger.plist", { { "a", 1 } });
    mac.addPreferences("~/Library/Preferences/com.quarrylabs.galaxy.plist", { { "a", 1 } });
    mac.addPreferences("~/Library/Preferences/com.lumbercorp.engine.plist", { { "a", 1 } });
}

const Case Cases[] = {
    // Recent-document lists are the application's own.
    { "~/Library/Application Support/com.apple.sharedfilelist/"
      "com.apple.LSSharedFileList.ApplicationRecentDocuments/com.quarrylabs.slate.sfl2",
        "bi:com.quarrylabs.slate", "bi:com.quarrylabs.slate" },
    { "~/Library/Application Support/com.apple.sharedfilelist/"
      "com.apple.LSSharedFileList.ApplicationRecentDocuments/com.quarrylabs.ledger.sfl3",
        "bi:com.quarrylabs.ledger", "bi:com.quarrylabs.ledger" },
    // The home folder's dot folders and shared tool folders, by the
    // executable's name.
    { "~/.quarry", "bi:com.quarrylabs.slate", "" },
    { "~/.config/quarry", "bi:com.quarrylabs.slate", "" },
    { "~/.local/share/quarry", "bi:com.quarrylabs.slate", "" },
    // A vendor folder right in the Library holds the vendor's files.
    { "~/Library/QuarryLabs", "-", "bi:com.quarrylabs" },
    // Two levels of vendor folders: each product's folder to its product.
    { "~/Library/Caches/QuarryLabs/Quarry Slate", "bi:com.quarrylabs.slate", "bi:com.quarrylabs.slate" },
    { "~/Library/Caches/QuarryLabs/Quarry Ledger", "bi:com.quarrylabs.ledger", "bi:com.quarrylabs.ledger" },
    { "~/Library/Logs/QuarryLabs/Quarry Slate", "bi:com.quarrylabs.slate", "bi:com.quarrylabs.slate" },
    // Crash-reporter caches keep a folder or file per application.
    { "~/Library/Caches/com.plausiblelabs.crashreporter.data/com.quarrylabs.slate", "bi:com.quarrylabs.slate",
        "bi:com.quarrylabs.slate" },
    { "~/Library/Caches/SentryCrash/Quarry Ledger", "bi:com.quarrylabs.ledger", "bi:com.quarrylabs.ledger" },
    { "~/Library/Application Support/CrashReporter/quarry_5E0A7C1D-93B2-4F60-8C1E-2D4B6A9F0E37.plist",
        "bi:com.quarrylabs.slate", "" },
    { "~/Library/Logs/DiagnosticReports/Retired/quarry-2025-03-14-101530.ips", "bi:com.quarrylabs.slate", "" },
    // A name with a version, and the name of an application called
    // "<name> 5".
    { "~/Library/Application Support/QuarrySlate2025.1", "bi:com.quarrylabs.slate", "" },
    { "~/Library/Application Support/Quarry Ledger", "bi:com.quarrylabs.ledger", "bi:com.quarrylabs.ledger" },
    // Names the filters knew only in one spelling.
    { "~/Library/Preferences/com.quarrylabs.slate.plist.lockfile", "bi:com.quarrylabs.slate",
        "bi:com.quarrylabs.slate" },
    { "~/Library/Saved Application State/com.quarrylabs.slate.SavedState", "bi:com.quarrylabs.slate",
        "bi:com.quarrylabs.slate" },
    // Settings files of another platform's making, by identifier or name.
    { "~/Library/Preferences/com.quarrylabs.slate.cfg", "bi:com.quarrylabs.slate", "bi:com.quarrylabs.slate" },
    { "~/Library/Preferences/Quarry Ledger.ini", "bi:com.quarrylabs.ledger", "bi:com.quarrylabs.ledger" },
    // A team-prefixed group container: the identifier after the prefix.
    { "~/Library/Group Containers/7QX4K2M9ZP.com.quarrylabs.ledger", "bi:com.quarrylabs.ledger",
        "bi:com.quarrylabs.ledger" },
    // The helper the Info.plist names goes with its application.
    { "/Library/PrivilegedHelperTools/net.quarrytools.ledgerd", "bi:com.quarrylabs.ledger", "" },
    { "/Library/LaunchDaemons/net.quarrytools.ledgerd.plist", "bi:com.quarrylabs.ledger", "" },
    // The vendor's name alone names no product of the vendor, and a generic
    // word of another application's identifier names nothing.
    { "~/Library/Application Support/QuarryLabs Galaxy", "-", "" },
    { "~/Library/Application Support/Lumber Engine", "-", "" },
};

// A vendor's one product with a helper beside it, a help book, reports and
// containers of its signing team; a browser whose folder holds another
// application's native-messaging host; a vendor with two products, one
// with a login helper beside it and one named like another vendor's.
void layOutHelpersAndTeams(SampleMac& mac, bool withBundles)
{
    if (withBundles) {
        mac.addApplication({ .name = "Fernwood Notes", .bundleId = "com.fernwood.notes", .executable = "fernnotes" });
        mac.addApplication({ .name = "Tidepool Browser", .bundleId = "com.tidepool.browser" });
        mac.addApplication({ .name = "Quarry Slate", .bundleId = "com.quarrylabs.slate" });
        mac.addApplication({ .name = "Quarry Toolbox", .bundleId = "com.quarrylabs.toolbox" });
        mac.addApplication({ .name = "Harbor Toolbox", .bundleId = "com.harborline.toolbox" });
        mac.addApplication({ .name = "Lantern Desktop", .bundleId = "com.glowsoft.lantern" });
        mac.addApplication({ .name = "Beacon", .bundleId = "Beacon-Systems.Lantern" });
    }
    for (const char* file : {
             "~/Library/Caches/com.apple.helpd/SDMHelpData/Other/English/HelpSDMIndexFile/com.fernwood.notes.help*3.2",
             "~/Library/Logs/DiagnosticReports/fernnotes_2025-03-14-101530_Studio.cpu_resource.diag",
             "~/Library/Logs/DiagnosticReports/fernnotes Helper (Renderer)-2025-03-14-101530.ips",
             "~/Library/Application Support/Tidepool/NativeMessagingHosts/com.fernwood.notes.json",
             "~/Library/Application Support/Tidepool/Default/History",
             "~/Library/Application Support/QuarryLabs/Toolbox/state.json",
             "~/Library/Application Support/Slate/documents.db",
             "~/Library/Application Support/CloudDocs/session/containers/iCloud.com.fernwood.notes.plist",
             "~/Library/Caches/CloudKit/CloudKitMetadata",
         })
        mac.addFile(QString::fromUtf8(file), 64);
    for (const char* folder : {
             "~/Library/Caches/com.apple.helpd/Generated/com.fernwood.notes.help*3.2",
             "~/Library/Caches/com.apple.helpd/Generated/Quarry Slate Help 2*1.4",
             "~/Library/Application Support/CrashReporter/Fernwood Notes",
             "~/Library/Containers/com.fernwood.notes",
             "~/Library/Containers/com.fernwood.agent",
             "~/Library/Containers/com.quarrylabs.Slate-LaunchAtLoginHelper",
             "~/Library/Group Containers/4HF7TQ2XJ8.com.fernwood.notes",
             "~/Library/Group Containers/4HF7TQ2XJ8.com.fernleaf",
             "~/Library/Group Containers/4HF7TQ2XJ8.fern",
             "~/Library/Group Containers/7QX4K2M9ZP.com.quarrylabs.slate",
             "~/Library/Group Containers/7QX4K2M9ZP.com.quarrylabs.toolbox",
             "~/Library/Group Containers/7QX4K2M9ZP.quarrysuite",
             "~/Library/Caches/com.electron.fernwoodnotes",
             "~/Library/Logs/LanternMacDesktop",
             "~/Library/Caches/CloudKit/com.fernwood.notes",
             "~/Library/Caches/CloudKit/com.apple.bird",
             "~/Library/Application Support/FileProvider/com.fernwood.notes.Files",
             "~/Library/Preferences/com.apple.FileProvider/com.fernwood.notes.Files",
             "~/Library/Application Support/CloudDocs/session/containers/iCloud.com.fernwood.notes",
         })
        mac.addFolder(QString::fromUtf8(folder), 64);
    for (const char* id :
        { "com.quarrylabs.slate", "com.quarrylabs.toolbox", "com.tidepool.browser", "com.electron.fernwoodnotes" })
        mac.addPreferences("~/Library/Preferences/" + QString::fromUtf8(id) + ".plist", { { "a", 1 } });
}

const Case HelperAndTeamCases[] = {
    // The cloud services' entries of an application, its extension and its
    // cloud container; theirs of their own are no one's.
    { "~/Library/Caches/CloudKit/com.fernwood.notes", "bi:com.fernwood.notes", "bi:com.fernwood.notes" },
    { "~/Library/Application Support/FileProvider/com.fernwood.notes.Files", "bi:com.fernwood.notes",
        "bi:com.fernwood.notes" },
    { "~/Library/Preferences/com.apple.FileProvider/com.fernwood.notes.Files", "bi:com.fernwood.notes",
        "bi:com.fernwood.notes" },
    { "~/Library/Application Support/CloudDocs/session/containers/iCloud.com.fernwood.notes",
        "bi:com.fernwood.notes", "bi:com.fernwood.notes" },
    { "~/Library/Application Support/CloudDocs/session/containers/iCloud.com.fernwood.notes.plist",
        "bi:com.fernwood.notes", "bi:com.fernwood.notes" },
    { "~/Library/Caches/CloudKit/com.apple.bird", "-", "+" },
    { "~/Library/Caches/CloudKit/CloudKitMetadata", "-", "+" },
    // Help books' caches, named after the identifier or the book's title.
    { "~/Library/Caches/com.apple.helpd/Generated/com.fernwood.notes.help*3.2", "bi:com.fernwood.notes",
        "bi:com.fernwood.notes" },
    { "~/Library/Caches/com.apple.helpd/Generated/Quarry Slate Help 2*1.4", "bi:com.quarrylabs.slate", "" },
    { "~/Library/Caches/com.apple.helpd/SDMHelpData/Other/English/HelpSDMIndexFile/com.fernwood.notes.help*3.2",
        "bi:com.fernwood.notes", "bi:com.fernwood.notes" },
    // Reports under the process's name, with their dates and roles.
    { "~/Library/Application Support/CrashReporter/Fernwood Notes", "bi:com.fernwood.notes", "bi:com.fernwood.notes" },
    { "~/Library/Logs/DiagnosticReports/fernnotes_2025-03-14-101530_Studio.cpu_resource.diag", "bi:com.fernwood.notes",
        "" },
    { "~/Library/Logs/DiagnosticReports/fernnotes Helper (Renderer)-2025-03-14-101530.ips", "bi:com.fernwood.notes",
        "" },
    // A helper's container beside its product is no removed product.
    { "~/Library/Containers/com.fernwood.agent", "bi:com.fernwood.notes", "bi:com.fernwood.notes" },
    { "~/Library/Containers/com.quarrylabs.Slate-LaunchAtLoginHelper", "bi:com.quarrylabs.slate",
        "bi:com.quarrylabs.slate" },
    // The product's name names the product, not its helper as well.
    { "~/Library/Application Support/Slate", "bi:com.quarrylabs.slate", "bi:com.quarrylabs.slate" },
    // The team's containers named for an older domain or a short word go
    // with the team's one application; a team of a suite names none.
    { "~/Library/Group Containers/4HF7TQ2XJ8.com.fernleaf", "bi:com.fernwood.notes", "bi:com.fernwood.notes" },
    { "~/Library/Group Containers/4HF7TQ2XJ8.fern", "bi:com.fernwood.notes", "bi:com.fernwood.notes" },
    { "~/Library/Group Containers/7QX4K2M9ZP.quarrysuite", "-", "" },
    // Another application's native-messaging host in a browser's folder.
    { "~/Library/Application Support/Tidepool/NativeMessagingHosts/com.fernwood.notes.json", "bi:com.fernwood.notes",
        "bi:com.fernwood.notes" },
    // A desktop framework build's identifier names the application of that name.
    { "~/Library/Preferences/com.electron.fernwoodnotes.plist", "bi:com.fernwood.notes", "bi:com.fernwood.notes" },
    { "~/Library/Caches/com.electron.fernwoodnotes", "bi:com.fernwood.notes", "bi:com.fernwood.notes" },
    // In a vendor's folder, a name another vendor's product shares names
    // the vendor's own product.
    { "~/Library/Application Support/QuarryLabs/Toolbox", "bi:com.quarrylabs.toolbox", "" },
    // A name that loses two generic words down to a stem another vendor's
    // level spells too names neither.
    { "~/Library/Logs/LanternMacDesktop", "-", "" },
};

} // namespace

TEST(RecallRulesTest, EachPlaceAndNameGoesToItsApplicationAndThenToItsLeftover)
{
    SampleMac mac;
    layOut(mac, true);
    ASSERT_TRUE(mac.build());
    ASSERT_TRUE(scanOnce());
    {
        SCOPED_TRACE("installed");
        expectPlaces(Cases, true);
    }
    for (const char* bundle : { "/Applications/Quarry Slate.app", "/Applications/Quarry Ledger 5.app" })
        ASSERT_TRUE(QDir(QString::fromUtf8(bundle)).removeRecursively());
    ASSERT_TRUE(scanOnce());
    SCOPED_TRACE("removed");
    expectPlaces(Cases, false);
}

TEST(RecallRulesTest, HelpersHelpBooksReportsTeamsAndHostsGoToTheirApplication)
{
    SampleMac mac;
    layOutHelpersAndTeams(mac, true);
    ASSERT_TRUE(mac.build());
    ASSERT_TRUE(scanOnce());
    {
        SCOPED_TRACE("installed");
        expectPlaces(HelperAndTeamCases, true);
    }
    for (const char* bundle : { "Fernwood Notes", "Tidepool Browser", "Quarry Slate", "Quarry Toolbox",
             "Harbor Toolbox", "Lantern Desktop", "Beacon" })
        ASSERT_TRUE(QDir(QStringLiteral("/Applications/") + QString::fromUtf8(bundle) + QStringLiteral(".app"))
                        .removeRecursively());
    ASSERT_TRUE(scanOnce());
    SCOPED_TRACE("removed");
    expectPlaces(HelperAndTeamCases, false);
}

TEST(RecallRulesTest, ARemovedApplicationsHelperToolMakesALeftoverNotAnApplication)
{
    SampleMac mac;
    mac.addFile("/Library/PrivilegedHelperTools/com.tollgate.vpn.helper", 4096);
    mac.addLaunchAgent("/Library/LaunchDaemons/com.tollgate.vpn.helper.plist", "com.tollgate.vpn.helper",
        { "/Library/PrivilegedHelperTools/com.tollgate.vpn.helper" });
    mac.addPreferences("~/Library/Preferences/com.tollgate.vpn.plist", { { "a", 1 } });
    ASSERT_TRUE(mac.build());
    ASSERT_TRUE(scanOnce());

    const auto manager = AppsListManager::GetInstance();
    EXPECT_EQ(text(describe(manager->getList())), "");
    // One product of the vendor: the vendor's leftover.
    EXPECT_EQ(text(describe(manager->getLeftovers())), "bi:com.tollgate");
    EXPECT_EQ(text(relatedFiles(manager->getLeftovers()->getAppWithIdentifier(bundleDomain("com.tollgate")))),
        text({ "Library: /Library/PrivilegedHelperTools/com.tollgate.vpn.helper",
            "Preferences: ~/Library/Preferences/com.tollgate.vpn.plist",
            "Login Items: /Library/LaunchDaemons/com.tollgate.vpn.helper.plist" }));
}

TEST(RecallRulesTest, ScansOfOneMacDecideAlike)
{
    // Several leftovers of one vendor, a team-prefixed group container and
    // preferences of that vendor, and folders only a name search places.
    SampleMac mac;
    for (const char* product : { "alpha", "beta", "gamma", "delta" }) {
        const QString id = QStringLiteral("com.fernhill.") + QString::fromUtf8(product);
        mac.addPreferences("~/Library/Preferences/" + id + ".plist", { { "a", 1 } });
        mac.addFolder("~/Library/Containers/" + id, 64);
        mac.addPreferences("~/Library/Preferences/" + Team + id + ".plist", { { "a", 1 } });
    }
    mac.addFolder("~/Library/Group Containers/" + Team + "com.fernhill", 64);
    mac.addFolder("~/Library/Group Containers/" + Team + "com.fernhill.shared", 64);
    mac.addFolder("~/Library/Application Support/Fernhill", 64);
    mac.addFolder("~/Library/Application Support/Fernhill Alpha", 64);
    mac.addFolder("~/Library/Caches/Fernhill/Beta", 64);
    mac.addApplication({ .name = "Fernhill Delta", .bundleId = "com.fernhill.delta" });
    ASSERT_TRUE(mac.build());

    std::vector<std::string> results;
    for (int run = 0; run < 3; ++run) {
        // Each run as a process of its own would meet it: another order of
        // every hash.
        QHashSeed::resetRandomGlobalSeed();
        ASSERT_TRUE(scanOnce());
        results.push_back(wholeResult());
    }
    EXPECT_EQ(results[0], results[1]);
    EXPECT_EQ(results[0], results[2]);
}

TEST(RecallRulesTest, NamesOfRemovedApplicationsAndNamesTwoApplicationsShare)
{
    SampleMac mac;
    // Two installed editions of one product that share an executable's
    // name, a launcher beside a removed product of its vendor, and an
    // installed application whose name a folder shortens.
    mac.addApplication({ .name = "Pinecone", .bundleId = "com.pinecone.studio", .executable = "pinecone" });
    mac.addApplication({ .name = "Pinecone CE", .bundleId = "com.pinecone.studio.ce", .executable = "pinecone" });
    mac.addApplication({ .name = "Byte Launcher", .bundleId = "com.epicbyte.launcher" });
    mac.addApplication({ .name = "Emberly", .bundleId = "com.emberly.app" });
    // Two vendors' applications of one name, the one's identifier ending in
    // it, the other's in a version of it; two whose identifiers both end in
    // their name; and two of which one ends in another word.
    mac.addApplication({ .name = "Skiff", .bundleId = "com.skiffworks.skiff" });
    mac.addApplication({ .name = "Skiff", .bundleId = "com.harborsoft.Skiff2", .folder = "/Applications/Harbor" });
    mac.addApplication({ .name = "Quay", .bundleId = "com.quayapps.quay" });
    mac.addApplication({ .name = "Quay", .bundleId = "net.dockside.quay", .folder = "/Applications/Dockside" });
    mac.addApplication({ .name = "Tarn", .bundleId = "com.tarnlabs.tarn" });
    mac.addApplication({ .name = "Tarn", .bundleId = "com.fellwalk.mapper", .folder = "/Applications/Fellwalk" });
    // Removed applications, known by their identifiers alone.
    for (const char* id : { "com.murmurworks.tidelinemac", "io.brindle.press", "us.loom.desk", "com.epicbyte.forge",
             "com.epicbyte.updater", "com.cobaltworks.mixer", "org.cobaltsoft.viewer", "com.crystalidea.fans",
             "com.sageandcanvas.board", "com.kilnworks.glaze", "com.plumsoftware.planner",
             // A launch helper's preferences below an installed application.
             "com.emberly.app.launch" })
        mac.addPreferences("~/Library/Preferences/" + QString::fromLatin1(id) + ".plist", { { "a", 1 } });
    for (const char* file : {
             "~/Library/Application Support/Tideline/state.db",
             "~/Library/Logs/Tideline/today.log",
             "~/Library/Logs/DiagnosticReports/Tideline-2025-03-14-101530.ips",
             "~/Library/Application Support/brindlePress/state.db",
             "~/.loomus/config.json",
             "~/Library/Application Support/Forge/state.db",
             "~/Library/Caches/com.epicbyte.forge/cache.db",
             "~/Library/Application Support/Cobalt/state.db",
             "~/Library/Application Support/Idea/state.db",
             "~/Library/Application Support/Ember/state.db",
             "~/Library/Logs/DiagnosticReports/pinecone-2025-03-14-101530.ips",
             "~/Library/Logs/DiagnosticReports/sage-2025-03-14-101530.ips",
             "~/Library/Application Support/Kiln/state.db",
             "~/Library/Application Support/Plum/state.db",
             "~/Library/Caches/QXLaunchHelper/cache.db",
             "~/Library/Application Support/Skiff/state.db",
             "~/Library/Logs/Skiff/today.log",
             "~/Library/Application Support/Quay/state.db",
             "~/Library/Application Support/Tarn/state.db",
         })
        mac.addFile(QString::fromUtf8(file), 64);
    ASSERT_TRUE(mac.build());
    ASSERT_TRUE(scanOnce());

    const Case cases[] = {
        // A removed application's folders named by a shortened level of its
        // identifier ("tidelinemac"), two levels joined ("brindle" +
        // "press"), or the site its identifier reads as ("loom.us"); the
        // leftover of a vendor with one product is the vendor's.
        { "~/Library/Application Support/Tideline", "bi:com.murmurworks", "" },
        { "~/Library/Logs/Tideline", "bi:com.murmurworks", "" },
        { "~/Library/Logs/DiagnosticReports/Tideline-2025-03-14-101530.ips", "bi:com.murmurworks", "" },
        { "~/Library/Application Support/brindlePress", "bi:io.brindle", "" },
        { "~/.loomus", "bi:us.loom", "" },
        // Four letters shorten a level at most five letters longer, or
        // one that goes on with a generic word.
        { "~/Library/Application Support/Kiln", "bi:com.kilnworks", "" },
        { "~/Library/Application Support/Plum", "bi:com.plumsoftware", "" },
        // Beside an installed product, a removed product with a folder of
        // its own in Application Support is a leftover of its own; a
        // helper's preferences stay with the installed product.
        { "~/Library/Application Support/Forge", "bi:com.epicbyte.forge", "" },
        { "~/Library/Caches/com.epicbyte.forge", "bi:com.epicbyte.forge", "" },
        { "~/Library/Preferences/com.epicbyte.forge.plist", "bi:com.epicbyte.forge", "" },
        { "~/Library/Preferences/com.epicbyte.updater.plist", "bi:com.epicbyte.launcher", "" },
        // Two removed applications' levels begin with the name, four
        // letters end another's, an installed application's name begins
        // with it, two installed editions share it: no owner.
        { "~/Library/Application Support/Cobalt", "-", "" },
        { "~/Library/Application Support/Idea", "-", "" },
        { "~/Library/Application Support/Ember", "-", "" },
        { "~/Library/Logs/DiagnosticReports/pinecone-2025-03-14-101530.ips", "-", "" },
        // Four letters that begin a much longer level ("sage" of
        // "sageandcanvas") name nothing.
        { "~/Library/Logs/DiagnosticReports/sage-2025-03-14-101530.ips", "-", "" },
        // A level below an installed application ("launch") that a name
        // ends is that application's, never a removed one's: the shortened
        // name finds leftovers only.
        { "~/Library/Caches/QXLaunchHelper", "-", "" },
        // Of two installed applications of one name, the one whose
        // identifier ends in it names its folders where the other's ends in
        // more of it; where both end in it, or the other in another word,
        // neither.
        { "~/Library/Application Support/Skiff", "bi:com.skiffworks.skiff", "" },
        { "~/Library/Logs/Skiff", "bi:com.skiffworks.skiff", "" },
        { "~/Library/Application Support/Quay", "-", "" },
        { "~/Library/Application Support/Tarn", "-", "" },
    };
    for (const Case& c : cases) {
        const Placed placed = placeOf(SampleMac::expandPath(QString::fromUtf8(c.path)));
        const std::string expected = c.installed;
        if (expected == "-") {
            EXPECT_EQ(placed.list.toStdString(), "-") << c.path << " went to " << placed.identifier.toStdString();
            continue;
        }
        const bool isApplication = expected == "bi:com.epicbyte.launcher" || expected == "bi:com.skiffworks.skiff";
        EXPECT_EQ(placed.list.toStdString(), isApplication ? "app" : "leftover") << c.path;
        EXPECT_EQ(placed.identifier.toStdString(), expected) << c.path;
    }
}

TEST(RecallRulesTest, NamesTheKnowledgeBaseGivesNameTheirApplicationAlsoOnceItIsGone)
{
    // Both editions of one IDE installed at once, which share their
    // executable's name; a browser's second channel; a vendor's updater
    // under another identifier of the vendor's.
    SampleMac mac;
    mac.addApplication({ .name = "IntelliJ IDEA", .bundleId = "com.jetbrains.intellij", .executable = "idea" });
    mac.addApplication({ .name = "IntelliJ IDEA CE", .bundleId = "com.jetbrains.intellij.ce", .executable = "idea" });
    mac.addApplication({ .name = "Google Chrome Beta", .bundleId = "com.google.Chrome.beta" });
    mac.addApplication({ .name = "Microsoft Edge", .bundleId = "com.microsoft.edgemac" });
    // An application of the platform's vendor from the store, which the
    // user may remove.
    mac.addApplication({ .name = "Final Cut Pro", .bundleId = "com.apple.FinalCut" });
    mac.addPreferences("~/Library/Preferences/com.apple.FinalCut.plist", { { "a", 1 } });
    // A signing team's containers, one named for the vendor's older domain,
    // of which the knowledge base knows an older product.
    mac.addApplication({ .name = "1Password", .bundleId = "com.1password.1password" });
    mac.addFolder("~/Library/Group Containers/2BUA8C4S2C.com.1password", 64);
    mac.addFolder("~/Library/Group Containers/2BUA8C4S2C.com.agilebits", 64);
    mac.addPreferences("~/Library/Preferences/com.1password.1password.plist", { { "a", 1 } });
    for (const char* file : {
             "~/Library/Application Support/Final Cut Pro/Layouts/default.fcplayout",
             "~/Library/Application Support/JetBrains/IntelliJIdea2025.1/options/other.xml",
             "~/Library/Application Support/JetBrains/IdeaIC2024.3/options/other.xml",
             "~/Library/Caches/JetBrains/IdeaIC2024.3/index.db",
             "~/Library/Application Support/Google/Chrome Beta/Local State",
             "~/Library/Application Support/Microsoft/EdgeUpdater/prefs.json",
         })
        mac.addFile(QString::fromUtf8(file), 64);
    mac.addLaunchAgent("~/Library/LaunchAgents/com.microsoft.EdgeUpdater.wake.plist", "com.microsoft.EdgeUpdater.wake",
        { "/Applications/Microsoft Edge.app/Contents/MacOS/Microsoft Edge" });
    ASSERT_TRUE(mac.build());
    const std::pair<const char*, const char*> cases[] = {
        { "~/Library/Application Support/JetBrains/IntelliJIdea2025.1", "bi:com.jetbrains.intellij" },
        { "~/Library/Application Support/JetBrains/IdeaIC2024.3", "bi:com.jetbrains.intellij.ce" },
        { "~/Library/Caches/JetBrains/IdeaIC2024.3", "bi:com.jetbrains.intellij.ce" },
        { "~/Library/Application Support/Google/Chrome Beta", "bi:com.google.chrome.beta" },
        { "~/Library/Application Support/Microsoft/EdgeUpdater", "bi:com.microsoft.edgemac" },
        { "~/Library/LaunchAgents/com.microsoft.EdgeUpdater.wake.plist", "bi:com.microsoft.edgemac" },
        { "~/Library/Preferences/com.apple.FinalCut.plist", "bi:com.apple.finalcut" },
        { "~/Library/Application Support/Final Cut Pro", "bi:com.apple.finalcut" },
        { "~/Library/Group Containers/2BUA8C4S2C.com.1password", "bi:com.1password.1password" },
        { "~/Library/Group Containers/2BUA8C4S2C.com.agilebits", "bi:com.1password.1password" },
    };
    ASSERT_TRUE(scanOnce());
    for (const auto& [path, owner] : cases) {
        const Placed placed = placeOf(SampleMac::expandPath(QString::fromUtf8(path)));
        EXPECT_EQ(placed.list.toStdString(), "app") << path;
        EXPECT_EQ(placed.identifier.toLower().toStdString(), owner) << path;
    }
    for (const char* bundle :
        { "IntelliJ IDEA", "IntelliJ IDEA CE", "Google Chrome Beta", "Microsoft Edge", "Final Cut Pro", "1Password" })
        ASSERT_TRUE(QDir(QStringLiteral("/Applications/") + QString::fromUtf8(bundle) + QStringLiteral(".app"))
                        .removeRecursively());
    ASSERT_TRUE(scanOnce());
    // Once they are gone, the leftover of the application or of its vendor,
    // which has no other product here (the platform's vendor is no vendor
    // of leftovers: its store application's are its own).
    for (const auto& [path, owner] : cases) {
        const Placed placed = placeOf(SampleMac::expandPath(QString::fromUtf8(path)));
        const QString identifier = placed.identifier.toLower();
        EXPECT_EQ(placed.list.toStdString(), "leftover") << path;
        EXPECT_TRUE(!identifier.isEmpty()
            && (QString::fromUtf8(owner) == identifier
                || QString::fromUtf8(owner).startsWith(identifier + QLatin1Char('.'))))
            << path << " went to " << identifier.toStdString();
    }
}

TEST(RecallRulesTest, AnApplicationInsideAnotherNeverTakesAnInstalledApplication)
{
    SampleMac mac;
    // A helper that lives only inside its application, a copy of another
    // vendor's application shipped inside it while that application is
    // installed on its own too, and an application whose URL type is named
    // after a third installed application.
    mac.addApplication({ .name = "Alpha", .bundleId = "com.vendor.alpha" });
    mac.addApplication({ .name = "Alpha Helper",
        .bundleId = "com.vendor.alphahelper",
        .folder = "/Applications/Alpha.app/Contents/Library/LoginItems" });
    mac.addApplication(
        { .name = "Bolt", .bundleId = "com.boltsoft.bolt", .folder = "/Applications/Alpha.app/Contents/Helpers" });
    mac.addApplication({ .name = "Bolt", .bundleId = "com.boltsoft.bolt" });
    mac.addApplication({ .name = "Linker",
        .bundleId = "com.linkworks.linker",
        .extraInfo
        = { { "CFBundleURLTypes", QVariantList { QVariantMap { { "CFBundleURLName", "com.cinder.viewer" } } } } } });
    mac.addApplication({ .name = "Cinder Viewer", .bundleId = "com.cinder.viewer" });
    mac.addFolder("~/Library/Containers/com.vendor.alphahelper", 64);
    mac.addFile("~/Library/Application Support/Bolt/state.db", 64);
    mac.addPreferences("~/Library/Preferences/com.cinder.viewer.plist", { { "a", 1 } });
    ASSERT_TRUE(mac.build());
    ASSERT_TRUE(scanOnce());

    const auto manager = AppsListManager::GetInstance();
    EXPECT_EQ(text(relatedFiles(manager->getList()->getAppWithIdentifier(bundleDomain("com.vendor.alpha")))),
        text({ "Executables: /Applications/Alpha.app", "Containers: ~/Library/Containers/com.vendor.alphahelper" }));
    EXPECT_EQ(text(relatedFiles(manager->getList()->getAppWithIdentifier(bundleDomain("com.boltsoft.bolt")))),
        text({ "Executables: /Applications/Bolt.app", "Application Support: ~/Library/Application Support/Bolt" }));
    EXPECT_EQ(text(relatedFiles(manager->getList()->getAppWithIdentifier(bundleDomain("com.linkworks.linker")))),
        text({ "Executables: /Applications/Linker.app" }));
    EXPECT_EQ(text(relatedFiles(manager->getList()->getAppWithIdentifier(bundleDomain("com.cinder.viewer")))),
        text({ "Executables: /Applications/Cinder Viewer.app",
            "Preferences: ~/Library/Preferences/com.cinder.viewer.plist" }));
}

TEST(RecallRulesTest, NoItemHoldsAFolderOfAnotherItemsFilesNorALeftoverASkippedApplications)
{
    SampleMac mac;
    // A vendor whose installed application is on the skip list, with the
    // application's folder in the vendor folder, beside a removed product.
    mac.addApplication({ .name = "Quillpad", .bundleId = "com.foosoft.quillpad" });
    const QStringList skippedApplicationsFiles {
        mac.addFile("~/Library/Application Support/FooSoft/Quillpad/notes.db", 64),
        mac.addPreferences("~/Library/Preferences/com.foosoft.quillpad.plist", { { "a", 1 } }),
    };
    mac.addFolder("~/Library/Containers/com.foosoft.painter", 64);
    mac.addPreferences("~/Library/Preferences/com.foosoft.painter.plist", { { "a", 1 } });
    // A vendor whose products are all gone, and one with an installed
    // product beside a removed one, each product with its folders in the
    // vendor folders; one of them is a skipped leftover.
    mac.addApplication({ .name = "Cedarline Loom", .bundleId = "com.cedarline.loom" });
    for (const auto& [vendor, product] : { std::pair<QString, QString> { "Birchware", "Sketch" },
             { "Birchware", "Board" }, { "Birchware", "Atlas" }, { "Cedarline", "Loom" }, { "Cedarline", "Kiln" } }) {
        mac.addFile("~/Library/Application Support/" + vendor + "/" + product + "/state.db", 64);
        mac.addFile("~/Library/Caches/" + vendor + "/" + product + "/cache.db", 64);
        mac.addFolder("~/Library/Containers/com." + vendor.toLower() + "." + product.toLower(), 64);
    }
    mac.addFile("~/Library/Application Support/Birchware/licence.key", 64);
    // A suite of a vendor whose removed product kept its folder in the
    // vendor folder too.
    for (const char* product : { "Draw", "Paint" }) {
        mac.addApplication({ .name = "Harbor " + QString::fromLatin1(product),
            .bundleId = "com.harborlabs." + QString::fromLatin1(product).toLower(),
            .folder = "/Applications/Harbor Suite" });
    }
    for (const char* product : { "Draw", "Etch" })
        mac.addFile("~/Library/Application Support/Harbor Labs/" + QString::fromLatin1(product) + "/state.db", 64);
    mac.addFolder("~/Library/Containers/com.harborlabs.etch", 64);
    ASSERT_TRUE(mac.build());
    SeparationFixture::putInSkipList(QStringLiteral("/Applications/Quillpad.app"));
    NSUserDefaultsSettings::setSkipLeftoversData(
        QVariantList { QStringLiteral(R"({"name":"Atlas","id":"bi:com.birchware.atlas"})") });
    ASSERT_TRUE(scanOnce());

    struct Held {
        QString identifier;
        QString path;
        bool isLeftover;
    };
    std::vector<Held> everything;
    const auto manager = AppsListManager::GetInstance();
    for (const auto& list : { manager->getList(), manager->getLeftovers(), manager->getSkipLeftoversList() }) {
        for (const auto& entry : list->getAppsWithSort(-1)) {
            entry->getDependencies()->iterateAllDependencyItemsWithBlock([&](const auto& file) {
                everything.push_back({ entry->domainIdentifier()->uniqueIdentifier(), file->getPath(),
                    list == manager->getLeftovers() });
            });
        }
    }
    const auto holds = [](const QString& path, const QString& other) {
        return path == other || other.startsWith(path + QLatin1Char('/'));
    };
    // Removing one item's files takes no file another row shows or a
    // skipped item keeps.
    for (const Held& held : everything) {
        for (const QString& file : skippedApplicationsFiles) {
            EXPECT_FALSE(held.isLeftover && holds(held.path, file))
                << held.identifier.toStdString() << " holds " << tilde(file).toStdString();
        }
        for (const Held& other : everything) {
            if (other.identifier == held.identifier)
                continue;
            EXPECT_FALSE(holds(held.path, other.path))
                << held.identifier.toStdString() << " holds " << tilde(other.path).toStdString() << " of "
                << other.identifier.toStdString();
        }
    }
    // Each removed product is still a leftover of its own, and the
    // installed product keeps its folders.
    EXPECT_EQ(text(relatedFiles(manager->getLeftovers()->getAppWithIdentifier(bundleDomain("com.birchware.sketch")))),
        text({ "Application Support: ~/Library/Application Support/Birchware/Sketch",
            "Caches: ~/Library/Caches/Birchware/Sketch", "Containers: ~/Library/Containers/com.birchware.sketch" }));
    EXPECT_EQ(text(relatedFiles(manager->getLeftovers()->getAppWithIdentifier(bundleDomain("com.cedarline.kiln")))),
        text({ "Application Support: ~/Library/Application Support/Cedarline/Kiln",
            "Caches: ~/Library/Caches/Cedarline/Kiln", "Containers: ~/Library/Containers/com.cedarline.kiln" }));
    EXPECT_EQ(text(relatedFiles(manager->getLeftovers()->getAppWithIdentifier(bundleDomain("com.harborlabs.etch")))),
        text({ "Application Support: ~/Library/Application Support/Harbor Labs/Etch",
            "Containers: ~/Library/Containers/com.harborlabs.etch" }));
    EXPECT_EQ(text(relatedFiles(manager->getList()->getAppWithIdentifier(bundleDomain("com.cedarline.loom")))),
        text({ "Executables: /Applications/Cedarline Loom.app",
            "Application Support: ~/Library/Application Support/Cedarline/Loom",
            "Caches: ~/Library/Caches/Cedarline/Loom", "Containers: ~/Library/Containers/com.cedarline.loom" }));
}

TEST(RecallRulesTest, ARemovedProductsFoldersNamedLikeAnInstalledProductAreTheRemovedOnes)
{
    // Installed products beside removed products of their vendors, each
    // removed one with a saved state of its own and a log folder whose name
    // shares words with the installed product's name.
    SampleMac mac;
    mac.addApplication({ .name = "Kestrel", .bundleId = "com.kestrel.desktop", .executable = "Kestrel" });
    mac.addApplication({ .name = "Osprey Notes", .bundleId = "com.osprey.notes" });
    mac.addApplication({ .name = "Harrier", .bundleId = "io.harrier.app" });
    mac.addApplication({ .name = "Plover Hub", .bundleId = "com.plover3d.ploverhub" });
    for (const char* id :
        { "com.kestrel.sync", "com.osprey.notesbeta", "io.harrier.lite", "com.plover3d.PloverEditor5.x" }) {
        mac.addPreferences("~/Library/Preferences/" + QString::fromLatin1(id) + ".plist", { { "a", 1 } });
        mac.addFolder("~/Library/Saved Application State/" + QString::fromLatin1(id) + ".savedState", 64);
    }
    for (const char* folder : { "Kestrel", "Kestrel Sync", "Kestrel Sync Helper", "Osprey Notes", "Osprey Notes Beta",
             "Harrier", "Harrier Lite", "Plover", "Plover Hub" })
        mac.addFile("~/Library/Logs/" + QString::fromUtf8(folder) + "/today.log", 64);
    ASSERT_TRUE(mac.build());
    ASSERT_TRUE(scanOnce());

    struct Named {
        const char* folder; // in ~/Library/Logs
        const char* owner;
        bool ofRemovedProduct; // the owner is a leftover, also once every bundle is gone
    };
    const Named cases[] = {
        // The installed products' own folders.
        { "Kestrel", "bi:com.kestrel.desktop", false },
        { "Osprey Notes", "bi:com.osprey.notes", false },
        { "Harrier", "bi:io.harrier.app", false },
        { "Plover Hub", "bi:com.plover3d.ploverhub", false },
        // The removed product's branch spells more of the name than the
        // installed product's: with the vendor's level ("kestrel" "sync"),
        // two words as one level ("notes" "beta"), a generic word that is
        // an edition's level ("lite").
        { "Kestrel Sync", "bi:com.kestrel.sync", true },
        { "Kestrel Sync Helper", "bi:com.kestrel.sync", true },
        { "Osprey Notes Beta", "bi:com.osprey.notesbeta", true },
        { "Harrier Lite", "bi:io.harrier.lite", true },
    };
    for (const Named& c : cases)
        expectOwner(QStringLiteral("~/Library/Logs/") + c.folder, c.owner, c.ofRemovedProduct);
    // A word of the installed product's longer name that begins the removed
    // product's level names the removed product.
    expectOwner(QStringLiteral("~/Library/Logs/Plover"), "bi:com.plover3d.plovereditor5", true);

    for (const char* bundle : { "Kestrel", "Osprey Notes", "Harrier", "Plover Hub" })
        ASSERT_TRUE(QDir(QStringLiteral("/Applications/") + QString::fromUtf8(bundle) + QStringLiteral(".app"))
                        .removeRecursively());
    ASSERT_TRUE(scanOnce());
    // Once every product is gone, the vendor's leftover holds them all.
    SCOPED_TRACE("removed");
    for (const Named& c : cases) {
        if (!c.ofRemovedProduct)
            continue;
        const Placed placed = placeOf(SampleMac::expandPath(QStringLiteral("~/Library/Logs/") + c.folder));
        EXPECT_EQ(placed.list.toStdString(), "leftover") << c.folder;
        EXPECT_TRUE(QString::fromUtf8(c.owner).startsWith(placed.identifier + QLatin1Char('.'))
            || placed.identifier == QString::fromUtf8(c.owner))
            << c.folder << " went to " << placed.identifier.toStdString();
    }
}

TEST(RecallRulesTest, ARemovedBetaBelowTheInstalledReleasesIdentifierIsALeftoverOfItsOwn)
{
    // The beta's identifier lies below the installed release's, as do those
    // of the release's extension and helper.
    SampleMac mac;
    mac.addApplication({ .name = "Wren", .bundleId = "org.wrenworks.wren-desktop" });
    for (const char* id :
        { "org.wrenworks.wren-desktop", "org.wrenworks.wren-desktop.beta", "org.wrenworks.wren-desktop.helper" })
        mac.addPreferences("~/Library/Preferences/" + QString::fromLatin1(id) + ".plist", { { "a", 1 } });
    mac.addFolder("~/Library/Saved Application State/org.wrenworks.wren-desktop.beta.savedState", 64);
    mac.addFile("~/Library/Application Support/Wren Beta/config.json", 64);
    mac.addFile("~/Library/Application Support/Wren/config.json", 64);
    mac.addFolder("~/Library/Containers/org.wrenworks.wren-desktop.ShareExtension", 64);
    ASSERT_TRUE(mac.build());
    ASSERT_TRUE(scanOnce());

    const Case cases[] = {
        { "~/Library/Preferences/org.wrenworks.wren-desktop.beta.plist", "bi:org.wrenworks.wren-desktop.beta", "" },
        { "~/Library/Saved Application State/org.wrenworks.wren-desktop.beta.savedState",
            "bi:org.wrenworks.wren-desktop.beta", "" },
        { "~/Library/Application Support/Wren Beta", "bi:org.wrenworks.wren-desktop.beta", "" },
        // The release's own files, its extension's container and its
        // helper's preferences stay with it.
        { "~/Library/Application Support/Wren", "bi:org.wrenworks.wren-desktop", "" },
        { "~/Library/Containers/org.wrenworks.wren-desktop.ShareExtension", "bi:org.wrenworks.wren-desktop", "" },
        { "~/Library/Preferences/org.wrenworks.wren-desktop.helper.plist", "bi:org.wrenworks.wren-desktop", "" },
    };
    for (const Case& c : cases)
        expectOwner(QString::fromUtf8(c.path), c.installed, QByteArray(c.installed).endsWith(".beta"));
}

TEST(RecallRulesTest, ANameTheInstalledProductKeptFromAnOlderIdentifierIsItsOwnWhileItIsInstalled)
{
    // The installed product took a new identifier with a number and kept
    // the name its older identifier spells: the older identifier's files
    // and the folders of the name are the installed product's while it is
    // installed (it may still read them), a leftover of the vendor's once it
    // is gone. Beside another installed product of the vendor the older
    // line stays a product of its own ("com.heron.notes" beside the installed
    // "notes2" and "mail2"), as does a removed product whose levels spell
    // only part of an installed name.
    SampleMac mac;
    mac.addApplication({ .name = "Finch Meet", .bundleId = "com.finch.meet2", .executable = "FinchMeet" });
    mac.addApplication({ .name = "Heron Mail", .bundleId = "com.heron.mail2", .executable = "HeronMail" });
    mac.addApplication({ .name = "Heron Notes", .bundleId = "com.heron.notes2" });
    for (const char* id : { "com.finch.meet", "com.heron.legacy", "com.heron.notes" }) {
        mac.addPreferences("~/Library/Preferences/" + QString::fromLatin1(id) + ".plist", { { "a", 1 } });
        mac.addFolder("~/Library/Saved Application State/" + QString::fromLatin1(id) + ".savedState", 64);
    }
    for (const char* folder : { "Finch Meet", "FinchMeet", "Heron Mail" })
        mac.addFile("~/Library/Logs/" + QString::fromUtf8(folder) + "/today.log", 64);
    mac.addFile("~/Library/Application Support/FinchMeet/state.json", 64);
    ASSERT_TRUE(mac.build());
    ASSERT_TRUE(scanOnce());

    const Case cases[] = {
        { "~/Library/Preferences/com.finch.meet.plist", "bi:com.finch.meet2", "" },
        { "~/Library/Saved Application State/com.finch.meet.savedState", "bi:com.finch.meet2", "" },
        { "~/Library/Logs/Finch Meet", "bi:com.finch.meet2", "" },
        { "~/Library/Logs/FinchMeet", "bi:com.finch.meet2", "" },
        { "~/Library/Application Support/FinchMeet", "bi:com.finch.meet2", "" },
        { "~/Library/Logs/Heron Mail", "bi:com.heron.mail2", "" },
        { "~/Library/Preferences/com.heron.legacy.plist", "bi:com.heron.legacy", "" },
        { "~/Library/Saved Application State/com.heron.legacy.savedState", "bi:com.heron.legacy", "" },
        { "~/Library/Preferences/com.heron.notes.plist", "bi:com.heron.notes", "" },
        { "~/Library/Saved Application State/com.heron.notes.savedState", "bi:com.heron.notes", "" },
    };
    {
        SCOPED_TRACE("installed");
        for (const Case& c : cases)
            expectOwner(QString::fromUtf8(c.path), c.installed,
                QByteArray(c.installed) == "bi:com.heron.legacy" || QByteArray(c.installed) == "bi:com.heron.notes");
    }
    ASSERT_TRUE(QDir(QStringLiteral("/Applications/Finch Meet.app")).removeRecursively());
    ASSERT_TRUE(scanOnce());
    {
        SCOPED_TRACE("removed");
        for (const char* path : { "~/Library/Preferences/com.finch.meet.plist",
                 "~/Library/Saved Application State/com.finch.meet.savedState" })
            expectOwner(QString::fromUtf8(path), "bi:com.finch", true);
    }
}

} // namespace RecallRulesTestFile
