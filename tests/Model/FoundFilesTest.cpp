// Found files of a separation run: how they move between tree nodes, the
// names the separators match, and the bundle items made from real bundles in
// the sandbox.
#include "Core/FileItem.h"
#include "Core/ScanLocationManager.h"
#include "Core/WatcherSettings.h"
#include "Model/AppDependenciesSearch/AppDependencyGroupName.h"
#include "Model/AppDependenciesSearch/BundleDepFileItem.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/AppDependenciesSearch/DepSourceSupport.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleTreeNode.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/RootTreeNode.h"
#include "Model/AppDependenciesSearch/DomainBundleIdentifier.h"
#include "Model/AppDependenciesSearch/NSMutableDictionarySeparator.h"
#include "Model/AppDependenciesSearch/PrefPaneOpener.h"
#include "Model/KnowledgeBase/KnowledgeRecord.h"
#include "Network/RemovedItemDataCollected.h"
#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/BundleFolderNames.h"
#include "Platform/Workspace/URLOpener.h"
#include "RecordingSeparator.h"
#include "tests/fixtures/SampleMac.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStringList>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace FoundFilesTestFile {

namespace {

// A tree of its own for each test or case, so that nodes and files of one do not show up in
// another.
struct Tree {
    std::shared_ptr<RootTreeNode> root = RootTreeNode::initWithParent(nullptr, nullptr);

    // The last argument asks for the node to be created when it is missing. A second call with the
    // same identifier gives the same node, which is why the tests can compare pointers. The method
    // is const although the tree grows, since only the pointer to the root belongs to this struct.
    std::shared_ptr<BundleTreeNode> node(const QString& identifier) const
    {
        return BundleTreeNode::GetTreeWithDomainIdentifier(
            DomainBundleIdentifier::initWithBundleId(identifier), root, true);
    }
};

// Makes the missing folders on the way and leaves a file of one byte, replacing what was there. A
// failed assertion returns from this helper only, so the test continues.
void makeFile(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write("x");
}

// Makes a new item at each call, unassigned to any node. The path need not exist, which the test
// of missing files makes use of.
std::shared_ptr<DepFileItem> found(const QString& path, int32_t group = 8)
{
    return DepFileItem::initWithFileItem(FileItem::createTreeForPath(path, 0), group);
}

// A group of -1 leaves the kind to be told from the path. The result is null when the path gives
// no bundle item, so callers check it.
std::shared_ptr<BundleDepFileItem> bundleAt(const QString& path, int32_t group = -1)
{
    return BundleDepFileItem::CreateFromFileItem(FileItem::createTreeForPath(path, 0), group);
}

// Put in place of the shared opener, it starts nothing and keeps what it was asked for. It answers
// true, so the caller takes the launch as done.
class RecordingOpener : public Platform::URLOpener {
public:
    bool openURL(const QUrl& url) override
    {
        opened << url.toString();
        return true;
    }
    bool launchApplication(const QString& bundlePath) override
    {
        launched << bundlePath;
        return true;
    }
    QStringList opened;
    QStringList launched;
};

// The same for preference panes, which are opened by bundle identifier and not by path.
class RecordingPaneOpener : public PrefPaneOpener {
public:
    void openPrefPaneInSystemPreferencesById(const QString& bundleId) override { opened << bundleId; }
    QStringList opened;
};

} // namespace

// Adding an item to a second node moves it only when the new separator type is strictly stronger
// than the one it already has. The pairs below show the order step by step, from a part of the
// domain up to a direct match.
TEST(FoundFilesTest, OnlyAStrongerTypeMovesAFile)
{
    makeFile("/Library/Caches/com.example.app/data");
    // An equal type does not move the file, so among equal matches the first one stays. NONE is
    // weaker than a part of the domain and moves nothing either.
    const struct Case {
        int32_t first;
        int32_t second;
        bool moves;
    } cases[] = {
        { SEPARATOR_TYPE_PART_DOMAIN, SEPARATOR_TYPE_PART_NAME, true },
        { SEPARATOR_TYPE_FULL_NAME, SEPARATOR_TYPE_KNOWLEDGE_BASE, true },
        { SEPARATOR_TYPE_KNOWLEDGE_BASE, SEPARATOR_TYPE_DIRECT, true },
        { SEPARATOR_TYPE_FULL_NAME, SEPARATOR_TYPE_FULL_NAME, false },
        { SEPARATOR_TYPE_DIRECT, SEPARATOR_TYPE_DIRECT, false },
        { SEPARATOR_TYPE_FULL_DOMAIN, SEPARATOR_TYPE_PART_NAME, false },
        { SEPARATOR_TYPE_PART_DOMAIN, SEPARATOR_TYPE_NONE, false },
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(QStringLiteral("%1 then %2").arg(expected.first).arg(expected.second).toStdString());
        Tree tree;
        const auto first = tree.node("com.example.app");
        const auto second = tree.node("com.other.app");
        const auto item = found("/Library/Caches/com.example.app/data");
        item->addToBundleTreeNode(first, expected.first);
        // Fatal, because the rest of the case means nothing if the first assignment did not take.
        ASSERT_EQ(item->getCurrentBundleTree(), first);
        item->addToBundleTreeNode(second, expected.second);
        const auto expectedNode = expected.moves ? second : first;
        EXPECT_EQ(item->getCurrentBundleTree(), expectedNode);
        // Node and type have to change together. If a refused move still raised the type, a later
        // and rightful one would be refused as well.
        EXPECT_EQ(item->getCurrentSeparatorType(), expected.moves ? expected.second : expected.first);
        // The file is held by exactly the node it names.
        EXPECT_EQ(expectedNode->getDependencies().value(item->getPath()), item);
        // The other node must hold nothing: either the file was taken out of it on the move or it
        // never got there.
        EXPECT_EQ((expected.moves ? first : second)->getDependencies().size(), 0);
    }
}

