// Reading a reader's tree ahead, as the search rules' walks have it done on
// threads of their own: what it reads is what the tree lists, the tree is
// the same with it as without, and folders at rest stop it.

#include "Core/FileItem.h"
#include "Core/FileTreeReading.h"
#include "Core/FolderListings.h"
#include "Model/KnowledgeBase/SystemSkipList.h"
#include "Platform/Foundation/BundleFolderNames.h"
#include "Platform/Foundation/FileManager.h"
#include "Platform/Workspace/FilePackages.h"

#include "Platform/PlatformTestUtil.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <unistd.h>

namespace FolderReadAheadTestFile {

namespace {

using PlatformTestUtil::writeFile;

const QString Root = QStringLiteral("/tmp/ahead");
constexpr int32_t Depth = 3;

void makeFolder(const QString& path)
{
    ASSERT_TRUE(Platform::FileManager::defaultManager().createDirectoryAtPath(path, true));
}

// A reader as a search rule is: plain files only among the root's entries,
// and folders named "Closed" not gone into.
class ReaderLikeARule : public FileTreeReading {
public:
    bool usesPlainFilesAt(int32_t level) const override { return level <= 1; }
    bool readsEntriesOf(const FileItem& folder, int32_t) const override
    {
        return folder.getNameWithExt() != QLatin1String("Closed");
    }
};

// A folder the tree lists, one at its edge, one it does not go into, a
// package by name and one by mark, a skipped folder and a link.
void buildFolders()
{
    makeFolder(Root + QStringLiteral("/Vendor/Product/Data"));
    ASSERT_TRUE(writeFile(Root + QStringLiteral("/Vendor/Product/notes.txt"), "x"));
    makeFolder(Root + QStringLiteral("/Vendor/Closed/Inner"));
    makeFolder(Root + QStringLiteral("/Vendor/Tool.app/Contents"));
    makeFolder(Root + QStringLiteral("/Vendor/Marked/Inside"));
    ASSERT_TRUE(Platform::FilePackages::setPackageMark(Root + QStringLiteral("/Vendor/Marked"), true).isNull());
    makeFolder(Root + QStringLiteral("/Vendor/Skipped/Below"));
    SystemSkipList::shared().addPath(Root + QStringLiteral("/Vendor/Skipped"));
    makeFolder(Root + QStringLiteral("/Deep/a/b/c/d"));
    ASSERT_TRUE(writeFile(Root + QStringLiteral("/top.log"), "x"));
    ASSERT_EQ(symlink(QFile::encodeName(Root + QStringLiteral("/Deep")).constData(),
                  QFile::encodeName(Root + QStringLiteral("/Linked")).constData()),
        0);
}

void forgetEverythingRead()
{
    FolderListings::clear();
    Platform::BundleFolderNames::clear();
}

// Reads the tree ahead on this thread; the folders handed on, below the root.
QStringList readAhead(
    std::chrono::steady_clock::time_point since, const QString& from = Root, int32_t deep = Depth, int32_t level = 0)
{
    const ReaderLikeARule reading;
    QStringList handedOn;
    std::function<void(FileItem::ListedFolder)> goOn = [&](FileItem::ListedFolder folder) {
        handedOn << folder.path.mid(Root.size() + 1);
        FileItem::readFolderAhead(folder, reading, since, goOn);
    };
    FileItem::readFolderAhead({ from, deep, level }, reading, since, goOn);
    handedOn.sort();
    return handedOn;
}

// Every node of the reader's tree, a line each: its path, kind, whether its
// entries were listed and whether a walk would take it for a bundle's
// folder (of one at the edge, from a pass over it if none is kept yet, as
// the walk's decision asks).
std::string describeTree()
{
    const ReaderLikeARule reading;
    QStringList lines;
    std::function<void(const std::shared_ptr<FileItem>&)> describe = [&](const std::shared_ptr<FileItem>& item) {
        const QString path = item->buildFullPath();
        std::optional<bool> bundleMark = item->holdsBundleMark();
        if (!bundleMark && item->isDir() && !item->isPackage()) {
            const std::optional<QStringList> names = Platform::BundleFolderNames::entriesOf(path);
            bundleMark = names && std::any_of(names->cbegin(), names->cend(), FolderListings::tellsBundle);
        }
        lines << path + (item->isDir() ? " folder" : "") + (item->isPackage() ? " package" : "")
                + (item->isSymLink() ? " link" : "") + (item->childrenInNameOrder() ? " listed" : "")
                + (bundleMark ? (*bundleMark ? " bundle entries" : " no bundle entries") : "");
        if (const FileItem::ChildList* children = item->childrenInNameOrder()) {
            for (const std::shared_ptr<FileItem>& child : *children)
                describe(child);
        }
    };
    if (const std::shared_ptr<FileItem> root = FileItem::createTreeForPath(Root, Depth, reading))
        describe(root);
    return lines.join(QLatin1Char('\n')).toStdString() + "\n";
}

} // namespace

TEST(FolderReadAheadTest, ReadingAheadListsWhatTheTreeListsAndStopsAtFoldersAtRest)
{
    buildFolders();
    sleep(3);
    forgetEverythingRead();
    const QString closed = Root + QStringLiteral("/Vendor/Closed");
    ASSERT_FALSE(Platform::BundleFolderNames::packageMarkOf(closed).entries);
    forgetEverythingRead();

    // The folders the tree lists, the marked one too (its listing tells the
    // mark); not those at its edge or the folders it does not go into, the
    // package, the skipped folder or the link.
    EXPECT_EQ(readAhead(std::chrono::steady_clock::now()),
        (QStringList { "Deep", "Deep/a", "Vendor", "Vendor/Marked", "Vendor/Product" }));
    // A folder at the edge had a pass made over it, which tells the tree it
    // holds no bundle's entries.
    EXPECT_TRUE(Platform::BundleFolderNames::packageMarkOf(closed).entries);
    const std::shared_ptr<FileItem> tree = FileItem::createTreeForPath(Root, Depth, ReaderLikeARule());
    ASSERT_TRUE(tree && tree->getChildrenWithName(QStringLiteral("Vendor")));
    const std::shared_ptr<FileItem> closedItem
        = tree->getChildrenWithName(QStringLiteral("Vendor"))->getChildrenWithName(QStringLiteral("Closed"));
    ASSERT_TRUE(closedItem);
    EXPECT_EQ(closedItem->holdsBundleMark(), std::optional<bool>(false));

    // Read again, at rest: nothing below the root, whose listing is kept.
    const auto rescan = std::chrono::steady_clock::now();
    EXPECT_EQ(readAhead(rescan), QStringList {});
    // A folder that changed is read again, and what it holds handed on.
    makeFolder(Root + QStringLiteral("/Vendor/Added"));
    EXPECT_EQ(readAhead(rescan, Root + QStringLiteral("/Vendor"), Depth - 1, 1),
        (QStringList { "Vendor/Added", "Vendor/Marked", "Vendor/Product" }));
}

TEST(FolderReadAheadTest, TheTreeIsTheSameWithWhatWasReadAheadAndSeesEveryChangeAfterIt)
{
    buildFolders();
    sleep(3);
    forgetEverythingRead();
    const std::string alone = describeTree();
    forgetEverythingRead();
    readAhead(std::chrono::steady_clock::now());
    EXPECT_EQ(describeTree(), alone);

    // Changed after the reading ahead: entries added, a folder renamed, a
    // mark set and one taken off, a bundle's entry at the edge.
    forgetEverythingRead();
    readAhead(std::chrono::steady_clock::now());
    makeFolder(Root + QStringLiteral("/Vendor/Product/New"));
    ASSERT_EQ(rename(QFile::encodeName(Root + QStringLiteral("/Deep/a/b")).constData(),
                  QFile::encodeName(Root + QStringLiteral("/Deep/a/bee")).constData()),
        0);
    ASSERT_TRUE(Platform::FilePackages::setPackageMark(Root + QStringLiteral("/Vendor/Product"), true).isNull());
    ASSERT_TRUE(Platform::FilePackages::setPackageMark(Root + QStringLiteral("/Vendor/Marked"), false).isNull());
    makeFolder(Root + QStringLiteral("/Vendor/Closed/Contents"));
    const std::string changed = describeTree();
    EXPECT_NE(changed, alone);
    EXPECT_NE(changed.find((Root + QStringLiteral("/Vendor/Marked folder listed")).toStdString()), std::string::npos);
    EXPECT_NE(changed.find((Root + QStringLiteral("/Vendor/Closed folder bundle entries\n")).toStdString()),
        std::string::npos);
    forgetEverythingRead();
    EXPECT_EQ(changed, describeTree());
}

} // namespace FolderReadAheadTestFile
