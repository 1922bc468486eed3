// Rows of the review screen: the removed marks, counts, errors and pairs of
// the row tree, and the two kinds of row that remove themselves (a path
// described by a delegate, a login item of the session), on real files.

#include "Core/PathsGenerator.h"
#include "Model/Extensions/GenericExtItemListener.h"
#include "Model/Extensions/LoginItemExtItem.h"
#include "Platform/ServiceManagement/SessionLoginItemList.h"
#include "ExtensionDoubles.h"
#include "Model/Extensions/SessionLoginItemRecord.h"
#include "Model/Removal/RemoveDisplayExtensionLoginItem.h"
#include "Model/Removal/RemoveDisplayFileItem.h"
#include "Model/Removal/RemoveDisplayFileItemDelegate.h"
#include "Model/Removal/UnifiedRemoveItemListener.h"
#include "Network/RemoveDataCollector.h"
#include "Network/RemovedItemDataCollected.h"
#include "Network/ServerCommunication.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Dispatch/RunLoop.h"
#include "fixtures/SampleMac.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <tuple>

namespace RemoveDisplayItemTestFile {

namespace {

using Item = RemoveDisplayItem::Item;

// A row of the base class with no delegate behind it, for tests that look at the tree alone.
Item leaf()
{
    return RemoveDisplayItem::initWithType(RemoveDisplayItemTypeFile);
}

Item parentOf(std::initializer_list<Item> children)
{
    Item parent = RemoveDisplayItem::initWithType(RemoveDisplayItemTypeApp);
    for (const Item& child : children)
        parent->addSubItem(child);
    return parent;
}

// A folder under the user library that PathsGenerator reports. The file row test makes its folder
// here and the row deletes it again.
QString caches()
{
    return PathsGenerator::GetInstance().buildUserLibraryDirectory() + QStringLiteral("/Caches");
}

// Describes one path; its answers are set by the test.
class PathDelegate : public RemoveDisplayFileItemDelegate {
public:
    // Inside the initializer the moved name is the parameter, which hides the member of the same
    // name.
    explicit PathDelegate(QString path)
        : path(std::move(path))
    {
    }
    RemoveDisplayItemType removeDisplayItemType() const override { return RemoveDisplayItemTypeExtension; }
    QIcon removeDisplayIcon() const override { return {}; }
    QString removeDisplayName() const override { return QFileInfo(path).fileName(); }
    QString removeDisplayPath() const override { return path; }
    int64_t removeDisplayFileSize() const override { return size; }
    // Kept apart from the size, so a test can offer a size that is not final yet. The row's
    // isCanRemove follows this answer.
    bool isRemoveDisplayFileSizeCalculated() const override { return sizeCalculated; }
    // Asks the disk on each call, so the answer turns true as soon as the path is deleted. An
    // empty path also counts as removed.
    bool removeDisplayCheckIsActuallyRemoved() const override { return !QFileInfo::exists(path); }
    void onRemoveDisplayFileItemRemoved() override
    {
        // A call on another thread fails the test here, in addition to the count the test checks
        // later.
        EXPECT_TRUE(Platform::DispatchQueue::isMainThread());
        ++removedCalls;
    }
    std::shared_ptr<RemovedItemDataCollected> generateRemoveDataForSending() const override
    {
        // Counts how often a record is asked for, to show that the row asks once and keeps the
        // result.
        ++recordsMade;
        return RemovedItemDataCollected::CreateWithName(
            QStringLiteral("Row"), QString(), QString(), RemovedItemDataCollected::DeletedBundleTypeUnknown, path);
    }

