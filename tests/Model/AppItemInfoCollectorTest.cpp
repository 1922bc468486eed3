/*
 * Checks what a collector learns about an application from the files fed to it. The tests write
 * bundles to disk, through SampleMac or by hand, turn each path into an item with bundleItem, pass
 * it to updateUsingAppDepItem and then read the names, icon path, dates, document types and main
 * bundle. A collector keeps what earlier calls gave it, so each case starts with a new one. When
 * several copies are fed, their order decides the names, but not the main bundle or the dates.
 */
#include <gtest/gtest.h>

#include "Core/PathsGenerator.h"
#include "Model/AppDependenciesSearch/AppDependencyGroupName.h"
#include "Model/AppDependenciesSearch/BundleDepFileItem.h"
#include "Model/AppsList/AppItemInfoCollector.h"
#include "Platform/Foundation/PropertyList.h"
#include "RelatedFilesTestDoubles.h"
#include "fixtures/SampleMac.h"

#include <QDir>
#include <QFile>
#include <QThread>

namespace AppItemInfoCollectorTestFile {

namespace {

using namespace RelatedFilesTest;

// The related file of a path as the separation hands it over: a found
// bundle when a bundle is there, else a plain found file.
std::shared_ptr<AppDependencyItem> bundleItem(
    const QString& path, int32_t groupType = APP_DEPENDENCY_GROUP_TYPE_EXECUTABLES)
{
    // Gives null when there is no bundle at the path. The plain found file then takes its place,
    // so the same helper serves bundles, folders and single files.
    std::shared_ptr<DepFileItem> found
        = BundleDepFileItem::CreateFromFileItem(FileItem::createTreeForPath(path, 0), groupType);
    if (!found)
        found = foundFile(path, groupType);
    // The generator keeps one item for each path until its cache is cleared. A second call for the
    // same path thus returns the earlier item, whatever group type it asks for.
    return AppDependencyItemGenerator::GetInstance().createWithDepItem(found);
}

// Only adds the application; the caller still has to call build() on the SampleMac before the
// bundle is used. The check is an EXPECT because a fatal ASSERT returns without a value and does
// not compile in a function that returns a QString.
QString build(SampleMac& mac, const SampleMac::Application& app)
{
    const QString path = mac.addApplication(app);
    EXPECT_FALSE(path.isEmpty());
    return path;
}

TEST(AppItemInfoCollectorTest, InformationFromARealApplicationBundle)
{
    SampleMac mac;
    // The bundle name, the executable and the display name are all different, so a value taken
    // from the wrong key shows up in the checks.
    SampleMac::Application app { .name = "Notes Pro", .bundleId = "com.example.notes" };
    app.executable = "NotesBinary";
    app.displayName = "Notes Pro Display";
    app.iconFile = "Notes.icns";
    app.documentTypes = { { .extensions = { "note", "txt" }, .name = "Note" } };
    app.extraInfo = { { "UTExportedTypeDeclarations",
        QVariantList { QVariantMap { { "UTTypeDescription", "Notes Archive" },
            { "UTTypeTagSpecification", QVariantMap { { "public.filename-extension", "notez" } } } } } } };
    const QString path = build(mac, app);
    ASSERT_TRUE(mac.build());

    AppItemInfoCollector collector;
    EXPECT_FALSE(collector.bHasPath());
    // A null item is ignored and leaves the collector as it was, with no path and no main bundle.
    collector.updateUsingAppDepItem(nullptr);
    EXPECT_FALSE(collector.bHasPath());
    EXPECT_FALSE(collector.mainBundleDepItem());

    const auto item = bundleItem(path);
    collector.updateUsingAppDepItem(item);
    EXPECT_TRUE(collector.bHasPath());
    EXPECT_EQ(collector.mainBundleDepItem(), item);
    EXPECT_EQ(collector.sDisplayName(), "Notes Pro Display");
    EXPECT_EQ(collector.sBundleName(), "Notes Pro");
    EXPECT_EQ(collector.sBinaryName(), "NotesBinary");
    // This name does not come from the executable: it is Notes Pro, while the executable is called
    // NotesBinary.
    EXPECT_EQ(collector.sRealBinaryName(), "Notes Pro");
    // An application's icon is found through its bundle.
    EXPECT_EQ(collector.sPathToIcon(), path);
    EXPECT_EQ(collector.pCreationDate(), item->getCreationDate());
    EXPECT_TRUE(collector.pCreationDate().isValid());
    EXPECT_EQ(collector.pLastAcessDate(), item->getLastAccessDate());
    EXPECT_TRUE(collector.pLastAcessDate().isValid());

    const auto& types = collector.arrSupportedFileTypes();
    // The document types come first and the exported types follow. The exported type gives its
    // extension as a single string, "notez", which becomes a list of one.
    ASSERT_EQ(types.size(), 2);
    EXPECT_EQ(types[0]->getDescription(), "Note");
    EXPECT_EQ(types[0]->getExtensions(), (QStringList { "note", "txt" }));
    EXPECT_EQ(types[1]->getDescription(), "Notes Archive");
    EXPECT_EQ(types[1]->getExtensions(), QStringList { "notez" });
}

TEST(AppItemInfoCollectorTest, NamesByKindOfBundle)
{
    struct Case {
        const char* what;
        QString path;
        QString displayName; // CFBundleDisplayName, none when empty
        QString expectedDisplayName;
    };
    // An application without a display name gives an empty string and does not fall back to its
    // bundle name, Tool. The kernel extension does the reverse: it has the display name Shown, but
    // gives Tool.
    const Case cases[] = {
        { "an application shows its display name", "/Applications/Tool.app", "Shown", "Shown" },
        { "an application without one has none", "/Applications/Bare.app", "", "" },
        { "a kernel extension shows its bundle name", "/Library/Extensions/Driver.kext", "Shown", "Tool" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Creates Contents on the way, where Info.plist goes next. No executable is put into
        // MacOS, so the name ToolBin can only come from the dictionary.
        QDir().mkpath(c.path + "/Contents/MacOS");
        QVariantMap info { { "CFBundleName", "Tool" }, { "CFBundleExecutable", "ToolBin" },
            { "CFBundleIdentifier", "com.example.tool" } };
        if (!c.displayName.isEmpty())
            info.insert("CFBundleDisplayName", c.displayName);
        ASSERT_TRUE(Platform::PropertyList::writeFile(
            c.path + "/Contents/Info.plist", info, Platform::PropertyList::Format::Xml));
        AppItemInfoCollector collector;
        collector.updateUsingAppDepItem(bundleItem(c.path, APP_DEPENDENCY_GROUP_TYPE_EXECUTABLES));
        EXPECT_EQ(collector.sDisplayName(), c.expectedDisplayName);
        EXPECT_EQ(collector.sBundleName(), "Tool");
        EXPECT_EQ(collector.sBinaryName(), "ToolBin");
    }
}

TEST(AppItemInfoCollectorTest, PreferencePaneShowsItsPaneIcon)
{
    SampleMac mac;
    const QString withIcon
        = mac.addPreferencePane({ .name = "Sharing", .bundleId = "com.example.sharing", .iconFile = "Pane.png" });
    const QString withoutIcon = mac.addPreferencePane({ .name = "Plain", .bundleId = "com.example.plain" });
    ASSERT_TRUE(mac.build());

    AppItemInfoCollector paneWithIcon;
    paneWithIcon.updateUsingAppDepItem(bundleItem(withIcon, APP_DEPENDENCY_GROUP_TYPE_PREFERENCE_PANES));
    // For a pane the path leads to the icon file itself inside Resources, whereas an application
    // gives the path of its bundle.
    EXPECT_EQ(paneWithIcon.sPathToIcon(), withIcon + "/Contents/Resources/Pane.png");
    EXPECT_EQ(paneWithIcon.sRealBinaryName(), "Sharing");

    AppItemInfoCollector paneWithoutIcon;
    paneWithoutIcon.updateUsingAppDepItem(bundleItem(withoutIcon, APP_DEPENDENCY_GROUP_TYPE_PREFERENCE_PANES));
    // A pane that names no icon file falls back to the path of its bundle, so the icon path is not
    // empty.
    EXPECT_EQ(paneWithoutIcon.sPathToIcon(), withoutIcon);
}

TEST(AppItemInfoCollectorTest, InfoPlistIsFoundWhateverTheCaseOfItsName)
{
    const QString path = "/Applications/Lower.app";
    QDir().mkpath(path + "/Contents/MacOS");
    // The file is named info.plist, with a small i. The lookup has to ignore case by itself, since
    // it cannot count on the disk to do so.
    ASSERT_TRUE(Platform::PropertyList::writeFile(path + "/Contents/info.plist",
        QVariantMap { { "CFBundleName", "Lower" }, { "CFBundleExecutable", "LowerBin" },
            { "CFBundleDisplayName", "Lower Case" }, { "CFBundleIdentifier", "com.example.lower" } },
        Platform::PropertyList::Format::Xml));
    AppItemInfoCollector collector;
    collector.updateUsingAppDepItem(bundleItem(path));
    EXPECT_EQ(collector.sDisplayName(), "Lower Case");
    EXPECT_EQ(collector.sBinaryName(), "LowerBin");
}

TEST(AppItemInfoCollectorTest, FilesThatAreNoBundleGiveOnlyTheirName)
{
    struct Case {
        const char* what;
        QString path;
        QString realName;
    };
    // The name is cut at its last dot only, so My.Tool.app becomes My.Tool, and a dot at the very
    // start does not count as the beginning of an extension. My.Tool.app is made as an empty
    // folder: its ending alone does not make it a bundle, because it has no Info.plist.
    const Case cases[] = {
        { "a plain file loses its extension", "/Applications/Helper.tool", "Helper" },
        { "only the last extension goes", "/Applications/My.Tool.app", "My.Tool" },
        { "a folder without Info.plist", "/Applications/Empty Folder", "Empty Folder" },
        { "a leading dot is no extension", "/Applications/.hidden", ".hidden" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The ending of the path decides whether a folder or a file is made. A new case with a
        // folder needs one of these endings, or it is written as a plain file.
        if (c.path.endsWith(".app") || c.path.endsWith("Folder"))
            makeFolder(c.path);
        else
            writeFile(c.path);
        AppItemInfoCollector collector;
        collector.updateUsingAppDepItem(bundleItem(c.path));
        // The path is recorded even though there is no bundle. What would come from an Info.plist
        // stays empty, and so does the icon path.
        EXPECT_TRUE(collector.bHasPath());
        EXPECT_EQ(collector.sRealBinaryName(), c.realName);
        EXPECT_TRUE(collector.sPathToIcon().isEmpty());
        EXPECT_TRUE(collector.sDisplayName().isEmpty());
        EXPECT_TRUE(collector.sBinaryName().isEmpty());
        EXPECT_TRUE(collector.arrSupportedFileTypes().isEmpty());
    }
}

TEST(AppItemInfoCollectorTest, MainBundleFromApplicationsFolderAndDatesOverAllCopies)
{
    SampleMac mac;
    // Both copies have the same name and identifier. The display name and the executable differ,
    // so they tell which copy a value was taken from. The system copy sets no executable, and
    // Editor is then expected for it.
    SampleMac::Application userCopy { .name = "Editor", .bundleId = "com.example.editor" };
    userCopy.folder = "~/Applications";
    userCopy.displayName = "Editor (user copy)";
    userCopy.executable = "UserEditor";
    const QString userPath = build(mac, userCopy);
    ASSERT_TRUE(mac.build());
    // The copies are made apart in time: the user's copy is the older one,
    // the one in /Applications is used last.
    QThread::msleep(50);
    // A second SampleMac lets this copy be written after the pause. Built together with the first,
    // the two could end up with dates too close to tell apart.
    SampleMac later;
    SampleMac::Application systemCopy { .name = "Editor", .bundleId = "com.example.editor" };
    systemCopy.displayName = "Editor";
    systemCopy.documentTypes = { { .extensions = { "edt" }, .name = "Edit" } };
    const QString systemPath = build(later, systemCopy);
    ASSERT_TRUE(later.build());
    QThread::msleep(50);
    // Adding a permission changes the metadata of the bundle's folder after the second pause. The
    // test needs this copy to have the later access date and asserts that below before relying on
    // it.
    QFile::setPermissions(systemPath, QFile::permissions(systemPath) | QFileDevice::WriteOther);

    const auto userItem = bundleItem(userPath);
    const auto systemItem = bundleItem(systemPath);
    // The dates must differ strictly. If they were equal, the range checks below would pass with
    // the dates of either copy, so the test stops here in that case.
    ASSERT_LT(userItem->getCreationDate(), systemItem->getCreationDate());
    ASSERT_LT(userItem->getLastAccessDate(), systemItem->getLastAccessDate());

    // Fed in both orders: the /Applications copy is always the main bundle,
    // the first bundle fed gives the names, the dates span all copies.
    struct Order {
        std::vector<std::shared_ptr<AppDependencyItem>> items;
        QString displayName;
        QString binaryName;
    };
    const Order orders[] = {
        { { userItem, systemItem }, "Editor (user copy)", "UserEditor" },
        { { systemItem, userItem }, "Editor", "Editor" },
    };
    for (const Order& order : orders) {
        SCOPED_TRACE(order.displayName.toStdString());
        AppItemInfoCollector collector;
        for (const auto& item : order.items)
            collector.updateUsingAppDepItem(item);
        EXPECT_EQ(collector.mainBundleDepItem(), systemItem);
        EXPECT_EQ(collector.sDisplayName(), order.displayName);
        EXPECT_EQ(collector.sBinaryName(), order.binaryName);
        // The earliest creation belongs to the user's copy and the latest access to the system
        // copy, so a collector that took both dates from one copy would fail in either order.
        EXPECT_EQ(collector.pCreationDate(), userItem->getCreationDate());
        EXPECT_EQ(collector.pLastAcessDate(), systemItem->getLastAccessDate());
        // Only the /Applications copy declares a document type; an empty
        // list from the other copy does not stand in its way.
        ASSERT_EQ(collector.arrSupportedFileTypes().size(), 1);
        EXPECT_EQ(collector.arrSupportedFileTypes()[0]->getExtensions(), QStringList { "edt" });
    }

    // With no copy in /Applications to prefer, the bundle that was fed becomes the main one,
    // wherever it lies.
    AppItemInfoCollector elsewhereOnly;
    elsewhereOnly.updateUsingAppDepItem(userItem);
    EXPECT_EQ(elsewhereOnly.mainBundleDepItem(), userItem);
}

// The last use the sample Mac records for an application is the one its
// items and the list show; an application never opened falls back to the
// bundle's own date.
TEST(AppItemInfoCollectorTest, LastUseIsTheRecordedOne)
{
    // The 589 milliseconds are part of the check: QDateTime compares down to the millisecond, so a
    // recorded date cut to whole seconds would not match. UTC keeps the value independent of the
    // machine's time zone.
    const QDateTime opened(QDate(2026, 3, 14), QTime(9, 26, 53, 589), Qt::UTC);
    SampleMac mac;
    SampleMac::Application used { .name = "Harbour Maps", .bundleId = "com.example.maps" };
    used.lastUsed = opened;
    const QString usedPath = build(mac, used);
    const QString neverPath = build(mac, { .name = "Tide Tables", .bundleId = "com.example.tides" });
    ASSERT_TRUE(mac.build());

    AppItemInfoCollector collector;
    const auto usedItem = bundleItem(usedPath);
    collector.updateUsingAppDepItem(usedItem);
    EXPECT_EQ(usedItem->getLastAccessDate(), opened);
    EXPECT_EQ(collector.pLastAcessDate(), opened);

    const auto neverItem = bundleItem(neverPath);
    EXPECT_TRUE(neverItem->getLastAccessDate().isValid());
    // Depends on the clock of the machine. The bundle's own date is the time of this run, which
    // must lie more than 30 days after the recorded date used above.
    EXPECT_GT(neverItem->getLastAccessDate(), opened.addDays(30)) << "the bundle was written just now";
}

} // namespace

} // namespace AppItemInfoCollectorTestFile
