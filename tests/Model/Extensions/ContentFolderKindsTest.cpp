/*
 * Lays out a sample Mac's folders, scans them and checks which files become extension items, under
 * what names and in what state. Each test adds its files first, keeping the expanded paths as keys
 * for later lookups, then builds the sample and works on groups obtained by kind. Folder groups
 * are settled once their refresh returns. The installations group also fills through the main
 * queue, so its tests drain that queue before judging what is in the group or absent from it.
 */
#include "Model/Extensions/ExtensionScan.h"

#include "Model/Extensions/ExtGroupWithSpotlightSearch.h"
#include "Model/Extensions/InstallationExtItem.h"
#include "Model/Extensions/InternetPluginExtItem.h"
#include "Model/Extensions/PreferencePanesExtItem.h"
#include "Model/KnowledgeBase/ExtSkipList.h"
#include "Network/RemovedItemDataCollected.h"
#include "Platform/Dispatch/RunLoop.h"
#include "fixtures/SampleMac.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace ContentFolderKindsTestFile {

namespace {

// A bundle with a flat Info.plist, as plug-ins, widgets and screen savers
// often are.
QString addBundle(SampleMac& mac, const QString& path, const QVariantMap& info)
{
    mac.addFolder(path);
    mac.addPropertyList(path + QStringLiteral("/Contents/Info.plist"), info, false);
    mac.addFile(path + QStringLiteral("/Contents/MacOS/binary"), 2048);
    // The expanded form is what callers keep, because items are looked up by their full path and
    // not by one starting with a tilde.
    return SampleMac::expandPath(path);
}

// One row pairs a bundle's path with the item expected there. With a null name the row ends at the
// lookup, so its two flags are placeholders.
struct KindCase {
    const char* what;
    ExtGroupType kind;
    QString path;
    // Not listed when null.
    QString name;
    bool enabled;
    bool system;
};

} // namespace

