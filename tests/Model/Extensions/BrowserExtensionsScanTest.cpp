// The browser-extensions group over the profiles of four browsers as they
// lie on a Mac in use: which extensions each browser shows, under which
// names, versions and icons, with which related files.

#include "Model/Extensions/BrowserItems.h"
#include "Model/Extensions/ExtensionScan.h"

#include "Model/Extensions/BrowserPluginsExtGroup.h"
#include "Model/Extensions/BrowsersInfo.h"
#include "Model/Extensions/ChromeExtensionsUtils.h"
#include "Model/Extensions/ChromePluginExtItem.h"
#include "Model/Extensions/ExtensionDependencyItem.h"
#include "Model/Extensions/FirefoxPluginExtItem.h"
#include "Model/Extensions/OperaPluginExtItem.h"
#include "Model/Extensions/SafariAppPluginExtItem.h"
#include "Model/Extensions/SafariPluginExtItem.h"
#include "Model/Extensions/V8Scanner.h"
#include "Platform/Foundation/FileManager.h"
#include "fixtures/SampleMac.h"
#include "fixtures/SampleMacBrowsers.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QUrl>

#include <optional>
#include <utility>

namespace BrowserExtensionsScanTestFile {

using namespace SampleMacBrowsers;

namespace {

// Builds a sample Mac on disk, lets the program's browser-extensions group scan it, and compares
// the resulting items with what the browsers' files hold. The fixture writes the profiles and
// refreshes the group before each of its tests, which then pick items by original name and check
// identifiers, versions, related paths and icon sizes. Two tests change the files and refresh
// again, because the items are expected to follow the latest scan. The tests without the fixture
// feed the browser table, the profile list and the manifest reader directly.
QSize iconSize(const BrowserPluginExtItem& item)
{
    return item.displayedImage().size();
}

// The names each browser shows, in the group's order.
QStringList namesOfType(BrowserPluginExtItemType type)
{
    QStringList names;
    // Goes through items(), whereas BrowserItems::named also looks among the skipped items: an
    // extension can be found by name there and still be absent from this list.
    for (const auto& item : BrowserItems::group()->items()) {
        // The cast gives null for an item of another class, and the test below drops it before its
        // type is read.
        const auto browserItem = std::dynamic_pointer_cast<BrowserPluginExtItem>(item);
        if (browserItem && browserItem->type() == type)
            names << browserItem->originalName();
    }
    // Sorted so that the comparison does not depend on which scanner delivered first. Expected
    // lists must therefore be written in case-sensitive alphabetical order, and a name that occurs
    // twice has to be listed twice.
    names.sort();
    return names;
}

// Leaves each test with a built disk and a finished first scan. A test that changes a file
// afterwards has to refresh the group itself before it looks at the items.
class BrowserExtensionsScanTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The order matters: the browsers' files are described, then written by build(), and only
        // then scanned. A fatal failure in SetUp keeps the test body from running, so the tests
        // can use group() without checking it again.
        SampleMac mac;
        addTo(mac);
        ASSERT_TRUE(mac.build());
        ASSERT_TRUE(BrowserItems::group());
        ASSERT_TRUE(ExtensionScan::refresh(BrowserItems::group()));
    }
};

} // namespace

TEST_F(BrowserExtensionsScanTest, EveryBrowserShowsTheExtensionsItsProfilesHold)
{
    EXPECT_EQ(namesOfType(BrowserPluginExtItemTypeSafari), (QStringList { "Coupon Finder", "Read Later" }))
        << "an archive Safari does not list, or one written in capitals, is no extension";
    // The shim's item is named after the profile and the application together, which places it
    // between "Broken Extension" and "Night Shade" in the sorted list.
    const QString shimName = "Default " + kShimApp;
    EXPECT_EQ(namesOfType(BrowserPluginExtItemTypeChrome),
        (QStringList { "Broken Extension", shimName, "Night Shade", "Page Ruler", "Tab Tidy" }))
        << "a folder without manifest is no extension, a forged profile name is no profile";
    EXPECT_EQ(namesOfType(BrowserPluginExtItemTypeOpera), QStringList { "Sticky Notes" });
    EXPECT_EQ(namesOfType(BrowserPluginExtItemTypeFirefox), (QStringList { "Privacy Shield", "Tab Stash" }))
        << "only the first profile of Profiles.ini, and no add-on without a name";
    // The applications search reads the groups' bundle identifiers without
    // waiting for this group's scan: its items must carry none.
    for (const auto& item : BrowserItems::group()->items())
        EXPECT_TRUE(item->bundleID().isEmpty()) << item->name().toStdString();
}

