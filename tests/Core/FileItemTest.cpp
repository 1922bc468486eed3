/*
 * Checks how FileItem turns a path on disk into a tree of nodes, which entries become children,
 * which folders are entered, and how later changes reach a listener. createTreeForPath reads down
 * to a given depth, and updateContentOfDir afterwards compares a folder with the disk and
 * announces the differences. A folder that was not entered has no children map, while one that was
 * entered but yielded nothing has an empty map; many checks rest on this difference.
 * FolderListings and BundleFolderNames keep results from one tree to the next, so the tests that
 * depend on them clear them first and wait for the folders to be at rest.
 */
#include "Core/FileItem.h"
#include "Core/FileItemListener.h"
#include "Core/FileTreeReading.h"
#include "Core/FolderListings.h"
#include "Core/PathsGenerator.h"
#include "Model/KnowledgeBase/SystemSkipList.h"
#include "Platform/Foundation/BundleFolderNames.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Workspace/FilePackages.h"

#include "Platform/PlatformTestUtil.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QString>
#include <QStringList>

#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace FileItemTestFile {

namespace {

using PlatformTestUtil::writeFile;

// The folder most of the trees are built over. Its last component, "tree", is the root's name in
// the name checks and in the listener's journal.
const QString Root = QStringLiteral("/tmp/tree");

Platform::FileManager& files()
{
    return Platform::FileManager::defaultManager();
}

void makeFolder(const QString& path)
{
    // The flag lets missing parents be created too, which callers need to make "Vendor/Product" in
    // one call. A failed assertion here returns only from this helper: the test is marked as
    // failed, but its body goes on.
    ASSERT_TRUE(files().createDirectoryAtPath(path, true));
}

// Gives the names in a fixed order, so no test depends on the order of the map. The sort is
// case-sensitive, which puts "New" before "keep.txt". An item without a children map and one with
// an empty map both give an empty list, so a test that cares about the difference has to ask
// getChildren itself.
QStringList childNames(const std::shared_ptr<FileItem>& item)
{
    QStringList names;
    if (const auto children = item->getChildren())
        names = children->keys();
    names.sort();
    return names;
}

// Writes every announcement of a tree as "+parent/child" or "-parent/child".
class RecordingListener : public FileItemListener {
public:
    void onAddedFileItem(const std::shared_ptr<FileItem>& item, const std::shared_ptr<FileItem>& parent) override
    {
        journal << QStringLiteral("+") + parent->getNameWithExt() + QLatin1Char('/') + item->getNameWithExt();
    }
    void onRemovedFileItem(const std::shared_ptr<FileItem>& item, const std::shared_ptr<FileItem>& parent) override
    {
        journal << QStringLiteral("-") + parent->getNameWithExt() + QLatin1Char('/') + item->getNameWithExt();
    }
    // Additions and removals share one list, so their order relative to each other can be checked
    // as well.
    QStringList journal;
};

TEST(FileItemTest, DepthLimitsHowFarTheTreeGoes)
{
    ASSERT_TRUE(writeFile(Root + "/a/b/c.txt", "c"));
    ASSERT_TRUE(writeFile(Root + "/top.txt", "t"));

    struct Case {
        int depth;
        bool rootHasChildren;
        bool aHasChildren;
        bool bHasChildren;
    };
    // The depth counts the levels of entries below the root: 0 gives the root alone, 1 adds "a"
    // and "top.txt", 2 adds "b", and 3 adds "c.txt". With -1 there is no limit.
    for (const Case& current : { Case { 0, false, false, false }, Case { 1, true, false, false },
             Case { 2, true, true, false }, Case { 3, true, true, true }, Case { -1, true, true, true } }) {
        SCOPED_TRACE(current.depth);
        const auto root = FileItem::createTreeForPath(Root, current.depth);
        ASSERT_TRUE(root);
        EXPECT_TRUE(root->isExist());
        EXPECT_TRUE(root->isDir());
        EXPECT_EQ(root->getNameWithExt(), QStringLiteral("tree"));
        EXPECT_EQ(root->depth(), current.depth);
        // No map here means the depth stopped the tree before it listed the folder, not that the
        // folder is empty.
        EXPECT_EQ(root->getChildren().has_value(), current.rootHasChildren);
        if (!current.rootHasChildren)
            continue;
        EXPECT_EQ(childNames(root), (QStringList { "a", "top.txt" }));
        const auto a = root->getChildrenWithName(QStringLiteral("a"));
        ASSERT_TRUE(a);
        EXPECT_EQ(a->depth(), 0); // only a root keeps its depth
        EXPECT_EQ(a->getChildren().has_value(), current.aHasChildren);
        if (!current.aHasChildren)
            continue;
        const auto b = a->getChildrenWithName(QStringLiteral("b"));
        ASSERT_TRUE(b);
        EXPECT_EQ(b->getChildren().has_value(), current.bHasChildren);
        if (current.bHasChildren) {
            const auto c = b->getChildrenWithName(QStringLiteral("c.txt"));
            ASSERT_TRUE(c);
            EXPECT_FALSE(c->isDir());
            EXPECT_EQ(c->buildFullPath(), Root + "/a/b/c.txt");
            EXPECT_EQ(c->getParent(), b);
        }
    }
}

TEST(FileItemTest, MissingOrNullPathsGiveNoTree)
{
    // Both cases give a null pointer instead of an item that reports itself as absent, so the
    // pointer has to be tested before use.
    EXPECT_FALSE(FileItem::createTreeForPath(QString()));
    EXPECT_FALSE(FileItem::createTreeForPath(QStringLiteral("/tmp/no/such/entry")));
}

TEST(FileItemTest, PackagesAreNotEntered)
{
    ASSERT_TRUE(writeFile("/Applications/Tool.app/Contents/Info.plist", "<plist/>"));
    ASSERT_TRUE(writeFile(Root + "/Marked/inner.txt", "i"));
    // The name "Marked" has no extension, so only the mark can make this folder a package. A null
    // result from setPackageMark means it succeeded.
    ASSERT_TRUE(Platform::FilePackages::setPackageMark(Root + "/Marked", true).isNull());

    const auto app = FileItem::createTreeForPath(QStringLiteral("/Applications/Tool.app"));
    ASSERT_TRUE(app);
    EXPECT_TRUE(app->isExist());
    EXPECT_TRUE(app->isDir());
    EXPECT_TRUE(app->isPackage());
    EXPECT_FALSE(app->getChildren().has_value());

    // Even without a depth limit the tree stops at the package, and the package found as a child
    // gets the same answers as the one built as a root.
    const auto applications = FileItem::createTreeForPath(QStringLiteral("/Applications"), -1);
    ASSERT_TRUE(applications);
    const auto child = applications->getChildrenWithName(QStringLiteral("Tool.app"));
    ASSERT_TRUE(child);
    EXPECT_TRUE(child->isPackage());
    EXPECT_FALSE(child->getChildren().has_value());

    const auto marked = FileItem::createTreeForPath(Root + "/Marked");
    ASSERT_TRUE(marked);
    EXPECT_TRUE(marked->isPackage());
    EXPECT_FALSE(marked->getChildren().has_value());
}

TEST(FileItemTest, SymbolicLinksAreEntriesThatAreNeverEntered)
{
    ASSERT_TRUE(writeFile("/tmp/target/inside.txt", "i"));
    ASSERT_TRUE(writeFile(Root + "/file.txt", "f"));
    // The new link comes first and its target second. The target need not exist, which the
    // "dangling" link below relies on.
    ASSERT_TRUE(files().createSymbolicLinkAtPath(Root + "/toFolder", "/tmp/target"));
    ASSERT_TRUE(files().createSymbolicLinkAtPath(Root + "/toFile", Root + "/file.txt"));
    ASSERT_TRUE(files().createSymbolicLinkAtPath(Root + "/dangling", "/tmp/missing"));

    const auto root = FileItem::createTreeForPath(Root);
    ASSERT_TRUE(root);
    EXPECT_EQ(childNames(root), (QStringList { "dangling", "file.txt", "toFile", "toFolder" }));

    struct Case {
        const char* name;
        bool isDir;
        bool isSymLink;
    };
    // Only a link that looked like a folder is examined further, so only it
    // carries the link flag.
    for (const Case& current :
        { Case { "toFolder", false, true }, Case { "toFile", false, false }, Case { "dangling", false, false } }) {
        SCOPED_TRACE(current.name);
        const auto link = root->getChildrenWithName(QString::fromUtf8(current.name));
        ASSERT_TRUE(link);
        // The entry is the link itself, so it exists even when its target does not, as with
        // "dangling".
        EXPECT_TRUE(link->isExist());
        EXPECT_EQ(link->isDir(), current.isDir);
        EXPECT_EQ(link->isSymLink(), current.isSymLink);
        EXPECT_FALSE(link->isPackage());
        EXPECT_FALSE(link->getChildren().has_value());
    }

    // A root that is a link to a folder is not entered either.
    const auto linkRoot = FileItem::createTreeForPath(Root + "/toFolder");
    // The link can still be the root of a tree; it just stays a single node without a children
    // map.
    ASSERT_TRUE(linkRoot);
    EXPECT_TRUE(linkRoot->isSymLink());
    EXPECT_FALSE(linkRoot->getChildren().has_value());
}

TEST(FileItemTest, CatalogueInformationDecidesFolderAndLinkFlags)
{
    auto values = [](bool isDirectory, bool isLink, uint64_t links) {
        Platform::ResourceValues v;
        v.exists = true;
        v.isDirectory = isDirectory;
        v.isSymbolicLink = isLink;
        v.linkCount = links;
        // Wrapped in an optional so that a failed request, which has no values, fits into the same
        // table.
        return std::optional<Platform::ResourceValues>(v);
    };
    struct Case {
        const char* what;
        std::optional<Platform::ResourceValues> values;
        bool isDir;
        bool isSymLink;
    };
    // A folder with more than one hard link loses its folder flag without becoming a link, so it
    // ends up as a plain entry. When the request fails there is nothing to correct the first
    // impression, and the entry stays a folder.
    const Case cases[] = {
        { "ordinary folder", values(true, false, 1), true, false },
        { "hard-linked folder", values(true, false, 2), false, false },
        { "link to a folder", values(false, true, 1), false, true },
        { "failed request", std::nullopt, true, false },
    };
    for (const Case& current : cases) {
        SCOPED_TRACE(current.what);
        // The first argument says that the entry looked like a folder at first, which holds for
        // every case in the table; the values then confirm or overrule it.
        const FileItem::CatalogFlags flags = FileItem::catalogFlags(true, current.values);
        EXPECT_EQ(flags.isDir, current.isDir);
        EXPECT_EQ(flags.isSymLink, current.isSymLink);
    }
}

TEST(FileItemTest, AHardLinkedFileIsAPlainEntry)
{
    ASSERT_TRUE(writeFile(Root + "/original.bin", "x"));
    // Both names now share one file with a link count of 2. That count takes the folder flag away
    // from a folder, but must not change how a file is treated.
    ASSERT_EQ(::link(QString(Root + "/original.bin").toUtf8().constData(),
                  QString(Root + "/second.bin").toUtf8().constData()),
        0);
    const auto root = FileItem::createTreeForPath(Root);
    ASSERT_TRUE(root);
    for (const QString& name : { QStringLiteral("original.bin"), QStringLiteral("second.bin") }) {
        const auto item = root->getChildrenWithName(name);
        ASSERT_TRUE(item);
        EXPECT_FALSE(item->isDir());
        EXPECT_FALSE(item->isSymLink());
    }
}

TEST(FileItemTest, APipeIsAPlainEntry)
{
    makeFolder(Root);
    // Opening a pipe for reading blocks until a writer appears, so a tree that opened its entries
    // would hang here.
    ASSERT_EQ(mkfifo(QString(Root + "/pipe").toUtf8().constData(), 0600), 0);
    const auto root = FileItem::createTreeForPath(Root);
    ASSERT_TRUE(root);
    const auto pipe = root->getChildrenWithName(QStringLiteral("pipe"));
    ASSERT_TRUE(pipe);
    EXPECT_TRUE(pipe->isExist());
    EXPECT_FALSE(pipe->isDir());
    EXPECT_FALSE(pipe->isSymLink());
    EXPECT_FALSE(pipe->getChildren().has_value());
}

TEST(FileItemTest, HiddenEntriesAreChildrenAndEmptyFoldersHaveAnEmptyMap)
{
    ASSERT_TRUE(writeFile(Root + "/.DS_Store", "d"));
    makeFolder(Root + "/.hiddenFolder");
    const auto root = FileItem::createTreeForPath(Root);
    ASSERT_TRUE(root);
    EXPECT_EQ(childNames(root), (QStringList { ".DS_Store", ".hiddenFolder" }));
    const auto empty = root->getChildrenWithName(QStringLiteral(".hiddenFolder"));
    // Both conditions are needed: the hidden folder must be a child, and it must have a children
    // map at all before that map can be checked for being empty.
    ASSERT_TRUE(empty && empty->getChildren());
    EXPECT_TRUE(empty->getChildren()->isEmpty());
    // A null name finds no child and gives a null pointer.
    EXPECT_FALSE(root->getChildrenWithName(QString()));
}

TEST(FileItemTest, UnreadableFolderHasAnEmptyChildrenMap)
{
    ASSERT_TRUE(writeFile(Root + "/locked/secret.txt", "s"));
    // Mode 0 keeps the folder from being listed while the tree is built. The mode is put back
    // before the first assertion on the tree, since an assertion that returned early would leave a
    // locked folder behind for later tests.
    ASSERT_EQ(::chmod(QString(Root + "/locked").toUtf8().constData(), 0), 0);
    const auto locked = FileItem::createTreeForPath(Root + "/locked");
    ::chmod(QString(Root + "/locked").toUtf8().constData(), 0755);
    ASSERT_TRUE(locked);
    EXPECT_TRUE(locked->isDir());
    // The folder was entered, so it has a map. The map alone does not tell an unreadable folder
    // from an empty one.
    ASSERT_TRUE(locked->getChildren());
    EXPECT_TRUE(locked->getChildren()->isEmpty());
}

TEST(FileItemTest, SystemSkipListEntriesCountAsAbsent)
{
    const QString library = PathsGenerator::GetInstance().getHomeDirectory() + QStringLiteral("/Library");
    // Each entry on the list gets a neighbour beside it: two of these only begin with the listed
    // name, "CalendarsBackup" and the ".bak" file. They must stay, which shows that whole paths
    // are compared and not their beginnings.
    ASSERT_TRUE(writeFile(library + "/Calendars/Calendar.sqlitedb", "c"));
    ASSERT_TRUE(writeFile(library + "/CalendarsBackup/copy.db", "c"));
    ASSERT_TRUE(writeFile(library + "/Application Support/AddressBook/book.db", "a"));
    ASSERT_TRUE(writeFile(library + "/Application Support/Other/file", "o"));
    ASSERT_TRUE(writeFile(library + "/Preferences/com.apple.AddressBook.plist", "p"));
    ASSERT_TRUE(writeFile(library + "/Preferences/com.apple.AddressBook.plist.bak", "p"));

    const auto tree = FileItem::createTreeForPath(library);
    ASSERT_TRUE(tree);
    EXPECT_FALSE(tree->getChildrenWithName(QStringLiteral("Calendars")));
    EXPECT_TRUE(tree->getChildrenWithName(QStringLiteral("CalendarsBackup")));
    const auto support = tree->getChildrenWithName(QStringLiteral("Application Support"));
    ASSERT_TRUE(support);
    // "AddressBook" is left out two levels below the root, so the list is applied at every folder
    // the tree enters here and not just to the root's own entries.
    EXPECT_EQ(childNames(support), QStringList { "Other" });
    const auto preferences = tree->getChildrenWithName(QStringLiteral("Preferences"));
    ASSERT_TRUE(preferences);
    EXPECT_EQ(childNames(preferences), QStringList { "com.apple.AddressBook.plist.bak" });

    // A listed path is also refused as the root of a tree, with the same null pointer as a missing
    // one.
    EXPECT_FALSE(FileItem::createTreeForPath(library + "/Calendars"));
    // Exact text only: the same folder written with a trailing "/" is not
    // on the list.
    EXPECT_TRUE(FileItem::createTreeForPath(library + "/Calendars/"));
}

TEST(FileItemTest, ChangesOfChildrenReachTheRootListener)
{
    ASSERT_TRUE(writeFile(Root + "/sub/one.txt", "1"));
    const auto root = FileItem::createTreeForPath(Root);
    ASSERT_TRUE(root);
    const auto listener = std::make_shared<RecordingListener>();
    // Only the root gets a listener. The changes below are made on "sub", so each announcement has
    // to travel up to the root.
    root->setListener(listener);
    const auto sub = root->getChildrenWithName(QStringLiteral("sub"));
    ASSERT_TRUE(sub);
    const auto one = sub->getChildrenWithName(QStringLiteral("one.txt"));
    ASSERT_TRUE(one);

    EXPECT_TRUE(sub->isHasChild(one));
    sub->addChild(one); // already held: nobody is told
    EXPECT_TRUE(listener->journal.isEmpty());

    // Another node of the same name is not "that very node".
    const auto lookalike = FileItem::createTreeForPath(Root + "/sub/one.txt");
    // Children are compared by node and not by name or path. Removing the lookalike must therefore
    // leave the real child in place and announce nothing.
    EXPECT_FALSE(sub->isHasChild(lookalike));
    sub->removeChild(lookalike);
    EXPECT_TRUE(listener->journal.isEmpty());

    // Announcing a removal and carrying it out are separate steps: this call only tells the
    // listener and leaves the map as it was.
    sub->notifyThatRemovedChildWithName(QStringLiteral("one.txt"));
    EXPECT_TRUE(sub->isHasChild(one)); // told, but still held
    sub->removeChild(one);
    EXPECT_FALSE(sub->isHasChild(one));
    sub->addChild(one);
    // The first "-" comes from the notification, the second from removeChild, and the "+" from
    // adding the node again. The calls that changed nothing left no trace.
    EXPECT_EQ(listener->journal, (QStringList { "-sub/one.txt", "-sub/one.txt", "+sub/one.txt" }));
}

TEST(FileItemTest, UpdateContentOfDirAnnouncesRemovalsThenAdditionsParentFirst)
{
    ASSERT_TRUE(writeFile(Root + "/keep.txt", "k"));
    ASSERT_TRUE(writeFile(Root + "/gone.txt", "g"));
    // Depth 1 reads only the root's own entries, which is enough for the comparison that the
    // update makes.
    const auto root = FileItem::createTreeForPath(Root, 1);
    ASSERT_TRUE(root);
    const auto kept = root->getChildrenWithName(QStringLiteral("keep.txt"));
    const auto listener = std::make_shared<RecordingListener>();
    root->setListener(listener);

    ASSERT_TRUE(files().removeItemAtPath(Root + "/gone.txt"));
    ASSERT_TRUE(writeFile(Root + "/New/a.txt", "a"));
    ASSERT_TRUE(writeFile(Root + "/New/b.txt", "b"));
    // The disk now differs from the tree by one file gone and one folder added with two files in
    // it, which makes four announcements.
    root->updateContentOfDir();

    ASSERT_EQ(listener->journal.size(), 4);
    EXPECT_EQ(listener->journal[0], QStringLiteral("-tree/gone.txt"));
    // The folder is announced before its content, so a listener already knows the parent when a
    // child arrives. The files inside are announced although the root was built with depth 1.
    EXPECT_EQ(listener->journal[1], QStringLiteral("+tree/New"));
    EXPECT_EQ(QStringList(listener->journal.mid(2)), (QStringList { "+New/a.txt", "+New/b.txt" }));
    EXPECT_EQ(childNames(root), (QStringList { "New", "keep.txt" }));
    // The same node must survive the update, because others may hold a pointer to it, as this test
    // does.
    EXPECT_EQ(root->getChildrenWithName(QStringLiteral("keep.txt")), kept); // kept, not rebuilt
    EXPECT_EQ(root->getChildrenWithName(QStringLiteral("New"))->buildFullPath(), Root + "/New");

    // Nothing changed: nothing is told.
    listener->journal.clear();
    // Compares with the children as the first update left them. Had that update announced changes
    // without storing them, they would be told again here.
    root->updateContentOfDir();
    EXPECT_TRUE(listener->journal.isEmpty());
}

TEST(FileItemTest, UpdateContentOfDirDoesNothingWhenTheFolderCannotBeListed)
{
    ASSERT_TRUE(writeFile(Root + "/child.txt", "c"));
    const auto root = FileItem::createTreeForPath(Root);
    ASSERT_TRUE(root);
    const auto listener = std::make_shared<RecordingListener>();
    root->setListener(listener);
    // The folder itself is gone, so it cannot be listed. If that were taken for an empty listing,
    // "child.txt" would be announced as removed and dropped from the tree.
    ASSERT_TRUE(files().removeItemAtPath(Root));
    root->updateContentOfDir();
    EXPECT_TRUE(listener->journal.isEmpty());
    EXPECT_EQ(childNames(root), QStringList { "child.txt" });

    // Not a folder: nothing happens either.
    ASSERT_TRUE(writeFile("/tmp/plain.txt", "p"));
    const auto plain = FileItem::createTreeForPath(QStringLiteral("/tmp/plain.txt"));
    ASSERT_TRUE(plain);
    plain->updateContentOfDir();
    // The update must not give a plain file an empty children map, which would make it look like a
    // folder that had been entered.
    EXPECT_FALSE(plain->getChildren().has_value());
}

TEST(FileItemTest, AChildKeptAfterItsRootIsReleasedLosesItsParent)
{
    ASSERT_TRUE(writeFile(Root + "/a/b.txt", "b"));
    std::shared_ptr<FileItem> a;
    std::shared_ptr<FileItem> b;
    {
        // This pointer is the only one the test holds to the root, so the root is released at the
        // end of the block while "a" and "b" live on.
        const auto root = FileItem::createTreeForPath(Root);
        ASSERT_TRUE(root);
        a = root->getChildrenWithName(QStringLiteral("a"));
        ASSERT_TRUE(a);
        b = a->getChildrenWithName(QStringLiteral("b.txt"));
        EXPECT_EQ(a->buildFullPath(), Root + "/a"); // built while the root lives: kept
    }
    // A child's link to its parent does not keep the parent alive. Once the root is gone the
    // answer is null, so code that walks upwards has to expect it.
    EXPECT_FALSE(a->getParent());
    EXPECT_EQ(a->buildFullPath(), Root + "/a");
    // This path is asked for the first time here. It can still be put together from the name
    // "b.txt" and the path that "a" kept.
    EXPECT_EQ(b->buildFullPath(), Root + "/a/b.txt"); // its parent still lives
}

TEST(FileItemTest, RootNamesFollowTheLastPathComponent)
{
    ASSERT_TRUE(writeFile(Root + "/x.txt", "x"));
    // A trailing "/" does not count as an empty last component. The path "/" has no other
    // component, so there the name is the slash itself.
    EXPECT_EQ(FileItem::createTreeForPath(Root + "/", 0)->getNameWithExt(), QStringLiteral("tree"));
    EXPECT_EQ(FileItem::createTreeForPath(QStringLiteral("/"), 0)->getNameWithExt(), QStringLiteral("/"));
    // Children of "/" get one "/" between folder and name.
    const auto top = FileItem::createTreeForPath(QStringLiteral("/"), 1);
    ASSERT_TRUE(top);
    const auto applications = top->getChildrenWithName(QStringLiteral("Applications"));
    ASSERT_TRUE(applications);
    // Joining folder and name with a "/" in every case would give "//Applications" here.
    EXPECT_EQ(applications->buildFullPath(), QStringLiteral("/Applications"));
}

} // namespace