    QString path;
    int64_t size = 0;
    bool sizeCalculated = false;
    // Atomic, so a call from another thread would be counted without a data race before the
    // expectation above reports it.
    std::atomic<int> removedCalls { 0 };
    // Mutable because the record is made in a const method.
    mutable int recordsMade = 0;
};

// Hears the one report of a removal; files are deleted, not trashed.
class Listener : public UnifiedRemoveItemListener {
public:
    bool isNeedRemoveToTrash() const override { return false; }
    void onUnifiedItem(const std::shared_ptr<UnifiedRemoveItem>& item, bool removeCompleted,
        const std::optional<Platform::Error>&) override
    {
        // Keeps the item so the test can compare it with the row. The error is dropped, since
        // success and the number of reports are what the tests check.
        reported = item;
        success = removeCompleted;
        ++reports;
    }
    std::shared_ptr<UnifiedRemoveItem> reported;
    bool success = false;
    std::atomic<int> reports { 0 };
};

// Searches the shared collector by source key. Finding a key proves something only if it was
// absent before, so the caller checks for its absence first.
bool hasRecordOf(const QString& sourceKey)
{
    for (const auto& record : ServerCommunication::shared().removeDataCollector()->records()) {
        if (record->sourceKey() == sourceKey)
            return true;
    }
    return false;
}

// A login item of the session (or a helper inside an application) for the
// bundle, as the login-items scanner makes it.
std::shared_ptr<LoginItemExtItem> loginItem(bool sandboxed, const QString& executable)
{
    // No group is given here. The test that has the item told of its removal sets one itself.
    const auto item = LoginItemExtItem::initNonSandboxedLoginItemWithGroup(nullptr, true, QStringLiteral("Pinwheel"));
    item->setExecutablePath(executable);
    // One argument drives both flags: true stands for a helper inside an application, which can be
    // disabled and gets no row of its own, false for an entry of the session.
    item->setIsSandboxedLoginItem(sandboxed);
    item->setCanBeDisabled(sandboxed);
    // The record names the same bundle and login item whatever executable is passed, so a test can
    // leave the executable empty and still have an entry to look up.
    item->setLoginItemRecord(
        SessionLoginItemRecord::initWithURL(QUrl::fromLocalFile("/Applications/Pinwheel.app"), "Pinwheel"));
    return item;
}

// Counts the times its item reported itself removed.
class RemovalListener : public GenericExtItemListener {
public:
    void onExtItemWasRemoved(const std::shared_ptr<GenericExtItem>&) override { ++notified; }
    int notified = 0;
};

} // namespace

TEST(RemoveDisplayItemTest, AMarkChangeAtALeafIsCarriedUpToTheTopLevelRow)
{
    const Item first = leaf();
    const Item second = leaf();
    const Item parent = parentOf({ first, second });
    const Item top = parentOf({ parent });

    // One of two leaves is marked. The parent needs all its sub rows marked, so neither it nor the
    // row above changes.
    first->setIsMarkedAsRemoved(true);
    EXPECT_FALSE(parent->isMarkedAsRemoved());
    EXPECT_FALSE(top->isMarkedAsRemoved());
    EXPECT_FALSE(parent->isActuallyRemoved());

    // The second mark completes the parent, and the change goes on to the top row, whose single
    // sub row is now marked too. Nobody sets the mark on the parents directly.
    second->setIsMarkedAsRemoved(true);
    EXPECT_TRUE(parent->isMarkedAsRemoved());
    EXPECT_TRUE(top->isMarkedAsRemoved());
    // No file stands behind these rows, so the answer for both parents comes from the marks below
    // them.
    EXPECT_TRUE(parent->isActuallyRemoved());
    EXPECT_TRUE(top->isActuallyRemoved());

    // Taking back a single mark makes the parent incomplete again, and that is carried up through
    // both levels as well.
    first->setIsMarkedAsRemoved(false);
    EXPECT_FALSE(parent->isMarkedAsRemoved());
    EXPECT_FALSE(top->isMarkedAsRemoved());
}

TEST(RemoveDisplayItemTest, CountsSubRowsParentsAndErrorsFollowTheTree)
{
    const Item alone = leaf();
    EXPECT_FALSE(alone->hasSubItems());
    EXPECT_TRUE(alone->subItems().empty());
    // Without sub rows a row counts itself. Once it has some, only the rows below it are counted.
    EXPECT_EQ(alone->calculateCountOfUnifiedRemoveItems(), 1);
    // A base row without sub rows can neither be removed nor is removed.
    EXPECT_FALSE(alone->isCanRemove());
    EXPECT_FALSE(alone->isActuallyRemoved());
    EXPECT_FALSE(alone->isEmpty());
    // A null sub row is ignored, so the row still counts as a leaf.
    alone->addSubItem(nullptr);
    EXPECT_FALSE(alone->hasSubItems());

    // The tree has three levels. Middle has 2 leaves and top has 2 more beside middle, so top
    // counts 2 + 2 = 4: middle and top add nothing for themselves.
    const Item deep = leaf();
    const Item middle = parentOf({ deep, leaf() });
    const Item top = parentOf({ middle, leaf(), leaf() });
    EXPECT_EQ(middle->calculateCountOfUnifiedRemoveItems(), 2);
    EXPECT_EQ(top->calculateCountOfUnifiedRemoveItems(), 4);
    EXPECT_EQ(deep->parentItem(), middle);

    // isParent asks whether the argument is an ancestor of the row, at whatever height. A row is
    // not its own ancestor, the relation does not hold downwards, and null gives false.
    EXPECT_TRUE(deep->isParent(top));
    EXPECT_TRUE(deep->isParent(middle));
    EXPECT_FALSE(deep->isParent(deep));
    EXPECT_FALSE(top->isParent(deep));
    EXPECT_FALSE(deep->isParent(nullptr));

    EXPECT_FALSE(top->hasRemoveError());
    // The error is set two levels below top. hasRemoveError looks through the whole subtree, while
    // removeError gives only the row's own error, so top has the first and not the second.
    deep->setRemoveError(Platform::Error::posix(EACCES, "/x"));
    EXPECT_TRUE(top->hasRemoveError());
    EXPECT_FALSE(top->removeError());
    // Clearing the leaf's error clears the answer at top too, so a retry that succeeds leaves no
    // old error on the parents.
    deep->setRemoveError(std::nullopt);
    EXPECT_FALSE(top->hasRemoveError());

    // A parent whose only leaf cannot be removed cannot be removed.
    EXPECT_FALSE(top->isCanRemove());
}

TEST(RemoveDisplayItemTest, AFileRowTakesItsDelegatesAnswersAndRemovesThePathItself)
{
    // A real folder with a file in it, so the removal has to delete contents as well as the
    // folder.
    const QString path = caches() + QStringLiteral("/com.example.row");
    ASSERT_TRUE(QDir().mkpath(path));
    QFile file(path + QStringLiteral("/cache.db"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();

    const auto delegate = std::make_shared<PathDelegate>(path);
    // Set before the row is made, because the row reads its name, path and size from the delegate
    // at creation and caches them.
    delegate->size = 100;
    const auto row = RemoveDisplayFileItem::initWithDelegate(delegate);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->type(), RemoveDisplayItemTypeExtension);
    EXPECT_EQ(row->getCachedName(), "com.example.row");
    EXPECT_EQ(row->getCachedPath(), path);
    EXPECT_EQ(row->getUnifiedRemoveFileItemPath(), path);
    EXPECT_EQ(row->getCachedSize(), 100);
    // The record is taken at creation, while the path still exists. The last line of this test
    // checks that it was not made a second time.
    EXPECT_EQ(delegate->recordsMade, 1);
    // The size is not final yet, and a row whose size is still being calculated cannot be removed.
    EXPECT_FALSE(row->isCanRemove());
    // Both answers of the delegate change now. isCanRemove sees the change at once, but the cached
    // size stays 100 until updateCachedSize copies the 4096.
    delegate->sizeCalculated = true;
    delegate->size = 4096;
    EXPECT_TRUE(row->isCanRemove());
    EXPECT_EQ(row->getCachedSize(), 100);
    row->updateCachedSize();
    EXPECT_EQ(row->getCachedSize(), 4096);

    // A file row plays both parts, the row shown and the item that removes, so it gives one pair
    // with itself on both sides. The cast lets the pointers be compared as the same type.
    int pairs = 0;
    row->enumerateRemovePairs([&](const Item& display, const std::shared_ptr<UnifiedRemoveItem>& remover) {
        ++pairs;
        EXPECT_EQ(display, row);
        EXPECT_EQ(remover, std::static_pointer_cast<UnifiedRemoveItem>(row));
    });
    EXPECT_EQ(pairs, 1);
    // The size reported with the URL is the cached 4096, not a measurement of the folder, whose
    // one file is empty. The row has no mark yet, so the flag is false.
    std::vector<std::tuple<QUrl, bool, int64_t>> urls;
    row->enumerateFileURLs([&](const QUrl& url, bool marked, int64_t size) { urls.emplace_back(url, marked, size); });
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_EQ(std::get<0>(urls[0]), QUrl::fromLocalFile(path));
    EXPECT_FALSE(std::get<1>(urls[0]));
    EXPECT_EQ(std::get<2>(urls[0]), 4096);

    // The file remover deletes the folder and reports before returning.
    const auto listener = std::make_shared<Listener>();
    row->removeItemWithListener(listener);
    // Read without running the main queue: a report that came later would still leave the count at
    // 0.
    EXPECT_EQ(listener->reports.load(), 1);
    EXPECT_TRUE(listener->success);
    EXPECT_EQ(listener->reported, std::static_pointer_cast<UnifiedRemoveItem>(row));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_TRUE(row->isActuallyRemoved());

    // A failure tells nobody; a success tells the delegate once, later, on
    // the main queue, and hands the record taken at creation on.
    row->onUnifiedRemoveItemRemoveCompleted(false, Platform::Error::posix(EACCES, path));
    // Draining gives a wrongly queued call the chance to run, so the zero below means that none
    // was made.
    ASSERT_TRUE(TestSupport::drainMainQueue());
    EXPECT_EQ(delegate->removedCalls.load(), 0);
    EXPECT_FALSE(hasRecordOf(path));
    row->onUnifiedRemoveItemRemoveCompleted(true, std::nullopt);
    // Still zero right after the call, because the delegate is told through the main queue and not
    // from inside the method.
    EXPECT_EQ(delegate->removedCalls.load(), 0);
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return delegate->removedCalls.load() > 0; }, 30.0));
    // The wait above ends at the first call. A second one still in the queue would run here and
    // break the count of 1.
    ASSERT_TRUE(TestSupport::drainMainQueue());
    EXPECT_EQ(delegate->removedCalls.load(), 1);
    // The delegate passed its path as the last argument of the record, and that is the key
    // searched for.
    EXPECT_TRUE(hasRecordOf(path));
    EXPECT_EQ(delegate->recordsMade, 1);
}