TEST(ContentFolderKindsTest, EachFolderAndItsDisabledTwinAndTheSystemsFolderAreListed)
{
    SampleMac mac;
    // The version is given for the removal record at the end of the test; the table does not look
    // at it.
    const QString flash = addBundle(mac, "~/Library/Internet Plug-Ins/Player.plugin",
        { { "CFBundleIdentifier", "com.player.plugin" }, { "WebPluginName", "Player Plug-In" },
            { "CFBundleShortVersionString", "32.0" } });
    // No WebPluginName here, so the item is expected to fall back to the bundle's file name,
    // extension included: "Plain.plugin".
    const QString unnamed
        = addBundle(mac, "~/Library/Internet Plug-Ins/Plain.plugin", { { "CFBundleIdentifier", "com.plain.plugin" } });
    // Only the folder marks this one as disabled; its property list has the same keys as an
    // enabled plug-in's.
    const QString disabled = addBundle(mac, "~/Library/Internet Plug-Ins Disabled/Old Java.plugin",
        { { "CFBundleIdentifier", "com.oldjava.plugin" }, { "WebPluginName", "Old Java" } });
    const QString nested = addBundle(mac, "~/Library/Internet Plug-Ins/Vendor/Nested.plugin",
        { { "CFBundleIdentifier", "com.vendor.nested" }, { "WebPluginName", "Nested" } });
    // A bundle inside a bundle is its own business.
    const QString inner = addBundle(mac, "~/Library/Internet Plug-Ins/Player.plugin/Contents/PlugIns/Inner.plugin",
        { { "CFBundleIdentifier", "com.player.inner" } });
    // A CFBundleName alone is not enough: without an identifier the bundle must stay unlisted.
    const QString anonymous
        = addBundle(mac, "~/Library/Internet Plug-Ins/Anonymous.plugin", { { "CFBundleName", "Anonymous" } });
    // A loose file among the bundles; the count after the table would be 6 if it were listed.
    mac.addFile("~/Library/Internet Plug-Ins/readme.txt", 100);
    const QString system = addBundle(mac, "/Library/Internet Plug-Ins/Acrobat.plugin",
        { { "CFBundleIdentifier", "com.acrobat.plugin" }, { "WebPluginName", "Acrobat" } });
    const QString saver = addBundle(mac, "~/Library/Screen Savers/Aurora.saver",
        { { "CFBundleIdentifier", "com.aurora.saver" }, { "CFBundleName", "Aurora" } });
    const QString widget = addBundle(mac, "~/Library/Widgets/World Clock.wdgt",
        { { "CFBundleIdentifier", "com.clock.widget" }, { "CFBundleName", "World Clock" } });
    const QString pane = mac.addPreferencePane({ .name = "Tonewheel", .bundleId = "com.tonewheel.prefs" });
    const QString systemPane = mac.addPreferencePane(
        { .name = "Flash Player", .bundleId = "com.flash.prefs", .folder = "/Library/PreferencePanes" });
    const QString disabledPane = mac.addPreferencePane(
        { .name = "Old Pane", .bundleId = "com.old.prefs", .folder = "~/Library/PreferencePanes Disabled" });
    ASSERT_TRUE(mac.build());

    // Every group is refreshed before the table runs, so the rows only read finished scans and
    // their order does not matter.
    for (const ExtGroupType kind :
        { ExtGroupTypeInternetPlugins, ExtGroupTypeScreenSavers, ExtGroupTypeWidgets, ExtGroupTypePreferencePanes })
        ASSERT_TRUE(ExtensionScan::refresh(ExtensionScan::group(kind)));

    for (const KindCase& c : std::vector<KindCase> {
             { "a plug-in named by its plug-in name", ExtGroupTypeInternetPlugins, flash, "Player Plug-In", true,
                 false },
             { "a plug-in without one", ExtGroupTypeInternetPlugins, unnamed, "Plain.plugin", true, false },
             { "a disabled plug-in", ExtGroupTypeInternetPlugins, disabled, "Old Java", false, false },
             { "in a plain subfolder", ExtGroupTypeInternetPlugins, nested, "Nested", true, false },
             { "inside another bundle", ExtGroupTypeInternetPlugins, inner, {}, false, false },
             { "without an identifier", ExtGroupTypeInternetPlugins, anonymous, {}, false, false },
             { "the system's", ExtGroupTypeInternetPlugins, system, "Acrobat", true, true },
             { "a screen saver", ExtGroupTypeScreenSavers, saver, "Aurora", true, false },
             { "a widget", ExtGroupTypeWidgets, widget, "World Clock", true, false },
             { "a pane", ExtGroupTypePreferencePanes, pane, "Tonewheel", true, false },
             { "the system's pane", ExtGroupTypePreferencePanes, systemPane, "Flash Player", true, true },
             { "a disabled pane", ExtGroupTypePreferencePanes, disabledPane, "Old Pane", false, false },
         }) {
        SCOPED_TRACE(c.what);
        const auto group = ExtensionScan::group(c.kind);
        const auto item = ExtensionScan::itemAt(group, c.path);
        // Presence must match the row in both directions. A mismatch ends the test here, so a null
        // item past this point belongs to a row that expects none.
        ASSERT_EQ(item != nullptr, !c.name.isNull());
        if (!item)
            continue;
        EXPECT_EQ(item->name(), c.name);
        EXPECT_EQ(item->isEnabled(), c.enabled);
        EXPECT_EQ(item->isSystem(), c.system);
        EXPECT_FALSE(item->canBeDisabled()) << "nothing here switches them";
        EXPECT_TRUE(item->mainAppPath().isNull());
        EXPECT_TRUE(item->isCanBeSelected());
    }
    // The five are Player Plug-In, Plain.plugin, Old Java, Nested and Acrobat: disabled and system
    // plug-ins count, while the inner bundle, the one without an identifier and the text file do
    // not.
    EXPECT_EQ(ExtensionScan::group(ExtGroupTypeInternetPlugins)->countOfItems(), 5);

    // Dereferenced without a check because the table's first row has already asserted that this
    // item exists.
    const auto record = ExtensionScan::itemAt(ExtensionScan::group(ExtGroupTypeInternetPlugins), flash)
                            ->generateRemoveDataForSending();
    ASSERT_TRUE(record);
    EXPECT_EQ(record->type(), RemovedItemDataCollected::DeletedBundleTypeInternetPlugin);
    EXPECT_EQ(record->version(), QStringLiteral("32.0"));
    EXPECT_EQ(record->bundleId(), QStringLiteral("com.player.plugin"));
}