namespace {

// A reader that has no use for plain files below the root's own entries.
class FoldersBelowTheTop : public FileTreeReading {
public:
    // Level 1 holds the root's own entries. In a tree over Root, the files beside "Vendor" are
    // therefore wanted, and those inside it, at level 2, are not.
    bool usesPlainFilesAt(int32_t level) const override { return level <= 1; }
    // Lets the reader refuse no folder, so just the depth and the package rule stop the tree.
    bool readsEntriesOf(const FileItem&, int32_t) const override { return true; }
};

// The entry of a reader's tree of that depth over Root at the names below it.
std::shared_ptr<FileItem> entryOfReadersTree(const FileTreeReading& reading, int32_t deep, const QStringList& names)
{
    // Builds a new tree on each call, so the answer shows the disk as it is now, together with
    // whatever listings were kept. The walk gives null as soon as a name is missing. The root is
    // released on return, so the caller holds the entry without its parents.
    std::shared_ptr<FileItem> item = FileItem::createTreeForPath(Root, deep, reading);
    for (const QString& name : names)
        item = item ? item->getChildrenWithName(name) : nullptr;
    return item;
}

} // namespace

TEST(FileItemTest, AReadersTreeSeesEveryChangeOfAFolderItListedBefore)
{
    // Kept listings outlive the trees that caused them, so one left by an earlier test over the
    // same paths could decide the result here.
    FolderListings::clear();
    const QString vendor = Root + QStringLiteral("/Vendor");
    makeFolder(vendor + QStringLiteral("/Product"));
    writeFile(vendor + QStringLiteral("/old.log"), "x");
    writeFile(vendor + QStringLiteral("/gone.log"), "x");
    // At rest: what is listed now is kept for the next trees.
    sleep(3);
    const FoldersBelowTheTop reading;
    // Depth 2 lists Root and "Vendor". This leaves a kept listing of "Vendor" without its plain
    // files, the state that the rest of the test works against.
    const auto first = FileItem::createTreeForPath(Root, 2, reading);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(childNames(first->getChildrenWithName(QStringLiteral("Vendor"))), QStringList { "Product" });
    // A tree without the reader has every entry, not the reader's listing.
    EXPECT_EQ(childNames(FileItem::createTreeForPath(Root, 2)->getChildrenWithName(QStringLiteral("Vendor"))),
        (QStringList { "Product", "gone.log", "old.log" }));

    // An entry added, one removed and a file become a folder: each shows at
    // once, in both kinds of tree.
    makeFolder(vendor + QStringLiteral("/Added"));
    ASSERT_TRUE(files().removeItemAtPath(vendor + QStringLiteral("/gone.log")));
    ASSERT_TRUE(files().removeItemAtPath(vendor + QStringLiteral("/old.log")));
    // The hardest change of the three: the name stays the same, but the reader's listing had
    // dropped "old.log" as a plain file, and now it has to appear as a folder.
    makeFolder(vendor + QStringLiteral("/old.log"));
    // There is no wait between the changes and this tree, so the kept listing must be recognised
    // as outdated at once.
    const auto second = FileItem::createTreeForPath(Root, 2, reading);
    EXPECT_EQ(childNames(second->getChildrenWithName(QStringLiteral("Vendor"))),
        (QStringList { "Added", "Product", "old.log" }));
    EXPECT_TRUE(
        second->getChildrenWithName(QStringLiteral("Vendor"))->getChildrenWithName(QStringLiteral("old.log"))->isDir());
    EXPECT_EQ(childNames(FileItem::createTreeForPath(Root, 2)->getChildrenWithName(QStringLiteral("Vendor"))),
        (QStringList { "Added", "Product", "old.log" }));
    // And a rename in a folder at rest again.
    sleep(3);
    // The tree is thrown away; it is built only so that the listing of the folder at rest is kept
    // before the rename.
    FileItem::createTreeForPath(Root, 2, reading);
    // A rename leaves the number of entries at three, so a check by count alone would miss it.
    ASSERT_EQ(rename(QFile::encodeName(vendor + QStringLiteral("/Added")).constData(),
                  QFile::encodeName(vendor + QStringLiteral("/Renamed")).constData()),
        0);
    EXPECT_EQ(childNames(FileItem::createTreeForPath(Root, 2, reading)->getChildrenWithName(QStringLiteral("Vendor"))),
        (QStringList { "Product", "Renamed", "old.log" }));
}