TEST_F(BrowserExtensionsScanTest, ChromeExtensionsCarryTheirProfileVersionIconAndStorageFolders)
{
    // The lookup compares originalName(), which carries no browser prefix, so it finds the item
    // whether or not the group mixes kinds when sorting.
    const auto tidy = BrowserItems::named<ChromePluginExtItem>("Tab Tidy");
    ASSERT_TRUE(tidy) << "the name comes from the default locale's messages, the key in lower case";
    EXPECT_EQ(tidy->chromeExtensionId(), kTabTidy);
    EXPECT_EQ(tidy->version(), "3.1.2");
    EXPECT_EQ(tidy->profileName(), "Default");
    const QString profile = chromeDefaultProfile();
    // The order is part of the expectation: the extension's own folder comes first, then the
    // storage folders. The next checks rely on it, as the path shown and the one revealed in
    // Finder are that first folder.
    EXPECT_EQ(BrowserItems::relatedPaths(*tidy),
        (QStringList { profile + "/Extensions/" + kTabTidy, profile + "/Local Extension Settings/" + kTabTidy,
            profile + "/Sync Extension Settings/" + kTabTidy,
            profile + "/IndexedDB/chrome-extension_" + kTabTidy + "_0.indexeddb.leveldb" }));
    EXPECT_EQ(tidy->displayPath(), profile + "/Extensions/" + kTabTidy);
    EXPECT_EQ(tidy->pathToRevealInFinder(), tidy->displayPath());
    EXPECT_TRUE(tidy->hasDependencies());
    EXPECT_EQ(iconSize(*tidy), QSize(128, 128)) << "16, 48, 128: the largest";

    const auto ruler = BrowserItems::named<ChromePluginExtItem>("Page Ruler");
    ASSERT_TRUE(ruler);
    // Taking the largest icon would give 256 here, so this case tells the two rules apart, which
    // Tab Tidy's 16, 48 and 128 cannot.
    EXPECT_EQ(iconSize(*ruler), QSize(128, 128)) << "128 then 256: the first above 100 ends the search";
    EXPECT_EQ(BrowserItems::relatedPaths(*ruler), QStringList { profile + "/Extensions/" + kPageRuler });
    EXPECT_FALSE(ruler->hasDependencies()) << "one related file is not a list of them";

    const auto broken = BrowserItems::named<ChromePluginExtItem>("Broken Extension");
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->chromeExtensionId(), kBroken);
    // isNull() is stricter than isEmpty(): a version read as an empty text would fail here, so the
    // check tells "never set" from "set to nothing".
    EXPECT_TRUE(broken->version().isNull());

    // The one extension looked up here that lies in the second profile. It shows that the profile
    // name follows the folder the extension was found in, and that a 32-pixel icon is kept at its
    // own size.
    const auto night = BrowserItems::named<ChromePluginExtItem>("Night Shade");
    ASSERT_TRUE(night);
    EXPECT_EQ(night->profileName(), "Profile 1");
    EXPECT_EQ(iconSize(*night), QSize(32, 32));

    // The store application's shim, with no extension folder of its own.
    const auto shim = BrowserItems::named<ChromePluginExtItem>("Default " + kShimApp);
    ASSERT_TRUE(shim);
    // The application bundle itself is the only related path, under the user's own Applications
    // folder and not under the profile.
    EXPECT_EQ(BrowserItems::relatedPaths(*shim),
        QStringList { SampleMac::expandPath("~/Applications/Chrome Apps.localized/Default " + kShimApp + ".app") });
}