TEST(RemoveDisplayItemTest, AFileRowWithoutAPathReportsNoFileAndItsRemovalSucceeds)
{
    // A null path must not turn into a URL of some folder: the URL stays empty and the row lists
    // no file.
    const auto delegate = std::make_shared<PathDelegate>(QString());
    const auto row = RemoveDisplayFileItem::initWithDelegate(delegate);
    EXPECT_TRUE(row->buildURL().isEmpty());
    int files = 0;
    row->enumerateFileURLs([&](const QUrl&, bool, int64_t) { ++files; });
    EXPECT_EQ(files, 0);
    // With nothing to delete the removal counts as done. The listener still gets its one report,
    // so a caller that counts reports does not wait for this row.
    const auto listener = std::make_shared<Listener>();
    row->removeItemWithListener(listener);
    EXPECT_EQ(listener->reports.load(), 1);
    EXPECT_TRUE(listener->success);
    // Without a delegate no row is made, and the caller gets null.
    EXPECT_FALSE(RemoveDisplayFileItem::initWithDelegate(nullptr));
}

TEST(RemoveDisplayItemTest, OnlyALoginItemOfTheSessionGetsALoginItemRow)
{
    // Three items are refused with null: none at all, one that is not a login item, and a helper
    // inside an application.
    EXPECT_FALSE(RemoveDisplayExtensionLoginItem::createWithExtensionLoginItem(nullptr));
    EXPECT_FALSE(RemoveDisplayExtensionLoginItem::createWithExtensionLoginItem(std::make_shared<GenericExtItem>()));
    EXPECT_FALSE(RemoveDisplayExtensionLoginItem::createWithExtensionLoginItem(
        loginItem(true, QStringLiteral("/Applications/Pinwheel.app"))));

    const auto item = loginItem(false, QString());
    // The call must return 0. The entry is later taken out at index 0, so the session list has to
    // be empty before this line.
    ASSERT_EQ(Platform::SessionLoginItemList::appendItem(
                  { QUrl::fromLocalFile("/Applications/Pinwheel.app"), QStringLiteral("Pinwheel") }),
        0);
    const auto row = RemoveDisplayExtensionLoginItem::createWithExtensionLoginItem(item);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->type(), RemoveDisplayItemTypeExtension);
    EXPECT_TRUE(row->isCanRemove());
    // The shown name gets a suffix, while the name used for the removal stays bare, as it stands
    // in the session list.
    EXPECT_EQ(row->getCachedName(), "Pinwheel Login Item");
    EXPECT_EQ(row->getUnifiedRemoveLoginItemName(), "Pinwheel");
    // The row hands out the item's own record and not one built from the names again.
    EXPECT_EQ(row->getSessionLoginItemRecord(), item->loginItemRecord());
    // However much its files weigh, the row shows no size and no file.
    EXPECT_EQ(row->getCachedSize(), 0);
    EXPECT_EQ(row->getCachedDisplaySize(), QString(""));
    int files = 0;
    row->enumerateFileURLs([&](const QUrl&, bool, int64_t) { ++files; });
    EXPECT_EQ(files, 0);
    // The row has no file to list but still counts as one item to remove.
    EXPECT_EQ(row->calculateCountOfUnifiedRemoveItems(), 1);
    // The answer follows the session list: false while the entry is there, true once it is taken
    // out, with no file touched.
    EXPECT_FALSE(row->isActuallyRemoved());
    ASSERT_EQ(Platform::SessionLoginItemList::removeItemAtIndex(0), 0);
    EXPECT_TRUE(row->isActuallyRemoved());

    // Without an executable the record has no version and no identifier.
    const auto record = row->generateRemoveDataForSending();
    EXPECT_EQ(record->name(), "Pinwheel");
    EXPECT_TRUE(record->version().isNull());
    EXPECT_TRUE(record->bundleId().isNull());
    EXPECT_EQ(record->type(), RemovedItemDataCollected::DeletedBundleTypeLoginItem);
    // There is no path to serve as key here, so it is generated from the row object.
    EXPECT_EQ(record->sourceKey(), RemovedItemDataCollected::GenerateSourceKeyUsingObject(row.get()));
}