// With an assigned parent, where the new node lies decides before the strength of the type. Even a
// direct match is refused outside the parent's domain, and a knowledge base match is the exception
// that goes anywhere.
TEST(FoundFilesTest, AFileFoundUnderAnotherGoesOnlyDeeperIntoItsDomain)
{
    makeFile("/Library/Application Support/Example/Plugins/data");
    // The parent sits at com.example. The nodes com.example.app and com.example.app.helper lie
    // below it and are allowed, while com lies above and com.other beside it.
    const struct Case {
        QString target;
        int32_t type;
        bool moves;
    } cases[] = {
        { "com.example", SEPARATOR_TYPE_FULL_NAME, false }, // the parent's node itself
        { "com.example.app", SEPARATOR_TYPE_FULL_NAME, true },
        { "com.example.app.helper", SEPARATOR_TYPE_PART_DOMAIN, true },
        { "com.other", SEPARATOR_TYPE_DIRECT, false },
        { "com", SEPARATOR_TYPE_DIRECT, false },
        // The knowledge base knows the file itself.
        { "com.other", SEPARATOR_TYPE_KNOWLEDGE_BASE, true },
        { "com.example", SEPARATOR_TYPE_KNOWLEDGE_BASE, true },
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE((expected.target + QStringLiteral(" %1").arg(expected.type)).toStdString());
        Tree tree;
        const auto parent = found("/Library/Application Support/Example", 3);
        // The parent needs a node before the item is added, since that node is what sets the
        // bounds.
        parent->addToBundleTreeNode(tree.node("com.example"), SEPARATOR_TYPE_FULL_NAME);
        const auto item = found("/Library/Application Support/Example/Plugins/data");
        // Has to come before the item is added to a node, because the bounds are applied at that
        // moment.
        item->setParentDepFileItem(parent);
        item->addToBundleTreeNode(tree.node(expected.target), expected.type);
        // Asking the tree again gives the existing node, so this compares with the very target of
        // the line above.
        EXPECT_EQ(item->getCurrentBundleTree() == tree.node(expected.target), expected.moves);
    }

    // A parent that is not assigned sets no bounds.
    Tree tree;
    // Not added to any node. It is also not const, so that the last reference to it can be dropped
    // below.
    std::shared_ptr<DepFileItem> parent = found("/Library/Application Support/Example", 3);
    const auto item = found("/Library/Application Support/Example/Plugins/data");
    item->setParentDepFileItem(parent);
    item->addToBundleTreeNode(tree.node("com.other"), SEPARATOR_TYPE_PART_DOMAIN);
    EXPECT_EQ(item->getCurrentBundleTree(), tree.node("com.other"));
    // And the parent is held weakly.
    std::weak_ptr<DepFileItem> weakParent = parent;
    // This was the one strong reference. If the item held its parent strongly, the weak pointer
    // would not expire.
    parent.reset();
    EXPECT_TRUE(weakParent.expired());
    EXPECT_FALSE(item->getParentDepFileItem());
}

// A file assigned by a direct match cannot be moved by another direct match. Clearing its type
// first makes the second assignment the stronger one.
TEST(FoundFilesTest, ClearingTheTypeLetsTheSettlingMoveAFile)
{
    makeFile("/Library/Caches/com.example.helper/data");
    Tree tree;
    const auto helper = tree.node("com.example.helper");
    const auto main = tree.node("com.example.main");
    const auto item = found("/Library/Caches/com.example.helper/data");
    item->addToBundleTreeNode(helper, SEPARATOR_TYPE_DIRECT);
    // Only the type and the group change. The file stays in its node until the next assignment, so
    // at no time is it without a place.
    item->clearSeparatorTypeAndChangeGroupType(3);
    EXPECT_EQ(item->getGroupType(), 3);
    EXPECT_EQ(item->getCurrentSeparatorType(), SEPARATOR_TYPE_NONE);
    EXPECT_EQ(item->getCurrentBundleTree(), helper);
    item->addToBundleTreeNode(main, SEPARATOR_TYPE_DIRECT);
    EXPECT_EQ(item->getCurrentBundleTree(), main);
    // The move after clearing must also take the file out of the old node, as an ordinary move
    // does.
    EXPECT_TRUE(helper->getDependencies().isEmpty());
}

