/*
 * Exercises the removal of Dock icons, login items, files and bundles through the dependency items
 * that stand for them. A removal test builds an item, passes a RecordingListener to
 * removeItemWithListener, then checks both the report and what is left in the Dock's domain, the
 * login item list or the file system. Dock and login item removals are awaited on the run loop,
 * while file removals must have reported by the time the call returns. Passing the result on to
 * onUnifiedRemoveItemRemoveCompleted is a separate step that the tests take themselves; it takes
 * the item off its applications' lists and feeds the statistics collector.
 */
#include <gtest/gtest.h>

#include "Core/NSUserDefaultsSettings.h"
#include "Core/PathsGenerator.h"
#include "Model/AppDependenciesSearch/AppDependencyDocIconItem.h"
#include "Model/AppDependenciesSearch/AppDependencyLoginItem.h"
#include "Model/AppDependenciesSearch/BundleDepFileItem.h"
#include "Model/Extensions/SessionLoginItemRecord.h"
#include "Model/Extensions/SessionLoginItems.h"
#include "Model/Removal/DockChanger.h"
#include "Model/Removal/UnifiedFileRemover.h"
#include "Model/Removal/UnifiedRemoveItemListener.h"
#include "Network/RemoveDataCollector.h"
#include "Network/RemovedItemDataCollected.h"
#include "Network/ServerCommunication.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/PropertyList.h"
#include "Platform/Foundation/UserDefaults.h"
#include "Platform/ServiceManagement/SessionLoginItemList.h"
#include "RelatedFilesTestDoubles.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>

#include <atomic>
#include <mutex>

namespace RemovalOfRelatedFilesTestFile {

namespace {

using namespace RelatedFilesTest;

// Records the one report of a removal; follows the user's setting for the
// mode unless told otherwise.
class RecordingListener : public UnifiedRemoveItemListener {
public:
    void onUnifiedItem(const std::shared_ptr<UnifiedRemoveItem>& item, bool removeCompleted,
        const std::optional<Platform::Error>& error) override
    {
        // The lock covers the stored fields, while the counter goes up last. A waiter that sees a
        // count above zero therefore finds the item, result and error already in place, which is
        // what lets the tests read them without taking the lock.
        std::lock_guard lock(m_lock);
        reportedItem = item;
        success = removeCompleted;
        lastError = error;
        ++reports;
    }
    int count() const { return reports.load(); }
    // Turns the run loop instead of blocking, so that work queued there can deliver the report. It
    // gives up at the limit of 10.0, hence callers assert the result before reading the fields.
    bool waitForReport()
    {
        return Platform::RunLoop::runUntil([&] { return count() > 0; }, 10.0);
    }