TEST(RemoveDisplayItemTest, ALoginItemRowReadsItsRecordFromTheBundleAndTellsItsItemOnSuccess)
{
    SampleMac mac;
    const QString bundle
        = mac.addApplication({ .name = "Pinwheel", .bundleId = "com.pinwheel.app", .version = "3.2.1" });
    // The bundle has to be on disk before the record is made, since version and identifier are
    // read from it.
    ASSERT_TRUE(mac.build());
    const auto item = loginItem(false, bundle);
    // The entry is gone from the session list, as after its removal.
    const auto group = ExtensionDoubles::TestExtensionGroup::make();
    // The item was made without a group, so it gets one before it has to report its removal.
    item->setExtGroup(group);
    const auto removal = std::make_shared<RemovalListener>();
    item->listeners().add(removal);
    const auto row = RemoveDisplayExtensionLoginItem::initWithExtensionLoginItem(item);
    // The executable path set on the item is the bundle itself, and the version and identifier
    // below come from there.
    EXPECT_EQ(row->getExecutableURL(), QUrl::fromLocalFile(bundle));
    const auto record = row->generateRemoveDataForSending();
    EXPECT_EQ(record->version(), "3.2.1");
    EXPECT_EQ(record->bundleId(), "com.pinwheel.app");

    // No error is given in either call, so the flag alone decides: false tells nobody, true tells
    // the item.
    row->onUnifiedRemoveItemRemoveCompleted(false, std::nullopt);
    ASSERT_TRUE(TestSupport::drainMainQueue());
    EXPECT_EQ(removal->notified, 0);
    row->onUnifiedRemoveItemRemoveCompleted(true, std::nullopt);
    // As with a file row, the item is told later from the main queue, so nothing has arrived when
    // the call returns.
    EXPECT_EQ(removal->notified, 0);
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return removal->notified > 0; }, 30.0));
    EXPECT_EQ(removal->notified, 1);
}

} // namespace RemoveDisplayItemTestFile