// Covers what a copy takes over, how a knowledge record changes the group, and which node receives
// a report mark.
TEST(FoundFilesTest, CopiesRecordsAndReportMarks)
{
    makeFile("/Library/Caches/com.example.app/data");
    Tree tree;
    const auto node = tree.node("com.example");
    const auto below = tree.node("com.example.app");
    const auto parent = found("/Library/Caches/com.example.app", 8);
    const auto item = found("/Library/Caches/com.example.app/data", 8);
    item->setParentDepFileItem(parent);
    item->setIsInSkipList(true);
    item->addToBundleTreeNode(below, SEPARATOR_TYPE_KNOWLEDGE_BASE);

    // The copy shares the file item and keeps the group, the parent and the skip mark. It belongs
    // to no node, so the original remains the one that the tree holds.
    const auto copy = item->createCopyOfDepFileItem();
    EXPECT_EQ(copy->getFileItem(), item->getFileItem());
    EXPECT_EQ(copy->getGroupType(), 8);
    EXPECT_EQ(copy->getParentDepFileItem(), parent);
    EXPECT_TRUE(copy->isInSkipList());
    EXPECT_FALSE(copy->getCurrentBundleTree());
    EXPECT_EQ(copy->getCurrentSeparatorType(), SEPARATOR_TYPE_NONE);

    // A null record is accepted and changes nothing.
    item->applyKnowledgeRecord(nullptr);
    EXPECT_EQ(item->getGroupType(), 8);
    // The record's group replaces the item's own, here 11 in place of 8.
    item->applyKnowledgeRecord(KnowledgeRecord::initWithGroup(nullptr, item->getPath(), 11));
    EXPECT_EQ(item->getGroupType(), 11);

    // Put on the node above before the item reports, so that a mark sent to the wrong node would
    // show up beside it.
    node->addReportMark("above", false);
    item->addReportMarkThatWasRemovedDueToParentFolder("/Library/Caches");
    // The mark goes to the node that the item is assigned to and names both the file and the
    // removed folder.
    EXPECT_EQ(*below->reportMarks(),
        QStringList({ "file at path /Library/Caches/com.example.app/data was removed due to parent folder: "
                      "/Library/Caches" }));
    EXPECT_EQ(*node->reportMarks(), QStringList({ "above" }));
}

// One leading dot is dropped, and a file then loses its last extension. A folder keeps its whole
// name, since a dot in it may belong to an identifier such as com.example.app.
TEST(FoundFilesTest, NamesUsedToSeparate)
{
    // Traced for "..hidden.db": the first dot goes, leaving ".hidden.db", and then the extension,
    // leaving ".hidden". For ".DS_Store" nothing is left to cut after the leading dot. A lone "."
    // stays as it is and does not become empty.
    const struct Case {
        QString name;
        bool isDir;
        QString expected;
    } cases[] = {
        { ".config", true, "config" },
        { ".DS_Store", false, "DS_Store" },
        { "archive.tar.gz", false, "archive.tar" },
        { "com.example.app.plist", false, "com.example.app" },
        { "Notes.app", true, "Notes.app" },
        { "com.example.app", true, "com.example.app" },
        { ".", false, "." },
        { "README", false, "README" },
        { "..hidden.db", false, ".hidden" },
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.name.toStdString());
        EXPECT_EQ(DepFileItem::nameUsedToSeparate(expected.name, expected.isDir), expected.expected);
    }
    // Real entries: a hidden folder and a file with two extensions.
    QDir().mkpath("/Users/Shared/.config");
    makeFile("/Users/Shared/backup.tar.gz");
    // The same rules through an item, which has to find out from the disk whether it is a folder.
    EXPECT_EQ(found("/Users/Shared/.config")->getNameUsedToSeparateItem(), QString("config"));
    EXPECT_EQ(found("/Users/Shared/backup.tar.gz")->getNameUsedToSeparateItem(), QString("backup.tar"));
    // An item without a file item answers with empty texts and does not exist, so callers need no
    // check for null first.
    const auto withoutItem = DepFileItem::initWithFileItem(nullptr, 3);
    EXPECT_EQ(withoutItem->getNameUsedToSeparateItem(), QString(""));
    EXPECT_EQ(withoutItem->getPath(), QString(""));
    EXPECT_FALSE(withoutItem->isExist());
}

// Two groups have names with parts that tell nothing about the owner. What is cut depends on the
// group as well as on the name, so the same text may give different results.
TEST(FoundFilesTest, ReportsAreSeparatedByTheirProcessAndHelpBooksByTheirApplication)
{
    // For "Code Helper (Renderer)-2025-03-14-101530.ips" the extension, the date stamp and the
    // helper role all go, leaving "Code". "Help*1.4" loses its version only: cutting the word Help
    // as well would leave nothing to separate by.
    const struct Case {
        const char* name; // as found, in Logs/DiagnosticReports or Caches/com.apple.helpd
        int32_t group;
        const char* expected;
    } cases[] = {
        // A report's date stamp, report identifier and helper role go.
        { "Code Helper (Renderer)-2025-03-14-101530.ips", APP_DEPENDENCY_GROUP_TYPE_CRASH_REPORTS, "Code" },
        { "iTerm2_0B9D2E4C-6A71-4E38-9F05-C3D18A7B2E64.plist", APP_DEPENDENCY_GROUP_TYPE_CRASH_REPORTS, "iTerm2" },
        { "Slack_2025-03-14-101530_Studio.cpu_resource.diag", APP_DEPENDENCY_GROUP_TYPE_CRASH_REPORTS, "Slack" },
        { "Sublime Text 3", APP_DEPENDENCY_GROUP_TYPE_CRASH_REPORTS, "Sublime Text 3" },
        // Only reports: a log of that name keeps it.
        { "Slack_2025-03-14-101530.log", APP_DEPENDENCY_GROUP_TYPE_LOGS, "Slack_2025-03-14-101530" },
        // A help book: "<id>.help*<version>" and "<title> Help*<version>".
        { "com.vendor.notes.help*3.2", APP_DEPENDENCY_GROUP_TYPE_CACHES, "com.vendor.notes" },
        { "Vendor Notes Help 2*1.4", APP_DEPENDENCY_GROUP_TYPE_CACHES, "Vendor Notes" },
        { "Vendor Notes*1.4", APP_DEPENDENCY_GROUP_TYPE_CACHES, "Vendor Notes" },
        { "Help*1.4", APP_DEPENDENCY_GROUP_TYPE_CACHES, "Help" },
    };
    QDir().mkpath("/Users/Shared/Reports");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = QStringLiteral("/Users/Shared/Reports/") + QString::fromUtf8(c.name);
        // Names without a dot and names with a star are made as folders, the rest as files. A help
        // book is a folder, so its version, such as "*3.2", is not cut off as a file extension
        // would be.
        if (!QString::fromUtf8(c.name).contains(u'.') || QString::fromUtf8(c.name).contains(u'*'))
            QDir().mkpath(path);
        else
            makeFile(path);
        EXPECT_EQ(found(path, c.group)->getNameUsedToSeparateItem(), QString::fromUtf8(c.expected));
    }
}