TEST_F(BrowserExtensionsScanTest, OperaFirefoxAndSafariItems)
{
    const auto notes = BrowserItems::named<OperaPluginExtItem>("Sticky Notes");
    ASSERT_TRUE(notes);
    EXPECT_EQ(notes->operaExtensionId(), kOperaNotes);
    EXPECT_EQ(notes->version(), "2.4.1");
    // Only the number is checked here; the exact paths of a Chromium browser's item are compared
    // for Chrome above.
    EXPECT_EQ(BrowserItems::relatedPaths(*notes).size(), 2);

    const auto stash = BrowserItems::named<FirefoxPluginExtItem>("Tab Stash");
    ASSERT_TRUE(stash);
    EXPECT_EQ(stash->extensionId(), kFirefoxTabs);
    EXPECT_EQ(stash->version(), "3.0.2");
    // The package and the data folder are both named after the add-on's identifier, one with .xpi
    // added and one without, and the package comes first.
    EXPECT_EQ(BrowserItems::relatedPaths(*stash),
        (QStringList { firefoxProfile() + "/extensions/" + kFirefoxTabs + ".xpi",
            firefoxProfile() + "/browser-extension-data/" + kFirefoxTabs }));
    const auto shield = BrowserItems::named<FirefoxPluginExtItem>("Privacy Shield");
    ASSERT_TRUE(shield);
    EXPECT_EQ(BrowserItems::relatedPaths(*shield).size(), 1) << "an add-on without data folder has its package alone";

    const auto later = BrowserItems::named<SafariPluginExtItem>("Read Later");
    ASSERT_TRUE(later);
    EXPECT_EQ(later->safariBundleId(), "com.readlater.safari-XYZ123ABC9");
    EXPECT_EQ(BrowserItems::relatedPaths(*later).size(), 2) << "the archive and its cache folder";
    EXPECT_EQ(iconSize(*later), QSize(48, 48)) << "Icon-48.png comes before Icon-128.png";
    const auto coupon = BrowserItems::named<SafariPluginExtItem>("Coupon Finder");
    ASSERT_TRUE(coupon);
    // The archive lies one level down, in Old, so this also checks that an extension in a
    // subfolder is found and that its path keeps the subfolder.
    EXPECT_EQ(BrowserItems::relatedPaths(*coupon),
        QStringList { safariExtensionsFolder() + "/Old/Coupon Finder.safariextz" });
}

TEST_F(BrowserExtensionsScanTest, NamesAndBadgesFollowTheGroupAndTheInstalledBrowsers)
{
    const auto tidy = BrowserItems::named<ChromePluginExtItem>("Tab Tidy");
    const auto stash = BrowserItems::named<FirefoxPluginExtItem>("Tab Stash");
    // Both items are held across the change of the setting, so the display names below show that
    // displayName() follows the group's current setting without another scan.
    ASSERT_TRUE(tidy && stash);
    EXPECT_EQ(tidy->displayName(), "Tab Tidy");
    BrowserItems::group()->setSortMixesKinds(true);
    EXPECT_EQ(tidy->displayName(), "Google Chrome - Tab Tidy");
    EXPECT_EQ(stash->displayName(), "Firefox - Tab Stash");
    // Put back because the group comes from the program's own extension manager and not from this
    // test: left on, the browser prefix could show in the display names other tests read.
    BrowserItems::group()->setSortMixesKinds(false);

    // Opera was removed and left its profile: its extensions stay, badged.
    const auto info = BrowsersInfo::shared();
    EXPECT_FALSE(info->infoForType(BrowserPluginExtItemTypeOpera)->installed());
    EXPECT_TRUE(info->infoForType(BrowserPluginExtItemTypeChrome)->installed());
    EXPECT_TRUE(info->infoForType(BrowserPluginExtItemTypeSafari)->installed());
    // The names are still given for a browser that is not installed; its leftover extensions need
    // a heading too.
    EXPECT_EQ(info->infoForType(BrowserPluginExtItemTypeOpera)->name(), "Opera");
    EXPECT_EQ(info->infoForType(BrowserPluginExtItemTypeOpera)->groupName(), "Opera Extensions");
}

