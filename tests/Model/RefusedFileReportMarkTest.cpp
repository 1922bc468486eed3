// A file a list refuses because it already holds the folder above it leaves
// a mark on the file's domain node, for the diagnostic report.
#include "Core/PathsGenerator.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/BundleTreeNode.h"
#include "Model/AppDependenciesSearch/DependenciesTreeSeparator/SeparationTree/RootTreeNode.h"
#include "Model/AppDependenciesSearch/DomainBundleIdentifier.h"
#include "RelatedFilesTestDoubles.h"

#include <gtest/gtest.h>

using namespace RelatedFilesTest;

TEST(RefusedFileReportMarkTest, TheRefusedFilesNodeNamesTheHeldFolder)
{
    const QString root = PathsGenerator::GetInstance().buildUserLibraryDirectory() + "/Caches/com.northwind.ledger";
    makeFolder(root + "/Data");
    const auto app = TestApp::make("bi:com.northwind.ledger");
    const auto tree = RootTreeNode::initWithParent(nullptr, nullptr);
    const auto node = BundleTreeNode::GetTreeWithDomainIdentifier(
        DomainBundleIdentifier::initWithBundleId(QStringLiteral("com.northwind.ledger")), tree, true);
    ASSERT_NE(node, nullptr);

    ASSERT_TRUE(app->list()->addDependencyItem(itemAt(root), QStringLiteral("Caches")));
    const auto inside = itemAt(root + "/Data/cache.db");
    inside->getDepFileItem()->addToBundleTreeNode(node, SEPARATOR_TYPE_FULL_DOMAIN);
    ASSERT_EQ(inside->getDepFileItem()->getCurrentBundleTree(), node);

    EXPECT_FALSE(app->list()->addDependencyItem(inside, QStringLiteral("Caches")));
    ASSERT_TRUE(node->reportMarks().has_value());
    EXPECT_EQ(*node->reportMarks(),
        QStringList { QStringLiteral("file at path %1/Data/cache.db was removed due to parent folder: %1").arg(root) });

    // An accepted file leaves no mark.
    const auto other = itemAt(PathsGenerator::GetInstance().buildUserLibraryDirectory() + "/Logs/ledger.log");
    other->getDepFileItem()->addToBundleTreeNode(node, SEPARATOR_TYPE_FULL_DOMAIN);
    EXPECT_TRUE(app->list()->addDependencyItem(other, QStringLiteral("Logs")));
    EXPECT_EQ(node->reportMarks()->size(), 1);
}