TEST(FileItemTest, AReadersTreeSeesThePackageMarkOfAFolderItListedBefore)
{
    FolderListings::clear();
    const QString product = Root + QStringLiteral("/Vendor/Product");
    makeFolder(product + QStringLiteral("/Data"));
    const FoldersBelowTheTop reading;
    // Depth 3 reaches the entries of "Product", so whether it was entered shows in its children.
    // Each call builds a new tree.
    const auto productIn = [&reading] { return entryOfReadersTree(reading, 3, { "Vendor", "Product" }); };
    // At rest: its listing is kept, and a tree of the reader shows it as a
    // folder it enters.
    sleep(3);
    ASSERT_FALSE(productIn()->isPackage());
    EXPECT_EQ(childNames(productIn()), QStringList { "Data" });

    // Marked, it is a package at once, which no tree enters; the same once
    // at rest again, and a folder again once the mark is gone.
    ASSERT_TRUE(Platform::FilePackages::setPackageMark(product, true).isNull());
    // The mark changes "Product" itself and none of the names in "Vendor" or "Product", so
    // comparing names would not reveal it.
    EXPECT_TRUE(productIn()->isPackage());
    // A package that was not entered gives no children at all here, unlike an entered folder
    // without entries.
    EXPECT_FALSE(productIn()->childrenInNameOrder());
    sleep(3);
    // The result is dropped: this tree is built so that the marked state, now at rest, can be kept
    // and the next call has to work with it.
    productIn();
    EXPECT_TRUE(productIn()->isPackage());
    ASSERT_TRUE(Platform::FilePackages::setPackageMark(product, false).isNull());
    EXPECT_FALSE(productIn()->isPackage());
    EXPECT_EQ(childNames(productIn()), QStringList { "Data" });
}