    std::mutex m_lock;
    std::shared_ptr<UnifiedRemoveItem> reportedItem;
    bool success = false;
    std::optional<Platform::Error> lastError;
    // Atomic because count() reads it without the lock, also from within the run loop's condition.
    std::atomic<int> reports { 0 };
};

// The type is a QVariant so that a case can pass the string "0" where the Dock holds a number.
// With no bundle identifier the key is left out entirely, not stored empty.
QVariantMap tile(const QString& urlString, const QVariant& type, const QString& bundleID = QString())
{
    QVariantMap fileData { { "_CFURLString", urlString }, { "_CFURLStringType", type } };
    QVariantMap tileData { { "file-data", fileData }, { "file-label", "label" } };
    if (!bundleID.isEmpty())
        tileData.insert("bundle-identifier", bundleID);
    return QVariantMap { { "tile-data", tileData }, { "tile-type", "file-tile" } };
}

QVariantMap spacer()
{
    // The tile data is an empty map, so code that looks for a path finds no "file-data" in it.
    return QVariantMap { { "tile-data", QVariantMap() }, { "tile-type", "spacer-tile" } };
}

void writeDock(const QVariantList& tiles)
{
    // Replaces the whole domain, so nothing from an earlier test survives. The "orientation" key
    // is a bystander: a removal that rewrites the tiles must carry it over. A failed assertion
    // here leaves only this helper, not the calling test.
    ASSERT_TRUE(Platform::UserDefaults::setPersistentDomain(
        QVariantMap { { "persistent-apps", tiles }, { "orientation", "left" } }, DockChanger::dockDomainName()));
}

QString caches()
{
    return PathsGenerator::GetInstance().buildUserLibraryDirectory() + "/Caches";
}

TEST(RemovalOfRelatedFilesTest, DockTilesGiveTheirPathsByType)
{
    struct Case {
        QVariant tile;
        QString path;
    };
    // Type 0 takes the string as a plain path; type 15 takes it as a URL, so "%20" becomes a space
    // and the closing slash goes. Another number, a type held as text, a spacer or a value that is
    // not a map gives an empty path.
    const Case cases[] = {
        { tile("/Applications/Notes.app", 0), "/Applications/Notes.app" },
        { tile("file:///Applications/Sea%20Notes.app/", 15), "/Applications/Sea Notes.app" },
        { tile("/Applications/Notes.app", 3), QString() },
        { tile("/Applications/Notes.app", "0"), QString() },
        { spacer(), QString() },
        { QVariant(QStringLiteral("not a tile")), QString() },
    };
    for (const Case& c : cases)
        EXPECT_EQ(DockChanger::getDockAppPath(c.tile), c.path) << c.path.toStdString();
}

TEST(RemovalOfRelatedFilesTest, ADockIconIsARelatedFileUntilItsTilesAreRemoved)
{
    // Two of the four tiles mean Notes, one as a path and one as a lower-case URL, so matching has
    // to ignore both form and case. Removal leaves 4 - 2 = 2 tiles: the spacer at index 0 and Mail
    // at index 1.
    writeDock({ tile("/Applications/Notes.app", 0, "com.example.notes"), spacer(),
        tile("file:///applications/notes.app/", 15, "com.example.notes"),
        tile("/Applications/Mail.app", 0, "com.example.mail") });
    const auto item = AppDependencyDocIconItem::initWithPath("/Applications/Notes.app");
    // The cache key is the path behind a prefix for the kind of item, and the lookup must give
    // back the same object, not an equal one.
    EXPECT_EQ(AppDependencyItemGenerator::GetInstance().getCachedItemByPath("#:DocIcon:/Applications/Notes.app"), item);
    EXPECT_EQ(item->getType(), AppDependencyItem::TypeDocIcon);
    EXPECT_EQ(item->getName(), "Notes.app");
    EXPECT_EQ(item->getSize(), 0u);
    EXPECT_FALSE(item->isNeedCalculateSize());
    EXPECT_FALSE(item->checkIsRemovedByUser());
    // Whether the icon counts as removed is read from the Dock's tiles: no tile names this path,
    // so it is gone before anything was removed.
    EXPECT_TRUE(AppDependencyDocIconItem::initWithPath("/Applications/Gone.app")->checkIsRemovedByUser());

    // Shared between two installed applications, not with a group.
    const auto a = TestApp::make("c:a");
    const auto b = TestApp::make("c:b");
    const auto group = TestApp::make("g:x", AppKind::Group);
    a->list()->addDependencyItem(item, QStringLiteral("Dock"));
    group->list()->addDependencyItem(item, QStringLiteral("Dock"));
    EXPECT_FALSE(item->isShared());
    b->list()->addDependencyItem(item, QStringLiteral("Dock"));
    EXPECT_TRUE(item->isShared());

    auto listener = std::make_shared<RecordingListener>();
    item->removeItemWithListener(listener);
    ASSERT_TRUE(listener->waitForReport());
    EXPECT_TRUE(listener->success);
    EXPECT_EQ(listener->reportedItem, item);
    EXPECT_FALSE(listener->lastError);
    EXPECT_TRUE(item->checkIsRemovedByUser());
    // Both spellings went in one write; the spacer, the other tile and
    // the domain's other keys stay.
    const auto tiles = DockChanger::GetInstance().getDockApps();
    ASSERT_TRUE(tiles);
    ASSERT_EQ(tiles->size(), 2);
    EXPECT_EQ(DockChanger::getDockAppPath(tiles->at(1)), "/Applications/Mail.app");
    EXPECT_EQ(Platform::UserDefaults::persistentDomainForName("com.apple.dock").value("orientation"), "left");
    EXPECT_TRUE(DockChanger::GetInstance().isNeedRelaunchDock());

    // The listener above took the report, so the item has not yet heard of it. This call is what
    // takes it off the applications' lists, and the run loop is turned until that has happened.
    item->onUnifiedRemoveItemRemoveCompleted(true, std::nullopt);
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !a->list()->isContainsItem(item); }, 30.0));
    EXPECT_FALSE(ServerCommunication::shared().removeDataCollector()->hasData());

    // Removed again, the tile gone already (as when the user dragged it out
    // of the Dock during the review): nothing written, and removed, as the
    // goal is reached. A Dock whose applications cannot be read says
    // nothing of the tile: not removed.
    auto again = std::make_shared<RecordingListener>();
    item->removeItemWithListener(again);
    ASSERT_TRUE(again->waitForReport());
    EXPECT_TRUE(again->success);
    EXPECT_FALSE(again->lastError);
    // Writing the domain without "persistent-apps" is what makes the list of applications
    // unreadable.
    ASSERT_TRUE(Platform::UserDefaults::setPersistentDomain(
        QVariantMap { { "orientation", "left" } }, DockChanger::dockDomainName()));
    auto unreadable = std::make_shared<RecordingListener>();
    item->removeItemWithListener(unreadable);
    ASSERT_TRUE(unreadable->waitForReport());
    EXPECT_FALSE(unreadable->success);
    // A removal can fail without an error, so a caller has to go by the flag and not by the
    // error's absence.
    EXPECT_FALSE(unreadable->lastError);
}

