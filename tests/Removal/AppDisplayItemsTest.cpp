// Application rows of the review screen and their sub rows, built by the
// factory from what a real scan of the removal Mac found.

#include "Core/FileItemData.h"
#include "Core/SimpleFileTree.h"
#include "Core/FileItem.h"
#include "Model/AppDependenciesSearch/AppDependencyItemGenerator.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/AppsList/BaseAppItem.h"
#include "Model/Removal/RemoveDisplayAppDependencyItem.h"
#include "Model/Removal/RemoveDisplayAppItem.h"
#include "Model/Removal/RemoveDisplayAppItemFactory.h"
#include "Model/Removal/RemoverDisplayInfo.h"
#include "RemovalFixture.h"

#include <QFile>

#include <gtest/gtest.h>

namespace AppDisplayItemsTestFile {

using namespace RemovalFixture;

namespace {

// No value for the dependencies asks for all the application's related files, while an empty list
// asks for none; the tests rely on that difference. The setters must run before createDisplayItem,
// which works from what they stored.
std::shared_ptr<RemoveDisplayAppItem> rowOf(const std::shared_ptr<AppsListEntry>& item,
    std::optional<RemoveDisplayAppItemFactory::Dependencies> dependencies, RemoveDisplayAppItemRemoveType type)
{
    const auto factory = RemoveDisplayAppItemFactory::init();
    factory->setItem(item);
    factory->setDependencies(std::move(dependencies));
    factory->setType(type);
    return factory->createDisplayItem();
}

// Gives null for a row of another kind. Most callers use the result directly, since the rows made
// here hold only application sub rows.
std::shared_ptr<RemoveDisplayAppDependencyItem> subRow(const std::shared_ptr<RemoveDisplayItem>& item)
{
    return std::dynamic_pointer_cast<RemoveDisplayAppDependencyItem>(item);
}

// Paths are shortened through tilde() so that they can be compared with the constants below.
QStringList subRowPaths(const RemoveDisplayItem& row)
{
    QStringList paths;
    for (const auto& item : row.subItems())
        paths << tilde(subRow(item)->cachedPath());
    return paths;
}

const QString kSupport = QStringLiteral("~/Library/Application Support/Tallyho");
const QString kCaches = QStringLiteral("~/Library/Caches/com.tallyho.mac");
const QString kPreferences = QStringLiteral("~/Library/Preferences/com.tallyho.mac.plist");
// This entry and the login item are no files on disk: they carry a "#:" prefix and the
// application's path, and are expected to have no size.
const QString kDockIcon = QStringLiteral("#:DocIcon:/Applications/Tallyho.app");
const QString kLoginItem = QStringLiteral("#:LoginItem:/Applications/Tallyho.app");

// Turns a constant back into a real path for looking files up: "~/Library/Caches/com.tallyho.mac"
// loses its first two characters and is joined to the home folder. Other paths, such as the
// bundle's, come back unchanged.
QString expanded(const QString& path)
{
    return path.startsWith(QStringLiteral("~/")) ? fromHome(path.mid(2)) : path;
}

} // namespace

// Follows one row from its making through its counts, sizes, pairs and files, and ends with the
// application leaving the list. That step comes last because it changes the shared list of
// applications.
TEST(AppDisplayItemsTest, AWholeApplicationGetsASubRowForEveryRelatedFileInTheListsOrder)
{
    ASSERT_TRUE(buildAndScan());
    const auto tallyho = application(kTallyho);
    ASSERT_TRUE(tallyho);
    const QStringList related = relatedPaths(tallyho);
    for (const QString& path : { kTallyhoBundle, kSupport, kCaches, kPreferences, kDockIcon, kLoginItem })
        EXPECT_TRUE(related.contains(path)) << path.toStdString();

    const auto row = rowOf(tallyho, std::nullopt, RemoveDisplayAppItemRemoveTypeWholeApp);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->type(), RemoveDisplayItemTypeApp);
    EXPECT_EQ(row->removeType(), RemoveDisplayAppItemRemoveTypeWholeApp);
    EXPECT_EQ(row->getCachedName(), "Tallyho");
    EXPECT_EQ(row->iconApplication(), std::dynamic_pointer_cast<BaseAppItem>(tallyho));
    // Without this the comparison above would also hold if both sides were null.
    EXPECT_NE(row->iconApplication(), nullptr);
    EXPECT_FALSE(row->getCachedIsLeftover());
    EXPECT_EQ(row->getCachedId()->uniqueIdentifier(), "bi:com.tallyho.mac");
    // The sub rows keep the order the list gave; the cached list has the
    // bundle first.
    EXPECT_EQ(text(subRowPaths(*row)), text(related));
    // Only the first place of this list is fixed here; the rest is compared as a set, because its
    // order differs from that of the sub rows.
    const QStringList cached = pathsOf(row->getCachedRemoveList());
    EXPECT_EQ(cached.value(0), kTallyhoBundle);
    EXPECT_EQ(QSet<QString>(cached.begin(), cached.end()), QSet<QString>(related.begin(), related.end()));
    // Each related file counts once, and what was found inside it (the
    // bundle is a package, listed as one entry).
    EXPECT_EQ(row->getCachedDepsCount(), related.size() + kSupportFiles + kCacheFiles);
    EXPECT_FALSE(row->isEmpty());
    // Counts the entries themselves, without the files inside them that getCachedDepsCount() adds.
    EXPECT_EQ(row->calculateCountOfUnifiedRemoveItems(), related.size());

