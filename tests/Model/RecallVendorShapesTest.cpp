// Whole scans over small Macs for the shapes a vendor's identifiers and
// folders take beside its installed applications: a build's identifier with
// its version written apart beside the product's own (also where the
// product's identifier shows in one place only), and the vendor's
// folder whose name the name of one of its products repeats, a removed
// product's identifier with an installed product's name below it, an
// application whose name and identifier end in a helper's word, a
// platform's build below its product's level, a product's domain below a
// level that many vendors share, a sibling and other domains that two
// installed applications of the product answer to, a product's identifier
// without its top level beside a removed product whose level the vendor's
// word begins, a vendor that writes its level two ways, and the folders of
// a vendor whose level carries a generic word after its name. The vendors'
// Macs are scanned with one installed application of the vendor and with
// two.

#include "RecallPlacing.h"

#include <QDir>

#include <algorithm>
#include <cstddef>
#include <iterator>

#include <unistd.h>

#include <gtest/gtest.h>

namespace RecallVendorShapesTestFile {

using namespace ScanDriving;
using namespace RecallPlacing;

namespace {

// The places of the Library the Mac names after an identifier.
const char* const IdentifierPlaces[] = { "Caches", "HTTPStorages", "WebKit", "Containers", "Application Scripts",
    "Logs", "Application Support" };

QString inPlace(const char* place, const char* id)
{
    return QStringLiteral("~/Library/%1/%2").arg(QString::fromLatin1(place), QString::fromLatin1(id));
}

// Removes every bundle from /Applications and scans again.
bool removeEveryApplicationAndScan()
{
    for (const QString& bundle : QDir(QStringLiteral("/Applications")).entryList({ QStringLiteral("*.app") })) {
        if (!QDir(QStringLiteral("/Applications/") + bundle).removeRecursively())
            return false;
    }
    return scanOnce();
}

void layOutVendorShapes(SampleMac& mac, bool twoOfTheVendor)
{
    // A build whose identifier carries its version written apart, and its
    // product's files under the identifier without it.
    mac.addApplication({ .name = "Plotter", .bundleId = "com.gorsel.Plotter-4" });
    // The vendor's folder with a generic word, beside a product whose name
    // begins with the vendor's word.
    mac.addApplication({ .name = "Weaver", .bundleId = "com.tassel.weaver" });
    // A vendor that writes the product's identifier without its top level
    // too, and keeps a folder per product in its vendor folder.
    mac.addApplication({ .name = "Marlinet", .bundleId = "com.quorra.marlinet" });
    // A build's identifier with its version written apart, whose product's
    // identifier shows in one place each, where it makes no domain.
    mac.addApplication({ .name = "Tab Writer", .bundleId = "com.quillon-soft.Tab-Writer-3" });
    if (twoOfTheVendor) {
        mac.addApplication({ .name = "Quillon Sheets", .bundleId = "com.quillon-soft.sheets" });
        mac.addApplication({ .name = "Quorra Sheets", .bundleId = "com.quorra.sheets" });
        mac.addApplication({ .name = "Gorsel Sheets", .bundleId = "com.gorsel.sheets" });
        mac.addApplication({ .name = "Tassel Sheets", .bundleId = "com.tassel.sheets" });
    }
    for (const char* place : IdentifierPlaces)
        mac.addFolder(inPlace(place, "com.gorsel.Plotter"), 64);
    mac.addFolder("~/Library/Saved Application State/com.gorsel.Plotter.savedState", 64);
    mac.addPreferences("~/Library/Preferences/com.gorsel.Plotter.plist", { { "a", 1 } });
    mac.addFolder("~/Library/Application Scripts/com.gorsel.Plotter.helper", 64);
    mac.addFolder("~/Library/Group Containers/" + Team + "com.gorsel.Plotter.Safari", 64);
    // A helper named after the product, which answers to both.
    mac.addFolder("~/Library/Containers/com.gorsel.PlotterHelper", 64);
    mac.addPreferences("~/Library/Preferences/com.gorsel.PlotterHelper.plist", { { "a", 1 } });
    mac.addPreferences("~/Library/Preferences/quorra.marlinet.plist", { { "a", 1 } });
    mac.addFolder("~/Library/Application Support/com.quillon-soft.tab-writer", 64);
    mac.addFolder("~/Library/Caches/com.apple.helpd/Generated/com.quillon-soft.Tab-Writer.help*1.0", 64);
    mac.addPreferences("~/Library/Preferences/quorra.marlinet.helper.plist", { { "a", 1 } });
    for (const char* folder : { "Application Support/Tassel Software/Weaver", "Application Support/Tassel/Weaver 2",
             "Caches/Tassel/Weaver", "Application Support/Quorra/Marlinet 2", "Caches/Quorra/Marlinet" })
        mac.addFolder("~/Library/" + QString::fromLatin1(folder), 64);
}

const Case VendorShapeCases[] = {
    { "~/Library/Saved Application State/com.gorsel.Plotter.savedState", "bi:com.gorsel.plotter-4",
        "bi:com.gorsel.plotter" },
    { "~/Library/Preferences/com.gorsel.Plotter.plist", "bi:com.gorsel.plotter-4", "bi:com.gorsel.plotter" },
    { "~/Library/Application Scripts/com.gorsel.Plotter.helper", "bi:com.gorsel.plotter-4", "bi:com.gorsel.plotter" },
    { "~/Library/Group Containers/7QX4K2M9ZP.com.gorsel.Plotter.Safari", "bi:com.gorsel.plotter-4",
        "bi:com.gorsel.plotter" },
    { "~/Library/Containers/com.gorsel.PlotterHelper", "bi:com.gorsel.plotter-4", "*" },
    { "~/Library/Preferences/com.gorsel.PlotterHelper.plist", "bi:com.gorsel.plotter-4", "*" },
    { "~/Library/Application Support/Tassel Software/Weaver", "bi:com.tassel.weaver", "" },
    { "~/Library/Application Support/Tassel/Weaver 2", "bi:com.tassel.weaver", "" },
    { "~/Library/Caches/Tassel/Weaver", "bi:com.tassel.weaver", "" },
    { "~/Library/Application Support/Quorra/Marlinet 2", "bi:com.quorra.marlinet", "*" },
    { "~/Library/Caches/Quorra/Marlinet", "bi:com.quorra.marlinet", "*" },
    { "~/Library/Preferences/quorra.marlinet.helper.plist", "bi:com.quorra.marlinet", "*" },
    { "~/Library/Application Support/com.quillon-soft.tab-writer", "bi:com.quillon-soft.tab-writer-3", "*" },
    { "~/Library/Caches/com.apple.helpd/Generated/com.quillon-soft.Tab-Writer.help*1.0",
        "bi:com.quillon-soft.tab-writer-3", "*" },
};

void expectVendorShapes(bool twoOfTheVendor)
{
    SampleMac mac;
    layOutVendorShapes(mac, twoOfTheVendor);
    ASSERT_TRUE(mac.build());
    ASSERT_TRUE(scanOnce());
    {
        SCOPED_TRACE("installed");
        expectPlaces(VendorShapeCases, true);
        for (const char* place : IdentifierPlaces)
            expectOwner(inPlace(place, "com.gorsel.Plotter"), "bi:com.gorsel.plotter-4", false);
        // The vendor's folder is neither product's while both are installed.
        if (twoOfTheVendor) {
            const Placed placed = placeOf(SampleMac::expandPath("~/Library/Application Support/Tassel Software"));
            EXPECT_EQ(placed.list.toStdString(), "-") << "went to " << placed.identifier.toStdString();
        }
    }
    ASSERT_TRUE(removeEveryApplicationAndScan());
    SCOPED_TRACE("removed");
    expectPlaces(VendorShapeCases, false);
    for (const char* place : IdentifierPlaces)
        expectOwner(inPlace(place, "com.gorsel.Plotter"), "bi:com.gorsel.plotter", true);
}

// A removed product of the vendor ("com.brevan.other", which left a container
// and a saved window state) beside the installed "Kestling": what the
// installed application's name names below the removed product's identifier
// is the installed application's, and so is a folder of its name in the
// removed product's folder in Application Support, the caches or the logs,
// whose outer folder then is neither's ("0"):
// never the leftover's, whose removal would take files the installed
// application uses.
const Case KestlingBelowTheLeftoversIdentifier[] = {
    { "~/Library/Caches/com.brevan.other.kestling", "bi:com.brevan.kestling", "*" },
    { "~/Library/Application Support/com.brevan.other.kestling", "bi:com.brevan.kestling", "*" },
    { "~/Library/Preferences/com.brevan.other.kestling.plist", "bi:com.brevan.kestling", "*" },
    { "~/Library/Containers/com.brevan.other.kestling", "bi:com.brevan.kestling", "*" },
    { "~/Library/Group Containers/7QX4K2M9ZP.com.brevan.other.kestling", "bi:com.brevan.kestling", "*" },
    { "~/Library/Saved Application State/com.brevan.other.kestlinghelper.savedState", "bi:com.brevan.kestling",
        "*" },
    { "~/Library/HTTPStorages/com.brevan.other.kestling", "bi:com.brevan.kestling", "*" },
    { "~/Library/WebKit/com.brevan.other.kestling", "bi:com.brevan.kestling", "*" },
    { "~/Library/Logs/com.brevan.other.kestling", "bi:com.brevan.kestling", "*" },
};

const Case KestlingInTheLeftoversFolders[] = {
    { "~/Library/Application Support/com.brevan.other/Kestling", "bi:com.brevan.kestling", "*" },
    { "~/Library/Application Support/com.brevan.other", "0", "*" },
    { "~/Library/Logs/com.brevan.other/Kestling", "bi:com.brevan.kestling", "*" },
    { "~/Library/Logs/com.brevan.other", "0", "*" },
    // Another removed product of the vendor, whose cache folder holds
    // nothing but the installed product's folder.
    { "~/Library/Caches/com.brevan.legacy/Kestling", "bi:com.brevan.kestling", "*" },
    { "~/Library/Caches/com.brevan.legacy", "0", "*" },
    { "~/Library/Containers/com.brevan.legacy", "*", "*" },
    // The removed product's own files, and another of its parts, which
    // names no installed application: its leftover, as long as an
    // application is installed, and some leftover once none is.
    { "~/Library/Containers/com.brevan.other", "", "*" },
    { "~/Library/Saved Application State/com.brevan.other.savedState", "", "*" },
    { "~/Library/Preferences/com.brevan.other.plist", "", "*" },
    { "~/Library/Caches/com.brevan.other/cache.db", "", "*" },
    { "~/Library/Caches/com.brevan.other.sync", "", "*" },
};

template <std::size_t N> void layOut(SampleMac& mac, const Case (&cases)[N])
{
    for (const Case& c : cases) {
        const QString at = QString::fromLatin1(c.path);
        // A folder that holds another case's folder is laid out by it.
        if (std::any_of(std::begin(cases), std::end(cases),
                [&at](const Case& other) { return QString::fromLatin1(other.path).startsWith(at + QLatin1Char('/')); }))
            continue;
        if (at.endsWith(QLatin1String(".plist")))
            mac.addPreferences(at, { { "a", 1 } });
        else if (at.endsWith(QLatin1String(".db")))
            mac.addFile(at, 64);
        else
            mac.addFolder(at, 64);
    }
}

// Lays out the cases on the Mac, builds it, and expects their places with
// its applications installed and once they are all gone.
template <std::size_t N> void expectPlacesInstalledAndGone(SampleMac& mac, const Case (&cases)[N])
{
    layOut(mac, cases);
    ASSERT_TRUE(mac.build());
    ASSERT_TRUE(scanOnce());
    {
        SCOPED_TRACE("installed");
        expectPlaces(cases, true);
    }
    ASSERT_TRUE(removeEveryApplicationAndScan());
    SCOPED_TRACE("removed");
    expectPlaces(cases, false);
}

void expectKestlingBesideALeftover(bool twoOfTheVendor, bool withIdentifiersBelow)
{
    SampleMac mac;
    mac.addApplication({ .name = "Kestling", .bundleId = "com.brevan.kestling" });
    if (twoOfTheVendor)
        mac.addApplication({ .name = "Brevan Sheets", .bundleId = "com.brevan.sheets" });
    layOut(mac, KestlingInTheLeftoversFolders);
    if (withIdentifiersBelow)
        layOut(mac, KestlingBelowTheLeftoversIdentifier);
    ASSERT_TRUE(mac.build());
    // Once, a rescan of the Mac at rest too: its walks take the listings
    // kept from the first scan, and must place alike.
    const bool rescanAtRest = twoOfTheVendor && !withIdentifiersBelow;
    if (rescanAtRest)
        sleep(3); // older than a folder's clock tick, so that its listing is kept
    for (const char* scan : { "first scan", "rescan at rest" }) {
        if (QByteArray(scan) != "first scan" && !rescanAtRest)
            break;
        ASSERT_TRUE(scanOnce());
        SCOPED_TRACE(scan);
        SCOPED_TRACE("installed");
        expectPlaces(KestlingInTheLeftoversFolders, true);
        if (withIdentifiersBelow)
            expectPlaces(KestlingBelowTheLeftoversIdentifier, true);
        for (const Case& c : KestlingInTheLeftoversFolders) {
            if (!*c.installed)
                expectOwner(QString::fromLatin1(c.path), "bi:com.brevan.other", true);
        }
    }
    ASSERT_TRUE(removeEveryApplicationAndScan());
    SCOPED_TRACE("removed");
    expectPlaces(KestlingInTheLeftoversFolders, false);
    if (withIdentifiersBelow)
        expectPlaces(KestlingBelowTheLeftoversIdentifier, false);
}

// An installed application whose name and identifier end in a helper's
// word ("Tabbet Menu" of "com.hollin.TabbetMenu"): its product's name without
// it ("tabbet") spells the product's other domains, its identifier without
// the top level and its builds' identifiers with a version written apart.
const Case TabbetMenusOtherNames[] = {
    { "~/Library/Preferences/hollin.tabbet.plist", "bi:com.hollin.tabbetmenu", "*" },
    { "~/Library/Containers/hollin.Tabbet.helper", "bi:com.hollin.tabbetmenu", "*" },
    { "~/Library/Caches/io.tabbet.viewer", "bi:com.hollin.tabbetmenu", "*" },
    { "~/Library/Containers/io.tabbet.viewer", "bi:com.hollin.tabbetmenu", "*" },
    { "~/Library/Containers/com.tabbet-app.viewer", "bi:com.hollin.tabbetmenu", "*" },
    { "~/Library/Containers/com.hollin.Tabbet-4", "bi:com.hollin.tabbetmenu", "*" },
    { "~/Library/Saved Application State/com.hollin.Tabbet-4.savedState", "bi:com.hollin.tabbetmenu", "*" },
};

// An installed build for a platform below its product's level
// ("com.marrowby.kestrin.mac" of "Kestrin"): what lies beside it below the
// product's level is the application's own, with one installed
// application of the vendor or two.
const Case KestrinsPartsBesideItsBuild[] = {
    { "~/Library/Containers/com.marrowby.kestrin.Safari", "bi:com.marrowby.kestrin.mac", "*" },
    { "~/Library/Group Containers/7QX4K2M9ZP.com.marrowby.kestrin.Safari", "bi:com.marrowby.kestrin.mac", "*" },
    { "~/Library/Saved Application State/com.marrowby.kestrin.Safari.savedState", "bi:com.marrowby.kestrin.mac",
        "*" },
};

void expectHelpersWordsAndPlatformBuilds(bool twoOfTheVendor)
{
    SampleMac mac;
    mac.addApplication({ .name = "Tabbet Menu", .bundleId = "com.hollin.TabbetMenu" });
    mac.addApplication({ .name = "Kestrin", .bundleId = "com.marrowby.kestrin.mac" });
    if (twoOfTheVendor) {
        mac.addApplication({ .name = "Hollin Sheets", .bundleId = "com.hollin.sheets" });
        mac.addApplication({ .name = "Marrowby Sheets", .bundleId = "com.marrowby.sheets" });
    }
    layOut(mac, TabbetMenusOtherNames);
    layOut(mac, KestrinsPartsBesideItsBuild);
    ASSERT_TRUE(mac.build());
    ASSERT_TRUE(scanOnce());
    {
        SCOPED_TRACE("installed");
        expectPlaces(TabbetMenusOtherNames, true);
        expectPlaces(KestrinsPartsBesideItsBuild, true);
    }
    ASSERT_TRUE(removeEveryApplicationAndScan());
    SCOPED_TRACE("removed");
    expectPlaces(TabbetMenusOtherNames, false);
    expectPlaces(KestrinsPartsBesideItsBuild, false);
}

// The product's domains below a level many vendors share, a country's
// level for companies or a code hosting site's, where other vendors'
// applications are installed: the installed "Tabbet"'s, as under a vendor
// of their own. A removed product beside an installed one of its vendor
// there, and another project's, stay leftovers.
const Case TabbetBelowLevelsOfManyVendors[] = {
    { "~/Library/Containers/uk.co.tabbet.Tabbet", "bi:com.hollin.tabbet", "*" },
    { "~/Library/Saved Application State/br.com.tabbet.Tabbet.savedState", "bi:com.hollin.tabbet", "*" },
    { "~/Library/Saved Application State/io.github.tabbet.Tabbet.savedState", "bi:com.hollin.tabbet", "*" },
    { "~/Library/Preferences/jp.co.tabbet-app.viewer.plist", "bi:com.hollin.tabbet", "*" },
    { "~/Library/Saved Application State/uk.co.quorra.kestrel.savedState", "-", "*" },
    { "~/Library/Containers/io.github.brevan.Kestrel", "-", "*" },
};

void expectProductBelowLevelsOfManyVendors()
{
    SampleMac mac;
    mac.addApplication({ .name = "Tabbet", .bundleId = "com.hollin.tabbet" });
    mac.addApplication({ .name = "Quorra Notes", .bundleId = "uk.co.quorra.notes" });
    mac.addApplication({ .name = "Gorsel Sheets", .bundleId = "br.com.gorsel.sheets" });
    mac.addApplication({ .name = "Marlinet", .bundleId = "jp.co.marrowby.marlinet" });
    mac.addApplication({ .name = "Mintlake", .bundleId = "io.github.weaver.mintlake" });
    expectPlacesInstalledAndGone(mac, TabbetBelowLevelsOfManyVendors);
}

// The product's own identifier ("com.fennick.Brambel") beside the installed
// build with its version written apart ("com.fennick.Brambel-4"), which it is
// with one application of the vendor, and, with two, beside the installed
// edition "Brambel Lite" too: both answer to it, so while both are installed
// it is neither's and no leftover ("0"), since removing it would take files
// they use; once both are gone, a leftover.
const Case BrambelsOwnIdentifier[] = {
    { "~/Library/Containers/com.fennick.Brambel", "0", "*" },
    { "~/Library/Saved Application State/com.fennick.Brambel.savedState", "0", "*" },
    { "~/Library/Preferences/com.fennick.Brambel.plist", "0", "*" },
    { "~/Library/Caches/com.fennick.Brambel", "0", "*" },
    { "~/Library/Application Scripts/com.fennick.Brambel.helper", "0", "*" },
    // Its parts below it, with containers of their own.
    { "~/Library/Containers/com.fennick.Brambel.helper", "0", "*" },
    { "~/Library/Containers/com.fennick.Brambel.macos", "0", "*" },
};

// The product's identifier without its top level ("brinto.sablenote") beside
// the installed "Sable Note Menu" and a removed product of the vendor
// ("com.brinto.sablesync", a container and a saved window state): the name's
// first word begins the removed product's level joined with the vendor's
// ("brintosablesync") only because it is the vendor's. No leftover's while
// the application is installed, and inside a leftover once it is gone.
const Case SableNotesNamesAfterTheVendor[] = {
    { "~/Library/Caches/brinto.sablenote", "+", "*" },
    { "~/Library/Logs/brinto.sablenote", "+", "*" },
    { "~/Library/Preferences/brinto.SableNote.plist", "+", "*" },
    { "~/Library/Containers/com.brinto.sablesync", "*", "bi:com.brinto.sablesync" },
};

// The product's other domains, its identifier without the top level
// ("pellam.wicket") and its site's ("io.wicket.viewer"), beside the
// installed "Wicket Helper", whose they are with one application of the
// vendor, and, with two, beside the installed edition "Wicket Lite" too:
// both answer to the product's name, so while both are installed the
// domains are neither's and no leftover ("0"); once both are gone, a
// leftover.
const Case WicketsOtherDomains[] = {
    { "~/Library/Preferences/pellam.wicket.plist", "0", "*" },
    { "~/Library/Containers/pellam.Wicket.helper", "0", "*" },
    { "~/Library/Caches/io.wicket.viewer", "0", "*" },
    { "~/Library/Containers/io.wicket.viewer", "0", "*" },
    { "~/Library/Preferences/io.wicket.viewer.plist", "0", "*" },
    { "~/Library/Containers/com.pellam.Wicket.helper", "0", "*" },
};

void expectSharedSiblingAndNamesAfterTheVendor(bool twoOfTheVendor)
{
    SampleMac mac;
    mac.addApplication({ .name = "Brambel", .bundleId = "com.fennick.Brambel-4" });
    mac.addApplication({ .name = "Sable Note Menu", .bundleId = "com.brinto.SableNoteMenu" });
    mac.addApplication({ .name = "Wicket Helper", .bundleId = "com.pellam.WicketHelper" });
    if (twoOfTheVendor) {
        mac.addApplication({ .name = "Brambel Lite", .bundleId = "com.fennick.BrambelLite" });
        mac.addApplication({ .name = "Wicket Lite", .bundleId = "com.pellam.WicketLite" });
        mac.addApplication({ .name = "Brinto Sheets", .bundleId = "com.brinto.sheets" });
    }
    mac.addFolder("~/Library/Saved Application State/com.brinto.sablesync.savedState", 64);
    layOut(mac, BrambelsOwnIdentifier);
    layOut(mac, SableNotesNamesAfterTheVendor);
    layOut(mac, WicketsOtherDomains);
    ASSERT_TRUE(mac.build());
    ASSERT_TRUE(scanOnce());
    {
        SCOPED_TRACE("installed");
        if (twoOfTheVendor) {
            expectPlaces(BrambelsOwnIdentifier, true);
            expectPlaces(WicketsOtherDomains, true);
        } else {
            for (const Case& c : BrambelsOwnIdentifier)
                expectOwner(QString::fromLatin1(c.path), "bi:com.fennick.brambel-4", false);
            for (const Case& c : WicketsOtherDomains)
                expectOwner(QString::fromLatin1(c.path), "bi:com.pellam.wickethelper", false);
        }
        expectPlaces(SableNotesNamesAfterTheVendor, true);
    }
    ASSERT_TRUE(removeEveryApplicationAndScan());
    SCOPED_TRACE("removed");
    expectPlaces(BrambelsOwnIdentifier, false);
    expectPlaces(SableNotesNamesAfterTheVendor, false);
    expectPlaces(WicketsOtherDomains, false);
}

// A vendor that writes its level two ways in its installed applications'
// identifiers ("com.dunmore-soft.quillpad" beside "com.dunmoresoft.sheets",
// or in other cases or with an underscore): the product's domains under
// the other spelling, and the vendor's folders, written with its words
// apart, are the vendor's installed applications', and the vendor's
// folder that holds both products' folders neither's.
struct VendorSpellings {
    const char* name;
    const char* productId;
    const char* otherId;
    const char* owner;
};

const VendorSpellings DunmoresSpellings[] = {
    { "hyphen and none", "com.dunmore-soft.quillpad", "com.dunmoresoft.sheets", "bi:com.dunmore-soft.quillpad" },
    { "none and hyphen", "com.dunmoresoft.quillpad", "com.dunmore-soft.sheets", "bi:com.dunmoresoft.quillpad" },
    { "underscore and none", "com.dunmore_soft.QuillPad", "com.DunmoreSoft.sheets", "bi:com.dunmore_soft.quillpad" },
};

const Case DunmoresProductUnderTheOtherSpelling[] = {
    { "~/Library/Containers/com.dunmoresoft.QuillPad", "", "*" },
    { "~/Library/Preferences/com.DunmoreSoft.quillpad.plist", "", "*" },
    { "~/Library/Saved Application State/com.dunmore-soft.QuillPad.savedState", "", "*" },
    { "~/Library/Containers/com.dunmore_soft.quillpad.helper", "", "*" },
    { "~/Library/Application Support/Dunmore Soft/Quill Pad", "", "" },
    { "~/Library/Caches/DunmoreSoft/QuillPad", "", "" },
};

void expectVendorSpelledTwoWays(const VendorSpellings& spellings)
{
    SampleMac mac;
    mac.addApplication({ .name = "Quill Pad", .bundleId = spellings.productId });
    mac.addApplication({ .name = "Dunmore Sheets", .bundleId = spellings.otherId });
    layOut(mac, DunmoresProductUnderTheOtherSpelling);
    mac.addFolder("~/Library/Application Support/Dunmore Soft/Sheets", 64);
    ASSERT_TRUE(mac.build());
    ASSERT_TRUE(scanOnce());
    {
        SCOPED_TRACE("installed");
        for (const Case& c : DunmoresProductUnderTheOtherSpelling)
            expectOwner(QString::fromLatin1(c.path), spellings.owner, false);
        expectOwner("~/Library/Application Support/Dunmore Soft/Sheets",
            ("bi:" + QByteArray(spellings.otherId).toLower()).constData(), false);
        const Placed placed = placeOf(SampleMac::expandPath("~/Library/Application Support/Dunmore Soft"));
        EXPECT_EQ(placed.list.toStdString(), "-") << "went to " << placed.identifier.toStdString();
    }
    ASSERT_TRUE(removeEveryApplicationAndScan());
    SCOPED_TRACE("removed");
    expectPlaces(DunmoresProductUnderTheOtherSpelling, false);
}

// A vendor whose identifier's level carries a generic word after its name
// ("com.brellinsoftware", "com.quessinc") names its folders by the name
// alone, or with another such word ("Brellin Labs"), and so does the name
// of another of its installed products ("Brellin Sheets"): the folder is
// the vendor's, and the product's folder in it the product's, never the
// other product's.
const Case ProductsInTheFoldersOfAVendorWithAGenericWord[] = {
    { "~/Library/Application Support/Brellin/Tarnwell", "bi:com.brellinsoftware.tarnwell", "*" },
    { "~/Library/Application Support/Brellin Labs/Tarnwell 2", "bi:com.brellinsoftware.tarnwell", "*" },
    { "~/Library/Application Support/BrellinLabs/Tarnwell", "bi:com.brellinsoftware.tarnwell", "*" },
    { "~/Library/Caches/Brellin/Tarnwell", "bi:com.brellinsoftware.tarnwell", "*" },
    { "~/Library/Logs/Brellin/Tarnwell", "bi:com.brellinsoftware.tarnwell", "*" },
    { "~/Library/Application Support/Quess Inc/Moravel", "bi:com.quessinc.moravel", "*" },
    { "~/Library/Caches/Quess/Moravel", "bi:com.quessinc.moravel", "*" },
    // The vendor's own files, which both products share; the vendor's
    // folder that holds a product's folder is no leftover of the vendor's
    // once they are gone.
    { "~/Library/Application Support/Brellin", "0", "" },
    { "~/Library/Preferences/Quess.plist", "0", "*" },
    { "~/.quess", "0", "*" },
    // The products' preferences, which make their domains once they are gone.
    { "~/Library/Preferences/com.brellinsoftware.tarnwell.plist", "bi:com.brellinsoftware.tarnwell", "*" },
    { "~/Library/Preferences/com.quessinc.Moravel.plist", "bi:com.quessinc.moravel", "*" },
};

void expectProductsInTheFoldersOfAVendorWithAGenericWord()
{
    SampleMac mac;
    mac.addApplication({ .name = "Tarnwell", .bundleId = "com.brellinsoftware.tarnwell" });
    mac.addApplication({ .name = "Brellin Sheets", .bundleId = "com.brellinsoftware.sheets" });
    mac.addApplication({ .name = "Moravel", .bundleId = "com.quessinc.Moravel" });
    mac.addApplication({ .name = "Quess Sheets", .bundleId = "com.quessinc.sheets" });
    expectPlacesInstalledAndGone(mac, ProductsInTheFoldersOfAVendorWithAGenericWord);
}

} // namespace

TEST(RecallRulesTest, AProductsDomainBelowALevelOfManyVendorsIsItsInstalledApplications)
{
    expectProductBelowLevelsOfManyVendors();
}

TEST(RecallRulesTest, AnApplicationsNameWithoutItsHelpersWordsAndItsPlatformsBuildKeepTheirProductsFiles)
{
    {
        SCOPED_TRACE("one application of each vendor");
        expectHelpersWordsAndPlatformBuilds(false);
    }
    SCOPED_TRACE("two applications of each vendor");
    expectHelpersWordsAndPlatformBuilds(true);
}

TEST(RecallRulesTest, DomainsTwoInstalledApplicationsAnswerToAndANameAfterTheVendorOfAnInstalledOneAreNoLeftovers)
{
    {
        SCOPED_TRACE("one application of each vendor");
        expectSharedSiblingAndNamesAfterTheVendor(false);
    }
    SCOPED_TRACE("two applications of each vendor");
    expectSharedSiblingAndNamesAfterTheVendor(true);
}

TEST(RecallRulesTest, AVendorsShapesGoToItsInstalledApplicationBesideOneOtherProductOrNone)
{
    {
        SCOPED_TRACE("one application of each vendor");
        expectVendorShapes(false);
    }
    SCOPED_TRACE("two applications of each vendor");
    expectVendorShapes(true);
}

TEST(RecallRulesTest, AVendorsFoldersWithoutTheGenericWordOfItsLevelAreNoFoldersOfItsProductOfThatName)
{
    expectProductsInTheFoldersOfAVendorWithAGenericWord();
}

TEST(RecallRulesTest, AnInstalledApplicationsNameBelowARemovedProductOfItsVendorIsTheApplications)
{
    for (const bool withIdentifiersBelow : { true, false }) {
        SCOPED_TRACE(withIdentifiersBelow ? "with identifiers below the leftover's" : "with its folders alone");
        {
            SCOPED_TRACE("one application of the vendor");
            expectKestlingBesideALeftover(false, withIdentifiersBelow);
        }
        SCOPED_TRACE("two applications of the vendor");
        expectKestlingBesideALeftover(true, withIdentifiersBelow);
    }
}

TEST(RecallRulesTest, AVendorsLevelWrittenTwoWaysIsOneVendorOfItsInstalledApplications)
{
    for (const VendorSpellings& spellings : DunmoresSpellings) {
        SCOPED_TRACE(spellings.name);
        expectVendorSpelledTwoWays(spellings);
    }
}

} // namespace RecallVendorShapesTestFile