TEST(RemovalOfRelatedFilesTest, ALoginItemIsARelatedFileUntilItsEntryIsRemoved)
{
    const QUrl notes = QUrl::fromLocalFile("/Applications/Notes.app");
    // Mail is the bystander that must survive. The count of one further down holds only if the
    // list was empty before these two entries.
    ASSERT_EQ(Platform::SessionLoginItemList::appendItem({ QUrl::fromLocalFile("/Applications/Mail.app"), "Mail" }), 0);
    ASSERT_EQ(Platform::SessionLoginItemList::appendItem({ notes, "Notes" }), 0);
    const auto record = SessionLoginItemRecord::initWithURL(notes, "Notes");
    const auto item = AppDependencyLoginItem::initWithPath("/Applications/Notes.app", record, "Notes.app");
    EXPECT_EQ(
        AppDependencyItemGenerator::GetInstance().getCachedItemByPath("#:LoginItem:/Applications/Notes.app"), item);
    EXPECT_EQ(item->getType(), AppDependencyItem::TypeLoginItem);
    // The name comes from the record, not from the "Notes.app" given as the last argument.
    EXPECT_EQ(item->getName(), "Notes");
    // The item stands for an entry in a list, so it offers no file path for removal even though it
    // was made from the application's path.
    EXPECT_TRUE(item->getUnifiedRemoveFileItemPath().isNull());
    EXPECT_FALSE(item->checkIsRemovedByUser());

    // Equality: location and name, or both absent; never the icon.
    QImage icon(4, 4, QImage::Format_ARGB32);
    EXPECT_TRUE(record->isEqualToRecord(SessionLoginItemRecord::initWithURL(notes, "Notes", icon)));
    EXPECT_FALSE(record->isEqualToRecord(SessionLoginItemRecord::initWithURL(notes, QString())));
    EXPECT_FALSE(record->isEqualToRecord(SessionLoginItemRecord::initWithURL(QUrl(), "Notes")));
    EXPECT_TRUE(SessionLoginItemRecord::initWithURL(QUrl(), QString())
                    ->isEqualToRecord(SessionLoginItemRecord::initWithURL(QUrl(), QString())));

    const auto app = TestApp::make("c:a");
    app->list()->addDependencyItem(item, QStringLiteral("Login Items"));
    auto listener = std::make_shared<RecordingListener>();
    item->removeItemWithListener(listener);
    ASSERT_TRUE(listener->waitForReport());
    EXPECT_TRUE(listener->success);
    EXPECT_TRUE(item->checkIsRemovedByUser());
    const auto left = Platform::SessionLoginItemList::items();
    ASSERT_EQ(left.size(), 1);
    EXPECT_EQ(left.first().displayName, "Mail");

    // Its entry gone, a second removal succeeds at once.
    auto again = std::make_shared<RecordingListener>();
    item->removeItemWithListener(again);
    ASSERT_TRUE(again->waitForReport());
    EXPECT_TRUE(again->success);
}