// Which browsers are installed is asked off the main queue, at the start of
// a refresh of every group (the browsers' scan waits for its turn) or when
// the browsers' group is refreshed alone, and the browsers' own extensions
// are read ahead of their scanners' turns: each refresh ends knowing the
// answers for the disk as it was then, never an earlier refresh's answers.
TEST_F(BrowserExtensionsScanTest, EachRefreshEndsKnowingWhichBrowsersAreInstalledThen)
{
    // The registry knows no Opera, so a helper with its identifier inside
    // an application is what the walk of the applications finds.
    const QString host = QStringLiteral("/Applications/Clip Host.app");
    // Fetched once, before any refresh, and read again after each one. The test therefore also
    // requires that a refresh updates these very objects; new ones put in their place would leave
    // the answers here stale.
    const auto opera = BrowsersInfo::shared()->infoForType(BrowserPluginExtItemTypeOpera);
    const auto chrome = BrowsersInfo::shared()->infoForType(BrowserPluginExtItemTypeChrome);
    ASSERT_TRUE(opera && chrome);
    // The extra extensions: one more add-on in Firefox's list with its
    // package, one more extension folder in Chrome's first profile.
    QFile addonsFile(firefoxProfile() + QStringLiteral("/addons.json"));
    // The original bytes are kept beside the changed ones, so that each step can write one or the
    // other whole and need not undo the step before.
    ASSERT_TRUE(addonsFile.open(QIODevice::ReadOnly));
    const QByteArray addons = addonsFile.readAll();
    addonsFile.close();
    QByteArray moreAddons = addons;
    // replace() does nothing when the text is not found, and the steps would then fail far from
    // the cause. The inserted entry ends in a comma, so the list must already hold at least one
    // add-on to remain valid JSON.
    ASSERT_TRUE(moreAddons.contains("\"addons\":["));
    moreAddons.replace(
        "\"addons\":[", R"("addons":[{"id":"clip-notes@example.org","name":"Clip Notes","version":"1.0"},)");
    // The folder name has 32 letters from a to p, the form of a Chrome extension identifier.
    const QString extraChromeFolder
        = chromeDefaultProfile() + QStringLiteral("/Extensions/kjihgfedcbaponmlkjihgfedcbaponml");
    QFile package(firefoxProfile() + QStringLiteral("/extensions/clip-notes@example.org.xpi"));
    // Brings Firefox's list and package and Chrome's folder to the wanted state, whatever the last
    // step left, and returns false as soon as a file operation fails. It may be called twice with
    // the same value.
    const auto setExtras = [&](bool extra) {
        QFile file(addonsFile.fileName());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(extra ? moreAddons : addons) < 0)
            return false;
        // The first step removes extras that were never added: a missing package counts as
        // removed, and removeRecursively() returns true for a folder that does not exist.
        if (!extra)
            return (!package.exists() || package.remove()) && QDir(extraChromeFolder).removeRecursively();
        // The same QFile serves every step, and opening one that is already open fails, so it is
        // closed right after the write. The other files here are locals that close when the
        // function returns.
        if (!package.open(QIODevice::WriteOnly) || package.write("PK") < 0)
            return false;
        package.close();
        QFile manifest(extraChromeFolder + QStringLiteral("/1.0_0/manifest.json"));
        // The operands run from left to right: the version folder has to exist before the manifest
        // can be opened, as QFile creates no folders.
        return QDir().mkpath(QFileInfo(manifest).path()) && manifest.open(QIODevice::WriteOnly)
            && manifest.write(R"({"manifest_version":3,"name":"Clip Marks","version":"1.0"})") > 0;
    };
    // Each step differs from the one before in the helper, the extras or both, so answers kept
    // from an earlier refresh fail at least one check. Step two goes from false, false to true,
    // true, for instance, and step three takes only the helper away. Keep this when adding a step.
    const struct {
        const char* what;
        bool helper;
        bool extras;
        bool everyGroup;
    } steps[] = {
        { "every group, no helper", false, false, true },
        { "every group, the helper and the extensions added", true, true, true },
        { "every group, the helper removed", false, true, true },
        { "every group, the extensions removed", false, false, true },
        { "the group alone, the helper and the extensions added", true, true, false },
        { "the group alone, the helper removed", false, true, false },
        { "every group, the helper added again, the extensions removed", true, false, true },
        { "the group alone right after, the helper removed, the extensions added", false, true, false },
        { "every group right after, the extensions removed", false, false, true },
    };
    for (const auto& step : steps) {
        ASSERT_TRUE(setExtras(step.extras)) << step.what;
        // The extras are already on disk at this point, so the test counts on a second SampleMac
        // adding its applications to what is there and leaving the profiles alone.
        if (step.helper) {
            SampleMac mac;
            mac.addApplication({ .name = "Clip Host", .bundleId = "com.example.cliphost", .folder = "/Applications" });
            // The bundle lies inside Clip Host, in Contents/Library/LoginItems, so a look at the
            // top level of /Applications alone would not find it.
            mac.addApplication({ .name = "Opera Helper",
                .bundleId = "com.operasoftware.Opera",
                .folder = host + QStringLiteral("/Contents/Library/LoginItems") });
            ASSERT_TRUE(mac.build()) << step.what;
        } else {
            // The result is not checked, since some steps, the first among them, have no
            // application to remove.
            Platform::FileManager::defaultManager().removeItemAtPath(host);
        }
        DiskAccessRestoreManager::GetInstance().updateIsUserFolderAccessibleCachedValue();
        // Empty until the refresh has ended, which keeps "not finished" apart from "finished, and
        // Opera is not installed". A pair of plain flags could not tell the two.
        std::optional<std::pair<bool, bool>> atTheEnd;
        // The answers are taken inside the completion, at the moment the refresh reports its end.
        // Read after the wait instead, they could hide an answer that arrived late.
        const auto ended = [&atTheEnd, &opera, &chrome] { atTheEnd = { opera->installed(), chrome->installed() }; };
        // Both ways of refreshing take the same completion, so the checks below hold them to the
        // same promise. For all groups, prepareForFutureRefresh() comes before the refresh itself.
        if (step.everyGroup) {
            ExtManager::sharedManager()->prepareForFutureRefresh();
            ExtManager::sharedManager()->refreshGroupsWithCompletion(ended);
        } else {
            BrowserItems::group()->refreshWithCompletion(ended);
        }
        ASSERT_TRUE(Platform::RunLoop::runUntil([&atTheEnd] { return atTheEnd.has_value(); }, 30)) << step.what;
        EXPECT_EQ(atTheEnd->first, step.helper) << step.what;
        // Chrome is left alone by every step and acts as the control: a refresh that merely reset
        // or inverted the answers would show here.
        EXPECT_TRUE(atTheEnd->second) << step.what;
        // Comparing with step.extras checks both directions: the add-on must appear when its files
        // were added and must be gone once they were removed.
        EXPECT_EQ(namesOfType(BrowserPluginExtItemTypeFirefox).contains(QStringLiteral("Clip Notes")), step.extras)
            << step.what;
        EXPECT_EQ(namesOfType(BrowserPluginExtItemTypeChrome).contains(QStringLiteral("Clip Marks")), step.extras)
            << step.what;
    }
}