    // Sizes were known when the row was made: summed at once.
    EXPECT_TRUE(row->isCanRemove());
    uint64_t total = 0;
    for (const auto& file : row->getCachedRemoveList())
        total += file->getSize();
    // A lower bound that shows the sizes are real: the support files count for 1000 bytes each and
    // the cache files for 2000, and the bundle and preferences come on top.
    EXPECT_GT(total, uint64_t(kSupportFiles * 1000 + kCacheFiles * 2000));
    EXPECT_EQ(row->getCachedSize(), int64_t(total));
    EXPECT_FALSE(row->getCachedDisplaySize().isEmpty());

    // Pairs follow the sub rows; files leave out the Dock icon and the
    // login item.
    QStringList pairs;
    row->enumerateRemovePairs([&](const auto& display, const std::shared_ptr<UnifiedRemoveItem>& remover) {
        const auto sub = subRow(display);
        // Inside a lambda ASSERT leaves only the lambda, so the outer test goes on; the comparison
        // of pairs below then shows what is missing.
        ASSERT_TRUE(sub);
        // The pair must hold the very object the sub row shows, not an equal copy, so that what is
        // removed is what was displayed.
        EXPECT_EQ(std::static_pointer_cast<UnifiedRemoveItem>(sub->item()), remover);
        pairs << tilde(sub->cachedPath());
    });
    EXPECT_EQ(text(pairs), text(related));
    QStringList files;
    int64_t filesSize = 0;
    row->enumerateFileURLs([&](const QUrl& url, bool marked, int64_t size) {
        EXPECT_FALSE(marked);
        files << tilde(url.toLocalFile());
        filesSize += size;
    });
    // The two left out are the Dock icon and the login item. Their sizes are zero, which is why
    // the files alone still add up to the full total below.
    EXPECT_EQ(files.size(), related.size() - 2);
    EXPECT_FALSE(files.contains(kDockIcon));
    EXPECT_EQ(filesSize, int64_t(total));

    for (const auto& item : row->subItems()) {
        const auto sub = subRow(item);
        SCOPED_TRACE(sub->cachedPath().toStdString());
        EXPECT_TRUE(sub->isCanRemove());
        EXPECT_FALSE(sub->isActuallyRemoved());
        EXPECT_FALSE(sub->cachedIsShared());
        if (sub->cachedDepItemType() != AppDependencyItem::TypeFile) {
            EXPECT_TRUE(sub->getCachedDisplaySize().isEmpty());
            EXPECT_EQ(sub->getCachedSize(), 0);
        } else {
            EXPECT_FALSE(sub->getCachedDisplaySize().isEmpty());
            EXPECT_EQ(sub->getCachedSize(), int64_t(sub->item()->getSize()));
        }
        // A sub row may have no tree at all, which counts as nothing inside.
        const int64_t inside = sub->getCashedSimpleFileTree() ? sub->getCashedSimpleFileTree()->countOfItems() : 0;
        const QString path = tilde(sub->cachedPath());
        EXPECT_EQ(inside, path == kSupport ? kSupportFiles : path == kCaches ? kCacheFiles : 0);
    }

    // The application is still the list's entry; once it leaves the list
    // its row keeps its pairs.
    EXPECT_FALSE(row->isRemovedAppItem());
    // Takes the entry out of the manager's list while the row and this test still hold the
    // application, so the pairs can be counted again.
    AppsListManager::GetInstance()->forceRemoveFromModelAppItem(tallyho);
    EXPECT_TRUE(row->isRemovedAppItem());
    int count = 0;
    row->enumerateRemovePairs([&](const auto&, const auto&) { ++count; });
    EXPECT_EQ(count, related.size());
}

