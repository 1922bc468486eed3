// Whole scans over small Macs for the names an application's files carry
// other than its identifier: builds, helpers and settings windows beside it,
// the same product under another domain or vendor, folders named after it,
// and folders named by a removed application's identifier.

#include "RecallPlacing.h"

#include <QDir>

#include <gtest/gtest.h>

namespace RecallOtherNamesTestFile {

using namespace ScanDriving;
using namespace RecallPlacing;

namespace {

// An installed application whose files name it otherwise than by its
// identifier: builds of other platforms and versions, a helper and a
// settings window beside or below it, the same product under another
// domain, its vendor under another top level or none, and folders named
// after it with a helper's or a platform's word. Beside it, products of
// other vendors that share nothing but a word with it, and two installed
// applications that share a word.
void layOutOtherNames(SampleMac& mac, bool withBundles)
{
    if (withBundles) {
        mac.addApplication({ .name = "Roboscribe", .bundleId = "com.quillworks.Roboscribe" });
        mac.addApplication({ .name = "Slate7", .bundleId = "com.quillworks.slate7" });
        mac.addApplication({ .name = "Tallyho", .bundleId = "cn.tallyho365.Tallyho" });
        mac.addApplication({ .name = "Mintlake", .bundleId = "io.github.mintlake" });
        mac.addApplication({ .name = "Larkspur Notes", .bundleId = "com.larkspur.notes" });
        mac.addApplication({ .name = "Larkspur Mail", .bundleId = "net.larkspur.mail" });
        mac.addApplication({ .name = "Tunebox", .bundleId = "com.tunebox.electron-app" });
        mac.addApplication({ .name = "Brightleaf Scribe Mac", .bundleId = "com.brightleaf.Setup" });
        mac.addApplication({ .name = "Dune Server", .bundleId = "org.dunesoft.dune-server" });
        mac.addApplication({ .name = "Planform", .bundleId = "com.planform.Planform" });
        mac.addApplication({ .name = "Chat", .bundleId = "com.harborline.chat2" });
        mac.addApplication({ .name = "Lumenfold", .bundleId = "cc.lumenfold" });
        mac.addApplication({ .name = "Nimbus Grid", .bundleId = "cn.skyforge.NimbusGrid" });
        mac.addApplication({ .name = "Skyforge Keys", .bundleId = "cn.skyforge.keys" });
        mac.addApplication({ .name = "Wavemeter", .bundleId = "com.lowtide.wm" });
        mac.addApplication({ .name = "Sketchwell", .bundleId = "io.brindle.app" });
        mac.addApplication({ .name = "Qix", .bundleId = "org.qix.qix" });
        mac.addApplication({ .name = "Pulse Meter", .bundleId = "com.dovetail.core" });
        mac.addApplication({ .name = "Quillpost", .bundleId = "com.larchmont" });
        mac.addApplication({ .name = "Larch Notes", .bundleId = "com.larchmont.notes2" });
        mac.addApplication({ .name = "Bridge", .bundleId = "com.tessellate.bridge" });
        mac.addApplication({ .name = "Tallow Text", .bundleId = "com.tallowtext.4" });
        mac.addApplication({ .name = "Cobalt Sketch 5", .bundleId = "com.cobaltworks.cobaltsketch" });
        mac.addApplication({ .name = "Iconsmith", .bundleId = "net.emberfrog.iconsmith" });
        mac.addApplication({ .name = "Gridlock for Sheetwise", .bundleId = "com.gridlock.gridlockforsheetwise" });
        mac.addApplication({ .name = "Runeworks Glyph Forge", .bundleId = "com.runeworks.GlyphForge" });
        mac.addApplication({ .name = "Fernleaf Tally", .bundleId = "com.fernleaf.fernleaf-tally" });
        mac.addApplication({ .name = "Fernleaf Albums", .bundleId = "com.fernleaf.skyvault.mac" });
        mac.addApplication({ .name = "Loomcast 3", .bundleId = "com.threadbare.player" });
        mac.addApplication({ .name = "Tidewell", .bundleId = "com.tidewell.desktop.tidewell" });
        mac.addApplication({ .name = "Lanternfish Pro", .bundleId = "com.lanternfish.LanternfishPro" });
    }
    // Other editions of the installed edition, and an older version.
    mac.addFolder("~/Library/Containers/com.lanternfish.Lanternfish", 64);
    for (const char* id : { "com.lanternfish.LanternfishLite", "com.lanternfish.Lanternfish2" })
        mac.addFolder("~/Library/Saved Application State/" + QString::fromLatin1(id) + ".savedState", 64);
    // The installed product's name without its version or edition under
    // another vendor's domain.
    mac.addFolder("~/Library/Saved Application State/net.loomworks.Loomcast.savedState", 64);
    mac.addPreferences("~/Library/Preferences/com.tidewellsoftware.Tidewell Desktop Edition.plist", { { "a", 1 } });
    // Parts named after the installed product's initials, and a removed
    // product of the vendor beside them.
    for (const char* id : { "com.runeworks.GFViewer", "com.runeworks.gfloginhelper", "com.runeworks.Gallery" })
        mac.addFolder("~/Library/Saved Application State/" + QString::fromLatin1(id) + ".savedState", 64);
    // A folder of the vendor's and the product's level's words, where the
    // application below the level repeats the vendor's word in its name.
    mac.addFile("~/Library/Application Support/Fernleaf Sky Vault/state.db", 64);
    mac.addPreferences("~/Library/Preferences/com.fernleaf.skyvault.mac.plist", { { "a", 1 } });
    // The product an installed application serves, named after "for" in
    // its name, and the application's own word.
    for (const char* folder : { "Sheetwise", "Gridlock" })
        mac.addFile("~/Library/Application Support/" + QString::fromUtf8(folder) + "/state.db", 64);
    // The installed product's level with other separators, and its
    // extension's level written beside it.
    mac.addFolder("~/Library/Saved Application State/com.cobaltworks.cobalt-sketch.savedState", 64);
    mac.addFolder("~/Library/Application Scripts/net.emberfrog.iconsmith.thumbnailer", 64);
    mac.addFolder("~/Library/Containers/net.emberfrog.thumbnailer", 64);
    // An older version's traces beside the installed one, whose identifier
    // spells its name by the vendor's level.
    mac.addFolder("~/Library/Saved Application State/com.tallowtext.3.savedState", 64);
    // Below a bundle that carries its vendor's identifier, with another
    // installed application below it, a domain of its name.
    mac.addFolder("~/Library/Containers/com.larchmont.quillpost", 64);
    // Another maker's product of an installed application's name, and the
    // installed one's with its vendor's name.
    for (const char* folder : { "Quarry Bridge", "Tessellate Bridge" })
        mac.addFile("~/Library/Application Support/" + QString::fromUtf8(folder) + "/state.db", 64);
    // The installed identifier without its top level; a short product's
    // level with a version; another product's traces beside a bundle whose
    // identifier names none of its names.
    mac.addPreferences("~/Library/Preferences/brindle.app.tools.plist", { { "a", 1 } });
    mac.addPreferences("~/Library/Preferences/org.qix.Qix-2.5.plist", { { "a", 1 } });
    mac.addFile("~/Library/Application Support/Qix-2.5/state.db", 64);
    mac.addFolder("~/Library/Saved Application State/com.dovetail.pulseclean.savedState", 64);
    mac.addPreferences("~/Library/Preferences/com.dovetail.pulseclean.plist", { { "a", 1 } });
    // A saved window state named after the application, not its identifier.
    mac.addFolder("~/Library/Saved Application State/Wavemeter.savedState", 64);
    // An installed application's files under another vendor's domain: its
    // product's domain with the vendor's folder that holds only its folder,
    // and its helper's domain where the vendor's word names two installed
    // applications.
    mac.addPreferences("~/Library/Preferences/org.prismworks.Lumenfold.plist", { { "a", 1 } });
    mac.addFile("~/Library/Application Support/Prismworks/Lumenfold/state.db", 64);
    mac.addPreferences("~/Library/Preferences/com.skyforge.NimbusGridHelper.plist", { { "a", 1 } });
    // An installed application's files under its name where its bundle's
    // identifier is another: the name itself, the vendor's and the name's,
    // the name's stem with a helper's word, the platform's word alone, and
    // the name without the number the installed identifier ends in.
    for (const char* id : { "com.tunebox.Tunebox", "com.brightleaf.scribemac", "org.dunesoft.DuneHelper",
             "com.planform.mac", "com.harborline.chat" })
        mac.addFolder("~/Library/Saved Application State/" + QString::fromLatin1(id) + ".savedState", 64);
    mac.addFile("~/Library/Application Support/com.tunebox.Tunebox/state.db", 64);
    mac.addFolder("~/Library/Containers/org.dunesoft.DuneHelper", 64);
    for (const char* id :
        { "com.quillworks.RoboscribeMac", "com.quillworks.Roboscribe-2", "com.quillworks.Roboscribe.Settings",
            "com.tallyho365.TallyhoHelper", "org.mintlake.Mintlake", "org.larkspur.viewer", "com.quillworks.slate77" })
        mac.addFolder("~/Library/Saved Application State/" + QString::fromLatin1(id) + ".savedState", 64);
    for (const char* id :
        { "com.quillworks.RoboscribeMac", "com.quillworks.Roboscribe-2", "com.quillworks.Roboscribe.Settings",
            "com.tallyho365.TallyhoHelper", "org.mintlake.Mintlake", "org.larkspur.viewer" })
        mac.addPreferences("~/Library/Preferences/" + QString::fromLatin1(id) + ".plist", { { "a", 1 } });
    mac.addFolder("~/Library/Containers/com.quillworks.RoboscribeLaunchHelper", 64);
    mac.addFolder("~/Library/Containers/" + Team + "tallyho365.Tallyho", 64);
    for (const char* folder : { "RoboscribePC", "MintlakeServer" })
        mac.addFile("~/Library/Application Support/" + QString::fromUtf8(folder) + "/state.db", 64);
    // The settings file of a program from other platforms.
    mac.addFile("~/Library/Preferences/roboscriberc", 64);
    // A download service that applications of several vendors embed: one
    // container, a cache folder per application it serves, and one of a
    // removed application. An installed application's own container whose
    // caches hold a folder named like another's stays its own.
    for (const char* id : { "com.quillworks.Roboscribe", "io.github.mintlake", "org.gonetool.Gone" })
        mac.addFile("~/Library/Containers/net.patchwell.Downloader/Data/Library/Caches/" + QString::fromLatin1(id)
                + "/download.dat",
            64);
    mac.addFile("~/Library/Containers/io.github.mintlake/Data/Library/Caches/com.quillworks.Roboscribe/blob.dat", 64);
}

const Case OtherNameCases[] = {
    // Builds of another platform or version, and a launch helper, beside
    // the vendor's installed product; a settings window below it.
    { "~/Library/Saved Application State/com.quillworks.RoboscribeMac.savedState", "bi:com.quillworks.roboscribe",
        "*" },
    { "~/Library/Preferences/com.quillworks.Roboscribe-2.plist", "bi:com.quillworks.roboscribe", "*" },
    { "~/Library/Containers/com.quillworks.RoboscribeLaunchHelper", "bi:com.quillworks.roboscribe", "*" },
    { "~/Library/Saved Application State/com.quillworks.Roboscribe.Settings.savedState", "bi:com.quillworks.roboscribe",
        "bi:com.quillworks.roboscribe" },
    // A number that goes on is no version: "slate77" is a product of its
    // own beside the installed "slate7".
    { "~/Library/Saved Application State/com.quillworks.slate77.savedState", "-", "*" },
    // The vendor under another top level, or none, and the product under
    // another vendor's domain.
    { "~/Library/Saved Application State/com.tallyho365.TallyhoHelper.savedState", "bi:cn.tallyho365.tallyho", "*" },
    { "~/Library/Containers/7QX4K2M9ZP.tallyho365.Tallyho", "bi:cn.tallyho365.tallyho", "*" },
    { "~/Library/Preferences/org.mintlake.Mintlake.plist", "bi:io.github.mintlake", "bi:org.mintlake" },
    // The installed product's name followed by a platform's or a helper's
    // word, or a settings file's ending.
    { "~/Library/Application Support/RoboscribePC", "bi:com.quillworks.roboscribe", "" },
    { "~/Library/Application Support/MintlakeServer", "bi:io.github.mintlake", "" },
    { "~/Library/Preferences/roboscriberc", "bi:com.quillworks.roboscribe", "" },
    // In a service's shared container, each application's cache is its
    // own, the container no one's while they are installed; once they are
    // gone it is the service's leftover.
    { "~/Library/Containers/net.patchwell.Downloader/Data/Library/Caches/com.quillworks.Roboscribe",
        "bi:com.quillworks.roboscribe", "*" },
    { "~/Library/Containers/net.patchwell.Downloader/Data/Library/Caches/io.github.mintlake", "bi:io.github.mintlake",
        "*" },
    { "~/Library/Containers/net.patchwell.Downloader/Data/Library/Caches/org.gonetool.Gone", "-", "*" },
    { "~/Library/Containers/net.patchwell.Downloader", "0", "bi:net.patchwell.downloader" },
    { "~/Library/Containers/io.github.mintlake/Data/Library/Caches/com.quillworks.Roboscribe", "bi:io.github.mintlake",
        "" },
    // A word two installed applications answer to names neither.
    { "~/Library/Preferences/org.larkspur.viewer.plist", "-", "bi:org.larkspur" },
    // Beside the vendor's installed application, its name as a level, alone
    // or after the vendor's, its stem with a helper's word, and the
    // platform's word alone are its own; once it is gone, leftovers. So
    // is the name the installed product shows where its identifier adds a
    // number ("chat" beside "chat2"): it may still use the older line's
    // files, which a leftover's removal would take.
    { "~/Library/Saved Application State/com.tunebox.Tunebox.savedState", "bi:com.tunebox.electron-app",
        "bi:com.tunebox" },
    { "~/Library/Application Support/com.tunebox.Tunebox", "bi:com.tunebox.electron-app", "bi:com.tunebox" },
    { "~/Library/Saved Application State/com.brightleaf.scribemac.savedState", "bi:com.brightleaf.setup", "*" },
    { "~/Library/Saved Application State/org.dunesoft.DuneHelper.savedState", "bi:org.dunesoft.dune-server", "*" },
    { "~/Library/Containers/org.dunesoft.DuneHelper", "bi:org.dunesoft.dune-server", "*" },
    { "~/Library/Saved Application State/com.planform.mac.savedState", "bi:com.planform.planform", "*" },
    { "~/Library/Saved Application State/com.harborline.chat.savedState", "bi:com.harborline.chat2", "*" },
    // Under another vendor's domain, the product's domain, the vendor's
    // folder that holds only the product's, and a helper of the product's
    // name.
    { "~/Library/Preferences/org.prismworks.Lumenfold.plist", "bi:cc.lumenfold", "*" },
    { "~/Library/Application Support/Prismworks", "bi:cc.lumenfold", "*" },
    { "~/Library/Application Support/Prismworks/Lumenfold", "bi:cc.lumenfold", "*" },
    { "~/Library/Preferences/com.skyforge.NimbusGridHelper.plist", "bi:cn.skyforge.nimbusgrid", "*" },
    // A saved window state named after the application.
    { "~/Library/Saved Application State/Wavemeter.savedState", "bi:com.lowtide.wm", "" },
    // The installed identifier written without its top level.
    { "~/Library/Preferences/brindle.app.tools.plist", "bi:io.brindle.app", "*" },
    // A version of a product whose level is shorter than a name must be.
    { "~/Library/Preferences/org.qix.Qix-2.5.plist", "bi:org.qix.qix", "*" },
    { "~/Library/Application Support/Qix-2.5", "bi:org.qix.qix", "*" },
    // Beside a bundle whose identifier is a framework's, another product's
    // traces may be the application's: nobody's while it is installed.
    { "~/Library/Saved Application State/com.dovetail.pulseclean.savedState", "0", "*" },
    { "~/Library/Preferences/com.dovetail.pulseclean.plist", "0", "*" },
    { "~/Library/Saved Application State/com.tallowtext.3.savedState", "*", "*" },
    // The installed product written otherwise beside it.
    { "~/Library/Saved Application State/com.cobaltworks.cobalt-sketch.savedState",
        "bi:com.cobaltworks.cobaltsketch", "*" },
    { "~/Library/Containers/net.emberfrog.thumbnailer", "bi:net.emberfrog.iconsmith", "*" },
    // What an application's name says it is for is not the application.
    { "~/Library/Application Support/Sheetwise", "0", "" },
    { "~/Library/Application Support/Gridlock", "bi:com.gridlock.gridlockforsheetwise", "" },
    // Below the application's identifier, its name is its own.
    { "~/Library/Containers/com.larchmont.quillpost", "bi:com.larchmont", "*" },
    // The installed product's initials followed by a word or a helper's
    // words are its parts; another product of the vendor is a leftover.
    { "~/Library/Saved Application State/com.runeworks.GFViewer.savedState", "bi:com.runeworks.glyphforge", "*" },
    { "~/Library/Saved Application State/com.runeworks.gfloginhelper.savedState", "bi:com.runeworks.glyphforge",
        "*" },
    { "~/Library/Saved Application State/com.runeworks.Gallery.savedState", "-", "*" },
    // The vendor's word and the product level's words: the application
    // below the level.
    { "~/Library/Application Support/Fernleaf Sky Vault", "bi:com.fernleaf.skyvault.mac", "" },
    // The installed product's name without its version, or with a
    // platform's and an edition's word, under another domain.
    { "~/Library/Saved Application State/net.loomworks.Loomcast.savedState", "bi:com.threadbare.player", "*" },
    { "~/Library/Preferences/com.tidewellsoftware.Tidewell Desktop Edition.plist", "bi:com.tidewell.desktop.tidewell",
        "*" },
    // Another edition of the installed one is its own while it is
    // installed; an older version is a leftover.
    { "~/Library/Containers/com.lanternfish.Lanternfish", "bi:com.lanternfish.lanternfishpro", "*" },
    { "~/Library/Saved Application State/com.lanternfish.LanternfishLite.savedState",
        "bi:com.lanternfish.lanternfishpro", "*" },
    { "~/Library/Saved Application State/com.lanternfish.Lanternfish2.savedState", "-", "*" },
    // A name of two words whose first nothing spells is another maker's.
    { "~/Library/Application Support/Quarry Bridge", "0", "" },
    { "~/Library/Application Support/Tessellate Bridge", "bi:com.tessellate.bridge", "" },
};

// Applications that leave neither a container nor a saved window state,
// one of an identifier of two levels, one with folders in the caches and
// the web views' data only, and one with folders named after its site,
// beside an installed application whose vendor, product and site other
// names spell in the same places.
void layOutFoldersNamedByIdentifiers(SampleMac& mac, bool withBundles)
{
    if (withBundles) {
        mac.addApplication({ .name = "Inkly", .bundleId = "com.quiverlabs.inkly" });
        mac.addApplication({ .name = "Fernquill", .bundleId = "com.tarnwick.fq" });
    }
    for (const char* folder : { // Two levels, in the caches, the network's stores and the
             // preferences; and a folder of its name.
             "~/Library/Caches/com.tallowpad", "~/Library/HTTPStorages/com.tallowpad",
             "~/Library/Application Support/Tallowpad",
             // Three levels, in the web views' data and the caches only.
             "~/Library/WebKit/io.ferrule.sketch", "~/Library/Caches/io.ferrule.sketch",
             // A name shaped like an identifier in one place only.
             "~/Library/Caches/org.lonefile",
             // Beside the installed application: another product of its
             // vendor, its identifier without the top level, its site.
             "~/Library/Caches/com.quiverlabs.oldsketch", "~/Library/HTTPStorages/com.quiverlabs.oldsketch",
             "~/Library/Caches/quiverlabs.inkly", "~/Library/Logs/quiverlabs.inkly", "~/Library/Caches/ink.ly",
             "~/Library/Logs/ink.ly",
             // Beside an installed application whose identifier does not
             // name it: its name, alone and with a helper's word.
             "~/Library/WebKit/io.fernquill", "~/Library/Caches/fernquill-helper.app",
             "~/Library/Logs/fernquill-helper.app",
             // A removed application's site, written forwards.
             "~/Library/Saved Application State/us.gridlark.client.savedState",
             "~/Library/Application Support/gridlark.us", "~/Library/Logs/gridlark.us",
             // Two levels in the preferences only, with folders of the
             // name the last level spells; the same beside the installed
             // application of that name.
             "~/Library/Application Support/Brackenly", "~/Library/Logs/Brackenly",
             "~/Library/Application Support/Fernquill" })
        mac.addFolder(QString::fromUtf8(folder), 64);
    mac.addPreferences("~/Library/Preferences/com.tallowpad.plist", { { "a", 1 } });
    mac.addPreferences("~/Library/Preferences/org.brackenly.plist", { { "a", 1 } });
    mac.addPreferences("~/Library/Preferences/org.fernquill.plist", { { "a", 1 } });
    mac.addPreferences("~/Library/Preferences/com.quiverlabs.inkly.plist", { { "a", 1 } });
}

const Case FolderNamedByIdentifierCases[] = {
    // The identifier the folders spell in two places, or in a place only
    // the system names entries in, makes the removed application's domain.
    { "~/Library/Caches/com.tallowpad", "", "bi:com.tallowpad" },
    { "~/Library/HTTPStorages/com.tallowpad", "", "bi:com.tallowpad" },
    { "~/Library/Preferences/com.tallowpad.plist", "", "bi:com.tallowpad" },
    { "~/Library/Application Support/Tallowpad", "", "bi:com.tallowpad" },
    { "~/Library/WebKit/io.ferrule.sketch", "", "*" },
    { "~/Library/Caches/io.ferrule.sketch", "", "*" },
    // One cache folder alone is no application's trace.
    { "~/Library/Caches/org.lonefile", "0", "0" },
    // Beside an installed application of its vendor, product or site,
    // never a leftover while it is installed.
    { "~/Library/Caches/com.quiverlabs.oldsketch", "+", "*" },
    { "~/Library/HTTPStorages/com.quiverlabs.oldsketch", "+", "*" },
    { "~/Library/Caches/quiverlabs.inkly", "+", "" },
    { "~/Library/Logs/quiverlabs.inkly", "+", "" },
    { "~/Library/Caches/ink.ly", "+", "" },
    { "~/Library/Logs/ink.ly", "+", "" },
    { "~/Library/WebKit/io.fernquill", "+", "*" },
    { "~/Library/Caches/fernquill-helper.app", "+", "*" },
    // A removed application's site is its own, no identifier of another.
    { "~/Library/Application Support/gridlark.us", "", "bi:us.gridlark" },
    { "~/Library/Logs/gridlark.us", "", "bi:us.gridlark" },
    // An identifier in one place whose last level names the folders of an
    // application is a removed application's, unless that application is
    // installed.
    { "~/Library/Preferences/org.brackenly.plist", "", "bi:org.brackenly" },
    { "~/Library/Application Support/Brackenly", "", "bi:org.brackenly" },
    { "~/Library/Logs/Brackenly", "", "bi:org.brackenly" },
    { "~/Library/Preferences/org.fernquill.plist", "+", "*" },
    { "~/Library/Application Support/Fernquill", "bi:com.tarnwick.fq", "*" },
};

} // namespace

TEST(RecallRulesTest, FoldersNamedByARemovedApplicationsIdentifierMakeItsLeftover)
{
    SampleMac mac;
    layOutFoldersNamedByIdentifiers(mac, true);
    ASSERT_TRUE(mac.build());
    ASSERT_TRUE(scanOnce());
    {
        SCOPED_TRACE("installed");
        expectPlaces(FolderNamedByIdentifierCases, true);
    }
    for (const char* bundle : { "Inkly", "Fernquill" })
        ASSERT_TRUE(QDir(QStringLiteral("/Applications/") + QString::fromUtf8(bundle) + QStringLiteral(".app"))
                        .removeRecursively());
    ASSERT_TRUE(scanOnce());
    SCOPED_TRACE("removed");
    expectPlaces(FolderNamedByIdentifierCases, false);
}

TEST(RecallRulesTest, ANameOnlyRemovedProductsAnswerToGoesToOneOfThem)
{
    // One product under two identifiers, both removed, the one with a
    // container; two vendors of one name, each with products of its own;
    // a removed product beside an installed application of its name.
    SampleMac mac;
    mac.addApplication({ .name = "Quillbook", .bundleId = "com.quillhouse.quillbook" });
    for (const char* id : { "net.crane-apps.tallyboard", "org.oldcrane.tallyboard", "com.kettle.simmer",
             "com.kettle.pour", "io.kettle.boil", "io.kettle.whistle", "io.quillbooks.quillbook" })
        mac.addFolder("~/Library/Saved Application State/" + QString::fromLatin1(id) + ".savedState", 64);
    mac.addFolder("~/Library/Containers/org.oldcrane.tallyboard", 64);
    for (const char* folder : { "Tallyboard", "Kettle", "Quillbook" })
        mac.addFile("~/Library/Application Support/" + QString::fromUtf8(folder) + "/state.db", 64);
    ASSERT_TRUE(mac.build());
    ASSERT_TRUE(scanOnce());

    const Case cases[] = {
        // Of the removed product's identifiers, the one with a container.
        { "~/Library/Application Support/Tallyboard", "bi:org.oldcrane.tallyboard", "" },
        // Two vendors' nodes, no product's: nothing.
        { "~/Library/Application Support/Kettle", "0", "" },
        // An installed application answers too: never a leftover.
        { "~/Library/Application Support/Quillbook", "+", "" },
    };
    for (const Case& c : cases) {
        const QByteArray expected = c.installed;
        if (expected == "0" || expected == "+") {
            const Placed placed = placeOf(SampleMac::expandPath(QString::fromUtf8(c.path)));
            if (expected == "0")
                EXPECT_EQ(placed.list.toStdString(), "-") << c.path << " went to " << placed.identifier.toStdString();
            else
                EXPECT_NE(placed.list.toStdString(), "leftover")
                    << c.path << " went to " << placed.identifier.toStdString();
            continue;
        }
        expectOwner(QString::fromUtf8(c.path), c.installed, true);
    }
}

TEST(RecallRulesTest, FilesNamingAnInstalledApplicationOtherwiseGoToItNeverToALeftover)
{
    SampleMac mac;
    layOutOtherNames(mac, true);
    ASSERT_TRUE(mac.build());
    ASSERT_TRUE(scanOnce());
    {
        SCOPED_TRACE("installed");
        expectPlaces(OtherNameCases, true);
    }
    for (const char* bundle : { "Roboscribe", "Slate7", "Tallyho", "Mintlake", "Larkspur Notes", "Larkspur Mail",
             "Tunebox", "Brightleaf Scribe Mac", "Dune Server", "Planform", "Chat", "Lumenfold", "Nimbus Grid",
             "Skyforge Keys", "Wavemeter", "Sketchwell", "Qix", "Pulse Meter",
             "Quillpost", "Larch Notes", "Bridge", "Tallow Text",
             "Cobalt Sketch 5", "Iconsmith", "Gridlock for Sheetwise", "Runeworks Glyph Forge", "Fernleaf Tally",
             "Fernleaf Albums", "Loomcast 3", "Tidewell", "Lanternfish Pro" })
        ASSERT_TRUE(QDir(QStringLiteral("/Applications/") + QString::fromUtf8(bundle) + QStringLiteral(".app"))
                        .removeRecursively());
    ASSERT_TRUE(scanOnce());
    SCOPED_TRACE("removed");
    expectPlaces(OtherNameCases, false);
}

} // namespace RecallOtherNamesTestFile