TEST(BrowsersInfoTest, TheTableHoldsFourBrowsersEachNormalUntilChecked)
{
    // A table of its own, not the shared one, which the fixture's scans may already have filled
    // with answers about the disk.
    BrowsersInfo table;
    // The known types are 0 to 3, so 4 is the first value beyond the table and 100 one far beyond
    // it. Both must give null and not a neighbouring row.
    EXPECT_FALSE(table.infoForType(4));
    EXPECT_FALSE(table.infoForType(100));
    const std::pair<BrowserPluginExtItemType, const char*> rows[] = {
        { BrowserPluginExtItemTypeSafari, "Safari Extensions" },
        { BrowserPluginExtItemTypeChrome, "Google Chrome Extensions" },
        { BrowserPluginExtItemTypeFirefox, "Firefox Extensions" },
        { BrowserPluginExtItemTypeOpera, "Opera Extensions" },
    };
    for (const auto& [type, title] : rows) {
        const auto info = table.infoForType(type);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->groupName(), title);
        // Until a check has run, a browser counts as installed, so nothing is badged as left
        // behind on the strength of a missing answer.
        EXPECT_TRUE(info->installed());
    }
    EXPECT_EQ(BrowserPluginExtItem::allBrowserTypes(), (std::vector<uint32_t> { 0, 1, 2, 3 }));
}