TEST(RemovalOfRelatedFilesTest, FilesGoToTheTrashOrAwayByTheSetting)
{
    const QString trash = PathsGenerator::GetInstance().buildTrashDirectory();
    for (const bool permanent : { false, true }) {
        NSUserDefaultsSettings::setRemoveFilesPermanently(permanent);
        // Each mode gets its own name. With a shared one, the folder trashed in the first pass
        // would still be in the trash and spoil the second pass, which expects nothing there.
        const QString path = caches() + (permanent ? "/com.example.gone" : "/com.example.trashed");
        writeFile(path + "/inner/file");
        const auto item = AppDependencyItemGenerator::GetInstance().createWithDepItem(foundFile(path, 8));
        auto listener = std::make_shared<RecordingListener>();
        item->removeItemWithListener(listener);
        // No run loop is turned before this check, so a report that came later, or came twice,
        // would fail it.
        EXPECT_EQ(listener->count(), 1) << "reports before it returns";
        EXPECT_TRUE(listener->success) << permanent;
        EXPECT_FALSE(QFileInfo::exists(path));
        // Looking for the inner file shows that the folder was moved with its contents. It must be
        // in the trash when permanent is false and absent when it is true.
        EXPECT_EQ(QFileInfo::exists(trash + "/" + QFileInfo(path).fileName() + "/inner/file"), !permanent);
    }
}

TEST(RemovalOfRelatedFilesTest, VanishedAndRefusedPaths)
{
    const QString vanished = caches() + "/com.example.vanished";
    writeFile(vanished);
    const auto item = AppDependencyItemGenerator::GetInstance().createWithDepItem(foundFile(vanished, 8));
    // The file goes after its item was made, so the removal finds nothing at the path. That still
    // counts as success, with one report.
    QFile::remove(vanished);
    auto listener = std::make_shared<RecordingListener>();
    item->removeItemWithListener(listener);
    EXPECT_EQ(listener->count(), 1);
    EXPECT_TRUE(listener->success);

    QDir().mkpath(caches());
    const QString link = caches() + "/elsewhere";
    ASSERT_TRUE(QFile::link("/usr", link));
    struct Case {
        QString path;
        bool removable;
    };
    // The path is judged by where it leads: "/Users/../usr" comes down to "/usr", and "bin" below
    // the link is really "/usr/bin", so both are refused. The link itself may go, since removing
    // it leaves its target alone.
    const Case cases[] = {
        { "/", false },
        { "/Applications", false },
        { PathsGenerator::GetInstance().buildUserLibraryDirectory(), false },
        { "/usr/bin", false },
        { "/Users/../usr", false },
        { link + "/bin", false },
        { link, true },
        { caches() + "/com.example.x", true },
    };
    for (const Case& c : cases)
        EXPECT_EQ(UnifiedFileRemover::isRemovablePath(c.path), c.removable) << c.path.toStdString();
}