// Whether a file exists is asked of the path itself and not of what a link points to. A link left
// over from a removed program can therefore still be found.
TEST(FoundFilesTest, AFileExistsAlsoAsADanglingLink)
{
    makeFile("/tmp/target");
    // Nothing lies at the link's target, so a check that follows links would answer that the file
    // is missing.
    ASSERT_TRUE(QFile::link("/tmp/nowhere", "/tmp/dangling"));
    EXPECT_TRUE(found("/tmp/target")->isExist());
    const auto link = found("/tmp/dangling");
    EXPECT_TRUE(link->isExist());
    QFile::remove("/tmp/target");
    // A new item is made for the path after the removal. Creating it works all the same, and only
    // isExist tells the difference.
    EXPECT_FALSE(found("/tmp/target")->isExist());
}

// The group is told from the path: 0 for an application, 1 for a preference pane, 2 for a kernel
// extension and -1 for anything else.
TEST(FoundFilesTest, GroupTypesByName)
{
    SampleMac mac;
    const QString app = mac.addApplication({ .name = "Notes", .bundleId = "com.example.notes" });
    ASSERT_TRUE(mac.build());
    QDir().mkpath("/Applications/Fake.app"); // no Info.plist: no application
    // The panes and extensions below are not made on the disk, so their ending alone decides,
    // without regard to case. "Driverkext" shows that the dot before kext is not needed. An
    // application has to be a real one, hence -1 for Fake.app.
    const struct Case {
        QString path;
        int32_t group;
    } cases[] = {
        { app, 0 },
        { "/Library/PreferencePanes/Pane.prefPane", 1 },
        { "/Library/PreferencePanes/PANE.PREFPANE", 1 },
        { "/Library/Extensions/Driver.kext", 2 },
        { "/Library/Extensions/Driverkext", 2 },
        { "/Library/Extensions/Driver.KEXT", 2 },
        { "/Applications/Fake.app", -1 },
        { "/Library/Plug-Ins/Ink.bundle", -1 },
        { "", -1 },
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.path.toStdString());
        EXPECT_EQ(BundleDepFileItem::GroupTypeByFileName(expected.path), expected.group);
    }
    // Runs from one below the first group to well past the last of the three, so both edges of the
    // range 0 to 2 are covered.
    for (int32_t group = -1; group < 18; ++group)
        EXPECT_EQ(BundleDepFileItem::IsAppInfoDepGroup(group), group >= 0 && group <= 2) << group;
}

// A bundle item needs a kind and an Info.plist. The kind comes from the path where it tells one
// and otherwise from the group that the caller gives.
TEST(FoundFilesTest, BundleItemsFromFileItems)
{
    SampleMac mac;
    const QString app = mac.addApplication({ .name = "Notes", .bundleId = "com.example.notes" });
    const QString pane = mac.addPreferencePane({ .name = "Tuner", .bundleId = "com.example.tuner" });
    // An ordinary bundle: its ending names no group, so it depends on the given one.
    mac.addPropertyList("/Library/Plug-Ins/Ink.bundle/Contents/Info.plist",
        QVariantMap { { "CFBundleIdentifier", "com.example.ink" } }, false);
    // Has the Contents folder but no Info.plist in it, which is not enough for a bundle item.
    mac.addFolder("/Library/Plug-Ins/Empty.bundle/Contents");
    ASSERT_TRUE(mac.build());
    // The application given as 8 becomes 0 and the pane given as 3 becomes 1, as the path
    // outweighs the given group. Ink.bundle keeps its 4, but with -1 it has no kind at all and
    // gives no item.
    const struct Case {
        QString path;
        int32_t givenGroup;
        int32_t group; // -2: no bundle item
    } cases[] = {
        { app, -1, 0 },
        { app, 8, 0 },
        { pane, 3, 1 },
        { "/Library/Plug-Ins/Ink.bundle", 4, 4 },
        { "/Library/Plug-Ins/Ink.bundle", -1, -2 },
        { "/Library/Plug-Ins/Empty.bundle", 4, -2 },
        { "/Library/Plug-Ins/Missing.bundle", 4, -2 },
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(expected.path).arg(expected.givenGroup).toStdString());
        const auto item = bundleAt(expected.path, expected.givenGroup);
        // Checks both directions and ends the test on a mismatch, so that the lines below work on
        // an item that is there.
        ASSERT_EQ(item != nullptr, expected.group != -2);
        if (!item)
            continue;
        EXPECT_TRUE(item->isBundleDepItem());
        EXPECT_EQ(item->getGroupType(), expected.group);
        EXPECT_EQ(item->getPath(), expected.path);
    }
    EXPECT_FALSE(BundleDepFileItem::CreateFromFileItem(nullptr, 0));

    const auto bundle = bundleAt(app);
    // An item that is a bundle item already is handed back itself, not as a copy, so its node and
    // marks are kept.
    EXPECT_EQ(BundleDepFileItem::ConvertFromDepFileItem(bundle), bundle);
    // Starts from an ordinary item with no group. The path shows an application, so the conversion
    // succeeds where that of Ink.bundle fails.
    const auto converted = BundleDepFileItem::ConvertFromDepFileItem(found(app, -1));
    ASSERT_TRUE(converted);
    EXPECT_EQ(converted->getBundleID(), QString("com.example.notes"));
    EXPECT_FALSE(BundleDepFileItem::ConvertFromDepFileItem(found("/Library/Plug-Ins/Ink.bundle", -1)));
    EXPECT_FALSE(BundleDepFileItem::ConvertFromDepFileItem(nullptr));
}