TEST(ChromeProfilesTest, LocalStateGivesItsProfilesInOrderAndNoForgedOnes)
{
    // The first case expects "Profile 3" before "Default", the order of the text. A QJsonObject
    // sorts its keys and would turn the two round. In the last case four of the five names are
    // dropped: a name becomes a folder below the browser's own, and "../x" or "a/b" would lead
    // elsewhere. A broken file gives an empty list.
    const struct {
        const char* what;
        QByteArray state;
        QStringList profiles;
    } cases[] = {
        { "two profiles", R"({"profile":{"info_cache":{"Profile 3":{},"Default":{}}}})", { "Profile 3", "Default" } },
        { "no info cache", R"({"profile":{"last_used":"Default"}})", {} },
        { "info cache not an object", R"({"profile":{"info_cache":["Default"]}})", {} },
        { "not JSON", "{\"profile\":", {} },
        { "a path, an empty and a dot name", R"({"profile":{"info_cache":{"../x":{},"":{},".":{},"a/b":{},"Ok":{}}}})",
            { "Ok" } },
    };
    for (const auto& test : cases)
        EXPECT_EQ(ChromeExtensionsUtils::profilesFromLocalState(test.state), test.profiles) << test.what;
}

TEST(ChromeManifestTest, NamesFromTheLocaleAndTheIconRule)
{
    const QString folder = QDir::tempPath() + "/manifest-test";
    // Clears what an interrupted earlier run may have left; the end of the test removes the folder
    // again.
    QDir(folder).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(folder + "/_locales/de"));
    QFile messages(folder + "/_locales/de/messages.json");
    ASSERT_TRUE(messages.open(QIODevice::WriteOnly));
    messages.write(R"({"extName":{"message":"Lesezeichen"},"lower":{"message":"klein"}})");
    // Closing writes out what QFile still holds in its buffer. Without it the reader below could
    // find an empty or partial messages file.
    messages.close();
    // Only the locale de exists. "__MSG_LOWER__" finds the key "lower", so case is ignored in the
    // lookup. A missing key, no default locale, a locale with a path in it, a locale without
    // folder and a name that is a number all end in the same fallback name.
    const struct {
        const char* manifest;
        const char* name;
    } cases[] = {
        { R"({"name":"Plain"})", "Plain" },
        { R"({"name":"__MSG_extName__","default_locale":"de"})", "Lesezeichen" },
        { R"({"name":"__MSG_LOWER__","default_locale":"de"})", "klein" },
        { R"({"name":"__MSG_missing__","default_locale":"de"})", "Broken Extension" },
        { R"({"name":"__MSG_extName__"})", "Broken Extension" },
        { R"({"name":"__MSG_extName__","default_locale":"../de"})", "Broken Extension" },
        { R"({"name":"__MSG_extName__","default_locale":"fr"})", "Broken Extension" },
        { R"({"name":7})", "Broken Extension" },
    };
    for (const auto& test : cases) {
        const auto manifest = BrowserFiles::parseJson(test.manifest);
        // All the manifests are valid JSON, so a fallback name below comes from the name rule and
        // not from a failed parse.
        ASSERT_TRUE(manifest) << test.manifest;
        EXPECT_EQ(V8Scanner::getNameForItems(*manifest, folder), test.name) << test.manifest;
    }
    // An icon outside the extension's folder is not read.
    const auto outside = BrowserFiles::parseJson(R"({"icons":{"128":"../../../etc/icon.png"}})");
    EXPECT_TRUE(V8Scanner::getIconFromItems(*outside, folder).isNull());
    QDir(folder).removeRecursively();
}

namespace {

// A PNG of one colour: a large picture in a small file.
QByteArray pictureOf(int width, int height, QImage::Format format)
{
    QImage image(width, height, format);
    // Every pixel gets the same value, which PNG compresses to very little. The file stays small
    // however large the picture is once decoded.
    image.fill(0);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The format is named because a buffer has no file name from which QImage could tell it.
    image.save(&buffer, "PNG");
    return bytes;
}

// A drawing that says it is 5,700 pixels square: drawn at that size it takes
// 130 MB, and its time grows with what it holds.
const QByteArray kLargeDrawing = R"(<svg xmlns="http://www.w3.org/2000/svg" width="5700" height="5700">)"
                                 R"(<circle cx="2850" cy="2850" r="2800" fill="red"/></svg>)";

} // namespace

