/*
 * Checks what is remembered about a file item: a size that is set once and announced, counts that
 * include the item itself, and dates that are read on demand and then kept. These tests write real
 * files first and build their items from them. The remaining tests work on paths and URLs alone:
 * SimpleFileTree stores entries against shared parent URLs and supplies the sub-items that feed
 * the counts, and FileItemStateFootPrint compares an earlier path with the current one.
 */
#include "Core/FileItem.h"
#include "Core/FileItemData.h"
#include "Core/FileItemSizeCalculationListener.h"
#include "Core/FileItemStateFootPrint.h"
#include "Core/SimpleFileTree.h"
#include "Core/SimpleFileTreeItem.h"
#include "Platform/Foundation/FileManager.h"

#include "Platform/PlatformTestUtil.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QUrl>

#include <memory>

namespace FileItemDataTestFile {

namespace {

using PlatformTestUtil::writeFile;

// Counts the calls instead of setting a flag, so a second announcement would show.
class CountingSizeListener : public FileItemSizeCalculationListener {
public:
    void onFileItemSizeCalculated() override { ++calls; }
    int calls = 0;
};

TEST(FileItemDataTest, SizeIsSetOnceAndTellsTheListenerOnce)
{
    ASSERT_TRUE(writeFile("/tmp/data/file.txt", "f"));
    const auto item = FileItem::createTreeForPath(QStringLiteral("/tmp/data/file.txt"));
    ASSERT_TRUE(item);
    const auto data = item->getData();
    EXPECT_EQ(item->getData(), data); // created once, then kept
    EXPECT_EQ(data->getFileItem(), item);
    const auto listener = std::make_shared<CountingSizeListener>();
    data->setListener(listener);

    // Until a size arrives, the data reports both that it needs one and that it is being
    // calculated, although the test has started no calculation. getSize then returns the
    // NotCalculatedSize marker, which must not be taken for a number of bytes.
    EXPECT_TRUE(data->isNeedCalculateSize());
    EXPECT_TRUE(data->isSizeCalculating());
    EXPECT_EQ(data->getSize(), FileItemData::NotCalculatedSize);
    data->onSizeCalculated(4096);
    // The second size is dropped: 4096 stays, and the listener's count stays at 1.
    data->onSizeCalculated(8192);
    EXPECT_EQ(data->getSize(), 4096u);
    EXPECT_FALSE(data->isNeedCalculateSize());
    EXPECT_EQ(listener->calls, 1);

    // Zero is a size like any other.
    const auto other = FileItem::createTreeForPath(QStringLiteral("/tmp/data"));
    // If zero were taken for "no size yet", an empty item would go on asking to be calculated.
    other->getData()->onSizeCalculated(0);
    EXPECT_FALSE(other->getData()->isNeedCalculateSize());
}

TEST(FileItemDataTest, CountsIncludeTheItemAndItsSubItems)
{
    ASSERT_TRUE(writeFile("/tmp/data/file.txt", "f"));
    ASSERT_TRUE(writeFile("/Applications/Tool.app/Contents/Info.plist", "<plist/>"));
    const auto file = FileItem::createTreeForPath(QStringLiteral("/tmp/data/file.txt"));
    const auto folder = FileItem::createTreeForPath(QStringLiteral("/tmp/data"));
    const auto package = FileItem::createTreeForPath(QStringLiteral("/Applications/Tool.app"));
    ASSERT_TRUE(file && folder && package);

    EXPECT_EQ(file->getData()->countOfFiles(), 1);
    EXPECT_EQ(file->getData()->countOfFolders(), 0);
    package->getData()->onSizeCalculated(100);
    // The package counts as one folder. Its Info.plist is not counted, because no sub-items were
    // set on it.
    EXPECT_EQ(package->getData()->countOfFolders(), 1);
    EXPECT_EQ(package->getData()->countOfFiles(), 0);

    auto tree = std::make_shared<SimpleFileTree>();
    tree->addItemWithURL(QUrl::fromLocalFile("/tmp/data/file.txt"), false, false);
    tree->addItemWithURL(QUrl::fromLocalFile("/tmp/data/sub"), true, false);
    tree->addItemWithURL(QUrl::fromLocalFile("/tmp/data/sub/link"), false, true);
    folder->getData()->setSubItems(tree);
    EXPECT_EQ(folder->getData()->subItems(), tree);
    // The folder itself and "sub" make 2 folders; "file.txt" and the alias "link" make 2 files.
    EXPECT_EQ(folder->getData()->countOfFolders(), 2);
    EXPECT_EQ(folder->getData()->countOfFiles(), 2);
}

TEST(FileItemDataTest, DatesAreReadFromTheFileAndKept)
{
    ASSERT_TRUE(writeFile("/tmp/data/file.txt", "f"));
    const auto item = FileItem::createTreeForPath(QStringLiteral("/tmp/data/file.txt"));
    ASSERT_TRUE(item);
    const auto data = item->getData();
    // Both dates must be asked for while the file exists, since the checks after its removal rest
    // on these first answers.
    const QDateTime created = data->getCreationDate();
    const QDateTime used = data->getLastAccessDate();
    ASSERT_TRUE(created.isValid());
    ASSERT_TRUE(used.isValid());
    // The file was written moments ago, so its date must lie within two minutes of now. The
    // absolute value also accepts a file time slightly ahead of the clock.
    EXPECT_LE(qAbs(created.secsTo(QDateTime::currentDateTimeUtc())), 120);

    // Once found, a date no longer depends on the file.
    ASSERT_TRUE(Platform::FileManager::defaultManager().removeItemAtPath(QStringLiteral("/tmp/data/file.txt")));
    EXPECT_EQ(data->getCreationDate(), created);
    EXPECT_EQ(data->getLastAccessDate(), used);
}

TEST(FileItemDataTest, DatesOfAMissingFileAreAskedAgainUntilFound)
{
    ASSERT_TRUE(writeFile("/tmp/data/later.txt", "l"));
    const auto item = FileItem::createTreeForPath(QStringLiteral("/tmp/data/later.txt"));
    ASSERT_TRUE(item);
    // The item has to be created while the file exists, because a missing path gives no item.
    // Removing the file before the first question makes that question fail.
    ASSERT_TRUE(Platform::FileManager::defaultManager().removeItemAtPath(QStringLiteral("/tmp/data/later.txt")));
    const auto data = item->getData();
    EXPECT_FALSE(data->getCreationDate().isValid());
    ASSERT_TRUE(writeFile("/tmp/data/later.txt", "again"));
    // An invalid date is not kept as the answer: the same data object looks again and finds the
    // new file.
    EXPECT_TRUE(data->getCreationDate().isValid());
}

TEST(SimpleFileTreeTest, EntriesOfOneFolderShareTheirParentURL)
{
    SimpleFileTree tree;
    tree.addItemWithURL(QUrl::fromLocalFile("/tmp/a/one"), false, false);
    tree.addItemWithURL(QUrl::fromLocalFile("/tmp/a/two"), false, false);
    tree.addItemWithURL(QUrl::fromLocalFile("/tmp/a/sub/"), true, false); // a folder URL ends with "/"
    tree.addItemWithURL(QUrl::fromLocalFile("/tmp/b/three"), false, false);
    ASSERT_EQ(tree.countOfItems(), 4);

    const auto one = tree.itemAtIndex(0);
    const auto two = tree.itemAtIndex(1);
    const auto sub = tree.itemAtIndex(2);
    const auto three = tree.itemAtIndex(3);
    EXPECT_EQ(one->fileName(), QStringLiteral("one"));
    EXPECT_EQ(sub->name(), QStringLiteral("sub"));
    EXPECT_TRUE(sub->isDir());
    EXPECT_EQ(one->parentURL(), two->parentURL());
    // The trailing "/" is left out of account when the URL is split: "/tmp/a/sub/" gives the name
    // "sub" and the same parent as "/tmp/a/one". Taken literally, the folder would become its own
    // parent and its name would be empty.
    EXPECT_EQ(one->parentURL(), sub->parentURL());
    // The lookup goes by the folder of the URL, so it succeeds for "/tmp/a/other", which was never
    // added.
    EXPECT_EQ(tree.cachedParentOf(QUrl::fromLocalFile("/tmp/a/other")), one->parentURL());
    EXPECT_NE(three->parentURL(), one->parentURL());

    EXPECT_EQ(one->buildURL(), QUrl::fromLocalFile("/tmp/a/one"));
    // The rebuilt URL has no trailing "/", although the folder was added with one.
    EXPECT_EQ(sub->buildURL(), QUrl::fromLocalFile("/tmp/a/sub"));
    EXPECT_EQ(three->buildURL().toLocalFile(), QStringLiteral("/tmp/b/three"));
    EXPECT_EQ(tree.countOfFolders(), 1);
    EXPECT_EQ(tree.countOfFiles(), 3);
}

TEST(SimpleFileTreeTest, CountsAndIndexBounds)
{
    SimpleFileTree tree;
    // A null item is ignored, so the three calls of addItem leave two items.
    tree.addItem(nullptr);
    const QUrl parent = QUrl::fromLocalFile("/tmp/x/");
    // The first flag marks a folder, the second an alias; the two are independent, as the next
    // item sets both.
    tree.addItem(std::make_shared<SimpleFileTreeItem>(false, true, QStringLiteral("alias"), parent));
    tree.addItem(std::make_shared<SimpleFileTreeItem>(true, true, QStringLiteral("aliasFolder"), parent));
    EXPECT_EQ(tree.countOfItems(), 2);
    EXPECT_EQ(tree.countOfFiles(), 1); // an alias is a file...
    EXPECT_EQ(tree.countOfFolders(), 1); // ...unless marked as a folder
    // With two items the valid indexes are 0 and 1, so 2 is the first one past the end. Outside
    // the range the answer is a null pointer.
    for (const int64_t index : { int64_t(-1), int64_t(2), int64_t(100) })
        EXPECT_FALSE(tree.itemAtIndex(index)) << index;
    EXPECT_TRUE(tree.itemAtIndex(1)->isAlias());
}

TEST(FileItemStateFootPrintTest, TellsRemovedMovedOrUnchanged)
{
    struct Case {
        const char* what;
        QString currentPath;
        bool isRemoved;
        bool isMoved;
        // The path changedFilePath must give: the new path after a move, otherwise a null string.
        QString changed;
    };
    const QString source = QStringLiteral("/Applications/Tool.app");
    const QString trashed = QStringLiteral("/Users/someone/.Trash/Tool.app");
    const Case cases[] = {
        { "gone", QString(), true, false, QString() },
        { "in place", source, false, false, QString() },
        { "moved", trashed, false, true, trashed },
    };
    for (const Case& current : cases) {
        SCOPED_TRACE(current.what);
        // A null current path means removed, an equal path means unchanged, and a different path
        // means moved, so no case is both removed and moved.
        const FileItemStateFootPrint footprint(source, current.currentPath);
        EXPECT_EQ(footprint.isRemoved(), current.isRemoved);
        EXPECT_EQ(footprint.isMoved(), current.isMoved);
        EXPECT_EQ(footprint.changedFilePath(), current.changed);
        // QString treats a null and an empty string as equal, so the comparison above cannot tell
        // them apart.
        EXPECT_EQ(footprint.changedFilePath().isNull(), current.changed.isNull());
    }
}

} // namespace

} // namespace FileItemDataTestFile