TEST(RemovalOfRelatedFilesTest, StatisticsRecordKinds)
{
    struct Case {
        const char* path;
        bool sandboxed;
        int32_t type;
    };
    // The kind follows from the extension, compared with case: "prefPane" gives 5 but "prefpane"
    // gives 0. The sandbox flag matters for applications, where "Notes.app" gives 1 with it and 0
    // without.
    const Case cases[] = {
        { "/Library/PreferencePanes/Notes.prefPane", true, 5 },
        { "/Library/Screen Savers/Notes.saver", false, 4 },
        { "/Library/PreferencePanes/Notes.prefpane", false, 0 },
        { "/Applications/Notes.app", true, 1 },
        { "/Applications/Notes.app", false, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(RemovedItemDataCollected::typeOfRelatedFileBundle(c.path, c.sandboxed), c.type) << c.path;
}

TEST(RemovalOfRelatedFilesTest, ARemovedBundleHandsOneRecordAPlainFileNone)
{
    NSUserDefaultsSettings::setRemoveFilesPermanently(true);
    // An application as the search finds it: a bundle item of its own, its
    // Info.plist read, sandboxed by its entitlements.
    const QString bundlePath = "/Applications/Notes.app";
    // Creates "Contents" on the way, which the Info.plist written next needs.
    ASSERT_TRUE(QDir().mkpath(bundlePath + "/Contents/_CodeSignature"));
    ASSERT_TRUE(Platform::PropertyList::writeFile(bundlePath + "/Contents/Info.plist",
        QVariantMap { { "CFBundleIdentifier", "com.example.notes" }, { "CFBundleName", "Notes" },
            { "CFBundleShortVersionString", "1.0" } },
        Platform::PropertyList::Format::Xml));
    ASSERT_TRUE(Platform::PropertyList::writeFile(bundlePath + "/Contents/_CodeSignature/Entitlements.plist",
        QVariantMap { { "com.apple.security.app-sandbox", true } }, Platform::PropertyList::Format::Xml));
    const auto bundle = BundleDepFileItem::CreateFromFileItem(FileItem::createTreeForPath(bundlePath, 0), 0);
    ASSERT_TRUE(bundle);
    const auto item = AppDependencyItem::initWithDepItem(bundle);
    const QString plainPath = caches() + "/com.example.plain";
    writeFile(plainPath);
    const auto plain = AppDependencyItem::initWithDepItem(foundFile(plainPath, 8));
    const auto collector = ServerCommunication::shared().removeDataCollector();
    // The collector is shared by the process, so records left by earlier removals would upset the
    // count of one below.
    collector->clearData();

    // The plain file first: removals are delivered in the order reported,
    // so once the bundle's record is there, the file's turn has passed.
    for (const auto& removed : { plain, item }) {
        auto listener = std::make_shared<RecordingListener>();
        removed->removeItemWithListener(listener);
        ASSERT_TRUE(listener->success);
        removed->onUnifiedRemoveItemRemoveCompleted(true, std::nullopt);
    }
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return collector->hasData(); }, 30.0));
    const auto records = collector->records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records.front()->type(), RemovedItemDataCollected::DeletedBundleTypeSandboxedApplication);
    EXPECT_EQ(records.front()->bundleId(), "com.example.notes");
    EXPECT_EQ(records.front()->name(), "Notes");
    EXPECT_EQ(records.front()->version(), "1.0");
    EXPECT_FALSE(QFileInfo::exists(bundlePath));

    // A failed removal hands nothing on.
    collector->clearData();
    item->onUnifiedRemoveItemRemoveCompleted(false, Platform::Error());
    // Lets work already queued run first; otherwise the check could pass merely by coming too
    // early.
    ASSERT_TRUE(TestSupport::drainMainQueue());
    EXPECT_FALSE(collector->hasData());
}

} // namespace

} // namespace RemovalOfRelatedFilesTestFile
