// The application groups of a scan, formed from real bundles in the sandbox
// and a small stored knowledge base.
#include "AppItemsTestDoubles.h"

#include "Core/PathsGenerator.h"
#include "Core/WatcherSettings.h"
#include "Model/AppDependenciesSearch/AppDependencyGroupName.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleGroupTree/AppsGroupInfo.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleGroupTree/BundleGroupTree.h"
#include "Model/AppDependenciesSearch/SeparatedBundleItem.h"
#include "Model/KnowledgeBase/KnowledgeBase.h"
#include "Model/KnowledgeBase/NSUserDefaultsKnowledgeBase.h"
#include "Model/KnowledgeBase/ProtectedDataPacker.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Dispatch/RunLoop.h"
#include "TestSigningKey.h"

#include <gtest/gtest.h>

#include <QFileInfo>
#include <QMap>
#include <QSet>

#include <atomic>
#include <memory>

namespace BundleGroupTreeTestFile {

using namespace AppItemsTest;

namespace {

QString home()
{
    return PathsGenerator::GetInstance().getHomeDirectory();
}

QString userApps()
{
    return PathsGenerator::GetInstance().buildUserApplicationsDirectory();
}

// Stores the document as the downloaded knowledge base and makes it the
// shared one, which the groups and the exclude list ask.
void useKnowledgeBase(const QString& body)
{
    // An empty body leaves a bare base element, a document that names no groups; tests that are
    // about folder groups alone pass that.
    const QByteArray xml
        = (QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><base>") + body + QStringLiteral("</base>"))
              .toUtf8();
    // The steps build on each other: the XML is packed, the packed copy is stored, and only then
    // is the shared knowledge base asked for. A failed assertion returns from this helper only,
    // and the calling test goes on.
    const auto packed = ProtectedDataPacker::protectData(xml);
    ASSERT_TRUE(packed.has_value());
    ASSERT_TRUE(TestSigningKey::shared().storeDownloadedCopy(*packed, 70));
    ASSERT_NE(KnowledgeBase::sharedInstance(), nullptr);
}

// An application bundle written at the path, as the domain tree hands it
// to the groups.
std::shared_ptr<SeparatedBundleItem> app(const QString& path, const QString& bundleId)
{
    // The bundle has to be on disk before bundleAt() opens it. The same identifier goes into the
    // plist and into the domain, so the two agree.
    writeBundle(path, { { "CFBundleIdentifier", bundleId } });
    return SeparatedBundleItem::initWithBundle(bundleAt(path), bundleDomain(bundleId));
}

// An application that the scan already lists: its bundle is a related file
// of its own entry.
std::shared_ptr<SeparatedBundleItem> listedApp(const QString& path, const QString& bundleId)
{
    auto item = app(path, bundleId);
    // The result is dropped, as the call is made for the entry it leaves behind. Applications made
    // with app() alone do not get one.
    RelatedFilesTest::itemAt(path, 0);
    return item;
}

QSet<QString> memberPaths(const std::shared_ptr<AppsGroupInfo>& group)
{
    // Being a set, this shows neither the order of the members nor a member listed twice.
    QSet<QString> paths;
    for (const auto& member : group->separatedBundles())
        paths.insert(member->bundle()->getPath());
    return paths;
}

QStringList folderFiles(const std::shared_ptr<AppsGroupInfo>& group)
{
    // Stays a list, unlike memberPaths(), so the tests also check the order and would notice a
    // doubled entry. They expect the paths sorted, for example .hidden, Read Me.txt, Tools.
    QStringList paths;
    for (const auto& file : group->filesFromFolderCombining())
        paths << file->getPath();
    return paths;
}

QMap<QString, std::shared_ptr<AppsGroupInfo>> handedOut(BundleGroupTree& tree)
{
    QMap<QString, std::shared_ptr<AppsGroupInfo>> groups;
    tree.iterateOverRecordsWithBlock([&](const std::shared_ptr<AppsGroupInfo>& group) {
        // insert() would silently replace an earlier group with the same identifier, so a group
        // handed out twice has to be caught here.
        EXPECT_FALSE(groups.contains(group->uniqueIdentifier()));
        groups.insert(group->uniqueIdentifier(), group);
    });
    return groups;
}

// Four groups keyed by their g: identifiers, with the member bundles in the d elements. Only
// Tidewater has a path and so a folder to gather files from. The two Pixel groups have members
// that a test puts partly inside and partly outside group folders, to see the groups break.
const char* kOfficeGroups = "<domainGroups>"
                            "<g vId=\"g:com.lumensoft.office\" name=\"Lumen Office\">"
                            "<subdomains><d v=\"com.lumensoft.writer\"/><d v=\"com.lumensoft.sheets\"/>"
                            "<d v=\"com.lumensoft.inner\"/></subdomains></g>"
                            "<g vId=\"g:com.tidewater.suite\" name=\"Tidewater\" path=\"/Library/Tidewater\">"
                            "<subdomains><d v=\"com.tidewater.mail\"/></subdomains></g>"
                            "<g vId=\"g:com.pixel.studio\" name=\"Pixel Studio\">"
                            "<subdomains><d v=\"com.pixel.paint\"/><d v=\"com.pixel.draw\"/>"
                            "<d v=\"com.pixel.term\"/></subdomains></g>"
                            "<g vId=\"g:com.pixel.utils\" name=\"Pixel Utilities\">"
                            "<subdomains><d v=\"com.pixel.console\"/><d v=\"com.pixel.monitor\"/></subdomains></g>"
                            "</domainGroups>";

} // namespace

// This test writes none of the bundles, so the paths are judged as text. What counts is the first
// component below an Applications folder: /Applications/Suite/Tools/Deep/A.app belongs to
// /Applications/Suite and not to a deeper folder.
TEST(BundleGroupTree, GroupFolderIsTheFolderDirectlyBelowAnApplicationsFolder)
{
    BundleGroupTree tree;
    // With an empty user folder, the rows built from it would shrink to paths such as /Kit/B.app
    // and test something else.
    ASSERT_FALSE(userApps().isEmpty());
    EXPECT_EQ(tree.userApplicationsPath(), userApps());
    struct Case {
        QString bundle;
        QString folder;
    };
    // The near misses rule out loose matching: /ApplicationsOld merely begins like /Applications,
    // and /Volumes/Disk/Applications merely contains it.
    const std::vector<Case> cases = {
        { "/Applications/Suite/A.app", "/Applications/Suite" },
        { "/Applications/Suite/Tools/Deep/A.app", "/Applications/Suite" },
        { "/Applications/Utilities/Term.app", "/Applications/Utilities" },
        { userApps() + "/Kit/B.app", userApps() + "/Kit" },
        { userApps() + "/Kit/Sub/B.app", userApps() + "/Kit" },
        // Directly in an Applications folder: no folder group.
        { "/Applications/A.app", QString() },
        { userApps() + "/B.app", QString() },
        // Outside both Applications folders.
        { home() + "/Desktop/Suite/C.app", QString() },
        { "/Volumes/Disk/Applications/Suite/C.app", QString() },
        { "/ApplicationsOld/Suite/C.app", QString() },
        { home() + "/ApplicationsOld/Suite/C.app", QString() },
        // Comparisons are exact.
        { "/applications/Suite/C.app", QString() },
        { "/Applications", QString() },
        { QString(), QString() },
    };
    for (const auto& c : cases) {
        const QString folder = tree.groupFolderForBundlePath(c.bundle);
        EXPECT_EQ(folder, c.folder) << c.bundle.toStdString();
        // "No folder" has to be a null text; the comparison above would let an empty one pass as
        // well.
        EXPECT_EQ(folder.isNull(), c.folder.isNull()) << c.bundle.toStdString();
    }
}

TEST(BundleGroupTree, FolderGroupsGatherTheirApplicationsAndFolderFiles)
{
    useKnowledgeBase({});
    const auto a = listedApp("/Applications/Suite/A.app", "com.suite.a");
    const auto b = listedApp("/Applications/Suite/Tools/B.app", "com.suite.b");
    const auto c = listedApp(userApps() + "/Kit/Sub/C.app", "com.kit.c");
    const auto solo = listedApp("/Applications/Solo.app", "com.solo");
    const auto term = listedApp("/Applications/Utilities/Term.app", "com.tools.term");
    // The folder is called Suite too, but lies on the Desktop, so the name alone must not bring
    // D.app into the group of /Applications/Suite.
    const auto outside = listedApp(home() + "/Desktop/Suite/D.app", "com.suite.d");
    RelatedFilesTest::writeFile("/Applications/Suite/Read Me.txt");
    // Left out of the expected folder files, whereas the other dot file, .hidden, is gathered like
    // any visible one.
    RelatedFilesTest::writeFile("/Applications/Suite/.DS_Store");
    RelatedFilesTest::writeFile("/Applications/Suite/.hidden");
    RelatedFilesTest::writeFile("/Applications/Utilities/Notes.txt");

    BundleGroupTree tree;
    for (const auto& item : { a, b, c, solo, term, outside })
        tree.addItem(item);
    // Members and folder files are read only after this call, once all applications have been
    // added; the other tests that look up groups keep to the same order.
    tree.distributeApps();

    // A folder group has its folder's path as identifier, so the path serves as the key here.
    const auto suite = tree.groupTreeInfoForGroupId("/Applications/Suite");
    ASSERT_NE(suite, nullptr);
    EXPECT_EQ(suite->name(), QStringLiteral("Suite"));
    EXPECT_EQ(suite->groupPath(), QStringLiteral("/Applications/Suite"));
    EXPECT_EQ(memberPaths(suite), QSet<QString>({ a->bundle()->getPath(), b->bundle()->getPath() }));
    // The listed application is no folder file; the folder holding the
    // nested one is, with its whole subtree.
    EXPECT_EQ(folderFiles(suite),
        QStringList({ "/Applications/Suite/.hidden", "/Applications/Suite/Read Me.txt", "/Applications/Suite/Tools" }));
    // A text file, a hidden file and a folder are all filed under application support.
    for (const auto& file : suite->filesFromFolderCombining())
        EXPECT_EQ(file->getDepFileItem()->getGroupType(), APP_DEPENDENCY_GROUP_TYPE_APPLICATION_SUPPORT);
    // B.app lies one folder deeper, yet leads to the very same group object; the comparison is
    // between pointers.
    EXPECT_EQ(tree.groupTreeInfoForBundleItem(b), suite);

    const auto kit = tree.groupTreeInfoForBundleItem(c);
    ASSERT_NE(kit, nullptr);
    EXPECT_EQ(kit->uniqueIdentifier(), userApps() + "/Kit");
    EXPECT_EQ(kit->name(), QStringLiteral("Kit"));
    EXPECT_EQ(memberPaths(kit), QSet<QString>({ c->bundle()->getPath() }));
    EXPECT_EQ(folderFiles(kit), QStringList({ userApps() + "/Kit/Sub" }));

    // Not in a group folder and in no knowledge-base group.
    EXPECT_EQ(tree.groupTreeInfoForBundleItem(solo), nullptr);
    // Neither has a group: Solo.app lies directly in /Applications, D.app outside both
    // Applications folders.
    EXPECT_EQ(tree.groupTreeInfoForBundleItem(outside), nullptr);

    // The Utilities group exists while the scan runs but is never handed out.
    EXPECT_NE(tree.groupTreeInfoForBundleItem(term), nullptr);
    // The order of these checks matters. The look-up above still finds the Utilities group, and
    // walking over the groups is what drops it, so the three checks after the walk find it neither
    // by its identifier, nor by its application, nor by its common path.
    const auto groups = handedOut(tree);
    EXPECT_EQ(QSet<QString>(groups.keyBegin(), groups.keyEnd()),
        QSet<QString>({ "/Applications/Suite", userApps() + "/Kit" }));
    EXPECT_EQ(tree.groupTreeInfoForGroupId("/Applications/Utilities"), nullptr);
    EXPECT_EQ(tree.groupTreeInfoForBundleItem(term), nullptr);
    EXPECT_EQ(tree.groupManager().groupIdForCommonPath("/Applications/Utilities"), QString());
}

// A folder group is named as the file manager shows its folder.
TEST(BundleGroupTree, AFolderGroupIsNamedByTheFoldersDisplayName)
{
    useKnowledgeBase({});
    const auto mixer = listedApp("/Applications/Sound Studio.localized/Mixer.app", "com.sound.mixer");
    const auto recorder = listedApp("/Applications/Sound Studio.localized/Recorder.app", "com.sound.recorder");
    BundleGroupTree tree;
    tree.addItem(mixer);
    tree.addItem(recorder);
    tree.distributeApps();
    const auto group = tree.groupTreeInfoForBundleItem(mixer);
    ASSERT_NE(group, nullptr);
    // The identifier keeps the folder's name on disk, with .localized; only the name for display
    // loses the suffix. Code that looks a group up must therefore use the path and not the shown
    // name.
    EXPECT_EQ(group->uniqueIdentifier(), QStringLiteral("/Applications/Sound Studio.localized"));
    EXPECT_EQ(group->name(), QStringLiteral("Sound Studio"));
}

TEST(BundleGroupTree, KnowledgeBaseGroupsTakeApplicationsOutsideGroupFolders)
{
    useKnowledgeBase(QString::fromLatin1(kOfficeGroups));
    // None of these applications lies in a group folder, so membership rests on the bundle
    // identifier: Writer in /Applications and Sheets on the Desktop end up in the same group.
    const auto writer = listedApp("/Applications/Writer.app", "com.lumensoft.writer");
    const auto sheets = listedApp(home() + "/Desktop/Sheets.app", "com.lumensoft.sheets");
    // Inside another application: joins no group, is not registered.
    const auto inner = listedApp("/Applications/Writer.app/Contents/Helpers/Inner.app", "com.lumensoft.inner");
    const auto mail = listedApp("/Applications/Mail Tide.app", "com.tidewater.mail");
    RelatedFilesTest::writeFile("/Library/Tidewater/Shared.db");
    // Only direct entries of the group's folder are listed, so blob is covered by its folder Cache
    // and has no entry of its own.
    RelatedFilesTest::writeFile("/Library/Tidewater/Cache/blob");

    BundleGroupTree tree;
    for (const auto& item : { writer, sheets, inner, mail })
        tree.addItem(item);
    // Four applications were added and three are registered, since the nested Inner.app is passed
    // over.
    EXPECT_EQ(tree.bundleManager().bundlesWithGroups().size(), 3u);
    const auto info = tree.bundleManager().bundleInfoForBundleId("bi:com.lumensoft.writer");
    ASSERT_NE(info, nullptr);
    // The group is already noted on the record when the application is added, before
    // distributeApps() runs.
    EXPECT_EQ(info->xmlGroupId, QStringLiteral("g:com.lumensoft.office"));
    EXPECT_EQ(tree.bundleManager().bundleInfoForBundleId("bi:com.lumensoft.inner"), nullptr);
    tree.distributeApps();

    const auto office = tree.groupTreeInfoForGroupId("g:com.lumensoft.office");
    ASSERT_NE(office, nullptr);
    EXPECT_EQ(office->name(), QStringLiteral("Lumen Office"));
    // The document gives this group no path, so it has no folder and, as checked below, no folder
    // files either.
    EXPECT_TRUE(office->groupPath().isNull());
    EXPECT_EQ(memberPaths(office), QSet<QString>({ writer->bundle()->getPath(), sheets->bundle()->getPath() }));
    EXPECT_TRUE(office->filesFromFolderCombining().empty());
    // The document does list com.lumensoft.inner as a member of the office group; only its place
    // inside Writer.app keeps it out.
    EXPECT_EQ(tree.groupTreeInfoForBundleItem(inner), nullptr);

    // A knowledge-base group with a path takes that folder's entries.
    const auto tide = tree.groupTreeInfoForBundleItem(mail);
    ASSERT_NE(tide, nullptr);
    EXPECT_EQ(tide->uniqueIdentifier(), QStringLiteral("g:com.tidewater.suite"));
    EXPECT_EQ(tide->groupPath(), QStringLiteral("/Library/Tidewater"));
    // The folder leads to the identifier from the document. This differs from a folder group,
    // where path and identifier are the same text.
    EXPECT_EQ(tree.groupManager().groupIdForCommonPath("/Library/Tidewater"), QStringLiteral("g:com.tidewater.suite"));
    EXPECT_EQ(folderFiles(tide), QStringList({ "/Library/Tidewater/Cache", "/Library/Tidewater/Shared.db" }));
    // A knowledge-base group breaks when one of its members belongs to a folder group, and that
    // happens to none of the applications here.
    EXPECT_TRUE(tree.brokenXmlGroupIDs().isEmpty());
    EXPECT_EQ(handedOut(tree).size(), 2);
}

TEST(BundleGroupTree, AFolderGroupBreaksAKnowledgeBaseGroupForLaterApplications)
{
    useKnowledgeBase(QString::fromLatin1(kOfficeGroups));
    // Each Pixel group gets one member outside the group folders and one inside: Paint and Draw
    // for Pixel Studio, Console and Monitor for Pixel Utilities.
    const auto paint = listedApp("/Applications/Paint.app", "com.pixel.paint");
    const auto draw = listedApp("/Applications/Pixel Studio/Draw.app", "com.pixel.draw");
    const auto console = listedApp("/Applications/Console Pix.app", "com.pixel.console");
    const auto monitor = listedApp("/Applications/Utilities/Monitor.app", "com.pixel.monitor");
    struct Case {
        const char* name;
        std::vector<std::shared_ptr<SeparatedBundleItem>> order;
        bool paintInStudio;
        bool consoleInUtils;
    };
    // The order of adding decides. In the first case Paint joins Pixel Studio before Draw breaks
    // it, and stays; Monitor breaks Pixel Utilities before Console arrives, so that group never
    // comes about. The second case turns both pairs round, and the expectations with them.
    const std::vector<Case> cases = {
        { "outside member first", { paint, draw, monitor, console }, true, false },
        { "folder member first", { draw, paint, console, monitor }, false, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Broken groups are remembered in the tree, so each case needs a fresh one.
        BundleGroupTree tree;
        for (const auto& item : c.order)
            tree.addItem(item);
        tree.distributeApps();
        // Both groups are broken, whoever came first; Utilities breaks too.
        EXPECT_EQ(tree.brokenXmlGroupIDs(), QSet<QString>({ "g:com.pixel.studio", "g:com.pixel.utils" }));

        const auto folder = tree.groupTreeInfoForBundleItem(draw);
        ASSERT_NE(folder, nullptr);
        EXPECT_EQ(folder->uniqueIdentifier(), QStringLiteral("/Applications/Pixel Studio"));
        // The folder takes Draw away from its knowledge-base group but does not draw Paint along.
        EXPECT_EQ(memberPaths(folder), QSet<QString>({ draw->bundle()->getPath() }));

        const auto studio = tree.groupTreeInfoForGroupId("g:com.pixel.studio");
        EXPECT_EQ(studio != nullptr, c.paintInStudio);
        // Serves both cases: if the group exists, Paint has to be in it, and if studio is null,
        // Paint must have no group at all.
        EXPECT_EQ(tree.groupTreeInfoForBundleItem(paint), studio);
        if (studio) {
            EXPECT_EQ(memberPaths(studio), QSet<QString>({ paint->bundle()->getPath() }));
        }

        const auto utils = tree.groupTreeInfoForGroupId("g:com.pixel.utils");
        EXPECT_EQ(utils != nullptr, c.consoleInUtils);
        if (utils) {
            EXPECT_EQ(memberPaths(utils), QSet<QString>({ console->bundle()->getPath() }));
        }

        // The Utilities folder group is dropped; a knowledge-base group left
        // without its broken members is still handed out.
        auto expected = QSet<QString>({ "/Applications/Pixel Studio" });
        // The first case thus expects the folder and g:com.pixel.studio, the second the folder and
        // g:com.pixel.utils.
        if (c.paintInStudio)
            expected.insert("g:com.pixel.studio");
        if (c.consoleInUtils)
            expected.insert("g:com.pixel.utils");
        const auto groups = handedOut(tree);
        EXPECT_EQ(QSet<QString>(groups.keyBegin(), groups.keyEnd()), expected);
    }
}

TEST(BundleGroupTree, SystemApplicationsKeepTheSuiteFolderFromBeingRemovedWhole)
{
    useKnowledgeBase({});
    const QString suite = "/Applications/Mixed Suite";
    const auto plain = listedApp(suite + "/Plain.app", "com.mixed.plain");
    const auto skipped = listedApp(suite + "/Skipped/Old.app", "com.mixed.old");
    // Set before the tree sees the application. It is registered all the same, but ends up in
    // skipBundles() and not among the members.
    skipped->bundle()->setIsInSkipList(true);
    // Turned away before reaching any group: a built-in system domain deep
    // in the folder, this program and its helper directly in it.
    const auto calculator = app(suite + "/Extras/Calculator.app", "com.apple.calculator");
    // These two carry the identifiers from the settings, and those are what make them count as the
    // program's own bundles.
    const auto own = app(suite + "/Own.app", WatcherSettings::GetInstance().getMainAppBundleID());
    const auto helper = app(suite + "/Own Helper.app", WatcherSettings::GetInstance().getHelperAppBundleID());
    // The guide shares the Extras folder with Calculator.app. As that folder is not taken whole,
    // the guide does not appear among the folder files either.
    RelatedFilesTest::writeFile(suite + "/Extras/Guide.pdf");
    RelatedFilesTest::writeFile(suite + "/License.txt");
    // A system application found in the folder only by listing it.
    writeBundle(suite + "/Chess.app", { { "CFBundleIdentifier", "com.apple.Chess" } });

    BundleGroupTree tree;
    for (const auto& item : { calculator, own, plain, skipped, helper })
        tree.addItem(item);
    // Only the two others are registered.
    const auto& registered = tree.bundleManager().bundlesWithGroups();
    ASSERT_EQ(registered.size(), 2u);
    // Registration keeps the order of adding; the applications turned away in between leave no
    // gap.
    EXPECT_EQ(registered[0], plain);
    EXPECT_EQ(registered[1], skipped);

    // Distributed from a working queue, as the scan does: the folder's
    // identifier look-ups hop to the main queue, which keeps running here.
    std::atomic<bool> done = false;
    const auto queue = Platform::DispatchQueue::createSerial("com.oruvex.test.groups");
    // async() returns at once, and the block works on tree and done by reference, so this side
    // leaves the tree alone until done is set.
    queue->async([&] {
        tree.distributeApps();
        // Set last: once the waiting side sees true, the results of distributeApps() are complete
        // and visible to it.
        done = true;
    });
    // A plain blocking wait would also stop the main queue, and the look-ups that hop to it could
    // never finish. runUntil() keeps that queue served while it waits, up to the given limit.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return done.load(); }, 30));

    const auto group = tree.groupTreeInfoForGroupId(suite);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(memberPaths(group), QSet<QString>({ plain->bundle()->getPath() }));
    // Skipped applications are recorded by path, apart from both the members and the system
    // applications.
    EXPECT_EQ(group->skipBundles(), QSet<QString>({ suite + "/Skipped/Old.app" }));
    // Three of these were offered through addItem() and turned away, but are remembered for their
    // folder. Chess.app was never added and can come only from listing the folder.
    EXPECT_EQ(group->systemBundles(),
        QSet<QString>(
            { suite + "/Extras/Calculator.app", suite + "/Own.app", suite + "/Own Helper.app", suite + "/Chess.app" }));
    // Folders holding a system or skipped application are not taken whole.
    EXPECT_EQ(folderFiles(group), QStringList({ suite + "/License.txt" }));
}

TEST(BundleGroupTree, SystemApplicationsInAKnowledgeBaseGroupsFolderAreRecordedToo)
{
    useKnowledgeBase(QString::fromLatin1(kOfficeGroups));
    const auto mail = listedApp("/Applications/Mail Tide.app", "com.tidewater.mail");
    const auto own = app("/Library/Tidewater/Bundled/Own.app", WatcherSettings::GetInstance().getMainAppBundleID());
    // The same identifier as the copy above, but outside Tidewater's folder. Only the copy inside
    // may be recorded, so the place decides and not the identifier.
    const auto elsewhere = app("/Applications/Own.app", WatcherSettings::GetInstance().getMainAppBundleID());
    RelatedFilesTest::writeFile("/Library/Tidewater/Shared.db");

    BundleGroupTree tree;
    // Both own bundles come before Mail Tide, the only member of the group, so a system
    // application seen ahead of any member must not be lost.
    for (const auto& item : { own, elsewhere, mail })
        tree.addItem(item);
    tree.distributeApps();
    const auto tide = tree.groupTreeInfoForBundleItem(mail);
    ASSERT_NE(tide, nullptr);
    EXPECT_EQ(tide->systemBundles(), QSet<QString>({ "/Library/Tidewater/Bundled/Own.app" }));
    // Bundled holds an own bundle and is therefore not taken whole, which leaves the database as
    // the only folder file.
    EXPECT_EQ(folderFiles(tide), QStringList({ "/Library/Tidewater/Shared.db" }));
}

} // namespace BundleGroupTreeTestFile
