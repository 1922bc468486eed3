// A file a list refuses because it already holds the folder above it leaves
// a mark on the file's domain node, for the diagnostic report.
#include "Core/PathsGenerator.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleTreeNode.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/RootTreeNode.h"
#include "Model/AppDependenciesSearch/DomainBundleIdentifier.h"
#include "RelatedFilesTestDoubles.h"

#include <gtest/gtest.h>

namespace RefusedFileReportMarkTestFile {

using namespace RelatedFilesTest;

// The folder goes into the list first, then a file below it, which has to be refused and leave one
// mark. A second file outside the folder shows that the mark comes from the refusal and not from
// adding.
TEST(RefusedFileReportMarkTest, TheRefusedFilesNodeNamesTheHeldFolder)
{
    const QString root = PathsGenerator::GetInstance().buildUserLibraryDirectory() + "/Caches/com.northwind.ledger";
    // Makes the caches folder as well as Data inside it. Without this, itemAt(root) would find
    // nothing at the path and write a plain file there.
    makeFolder(root + "/Data");
    const auto app = TestApp::make("bi:com.northwind.ledger");
    const auto tree = RootTreeNode::initWithParent(nullptr, nullptr);
    const auto node = BundleTreeNode::GetTreeWithDomainIdentifier(
        DomainBundleIdentifier::initWithBundleId(QStringLiteral("com.northwind.ledger")), tree, true);
    ASSERT_NE(node, nullptr);

    // The order matters: the list must already hold the folder when the file inside it arrives.
    ASSERT_TRUE(app->list()->addDependencyItem(itemAt(root), QStringLiteral("Caches")));
    const auto inside = itemAt(root + "/Data/cache.db");
    // The mark lands on the node the file belongs to, so the file has to be attached to it before
    // the list sees it.
    inside->getDepFileItem()->addToBundleTreeNode(node, SEPARATOR_TYPE_FULL_DOMAIN);
    ASSERT_EQ(inside->getDepFileItem()->getCurrentBundleTree(), node);

    EXPECT_FALSE(app->list()->addDependencyItem(inside, QStringLiteral("Caches")));
    ASSERT_TRUE(node->reportMarks().has_value());
    // Both %1 are replaced by the same root, so the text names the file's full path and then the
    // folder that was already held.
    EXPECT_EQ(*node->reportMarks(),
        QStringList { QStringLiteral("file at path %1/Data/cache.db was removed due to parent folder: %1").arg(root) });

    // An accepted file leaves no mark.
    const auto other = itemAt(PathsGenerator::GetInstance().buildUserLibraryDirectory() + "/Logs/ledger.log");
    other->getDepFileItem()->addToBundleTreeNode(node, SEPARATOR_TYPE_FULL_DOMAIN);
    EXPECT_TRUE(app->list()->addDependencyItem(other, QStringLiteral("Logs")));
    // Still the one mark from the refused file, although this file hangs on the same node.
    EXPECT_EQ(node->reportMarks()->size(), 1);
}

// A folder that arrives after files inside it drops them, and every dropped
// file leaves the mark naming that folder; a bundle kept in the binaries
// group leaves none.
TEST(RefusedFileReportMarkTest, EveryFileDroppedForANewFolderIsMarked)
{
    // Everything below lives under this one folder: four plain files, three directly in it and one
    // in Logs, and a bundle. The folder itself is added last.
    const QString root = PathsGenerator::GetInstance().buildUserLibraryDirectory() + "/Application Support/Quillpad";
    const QString bundlePath = root + "/Helper.app";
    makeFolder(bundlePath);
    const auto app = TestApp::make("bi:com.quillpad.editor");
    const auto tree = RootTreeNode::initWithParent(nullptr, nullptr);
    const auto node = BundleTreeNode::GetTreeWithDomainIdentifier(
        DomainBundleIdentifier::initWithBundleId(QStringLiteral("com.quillpad.editor")), tree, true);
    ASSERT_NE(node, nullptr);

    const QStringList dropped { root + "/1", root + "/2", root + "/3", root + "/Logs/4" };
    // An ASSERT in a lambda leaves only the lambda, so the test goes on after a failed placement;
    // the path is printed to show which one it was.
    const auto place = [&](const std::shared_ptr<AppDependencyItem>& item, const QString& group) {
        item->getDepFileItem()->addToBundleTreeNode(node, SEPARATOR_TYPE_FULL_DOMAIN);
        ASSERT_TRUE(app->list()->addDependencyItem(item, group)) << item->getPath().toStdString();
    };
    // Indices 0 to 2 go to Caches and index 3, the file in Logs, goes to Logs, so the later drop
    // has to reach across more than one group.
    for (int i = 0; i < dropped.size(); ++i)
        place(itemAt(dropped[i]), i < 3 ? QStringLiteral("Caches") : QStringLiteral("Logs"));
    // Passes group type 0 where the plain files take the default of 8.
    place(itemAt(bundlePath, 0), QStringLiteral("Executables"));
    // Adding files that lie side by side marks nothing, so the marks checked below can only come
    // from the folder's arrival.
    EXPECT_FALSE(node->reportMarks().has_value());

    place(itemAt(root), QStringLiteral("Application Support"));
    ASSERT_TRUE(node->reportMarks().has_value());
    QStringList expected;
    for (const QString& path : dropped)
        expected << QStringLiteral("file at path %1 was removed due to parent folder: %2").arg(path, root);
    // Both lists are sorted because the order in which the files are dropped is not part of what
    // is tested.
    QStringList marks = *node->reportMarks();
    marks.sort();
    expected.sort();
    EXPECT_EQ(marks, expected);
    // Five items were placed and four dropped, which leaves the bundle, and the folder makes two.
    EXPECT_EQ(app->list()->getTotalCountOfDependencies(), 2);
}

} // namespace RefusedFileReportMarkTestFile
