// The shared summary of the selection for removal, over the real lists of a
// scanned Mac and the extension groups.

#include "ExtensionDoubles.h"
#include "Core/FileItem.h"
#include "Model/AppDependenciesSearch/AppDependencyItemGenerator.h"
#include "Model/AppDependenciesSearch/DepFileItem.h"
#include "Model/Removal/TrashCollector.h"
#include "Model/Removal/TrashManager.h"
#include "RemovalFixture.h"

#include <QFile>

#include <gtest/gtest.h>

#include <set>

namespace SelectionSummaryTestFile {

using namespace RemovalFixture;
using namespace ExtensionDoubles;

namespace {

// One reading of the five values. The defaulted comparison checks every field, so a single
// expectation covers the whole summary. The tests fill it by position, so the order of the fields
// must stay as it is.
struct Summary {
    int64_t apps;
    int64_t partly;
    int64_t items;
    int64_t size;
    bool allSizeKnown;
    bool operator==(const Summary&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages, so it must
// stay in the namespace of Summary.
void PrintTo(const Summary& s, std::ostream* os)
{
    *os << "{apps " << s.apps << ", partly " << s.partly << ", items " << s.items << ", size " << s.size
        << (s.allSizeKnown ? ", known}" : ", not known}");
}

// Marks the summary changed (as every change of the lists does) and reads
// it.
Summary summary()
{
    const auto manager = TrashManager::sharedInstance();
    manager->markAsChanged();
    // Braced values are evaluated left to right: the first query recalculates and clears the mark,
    // and the rest read the same result.
    return { manager->countOfSelectedApps(), manager->countOfPartlySelectedApps(), manager->countOfSelectedItems(),
        manager->totalSize(), manager->isAllSizeKnown() };
}

// Lists the files of one application only; a file shared by two applications turns up in the lists
// of both.
std::vector<std::shared_ptr<AppDependencyItem>> filesOf(const std::shared_ptr<AppsContainer>& item)
{
    std::vector<std::shared_ptr<AppDependencyItem>> files;
    item->getDependencies()->iterateAllDependencyItemsWithBlock(
        [&](const std::shared_ptr<AppDependencyItem>& file) { files.push_back(file); });
    return files;
}

// Adds up every entry without looking for duplicates, so a caller joining several lists must first
// make the files distinct.
int64_t sizeOf(const std::vector<std::shared_ptr<AppDependencyItem>>& files)
{
    int64_t size = 0;
    for (const auto& file : files)
        size += int64_t(file->getSize());
    return size;
}

using SelectionSummaryTest = ScannedMacTest;

} // namespace

TEST_F(SelectionSummaryTest, WholeApplicationsCountAsApplicationsAndEverythingElseAsFiles)
{
    EXPECT_EQ(summary(), (Summary { 0, 0, 0, 0, true }));

    tallyho->dependenciesContainer()->setSelection(true);
    marlin->dependenciesContainer()->setSelection(true);
    const auto tallyhoFiles = filesOf(tallyho);
    const auto marlinFiles = filesOf(marlin);
    const int64_t both = int64_t(tallyhoFiles.size() + marlinFiles.size());
    const int64_t size = sizeOf(tallyhoFiles) + sizeOf(marlinFiles);
    // Sizes of zero would let the comparison below pass without proving that sizes are added up.
    EXPECT_GT(size, 0);
    EXPECT_EQ(summary(), (Summary { 2, 0, both, size, true }));

    // Part of an application: counted as partly selected.
    filesOf(marlin).front()->setSelection(false);
    // One file less moves Marlin from the whole applications to the partly selected ones: 2 and 0
    // become 1 and 1.
    const Summary partly = summary();
    EXPECT_EQ(partly.apps, 1);
    EXPECT_EQ(partly.partly, 1);
    EXPECT_EQ(partly.items, both - 1);

    // A whole leftover never counts as an application.
    marlin->dependenciesContainer()->setSelection(false);
    tallyho->dependenciesContainer()->setSelection(false);
    gone->dependenciesContainer()->setSelection(true);
    const auto goneFiles = filesOf(gone);
    // The leftover shows up as the one partly selected entry instead, with all its files and their
    // size counted.
    EXPECT_EQ(summary(), (Summary { 0, 1, int64_t(goneFiles.size()), sizeOf(goneFiles), true }));
}

TEST_F(SelectionSummaryTest, ASharedFileCountsOnceAndAFileBeingSizedLeavesTheTotalIncomplete)
{
    // The caches of Tallyho are claimed by Marlin too.
    const auto caches = relatedFile(tallyho, fromHome(QStringLiteral("Library/Caches/com.tallyho.mac")));
    ASSERT_TRUE(caches);
    // The same item object goes into the second list, not a copy; that is what makes it shared.
    ASSERT_TRUE(marlin->getDependencies()->addDependencyItem(caches, int32_t(8)));
    ASSERT_TRUE(caches->isShared());
    tallyho->dependenciesContainer()->setSelection(true);
    marlin->dependenciesContainer()->setSelection(true);
    // The set compares pointers, so the shared item is kept once: lists of 5 and 4 files with one
    // in common give 8, not 9.
    std::set<std::shared_ptr<AppDependencyItem>> distinct;
    for (const auto& file : filesOf(tallyho))
        distinct.insert(file);
    for (const auto& file : filesOf(marlin))
        distinct.insert(file);
    const std::vector<std::shared_ptr<AppDependencyItem>> files(distinct.begin(), distinct.end());
    EXPECT_EQ(summary(), (Summary { 2, 0, int64_t(files.size()), sizeOf(files), true }));

    std::vector<std::shared_ptr<AppDependencyItem>> collected;
    TrashCollector::addSelectedDependencyItemsTo(collected);
    EXPECT_EQ(collected.size(), files.size());

    // A file not sized yet: selected, counted, its size missing.
    const QString path = fromHome(QStringLiteral("Library/Logs/Marlin.log"));
    {
        // The inner scope closes the file, so its 5000 bytes are written out before the item is
        // made from the path.
        QFile log(path);
        ASSERT_TRUE(log.open(QIODevice::WriteOnly));
        log.write(QByteArray(5000, 'x'));
    }
    const auto log = AppDependencyItemGenerator::GetInstance().createWithDepItem(
        DepFileItem::initWithFileItem(FileItem::createTreeForPath(path, 0), 11));
    ASSERT_TRUE(marlin->getDependencies()->addDependencyItem(log, int32_t(11)));
    log->setSelection(true);
    // The expectation below holds only while the size is still being calculated, so the test stops
    // here if it is already there.
    ASSERT_TRUE(log->isSizeCalculating());
    EXPECT_EQ(summary(), (Summary { 2, 0, int64_t(files.size()) + 1, sizeOf(files), false }));
}

TEST_F(SelectionSummaryTest, ExtensionsCountAsItemsAndMakeOnePartlySelectedApplication)
{
    const auto agent = std::make_shared<TestExtension>(fromHome("Library/LaunchAgents/com.a.plist"), 700);
    const auto helper = std::make_shared<TestExtension>(fromHome("Library/LaunchAgents/com.b.plist"), 300);
    const auto other = std::make_shared<TestExtension>(fromHome("Library/LaunchAgents/com.c.plist"), 50);
    installGroup({ agent, helper, other }, 2);
    // The two items are agent and helper, 700 + 300 = 1000; the 50 of the third extension stays
    // out.
    EXPECT_EQ(summary(), (Summary { 0, 1, 2, 1000, true }));

    // With two partly selected applications the extensions add nothing.
    filesOf(tallyho).front()->setSelection(true);
    filesOf(marlin).front()->setSelection(true);
    const Summary withApps = summary();
    EXPECT_EQ(withApps.partly, 2);
    // Two extensions and one file from each of the two applications.
    EXPECT_EQ(withApps.items, 4);

    helper->sizeCalculated = false;
    const Summary unknown = summary();
    EXPECT_FALSE(unknown.allSizeKnown);
    // Only the 300 of helper leaves the total; the item itself stays selected.
    EXPECT_EQ(unknown.size, withApps.size - 300);
}

TEST_F(SelectionSummaryTest, QueriesReadTheCachedValuesUntilTheSummaryIsMarkedChanged)
{
    // The manager is asked directly here, since summary() marks it changed on every call and would
    // hide the caching.
    const auto manager = TrashManager::sharedInstance();
    manager->markAsChanged();
    EXPECT_EQ(manager->countOfSelectedApps(), 0);
    EXPECT_FALSE(manager->isChanged());
    tallyho->dependenciesContainer()->setSelection(true);
    // The selection's own notice marks the summary a moment later.
    EXPECT_EQ(manager->countOfSelectedApps(), 0);
    // The notice comes through the run loop, so the loop has to run before the new selection can
    // be seen.
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return manager->isChanged(); }, 30.0));
    EXPECT_EQ(manager->countOfSelectedApps(), 1);
    EXPECT_EQ(manager->countOfSelectedApps(), 1);

    // Tallyho is still selected, yet the count drops to 0: clearing resets the cached values, and
    // the next query does not recalculate them.
    manager->clearInfo();
    EXPECT_EQ(manager->countOfSelectedApps(), 0);
    EXPECT_TRUE(manager->isAllSizeKnown());
}

} // namespace SelectionSummaryTestFile