// An extension's icon is outside input: read in the format its name tells
// only (never a drawing, whatever it is named), only when its size is
// known and bounded before it is decoded, and kept only scaled to the
// largest a row shows. Firefox's is read with the scan, not when drawn.
TEST_F(BrowserExtensionsScanTest, IconsAreReadWithinBounds)
{
    const QString chrome = SampleMac::expandPath("~/Library/Application Support/Google/Chrome");
    const QString home = SampleMac::expandPath("~");
    const QString firefoxIcon = home + "/icons/stash.png";
    // The files replace icons the fixture made, apart from Firefox's, which is new. The large
    // picture has one bit per pixel: 5700 x 5700 takes about 4 MB to create here, against 130 MB
    // at four bytes per pixel.
    const struct {
        QString file;
        QByteArray contents;
    } files[] = {
        { chrome + "/Default/Extensions/" + kTabTidy + "/3.1.2_0/icons/icon_128.png", kLargeDrawing },
        { chrome + "/Default/Extensions/" + kPageRuler + "/5.0_0/icons/icon_128.png",
            pictureOf(5700, 5700, QImage::Format_Mono) },
        { chrome + "/Profile 1/Extensions/" + kNightShade + "/4.9.67_0/icons/icon_32.png",
            pictureOf(1000, 600, QImage::Format_RGB32) },
        { SampleMac::expandPath("~/Library/Caches/com.apple.Safari/Extensions/Read Later.safariextension/Icon-48.png"),
            kLargeDrawing },
        { firefoxIcon, pictureOf(600, 1200, QImage::Format_RGB32) },
    };
    for (const auto& file : files) {
        // QFile does not create folders, and the one for Firefox's icon may not exist yet. Each
        // file closes at the end of its turn of the loop, so its contents are on disk before the
        // scan.
        QDir().mkpath(QFileInfo(file.file).path());
        QFile out(file.file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate)) << file.file.toStdString();
        out.write(file.contents);
    }
    const QString addons = firefoxProfile() + "/addons.json";
    QFile list(addons);
    ASSERT_TRUE(list.open(QIODevice::ReadOnly));
    // The add-on's icon address is pointed at the new picture as an encoded file URL, the form the
    // list already uses.
    const QByteArray named
        = list.readAll().replace("file:///nonexistent/icon48.png", QUrl::fromLocalFile(firefoxIcon).toEncoded());
    list.close();
    // Truncated because the new text can be shorter than the old one, whose tail would otherwise
    // stay and spoil the JSON.
    ASSERT_TRUE(list.open(QIODevice::WriteOnly | QIODevice::Truncate));
    list.write(named);
    list.close();
    // SetUp has already scanned the small icons, so the new files count only after this second
    // refresh. The items are looked up after it as well.
    ASSERT_TRUE(ExtensionScan::refresh(BrowserItems::group()));
    // Read by the scan: the row does not read the file when it is drawn.
    ASSERT_TRUE(QFile::remove(firefoxIcon));

    // Kept sizes fit 128 x 128 with their proportions: 1000 x 600 gives 128 x 76, as 600 * 128 /
    // 1000 is 76.8 and is cut, and 600 x 1200 gives 64 x 128. The first two icons are refused and
    // leave no picture. Read Later's Icon-48.png is refused too, but Icon-128.png takes its place.
    const struct {
        std::shared_ptr<BrowserPluginExtItem> item;
        QSize kept;
    } cases[] = {
        { BrowserItems::named<ChromePluginExtItem>("Tab Tidy"), QSize(0, 0) },
        { BrowserItems::named<ChromePluginExtItem>("Page Ruler"), QSize(0, 0) },
        { BrowserItems::named<ChromePluginExtItem>("Night Shade"), QSize(128, 76) },
        { BrowserItems::named<SafariPluginExtItem>("Read Later"), QSize(128, 128) },
        { BrowserItems::named<FirefoxPluginExtItem>("Tab Stash"), QSize(64, 128) },
    };
    for (const auto& c : cases) {
        ASSERT_TRUE(c.item);
        EXPECT_EQ(iconSize(*c.item), c.kept) << c.item->originalName().toStdString();
    }
}

} // namespace BrowserExtensionsScanTestFile