TEST(ContentFolderKindsTest, InstallationFilesComeFromTheFastLookAndLaterFromTheQuery)
{
    SampleMac mac;
    const QString image = mac.addFile("~/Downloads/Syncer-4.2.dmg", 4096);
    // The upper-case extension must be recognised like the lower-case one.
    const QString upper = mac.addFile("~/Downloads/TOOLS.DMG", 4096);
    const QString archive = mac.addFile("~/Downloads/Game.ipa", 4096);
    const QString media = mac.addFile("~/Music/iTunes/iTunes Media/Mobile Applications/Maps 2.ipa", 4096);
    const QString deeper = mac.addFile("~/Downloads/Old/Installer.pkg", 4096);
    const QString shared = mac.addFile("/Users/Shared/Driver.pkg", 4096);
    // This file and the next three have installer extensions but lie where they must not be
    // listed: an .ipa in Documents, both Library folders and /private.
    const QString elsewhereArchive = mac.addFile("~/Documents/Other.ipa", 4096);
    const QString inLibrary = mac.addFile("~/Library/Caches/com.syncer/update.dmg", 4096);
    const QString inPrivate = mac.addFile("/private/tmp/temporary.dmg", 4096);
    const QString inSystemLibrary = mac.addFile("/Library/Updates/system.pkg", 4096);
    // Exists on disk, so its refusal by the skip list further down is not due to a missing file.
    mac.addFile("~/Downloads/notes.txt", 10);
    ASSERT_TRUE(mac.build());

    const auto group
        = std::static_pointer_cast<ExtGroupWithSpotlightSearch>(ExtensionScan::group(ExtGroupTypeInstallations));
    ASSERT_TRUE(ExtensionScan::refresh(group));
    // The fast look is in when the refresh ends; the query, which starts
    // first but may end before or after it, adds the deeper files after the
    // fast look's, whichever is quicker.
    EXPECT_TRUE(ExtensionScan::itemAt(group, image));
    QStringList expected { shared, image, upper, archive, deeper, media };
    // Sorted because whole lists are compared with paths(); the order in which items arrived is
    // checked separately, through items().
    std::sort(expected.begin(), expected.end());
    // Every file the query finds, then what it left to the main queue.
    Platform::RunLoop::runUntil([&] { return ExtensionScan::paths(group) == expected; }, 30);
    // The wait above may run out without failing by itself; the comparison of paths below then
    // reports it. Draining also lets any unwanted late item land before the checks for absence.
    ASSERT_TRUE(TestSupport::drainMainQueue());
    QStringList inOrder;
    for (const auto& item : group->items())
        inOrder << item->executablePath();
    // indexOf gives -1 for a missing path, so a missing deeper file fails here, while a missing
    // fast one is caught by the list comparison that follows. The places of the shared and media
    // files are left open.
    for (const QString& fast : { image, upper, archive })
        EXPECT_LT(inOrder.indexOf(fast), inOrder.indexOf(deeper)) << fast.toStdString();
    EXPECT_EQ(ExtensionScan::paths(group), expected);
    for (const QString& left : { elsewhereArchive, inLibrary, inPrivate, inSystemLibrary })
        EXPECT_FALSE(ExtensionScan::itemAt(group, left)) << left.toStdString();
    // The cast gives null for a missing item as well as for one of another class, so the assertion
    // after it covers both.
    const auto ipa = std::dynamic_pointer_cast<InstallationExtItem>(ExtensionScan::itemAt(group, archive));
    ASSERT_TRUE(ipa);
    EXPECT_TRUE(ipa->isIOSInstallation());
    EXPECT_FALSE(ipa->isEnabled());
    EXPECT_FALSE(ipa->canBeDisabled());
    EXPECT_FALSE(
        std::dynamic_pointer_cast<InstallationExtItem>(ExtensionScan::itemAt(group, image))->isIOSInstallation());
    EXPECT_FALSE(group->buildSelectionAlert()) << "installation files are selected without a question";

    // An installer file the user names goes on the skip list and leaves.
    EXPECT_FALSE(group->addToSkipListItemWithPath(SampleMac::expandPath("~/Downloads/notes.txt")));
    EXPECT_TRUE(group->addToSkipListItemWithPath(upper));
    // The item leaves the group, yet the lookup by path must still find it, since the skip-list
    // check below uses the same lookup.
    EXPECT_FALSE(group->hasItem(ExtensionScan::itemAt(group, upper)));
    EXPECT_TRUE(ExtManager::sharedManager()->skipList()->containsItem(ExtensionScan::itemAt(group, upper)));
}

TEST(ContentFolderKindsTest, AnInstallationFileOnItsWayWhenTheGroupIsClearedStaysOut)
{
    SampleMac mac;
    const QString image = mac.addFile("~/Downloads/Late.dmg", 4096);
    ASSERT_TRUE(mac.build());
    const auto group
        = std::static_pointer_cast<ExtGroupWithSpotlightSearch>(ExtensionScan::group(ExtGroupTypeInstallations));
    group->clearContent();
    // No scan runs in this test. The call returns the item at once, but the item enters the group
    // only when the main queue runs.
    const auto item = group->addItemWithContentPath(image);
    ASSERT_TRUE(item);
    EXPECT_EQ(group->addItemWithContentPath(image), item) << "one item per path and scan";
    // Must come before the drain: once the queue had run, this would merely empty a group that
    // already held the item.
    group->clearContent();
    ASSERT_TRUE(TestSupport::drainMainQueue()); // where the dropped item was on its way
    EXPECT_FALSE(group->hasItem(item));
    EXPECT_EQ(group->countOfItems(), 0);

    const auto again = group->addItemWithContentPath(image);
    // Pointers are compared, and the test still holds the first item, so a new one cannot reuse
    // its address and look the same.
    ASSERT_NE(again, item) << "a clearing forgets the items made";
    ASSERT_TRUE(TestSupport::drainMainQueue());
    // The clearing shuts out only what was on its way at that time; a later addition of the same
    // path gets in.
    EXPECT_TRUE(group->hasItem(again));
}

} // namespace ContentFolderKindsTestFile