// Names such as Tool say nothing about being a bundle, so the entries of the folder must tell. The
// same answers are expected when the entries are read anew and when they come from what was kept.
TEST(FoundFilesTest, AFolderNamedLikeNoPackageIsABundleByItsEntriesWhetherOrNotAPassOverItIsKept)
{
    // Folders as a search finds them at its edge, their entries unread.
    SampleMac mac;
    const QString vendor = QStringLiteral("/Library/Application Support/Vendor/");
    const QVariantMap info { { "CFBundleIdentifier", "com.example.tool" } };
    // The usual layout. The next ones vary it: an Info.plist at the top in other letter case,
    // lower-case names throughout, and a folder that cannot be listed.
    mac.addPropertyList(vendor + "Tool/Contents/Info.plist", info, false);
    mac.addPropertyList(vendor + "Flat/INFO.plist", info, false);
    mac.addPropertyList(vendor + "Lower/contents/info.plist", info, false);
    mac.addPropertyList(vendor + "Locked/Contents/Info.plist", info, false);
    mac.addFolder(vendor + "Plain/Resources");
    mac.addFile(vendor + "Plain/readme.txt", 10);
    // A Contents folder alone makes no bundle; the property list in it is what counts.
    mac.addFolder(vendor + "Hollow/Contents");
    mac.addFolder(vendor + "Empty");
    ASSERT_TRUE(mac.build());
    // Not listable, but its exact names still lead to its Info.plist.
    ASSERT_EQ(chmod(QFile::encodeName(vendor + "Locked").constData(), 0311), 0);
    // A flat bundle's item reads no values of its Info.plist.
    const struct Case {
        const char* name;
        bool bundle;
        // A null text where no identifier can be read, which covers both Flat, which is a bundle,
        // and the folders that are none.
        QString identifier;
    } cases[] = { { "Tool", true, "com.example.tool" }, { "Flat", true, QString() },
        { "Lower", true, "com.example.tool" }, { "Locked", true, "com.example.tool" }, { "Plain", false, QString() },
        { "Hollow", false, QString() }, { "Empty", false, QString() }, { "Missing", false, QString() } };
    // Called several times with the same expectations, so that a difference between the calls can
    // only come from what is kept in between. A fatal failure leaves this lambda alone.
    const auto answers = [&] {
        for (const Case& expected : cases) {
            SCOPED_TRACE(expected.name);
            // The group has to be given, since none of these names tells one and with -1 no item
            // would be made.
            const auto item = bundleAt(vendor + expected.name, 4);
            ASSERT_EQ(item != nullptr, expected.bundle);
            if (item) {
                EXPECT_EQ(item->getBundleID(), expected.identifier);
            }
        }
    };
    // Starts with nothing kept, whatever earlier tests looked at.
    Platform::BundleFolderNames::clear();
    answers();
    // At rest, what a pass over each folder told is kept and answers next.
    sleep(3);
    // Cleared again after the pause, so that the next pass reads folders that have been at rest
    // and may keep what it finds.
    Platform::BundleFolderNames::clear();
    // The first of these two calls reads the folders, and the second is to be answered from what
    // the first one kept.
    answers();
    answers();
    // Gives back the right to list the folder, which anything that later clears the sandbox needs.
    ASSERT_EQ(chmod(QFile::encodeName(vendor + "Locked").constData(), 0755), 0);
}

// The display name and the binary name each have their own key in the Info.plist and fall back to
// the file name without its extension. The version has no such fallback and stays null.
TEST(FoundFilesTest, ValuesOfTheInfoPlist)
{
    SampleMac mac;
    const QString plain = mac.addApplication({ .name = "Notes", .bundleId = "com.example.notes", .version = "2.5" });
    // Has a file name, a display name and an executable that all differ, so a value taken from the
    // wrong place would show.
    const QString named = mac.addApplication({ .name = "Writer",
        .bundleId = "com.example.writer",
        .executable = "writer-bin",
        .displayName = "Writer Pro" });
    // Only CFBundleIdentifier: the names fall back to the file name.
    const QString bare = mac.addPropertyList(
        "/Applications/Bare Tool.app/Contents/Info.plist", QVariantMap { { "CFBundleIdentifier", "com.bare" } }, false);
    const QString pane = mac.addPreferencePane({ .name = "Tuner", .bundleId = "com.example.tuner" });
    ASSERT_TRUE(mac.build());
    // Writer is given no version and is expected to have the sample's 1.0. Bare Tool has no
    // version key at all, hence the null text.
    const struct Case {
        QString path;
        QString bundleId;
        QString displayName;
        QString binaryName;
        QString version;
    } cases[] = {
        { plain, "com.example.notes", "Notes", "Notes", "2.5" },
        { named, "com.example.writer", "Writer Pro", "writer-bin", "1.0" },
        { "/Applications/Bare Tool.app", "com.bare", "Bare Tool", "Bare Tool", QString() },
        // A pane's display name is its CFBundleName.
        { pane, "com.example.tuner", "Tuner", "Tuner", "1.0" },
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.path.toStdString());
        const auto item = bundleAt(expected.path);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->getBundleID(), expected.bundleId);
        EXPECT_EQ(item->getDisplayName(), expected.displayName);
        EXPECT_EQ(item->getBinaryName(), expected.binaryName);
        EXPECT_EQ(item->getVersion(), expected.version);
        // Qt treats a null text and an empty one as equal, so the comparison above would not
        // notice one in place of the other.
        EXPECT_EQ(item->getVersion().isNull(), expected.version.isNull());
        EXPECT_TRUE(item->isVisibleByUser());
        // Fatal, since the next line reads from the bundle.
        ASSERT_TRUE(item->getBundle());
        EXPECT_EQ(item->getBundle()->bundlePath(), expected.path);
    }
    (void)bare;
}

