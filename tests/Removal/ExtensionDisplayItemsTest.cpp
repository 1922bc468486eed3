// The review rows of extensions: an item with related files becomes one
// row holding the files' rows, then its own.

#include "Core/FileItem.h"
#include "Core/NSStringFileSize.h"
#include "Core/SimpleFileTree.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/Extensions/GenericExtItem.h"
#include "Model/Extensions/LoginItemExtItem.h"
#include "Model/Removal/RemoveDisplayExtensionLoginItem.h"
#include "Model/Removal/RemoveDisplayFileItem.h"
#include "Model/Removal/RemoveDisplayGroupedExtensionItem.h"
#include "Model/Removal/RemoverDisplayInfo.h"
#include "Platform/Dispatch/RunLoop.h"
#include "fixtures/SampleMac.h"

#include <gtest/gtest.h>

namespace ExtensionDisplayItemsTestFile {

namespace {

std::shared_ptr<DepFileItem> foundFile(const QString& path)
{
    return DepFileItem::initWithFileItem(FileItem::createTreeForPath(path), 8);
}

QStringList namesOfSubRows(const RemoveDisplayItem& row)
{
    QStringList names;
    for (const auto& sub : row.subItems())
        names << sub->getCachedName();
    return names;
}

} // namespace

// Checks three shapes of row in turn: an item with related files, one without, and a session login
// item with one related file. The items are created without a group, so the rows are built from
// the items alone.
TEST(ExtensionDisplayItemsTest, TheRelatedFilesComeFirstAndTheRowsSizeIsTheItemsTotalTakenOnce)
{
    SampleMac mac;
    const QString own = mac.addFile("~/Library/Screen Savers/Aurora.saver", 1000);
    const QString first = mac.addFile("~/Library/Caches/com.aurora.saver", 5000);
    const QString second = mac.addFile("~/Library/Preferences/com.aurora.saver.plist", 9000);
    const QString lone = mac.addFile("~/Library/Screen Savers/Lone.saver", 1000);
    ASSERT_TRUE(mac.build());

    const auto item = GenericExtItem::create<GenericExtItem>(nullptr, true, own);
    // The order of these two calls is the order of the first two sub rows; the item's own row
    // follows them.
    item->addDepItem(foundFile(first));
    item->addDepItem(foundFile(second));
    const auto job = RemoverDisplayInfo::init();
    item->addRepresentationToRemoveDisplayInfo(job);
    ASSERT_EQ(job->items().size(), 1u);
    const auto row = std::dynamic_pointer_cast<RemoveDisplayGroupedExtensionItem>(job->items().front());
    ASSERT_TRUE(row);
    EXPECT_EQ(row->type(), RemoveDisplayItemTypeExtension);
    EXPECT_EQ(namesOfSubRows(*row), (QStringList { "com.aurora.saver", "com.aurora.saver.plist", "Aurora.saver" }));
    // Two related files and the item's own file.
    EXPECT_EQ(row->getCachedSimpleTree()->countOfItems(), 3);
    EXPECT_EQ(row->getCachedName(), QStringLiteral("Aurora.saver"));

    // Not removable while a size is being measured, even with its rows ready.
    EXPECT_FALSE(row->isCanRemove());
    EXPECT_EQ(row->getCachedDisplaySize(), QStringLiteral(""));
    // The total is worked out asynchronously, so the run loop has to turn before it is known.
    // Until then the row shows an empty size and cannot be removed.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return item->totalSizeCalculated(); }, 30));
    row->updateCachedSize();
    EXPECT_EQ(row->getCachedSize(), int64_t(item->totalSize()));
    EXPECT_EQ(row->getCachedDisplaySize(), NSStringFileSize::convertToStringFromFileSize(item->totalSize()));
    const int64_t taken = row->getCachedSize();
    // Clearing the related files changes what the item's total is made of. The second
    // updateCachedSize must still leave the row at the size already taken, so the figure under
    // review does not shift.
    item->clearDepItems();
    row->updateCachedSize();
    EXPECT_EQ(row->getCachedSize(), taken) << "taken once, not followed afterwards";

    // Without related files the row is the item's own.
    const auto single = GenericExtItem::create<GenericExtItem>(nullptr, true, lone);
    const auto alone = RemoverDisplayInfo::init();
    single->addRepresentationToRemoveDisplayInfo(alone);
    ASSERT_EQ(alone->items().size(), 1u);
    // The row is a plain file row here, not a group holding a single sub row.
    EXPECT_TRUE(std::dynamic_pointer_cast<RemoveDisplayFileItem>(alone->items().front()));

    // A session login item's row adds no file to the tree; a nameless item
    // shows the empty text.
    const auto session = LoginItemExtItem::initNonSandboxedLoginItemWithGroup(nullptr, true, QString());
    session->setName(QString());
    session->addDepItem(foundFile(first));
    const auto withLoginRow = RemoverDisplayInfo::init();
    session->addRepresentationToRemoveDisplayInfo(withLoginRow);
    const auto grouped = std::dynamic_pointer_cast<RemoveDisplayGroupedExtensionItem>(withLoginRow->items().front());
    ASSERT_TRUE(grouped);
    ASSERT_EQ(grouped->subItems().size(), 2u);
    // The item's own row comes last, so back() is the login item and front() would be the related
    // file.
    EXPECT_TRUE(std::dynamic_pointer_cast<RemoveDisplayExtensionLoginItem>(grouped->subItems().back()));
    // Two sub rows but one entry in the tree: only the related file has a path to add. Code that
    // compares the two counts must allow for this difference.
    EXPECT_EQ(grouped->getCachedSimpleTree()->countOfItems(), 1);
    EXPECT_EQ(grouped->getCachedName(), QStringLiteral(""));
}

} // namespace ExtensionDisplayItemsTestFile