// The files are given with the caches before the bundle, so the two orders can be told apart: sub
// rows stay as given, while the cached list moves the bundle to the front and leaves the others in
// turn.
TEST(AppDisplayItemsTest, APartOfAnApplicationKeepsTheGivenOrderAndNoFilesMakesAnEmptyRow)
{
    ASSERT_TRUE(buildAndScan());
    const auto tallyho = application(kTallyho);
    ASSERT_TRUE(tallyho);
    const auto caches = relatedFile(tallyho, expanded(kCaches));
    const auto bundle = relatedFile(tallyho, kTallyhoBundle);
    const auto preferences = relatedFile(tallyho, expanded(kPreferences));
    ASSERT_TRUE(caches && bundle && preferences);

    const auto row = rowOf(tallyho, RemoveDisplayAppItemFactory::Dependencies { caches, bundle, preferences },
        RemoveDisplayAppItemRemoveTypeFiles);
    EXPECT_EQ(text(subRowPaths(*row)), text({ kCaches, kTallyhoBundle, kPreferences }));
    EXPECT_EQ(text(pathsOf(row->getCachedRemoveList())), text({ kTallyhoBundle, kCaches, kPreferences }));
    // Three entries plus what is inside the caches; the bundle's content isn't counted, as it is
    // listed as one package.
    EXPECT_EQ(row->getCachedDepsCount(), 3 + kCacheFiles);
    // Only a whole application shows the application's icon.
    EXPECT_EQ(row->iconApplication(), nullptr);
    EXPECT_EQ(row->getCachedSize(), int64_t(caches->getSize() + bundle->getSize() + preferences->getSize()));

    // An empty list, not a missing one, so the row must not fall back to all related files.
    const auto empty
        = rowOf(tallyho, RemoveDisplayAppItemFactory::Dependencies {}, RemoveDisplayAppItemRemoveTypeFiles);
    EXPECT_FALSE(empty->hasSubItems());
    EXPECT_EQ(empty->getCachedDepsCount(), 0);
    EXPECT_TRUE(empty->isEmpty());
    const auto job = RemoverDisplayInfo::init();
    // Three additions leave one row: the empty one is not taken, and the second addition of the
    // same row changes nothing. The three items to remove are the files of that row.
    job->addRemoveDisplayItem(empty);
    job->addRemoveDisplayItem(row);
    job->addRemoveDisplayItem(row);
    EXPECT_EQ(job->items().size(), 1u);
    EXPECT_EQ(job->countOfItemsForRemove(), 3);

    // A factory without an item makes no row.
    EXPECT_FALSE(RemoveDisplayAppItemFactory::init()->createDisplayItem());
}

// A row made while one size is missing must wait, take the sizes once, and then stay as it is even
// when the application's files change.
TEST(AppDisplayItemsTest, ASizeNotYetKnownIsTakenOnceWhenItBecomesKnown)
{
    ASSERT_TRUE(buildAndScan());
    const auto marlin = application(kMarlin);
    ASSERT_TRUE(marlin);
    // A file the application gains after the scan, not sized yet.
    const QString path = fromHome(QStringLiteral("Library/Logs/Marlin.log"));
    {
        // The inner block closes the file, so its 5000 bytes are written out before the path is
        // read below.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(5000, 'x'));
    }
    const auto found = DepFileItem::initWithFileItem(FileItem::createTreeForPath(path, 0), 11);
    const auto log = AppDependencyItemGenerator::GetInstance().createWithDepItem(found);
    ASSERT_TRUE(marlin->getDependencies()->addDependencyItem(log, int32_t(11)));
    // The test depends on this: if the size were known already, the waiting state checked next
    // would never occur.
    ASSERT_TRUE(log->isNeedCalculateSize());

    const auto row = rowOf(marlin, std::nullopt, RemoveDisplayAppItemRemoveTypeWholeApp);
    EXPECT_FALSE(row->isCanRemove());
    EXPECT_TRUE(row->getCachedDisplaySize().isEmpty());
    // The other files' sizes don't show as a partial sum; the row stays at zero until the last one
    // is known.
    EXPECT_EQ(row->getCachedSize(), 0);
    std::shared_ptr<RemoveDisplayAppDependencyItem> logRow;
    for (const auto& item : row->subItems()) {
        // Compares the objects themselves, so the row found is the one made for this log.
        if (subRow(item)->item() == log)
            logRow = subRow(item);
    }
    ASSERT_TRUE(logRow);
    EXPECT_FALSE(logRow->isCanRemove());
    EXPECT_TRUE(logRow->getCachedDisplaySize().isEmpty());

    // Plays the end of the size calculation with a chosen value, 8192, which the sub row must show
    // later. The row can be removed as soon as this arrives, with no call on the row in between.
    log->getFileItemData()->onSizeCalculated(8192);
    EXPECT_TRUE(row->isCanRemove());
    // The pairs are asked for: the row takes the sizes known now.
    row->enumerateRemovePairs([](const auto&, const auto&) {});
    EXPECT_EQ(logRow->getCachedSize(), 8192);
    const int64_t fixed = row->getCachedSize();
    uint64_t total = 0;
    for (const auto& file : row->getCachedRemoveList())
        total += file->getSize();
    // The total covers all the row's files, not only the one that came late.
    EXPECT_EQ(fixed, int64_t(total));
    const QString shown = row->getCachedDisplaySize();
    EXPECT_FALSE(shown.isEmpty());

    // Fixed from now on, whatever the application's files do.
    marlin->getDependencies()->removeItem(log, log->getDepFileItem() ? QStringLiteral("Logs") : QString());
    // Both calls could work the size out again, now without the log. The size and its text must
    // still be those taken before.
    row->updateCachedSize();
    row->cacheInfo();
    EXPECT_EQ(row->getCachedSize(), fixed);
    EXPECT_EQ(row->getCachedDisplaySize(), shown);
}

} // namespace AppDisplayItemsTestFile