// The item is made, but its values are read from Contents/Info.plist only. Without that file they
// are null, even though the list at the top of the bundle has an identifier and a name.
TEST(FoundFilesTest, ABundleWithoutContentsInfoPlistHasNoValues)
{
    // A flat bundle: the platform still opens it through its own Info.plist.
    SampleMac mac;
    mac.addPropertyList("/Library/Plug-Ins/Flat.bundle/Info.plist",
        QVariantMap { { "CFBundleIdentifier", "com.flat" }, { "CFBundleName", "Flat" } }, false);
    ASSERT_TRUE(mac.build());
    // The group is given because the ending .bundle tells none.
    const auto item = bundleAt("/Library/Plug-Ins/Flat.bundle", 4);
    ASSERT_TRUE(item);
    EXPECT_FALSE(item->getBundleInfo().has_value());
    EXPECT_TRUE(item->getBundleID().isNull());
    EXPECT_TRUE(item->getDisplayName().isNull());
    EXPECT_TRUE(item->getBinaryName().isNull());
    EXPECT_TRUE(item->getVersion().isNull());
    // Missing values do not hide a bundle from the user.
    EXPECT_TRUE(item->isVisibleByUser());
}

// These answers follow from the path, from the added scan locations and from the program's own
// identifier. Each sample lies somewhere else, so that mostly one answer at a time differs from
// the plain application.
TEST(FoundFilesTest, WhereABundleLies)
{
    SampleMac mac;
    const QString outer = mac.addApplication({ .name = "Suite", .bundleId = "com.example.suite" });
    // Lies within Suite.app, so Suite is expected as its parent bundle.
    const QString inner = mac.addApplication(
        { .name = "Helper", .bundleId = "com.example.helper", .folder = "/Applications/Suite.app/Contents/Helpers" });
    // The folder is spelled Kit.Framework, which must count as a framework without regard to case.
    const QString inFramework = mac.addApplication({ .name = "Agent",
        .bundleId = "com.example.agent",
        .folder = "/Library/Frameworks/Kit.Framework/Versions/A/Resources" });
    // Two applications on two volumes. Only Stick is added as a scan location below, which makes
    // the difference in whether they may be displayed.
    const QString onVolume = mac.addApplication(
        { .name = "Portable", .bundleId = "com.example.portable", .folder = "/Volumes/Stick/Apps" });
    const QString onOtherVolume
        = mac.addApplication({ .name = "Other", .bundleId = "com.example.other", .folder = "/Volumes/Disk" });
    const QString system
        = mac.addApplication({ .name = "Sys", .bundleId = "com.example.sys", .folder = "/System/Applications" });
    // Lies among the user's applications, yet its identifier is the program's own, so it is
    // expected to count as a system one.
    const QString own
        = mac.addApplication({ .name = "Own", .bundleId = WatcherSettings::GetInstance().getMainAppBundleID() });
    ASSERT_TRUE(mac.build());
    // Without this the application on Stick would be treated like the one on Disk, which is not
    // fit for display.
    ASSERT_TRUE(ScanLocationManager::shared().addUserLocation("/Volumes/Stick"));

    const struct Case {
        QString path;
        QString parentBundle;
        bool inFramework;
        bool inVolumes;
        bool displayable;
        bool system;
    } cases[] = {
        { outer, QString(), false, false, true, false },
        { inner, outer, false, false, true, false },
        { inFramework, QString(), true, false, true, false },
        { onVolume, QString(), false, true, true, false },
        { onOtherVolume, QString(), false, true, false, false },
        { system, QString(), false, false, true, true },
        { own, QString(), false, false, true, true },
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.path.toStdString());
        const auto item = bundleAt(expected.path);
        ASSERT_TRUE(item);
        EXPECT_EQ(item->parentBundlePath(), expected.parentBundle);
        // Both answers have to agree: being in another application is the same as having a parent
        // bundle.
        EXPECT_EQ(item->isInOtherApp(), !expected.parentBundle.isNull());
        EXPECT_EQ(item->isInFramework(), expected.inFramework);
        EXPECT_EQ(item->isInVolumes(), expected.inVolumes);
        EXPECT_EQ(item->isInAppropriateForDisplayPath(), expected.displayable);
        EXPECT_EQ(item->isSystem(), expected.system);
    }
    // The rule looks for ".framework/" or ".plugin/" anywhere in the path, in any letter case. The
    // slash is needed, so the framework folder itself is not inside a framework, and
    // "Kit.frameworks/" does not match.
    EXPECT_TRUE(BundleDepFileItem::isPathInFramework("/x/Kit.framework/y"));
    EXPECT_TRUE(BundleDepFileItem::isPathInFramework("/x/Filter.PLUGIN/y"));
    EXPECT_FALSE(BundleDepFileItem::isPathInFramework("/x/Kit.framework"));
    EXPECT_TRUE(BundleDepFileItem::isPathInFramework("/x/com.kit.FrameWork/y")); // not the first dot
    EXPECT_TRUE(BundleDepFileItem::isPathInFramework("/x/.plugin/y"));
    EXPECT_FALSE(BundleDepFileItem::isPathInFramework("/x/Kit.frameworks/y"));
    EXPECT_FALSE(BundleDepFileItem::isPathInFramework(QString()));
    // A search for one text in another without regard to case, so "b" is found in "ABC". A null
    // text on either side gives false and not a match.
    EXPECT_FALSE(BundleDepFileItem::str(QString(), "a"));
    EXPECT_FALSE(BundleDepFileItem::str("a", QString()));
    EXPECT_TRUE(BundleDepFileItem::str("ABC", "b"));
}