TEST(FileItemTest, AFolderAtTheEdgeOfAReadersTreeToldNoBundleUntilItChanges)
{
    // The state under test is whether a pass over the folder has been kept, so passes kept by
    // earlier tests must go first.
    Platform::BundleFolderNames::clear();
    const QString tool = Root + QStringLiteral("/Vendor/Tool");
    makeFolder(tool + QStringLiteral("/Logs"));
    const FoldersBelowTheTop reading;
    // Depth 2: the tool's folder is at the edge, never listed by the tree.
    const auto toolIn = [&reading] { return entryOfReadersTree(reading, 2, { "Vendor", "Tool" }); };
    sleep(3);
    // There are three answers: yes, no, and not known. Building the tree and asking do not look
    // into the folder, so without a kept pass the answer is not known.
    EXPECT_EQ(toolIn()->holdsBundleMark(), std::nullopt);
    // Once a pass over it is kept (as asking whether it is a bundle makes
    // one), trees know it holds no bundle's entries.
    ASSERT_TRUE(Platform::BundleFolderNames::entriesOf(tool));
    EXPECT_EQ(toolIn()->holdsBundleMark(), std::optional<bool>(false));
    EXPECT_FALSE(toolIn()->isPackage());

    // Until it changes: a bundle's entries added, it is asked again.
    makeFolder(tool + QStringLiteral("/Contents"));
    // Both "yes" and "not known" are acceptable right after the change; only the earlier "no"
    // would be wrong, since a caller could then take a bundle for an ordinary folder.
    EXPECT_NE(toolIn()->holdsBundleMark(), std::optional<bool>(false));
    // The folder has just changed, so it has to come to rest again before a new pass over it can
    // be kept.
    sleep(3);
    ASSERT_TRUE(Platform::BundleFolderNames::entriesOf(tool));
    // The new "Contents" folder is what turns the answer from no to yes; "Logs" alone did not.
    EXPECT_EQ(toolIn()->holdsBundleMark(), std::optional<bool>(true));
    // And its package mark shows at once.
    ASSERT_TRUE(Platform::FilePackages::setPackageMark(tool, true).isNull());
    EXPECT_TRUE(toolIn()->isPackage());
}