// The link works one way: hiding the bundle leaves its skip mark alone, while showing it clears
// the mark.
TEST(FoundFilesTest, ShowingABundleAlsoTakesItOffTheSkipList)
{
    SampleMac mac;
    const QString app = mac.addApplication({ .name = "Notes", .bundleId = "com.example.notes" });
    ASSERT_TRUE(mac.build());
    const auto item = bundleAt(app);
    item->setIsInSkipList(true);
    // The mark was set just before and has to survive this call, as the next line checks.
    item->setIsVisibleByUser(false);
    EXPECT_TRUE(item->isInSkipList());
    item->setIsVisibleByUser(true);
    EXPECT_TRUE(item->isVisibleByUser());
    EXPECT_FALSE(item->isInSkipList());
}

// Applications and preference panes differ in where their icon is, in whether they have document
// types and in how they are launched.
TEST(FoundFilesTest, IconsDocumentTypesAndLaunching)
{
    SampleMac mac;
    // Declares one document type with a single extension, which is the whole list expected below.
    const QString app = mac.addApplication({ .name = "Sketch",
        .bundleId = "com.example.sketch",
        .documentTypes = { { { "skb" }, "Sketch Drawing", QString() } } });
    const QString pane
        = mac.addPreferencePane({ .name = "Tuner", .bundleId = "com.example.tuner", .iconFile = "Tuner.png" });
    const QString plainPane = mac.addPreferencePane({ .name = "Plain", .bundleId = "com.example.plain" });
    ASSERT_TRUE(mac.build());
    // The pane's Info.plist names this icon, and here the file itself is put in its place before
    // the icon paths are asked for.
    makeFile(pane + "/Contents/Resources/Tuner.png");

    const auto appItem = bundleAt(app);
    const auto paneItem = bundleAt(pane);
    const auto plainItem = bundleAt(plainPane);
    ASSERT_TRUE(appItem && paneItem && plainItem);
    EXPECT_EQ(appItem->getIconPath(), app);
    EXPECT_EQ(paneItem->getIconPath(), pane + "/Contents/Resources/Tuner.png");
    // Without an icon of its own a pane answers with its bundle path, as an application does.
    EXPECT_EQ(plainItem->getIconPath(), plainPane);

    const auto types = appItem->createListOfAllSupportedFileTypesFromBunle();
    ASSERT_EQ(types.size(), 1);
    EXPECT_EQ(types.front()->getExtensions(), QStringList({ "skb" }));
    EXPECT_TRUE(paneItem->createListOfAllSupportedFileTypesFromBunle().isEmpty());

    const auto opener = std::make_shared<RecordingOpener>();
    // The shared opener is global, so it has to be replaced before anything is launched and put
    // back at the end.
    Platform::URLOpener::setShared(opener);
    const auto paneOpener = std::make_shared<RecordingPaneOpener>();
    PrefPaneOpener::setShared(paneOpener);
    appItem->performLaunchAction();
    paneItem->performLaunchAction();
    // Each of the two went to its own opener: the application by path and the pane by identifier.
    EXPECT_EQ(opener->launched, QStringList({ app }));
    EXPECT_EQ(paneOpener->opened, QStringList({ "com.example.tuner" }));
    // Without a registered opener a pane is not launched as a program.
    PrefPaneOpener::setShared(nullptr);
    paneItem->performLaunchAction();
    // The list still has the one earlier launch, so nothing was added for the pane.
    EXPECT_EQ(opener->launched, QStringList({ app }));
    // Later tests would otherwise go on launching into this recorder.
    Platform::URLOpener::setShared(nullptr);
}