TEST(FileItemTest, AListingWithoutPlainFilesKeepsEveryOtherEntryAndThoseThatTellABundle)
{
    using Kind = Platform::ListedEntry::Kind;
    const QString folder = Root + QStringLiteral("/Vendor/Listed");
    makeFolder(folder + QStringLiteral("/Sub"));
    // Plain files named like a bundle's entries in any case, or by letters
    // that fold to theirs, and others that only look like them.
    for (const char* name : { "a.log", "Contents", "contents", "info.PLIST", "Content\u017f", "Contents.bak",
             "Info.plis", "\xef\xbd\x83ontents", "Info.plist\xff" })
        writeFile(folder + QLatin1Char('/') + QString::fromUtf8(name), "x");
    // The link and the folder "Sub" are neither plain files nor of the kind Other, so they must be
    // kept whatever their names are.
    ASSERT_TRUE(files().createSymbolicLinkAtPath(folder + QStringLiteral("/link"), folder + QStringLiteral("/Sub")));
    // A pipe has the kind Other and is dropped along with the plain files unless its name tells a
    // bundle.
    ASSERT_EQ(mkfifo(QFile::encodeName(folder + QStringLiteral("/pipe")).constData(), 0600), 0);

    // What the whole listing keeps once its plain files are dropped.
    const FolderListings::Listing whole = FolderListings::listingOf(folder, true);
    QStringList expected;
    for (const Platform::ListedEntry& entry : *whole.entries) {
        // "Sub" and "link" pass by their kind, "contents" and "info.PLIST" by their names, while
        // "a.log" and "pipe" fail both conditions.
        if ((entry.kind != Kind::File && entry.kind != Kind::Other) || FolderListings::tellsBundle(entry.name))
            expected << entry.name;
    }
    const FolderListings::Listing withoutPlainFiles = FolderListings::listingOf(folder, false);
    QStringList kept;
    for (const Platform::ListedEntry& entry : *withoutPlainFiles.entries)
        kept << entry.name;
    // Comparing the lists as they are, without sorting, also requires the shorter listing to keep
    // the order of the whole one.
    EXPECT_EQ(kept, expected);
    EXPECT_TRUE(kept.contains(QStringLiteral("Sub")) && kept.contains(QStringLiteral("link")));
    // The expected list was made with tellsBundle itself, so an error there could go unnoticed in
    // both lists. These fixed names check the rule independently.
    EXPECT_TRUE(kept.contains(QStringLiteral("contents")) && kept.contains(QStringLiteral("info.PLIST")));
    EXPECT_FALSE(kept.contains(QStringLiteral("pipe")) || kept.contains(QStringLiteral("a.log")));
}

} // namespace FileItemTestFile