// The type in a removal record comes from the kind of bundle and, for applications, from the
// sandbox entitlement.
TEST(FoundFilesTest, RemovedItemRecords)
{
    SampleMac mac;
    const QString plain = mac.addApplication({ .name = "Plain", .bundleId = "com.example.plain", .version = "3.1" });
    const QString boxed = mac.addApplication({ .name = "Boxed", .bundleId = "com.example.boxed" });
    const QString denied = mac.addApplication({ .name = "Denied", .bundleId = "com.example.denied" });
    const QString pane = mac.addPreferencePane({ .name = "Tuner", .bundleId = "com.example.tuner" });
    // The value true under the sandbox key makes this a sandboxed application.
    mac.addPropertyList(boxed + "/Contents/_CodeSignature/Entitlements.plist",
        QVariantMap { { "com.apple.security.app-sandbox", true } }, false);
    // The key is here as well, but its value is false. The mere presence of the key must not count
    // as sandboxed.
    mac.addPropertyList(denied + "/Contents/_CodeSignature/Entitlements.plist",
        QVariantMap { { "com.apple.security.app-sandbox", false } }, true);
    // A screen saver's group is not told by its path, so the case below gives 4.
    mac.addPropertyList("/Library/Screen Savers/Waves.saver/Contents/Info.plist",
        QVariantMap { { "CFBundleIdentifier", "com.example.waves" }, { "CFBundleName", "Waves" } }, false);
    ASSERT_TRUE(mac.build());
    const struct Case {
        QString path;
        int32_t group;
        int32_t type;
    } cases[] = {
        { plain, -1, RemovedItemDataCollected::DeletedBundleTypeApplication },
        { boxed, -1, RemovedItemDataCollected::DeletedBundleTypeSandboxedApplication },
        { denied, -1, RemovedItemDataCollected::DeletedBundleTypeApplication },
        { pane, -1, RemovedItemDataCollected::DeletedBundleTypePreferencePane },
        { "/Library/Screen Savers/Waves.saver", 4, RemovedItemDataCollected::DeletedBundleTypeScreenSaver },
    };
    for (const Case& expected : cases) {
        SCOPED_TRACE(expected.path.toStdString());
        const auto item = bundleAt(expected.path, expected.group);
        ASSERT_TRUE(item);
        const auto record = item->generateRemoveDataForSending();
        ASSERT_TRUE(record);
        EXPECT_EQ(record->type(), expected.type);
        // Compared with the item's own answers and not with fixed texts, so the record has to
        // agree with what the item shows for each kind.
        EXPECT_EQ(record->bundleId(), item->getBundleID());
        EXPECT_EQ(record->name(), item->getDisplayName());
        EXPECT_EQ(record->sourceKey(), RemovedItemDataCollected::GenerateSourceKeyUsingObject(item.get()));
    }
    // Plain was given 3.1 and not the sample's usual version, so a default value would not pass.
    EXPECT_EQ(bundleAt(plain)->generateRemoveDataForSending()->version(), QString("3.1"));
}

// Objects are collected in one set per key. A null key or a null object is ignored without an
// entry being made, but an empty key is a key like any other.
TEST(FoundFilesTest, SetsUnderSeparatorKeys)
{
    Tree tree;
    const auto a = tree.node("com.a");
    const auto b = tree.node("com.b");
    NSMutableDictionarySeparator::Dictionary<BundleTreeNode> words;
    // Neither this call nor the next may leave even an empty set behind, which the check for an
    // empty dictionary makes sure of.
    NSMutableDictionarySeparator::addObject(words, a, QString());
    NSMutableDictionarySeparator::addObject<BundleTreeNode>(words, nullptr, "word");
    EXPECT_TRUE(words.isEmpty());
    NSMutableDictionarySeparator::addObject(words, a, "word");
    NSMutableDictionarySeparator::addObject(words, b, "word");
    // The same object under the same key a second time: the set stays at the two nodes.
    NSMutableDictionarySeparator::addObject(words, a, "word");
    NSMutableDictionarySeparator::addObject(words, b, "");
    // Gives a pointer to the stored set, or null when there is none under the key, so it is
    // checked before use.
    const auto* set = NSMutableDictionarySeparator::setOfObjectsWithSeparatorKey(words, "word");
    ASSERT_TRUE(set);
    EXPECT_EQ(*set, NSMutableDictionarySeparator::Set<BundleTreeNode>({ a, b }));
    ASSERT_TRUE(NSMutableDictionarySeparator::setOfObjectsWithSeparatorKey(words, ""));
    // The empty key has a set by now, so this shows that a null key is not taken for an empty one.
    EXPECT_FALSE(NSMutableDictionarySeparator::setOfObjectsWithSeparatorKey(words, QString()));
    // Keys are compared with regard to case.
    EXPECT_FALSE(NSMutableDictionarySeparator::setOfObjectsWithSeparatorKey(words, "Word"));
}

// The shared object is the same for every caller until it is recreated. Whoever still holds the
// old one keeps it alive with its contents.
TEST(FoundFilesTest, TheSharedSupportLastsUntilRecreated)
{
    const auto first = DepSourceSupport::GetIntance();
    EXPECT_EQ(DepSourceSupport::GetIntance(), first);
    EXPECT_FALSE(first->separator());
    const auto separator = std::make_shared<RecordingSeparator>();
    // Set through one pointer and read through a fresh call below, which shows that both lead to
    // the same object.
    first->setSeparator(separator);
    EXPECT_EQ(DepSourceSupport::GetIntance()->separator(), separator);
    DepSourceSupport::RecreateInstance();
    const auto second = DepSourceSupport::GetIntance();
    // The first object is still held here, so the new one cannot have got the same address by
    // chance.
    EXPECT_NE(second, first);
    // The separator is not carried over, so it has to be set again after the shared object is
    // recreated.
    EXPECT_FALSE(second->separator());
    // Recreating leaves the old object as it was, so a run that still uses it does not lose its
    // separator midway.
    EXPECT_EQ(first->separator(), separator);
}

} // namespace FoundFilesTestFile
