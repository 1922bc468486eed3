/*
 * Exercises the user's skip list from stored text to memory and back: launch reads or migrates
 * what the settings hold, changes alter the cached entries and post a notification, and a delayed
 * save writes them as JSON. A typical test puts a value in the shared settings store, creates a
 * manager, runs the event loop until no save is pending and reads the settings again from disk.
 * Tests that expect a first launch need that store free of both keys when they start. The last
 * test leaves the store aside and compares domain identifiers.
 */
#include "Model/KnowledgeBase/SkipListManager.h"

#include "Core/AppNotification.h"
#include "Core/NSUserDefaultsSettings.h"
#include "Model/AppDependenciesSearch/BundleFilePathPrefixTree.h"
#include "Model/AppDependenciesSearch/DomainBundleIdentifier.h"
#include "Model/AppDependenciesSearch/DomainGroupIdentifier.h"
#include "Model/KnowledgeBase/DomainIdentifierEquality.h"
#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Platform/Foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

#include <map>
#include <thread>
#include <vector>

namespace UserSkipListTestFile {

namespace {

using Platform::UserDefaults;

// The current format, one text with a JSON array of objects; the key below it holds the older one,
// a plain list of path strings.
const QString kJSONKey = QStringLiteral("KEY_skip_applications_JSON");
const QString kOldKey = QStringLiteral("KEY_skip_applications");

UserDefaults& store()
{
    return UserDefaults::standardUserDefaults();
}

void storeObject(const QString& key, const QVariant& value)
{
    store().setObject(key, value);
    // Written out at once, so that storedOnDisk() finds the value in the file.
    store().synchronize();
}

// What the settings file holds, read afresh from disk.
QVariant storedOnDisk(const QString& key)
{
    // A second object for the same domain, so a value that store() holds only in memory does not
    // show up here. An absent key gives an invalid QVariant, by which the tests see that nothing
    // was written yet.
    UserDefaults fromDisk(store().domainName());
    return fromDisk.objectForKey(key);
}

// The stored entries by path; isDirectory as the value. Fails the test when
// the stored text is no compact JSON array of well-formed entries.
std::map<QString, bool> storedEntries(const QVariant& stored)
{
    std::map<QString, bool> entries;
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that has a result.
    EXPECT_EQ(stored.typeId(), QMetaType::QString);
    const QByteArray bytes = stored.toString().toUtf8();
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    EXPECT_TRUE(document.isArray()) << bytes.constData();
    // Parsing and writing again must give the same bytes. Qt writes object keys in sorted order,
    // so an entry has to read {"isDirectory":false,"path":"/X.app"} without spaces.
    EXPECT_EQ(bytes, document.toJson(QJsonDocument::Compact)) << "not compact";
    for (const QJsonValue& value : document.array()) {
        const QJsonObject object = value.toObject();
        EXPECT_EQ(object.keys(), (QStringList { "isDirectory", "path" }));
        EXPECT_TRUE(object.value("isDirectory").isBool());
        entries[object.value("path").toString()] = object.value("isDirectory").toBool();
    }
    return entries;
}

std::map<QString, bool> entriesOf(const QList<std::shared_ptr<SkipListItem>>& items)
{
    std::map<QString, bool> entries;
    for (const auto& item : items)
        entries[item->path()] = item->isDirectory();
    return entries;
}

// One element of the stored array, such as {"isDirectory":true,"path":"/Users/me/Work"}; callers
// put the brackets and commas around it.
QString entryText(const QString& path, bool isDirectory)
{
    return QString::fromUtf8(
        QJsonDocument(QJsonObject { { "path", path }, { "isDirectory", isDirectory } }).toJson(QJsonDocument::Compact));
}

// Counts the skip-list notifications posted while it lives.
class ChangeCounter {
public:
    ChangeCounter()
    {
        // The token identifies the observer to the notification centre. The callback captures
        // this, so the destructor has to unregister it before the counter is gone.
        Platform::NotificationCenter::defaultCenter().addObserver(
            m_token, AppNotification::SkipListChangedNotificationName(), [this](const auto&) { ++count; });
    }
    ~ChangeCounter() { Platform::NotificationCenter::defaultCenter().removeObserver(m_token.get()); }
    int count = 0;

private:
    std::shared_ptr<int> m_token = std::make_shared<int>(0);
};

bool waitUntilSaved(const std::shared_ptr<SkipListManager>& manager)
{
    // The delayed save needs a running event loop, so the wait turns it, for at most 10 seconds;
    // callers assert the answer to notice a save that never came.
    return Platform::RunLoop::runUntil([&] { return !manager->isSavePending(); }, 10);
}

std::shared_ptr<SkipListItem> app(const QString& path)
{
    return SkipListItem::initWithPath(path, false);
}

std::shared_ptr<SkipListItem> folder(const QString& path)
{
    return SkipListItem::initWithPath(path, true);
}

TEST(UserSkipListTest, FirstLaunchStoresAnEmptyArrayHalfASecondLater)
{
    // Has to exist before init(), which posts during the call. The save itself posts nothing, so
    // the count is still 1 at the end.
    ChangeCounter changes;
    QElapsedTimer clock;
    clock.start();
    const auto manager = SkipListManager::init();
    EXPECT_EQ(changes.count, 1);
    EXPECT_TRUE(manager->cachedItemsArray().isEmpty());
    EXPECT_TRUE(manager->isSavePending());
    EXPECT_FALSE(storedOnDisk(kJSONKey).isValid());

    ASSERT_TRUE(waitUntilSaved(manager));
    // 490 instead of 500 ms allows for a timer that fires a little early.
    EXPECT_GE(clock.elapsed(), 490);
    EXPECT_EQ(storedOnDisk(kJSONKey), QVariant(QStringLiteral("[]")));
    EXPECT_EQ(changes.count, 1);
}

TEST(UserSkipListTest, MigratesTheOldListBeforeErasingIt)
{
    // The number 7 is no path and is left out. The three texts become entries that are no
    // directories, since the old format has no such flag.
    storeObject(
        kOldKey, QVariantList { "/Applications/A.app", "/Applications/B.app", qint64(7), "/Users/Shared/C.app" });
    const auto manager = SkipListManager::init();

    const std::map<QString, bool> expected
        = { { "/Applications/A.app", false }, { "/Applications/B.app", false }, { "/Users/Shared/C.app", false } };
    EXPECT_EQ(entriesOf(manager->cachedItemsArray()), expected);
    EXPECT_EQ(entriesOf(manager->cachedApplications()), expected);
    EXPECT_TRUE(manager->cachedFolders().isEmpty());
    // Until the entries are stored under the new key, the old list stays.
    EXPECT_TRUE(storedOnDisk(kOldKey).isValid());

    // Erasing the old key first would lose the list if the program ended before the new one was
    // written.
    ASSERT_TRUE(waitUntilSaved(manager));
    EXPECT_EQ(storedEntries(storedOnDisk(kJSONKey)), expected);
    EXPECT_FALSE(storedOnDisk(kOldKey).isValid());
}

TEST(UserSkipListTest, MigratedEntryWinsOverAStoredOneWithTheSamePath)
{
    storeObject(kOldKey, QVariantList { "/Applications/A.app" });
    // A.app is stored as a directory here but comes from the old list with the flag false, which
    // must win. The entry that only the new key has stays.
    storeObject(
        kJSONKey, "[" + entryText("/Applications/A.app", true) + "," + entryText("/Users/me/Projects", true) + "]");
    const auto manager = SkipListManager::init();
    const std::map<QString, bool> expected = { { "/Applications/A.app", false }, { "/Users/me/Projects", true } };
    EXPECT_EQ(entriesOf(manager->cachedItemsArray()), expected);
    ASSERT_TRUE(waitUntilSaved(manager));
    EXPECT_EQ(storedEntries(storedOnDisk(kJSONKey)), expected);
}

// What a launch reads from each stored value, and whether it may write the
// value back unchanged: anything it could not read stays as it was.
TEST(UserSkipListTest, ReadsWhatItCanOfTheStoredValue)
{
    // rewritten tells whether launch schedules a save. That happens only when the whole value was
    // readable; a partly read list goes to memory but not back to the settings.
    struct Case {
        const char* name;
        QVariant stored;
        std::map<QString, bool> expected;
        bool rewritten;
    };
    const QString a = entryText("/Applications/A.app", false);
    const QString f = entryText("/Users/me/Work", true);
    // A repeated path still counts as readable: of Work with true and Work with false the first
    // stays, and the shortened list is saved. A flag of 1 is not a JSON boolean, so /X.app is
    // dropped, Work is still read, and the stored text keeps both.
    const std::vector<Case> cases = {
        { "two entries", "[" + a + "," + f + "]", { { "/Applications/A.app", false }, { "/Users/me/Work", true } },
            true },
        { "first of two same paths wins", "[" + f + "," + entryText("/Users/me/Work", false) + "]",
            { { "/Users/me/Work", true } }, true },
        { "one element without isDirectory", "[" + a + ",{\"path\":\"/Applications/B.app\"}]",
            { { "/Applications/A.app", false } }, false },
        { "isDirectory of the wrong kind", "[{\"path\":\"/X.app\",\"isDirectory\":1}," + f + "]",
            { { "/Users/me/Work", true } }, false },
        { "an element that is no object", "[" + a + ",\"/Applications/B.app\"]", { { "/Applications/A.app", false } },
            false },
        { "an empty path", "[" + entryText("", true) + "," + a + "]", { { "/Applications/A.app", false } }, false },
        { "not JSON", QStringLiteral("[{\"path\":"), {}, false },
        { "an object, not an array", a, {}, false },
        { "not a text", QVariantList { "/Applications/A.app" }, {}, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        storeObject(kJSONKey, c.stored);
        const auto manager = SkipListManager::init();
        EXPECT_EQ(entriesOf(manager->cachedItemsArray()), c.expected);
        EXPECT_EQ(manager->isSavePending(), c.rewritten);
        // Nothing else writes the list: with no save pending, nothing will.
        ASSERT_TRUE(waitUntilSaved(manager));
        if (c.rewritten) {
            EXPECT_EQ(storedEntries(storedOnDisk(kJSONKey)), c.expected);
        } else {
            EXPECT_EQ(storedOnDisk(kJSONKey), c.stored);
        }
    }
}

TEST(UserSkipListTest, UnreadableValueIsReplacedOnlyByAChangeAndKeepsTheOldListTillThen)
{
    storeObject(kOldKey, QVariantList { "/Applications/Old.app" });
    storeObject(kJSONKey, QStringLiteral("not json"));
    const auto manager = SkipListManager::init();
    // Without a save at launch the old key is not erased either, since it goes only once its
    // entries are stored under the new one.
    EXPECT_FALSE(manager->isSavePending());
    ASSERT_TRUE(waitUntilSaved(manager));
    EXPECT_EQ(storedOnDisk(kJSONKey), QVariant(QStringLiteral("not json")));
    EXPECT_EQ(storedOnDisk(kOldKey), QVariant(QVariantList { "/Applications/Old.app" }));

    // A change does schedule a save, which writes the migrated Old.app together with the new
    // folder over the unreadable text.
    manager->addSkipListItem(folder("/Users/me/Music"));
    ASSERT_TRUE(waitUntilSaved(manager));
    const std::map<QString, bool> expected = { { "/Applications/Old.app", false }, { "/Users/me/Music", true } };
    EXPECT_EQ(storedEntries(storedOnDisk(kJSONKey)), expected);
    EXPECT_FALSE(storedOnDisk(kOldKey).isValid());
}

TEST(UserSkipListTest, AddingAPresentPathKeepsTheStoredEntry)
{
    storeObject(kJSONKey, "[" + entryText("/Users/me/Work", true) + "]");
    const auto manager = SkipListManager::init();
    // Launch schedules a save of its own. It has to finish first, or isSavePending() below would
    // report that one.
    ASSERT_TRUE(waitUntilSaved(manager));

    ChangeCounter changes;
    // Same path, other kind: the entry keeps its directory flag. A null item and an item with a
    // null path are ignored as well, with no notification and no save.
    manager->addSkipListItem(app("/Users/me/Work"));
    manager->addSkipListItem(nullptr);
    manager->addSkipListItem(app(QString()));
    EXPECT_EQ(changes.count, 0);
    EXPECT_FALSE(manager->isSavePending());
    EXPECT_EQ(entriesOf(manager->cachedFolders()), (std::map<QString, bool> { { "/Users/me/Work", true } }));
    EXPECT_TRUE(manager->cachedApplications().isEmpty());
}

TEST(UserSkipListTest, AddingSeveralTellsTheSeparatorOfTheNewPathsOnly)
{
    storeObject(kJSONKey, "[" + entryText("/Applications/A.app", false) + "]");
    const auto manager = SkipListManager::init();
    ASSERT_TRUE(waitUntilSaved(manager));
    QStringList dropped;
    // The callback is set for the whole class and captures a local by reference, so it has to be
    // reset to null before the test ends.
    SkipListManager::setUserSelectedAppDropper([&](const QString& path) { dropped.append(path); });

    ChangeCounter changes;
    manager->addSkipListItems({});
    manager->addSkipListItems({ app("/Applications/A.app") });
    EXPECT_EQ(changes.count, 0);
    EXPECT_FALSE(manager->isSavePending());
    EXPECT_TRUE(dropped.isEmpty());

    // A batch with two new paths and one already present: the callback hears of B.app and Work in
    // the given order, and the whole batch posts once.
    manager->addSkipListItems({ app("/Applications/B.app"), app("/Applications/A.app"), folder("/Users/me/Work") });
    EXPECT_EQ(dropped, (QStringList { "/Applications/B.app", "/Users/me/Work" }));
    EXPECT_EQ(changes.count, 1);
    ASSERT_TRUE(waitUntilSaved(manager));
    EXPECT_EQ(storedEntries(storedOnDisk(kJSONKey)),
        (std::map<QString, bool> {
            { "/Applications/A.app", false }, { "/Applications/B.app", false }, { "/Users/me/Work", true } }));

    // Single adds are not the user's picks of applications.
    dropped.clear();
    manager->addSkipListItem(app("/Applications/C.app"));
    EXPECT_TRUE(dropped.isEmpty());
    SkipListManager::setUserSelectedAppDropper(nullptr);
}

TEST(UserSkipListTest, ContainsIsExactWhileTheTreeCoversTheFolderContent)
{
    const auto manager = SkipListManager::init();
    manager->addSkipListItems({ folder("/Users/me/Work"), app("/Applications/A.app") });
    const auto tree = manager->buildSkipTree();
    // contained is the exact lookup, skipped the prefix lookup in the tree. With the folder
    // /Users/me/Work listed, notes.txt inside it gives false and true. WorkOld gives false twice,
    // because a prefix has to end at a path separator, and the lower-case spelling matches
    // neither.
    struct Case {
        QString path;
        bool contained;
        bool skipped;
    };
    const std::vector<Case> cases = {
        { "/Users/me/Work", true, true },
        { "/Users/me/Work/notes.txt", false, true },
        { "/Users/me/Work/deep/in/it", false, true },
        { "/Users/me/WorkOld", false, false },
        { "/Users/me", false, false },
        { "/users/me/work", false, false },
        { "/Applications/A.app", true, true },
        { "/Applications/A.app/Contents/Info.plist", false, true },
        { "/Applications/B.app", false, false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(manager->contains(c.path), c.contained) << c.path.toStdString();
        EXPECT_EQ(tree->hasTerminatorPrefixForPath(c.path), c.skipped) << c.path.toStdString();
    }
}

TEST(UserSkipListTest, CanonicallyEquivalentPathsAreOneEntry)
{
    // The accented letter is one code point in the first string, and a plain e followed by a
    // combining accent in the second. Adding, lookup and removal must all treat the two as one
    // path.
    const QString composed = QString::fromUtf8("/Applications/Caf\u00e9.app");
    const QString decomposed = QString::fromUtf8("/Applications/Cafe\u0301.app");
    ASSERT_NE(composed, decomposed);
    const auto manager = SkipListManager::init();
    manager->addSkipListItem(app(decomposed));
    manager->addSkipListItem(app(composed));
    ASSERT_EQ(manager->cachedItemsArray().size(), 1);
    // Kept as the user gave it.
    EXPECT_EQ(manager->cachedItemsArray().first()->path(), decomposed);
    EXPECT_TRUE(manager->contains(composed));
    manager->remove(composed);
    EXPECT_TRUE(manager->cachedItemsArray().isEmpty());
}

TEST(UserSkipListTest, RemoveChangesOnlyWhatIsThere)
{
    const auto manager = SkipListManager::init();
    manager->addSkipListItems({ folder("/Users/me/Work"), app("/Applications/A.app") });
    ASSERT_TRUE(waitUntilSaved(manager));

    ChangeCounter changes;
    manager->remove("/Applications/B.app");
    // The trailing slash is not trimmed before the comparison, so this names another path and the
    // Work entry stays.
    manager->remove("/Users/me/Work/");
    EXPECT_EQ(changes.count, 0);
    EXPECT_FALSE(manager->isSavePending());

    manager->remove("/Users/me/Work");
    EXPECT_EQ(changes.count, 1);
    EXPECT_TRUE(manager->cachedFolders().isEmpty());
    EXPECT_EQ(entriesOf(manager->cachedApplications()), (std::map<QString, bool> { { "/Applications/A.app", false } }));
    ASSERT_TRUE(waitUntilSaved(manager));
    EXPECT_EQ(storedEntries(storedOnDisk(kJSONKey)), (std::map<QString, bool> { { "/Applications/A.app", false } }));
}

// Three changes 0.2 s apart: one write, no earlier than 0.5 s after the
// third, with all three; every change posts.
TEST(UserSkipListTest, BurstOfChangesIsWrittenOnceAfterItsLastChange)
{
    // This init() schedules a first save too. Each change must push it back, or the key would
    // appear about 0.5 s after the start, during the polling. The counter comes after init() so
    // that only the three adds are counted.
    const auto manager = SkipListManager::init();
    ChangeCounter changes;
    QElapsedTimer clock;
    clock.start();
    qint64 lastChange = 0;
    qint64 firstWrite = -1;
    // Runs the loop in slices of 10 ms and looks for the key after each one, so the first write is
    // timed to about that precision.
    auto pollFor = [&](double seconds) {
        QElapsedTimer step;
        step.start();
        while (step.elapsed() < seconds * 1000) {
            Platform::RunLoop::runFor(0.01);
            if (firstWrite < 0 && store().hasObjectForKey(kJSONKey))
                firstWrite = clock.elapsed();
        }
    };
    const QStringList paths = { "/Applications/A.app", "/Applications/B.app", "/Applications/C.app" };
    for (const QString& path : paths) {
        manager->addSkipListItem(app(path));
        lastChange = clock.elapsed();
        pollFor(0.2);
    }
    ASSERT_TRUE(Platform::RunLoop::runUntil([&] { return !manager->isSavePending(); }, 10));
    if (firstWrite < 0)
        firstWrite = clock.elapsed();
    // With adds at about 0, 200 and 400 ms the write may come at 890 ms at the earliest, well
    // after the last pollFor() has ended at about 600 ms.
    EXPECT_GE(firstWrite, lastChange + 490);
    EXPECT_EQ(changes.count, 3);
    EXPECT_EQ(storedEntries(store().objectForKey(kJSONKey)).size(), 3u);
}

TEST(UserSkipListTest, TreeBuiltBeforeAChangeDoesNotSeeIt)
{
    const auto manager = SkipListManager::init();
    manager->addSkipListItem(app("/Applications/A.app"));
    // The tree is a snapshot. Whoever holds one keeps the same view through later changes and has
    // to build another to see them.
    const auto before = manager->buildSkipTree();
    manager->addSkipListItem(folder("/Users/me/Work"));
    manager->remove("/Applications/A.app");
    EXPECT_TRUE(before->hasTerminatorPrefixForPath("/Applications/A.app"));
    EXPECT_FALSE(before->hasTerminatorPrefixForPath("/Users/me/Work/file"));
    const auto after = manager->buildSkipTree();
    EXPECT_FALSE(after->hasTerminatorPrefixForPath("/Applications/A.app"));
    EXPECT_TRUE(after->hasTerminatorPrefixForPath("/Users/me/Work/file"));
    EXPECT_EQ(after->getAllPaths(), QStringList { "/Users/me/Work" });
}

TEST(UserSkipListTest, PendingSaveIsWrittenAtQuit)
{
    const auto manager = SkipListManager::init();
    ASSERT_TRUE(waitUntilSaved(manager));
    manager->addSkipListItem(app("/Applications/A.app"));
    ASSERT_TRUE(manager->isSavePending());
    // Ends the event loop as soon as it starts, long before the half second is over, so the write
    // has to come from quitting and not from the delay.
    QTimer::singleShot(0, QCoreApplication::instance(), &QCoreApplication::quit);
    QCoreApplication::exec();
    EXPECT_FALSE(manager->isSavePending());
    EXPECT_EQ(storedEntries(storedOnDisk(kJSONKey)), (std::map<QString, bool> { { "/Applications/A.app", false } }));
}

TEST(UserSkipListTest, CreatedOffTheMainThreadStillSaves)
{
    storeObject(kOldKey, QVariantList { "/Applications/A.app" });
    std::shared_ptr<SkipListManager> manager;
    std::thread worker([&] { manager = SkipListManager::init(); });
    worker.join();
    ASSERT_TRUE(manager);
    // The worker has ended and ran no event loop, so the save has to be carried out while this
    // thread turns its own.
    ASSERT_TRUE(Platform::RunLoop::runUntil([] { return storedOnDisk(kJSONKey).isValid(); }, 10));
    EXPECT_EQ(storedEntries(storedOnDisk(kJSONKey)), (std::map<QString, bool> { { "/Applications/A.app", false } }));
    EXPECT_FALSE(storedOnDisk(kOldKey).isValid());
}

TEST(UserSkipListTest, SharedManagerIsOneAndReachableFromItsFirstNotification)
{
    std::shared_ptr<SkipListManager> seenByObserver;
    auto token = std::make_shared<int>(0);
    // Calls shared() again while the new manager announces itself, so creation must let that call
    // through and answer with the same object. This needs a process in which shared() was not
    // called before, or nothing would be posted.
    Platform::NotificationCenter::defaultCenter().addObserver(token, AppNotification::SkipListChangedNotificationName(),
        [&](const auto&) { seenByObserver = SkipListManager::shared(); });

    std::shared_ptr<SkipListManager> fromThreads[2];
    std::thread first([&] { fromThreads[0] = SkipListManager::shared(); });
    std::thread second([&] { fromThreads[1] = SkipListManager::shared(); });
    first.join();
    second.join();
    // Done before the assertions, because a failed ASSERT leaves the function while the callback
    // still refers to its locals.
    Platform::NotificationCenter::defaultCenter().removeObserver(token.get());

    ASSERT_TRUE(fromThreads[0]);
    EXPECT_EQ(fromThreads[0], fromThreads[1]);
    EXPECT_EQ(seenByObserver, fromThreads[0]);
    EXPECT_EQ(SkipListManager::shared(), fromThreads[0]);
}

TEST(UserSkipListTest, DomainIdentifiersAreEqualByUniqueIdentifier)
{
    const std::shared_ptr<DomainIdentifier> mixedCase = DomainBundleIdentifier::initWithBundleId("com.Example.App");
    const std::shared_ptr<DomainIdentifier> lowerCase = DomainBundleIdentifier::initWithBundleId("com.example.app");
    const std::shared_ptr<DomainIdentifier> other = DomainBundleIdentifier::initWithBundleId("com.example.other");
    const std::shared_ptr<DomainIdentifier> group = DomainGroupIdentifier::initWithGroupId("com.example.app");
    ASSERT_TRUE(mixedCase && lowerCase && other && group);
    struct Case {
        std::shared_ptr<DomainIdentifier> left;
        std::shared_ptr<DomainIdentifier> right;
        bool equal;
    };
    // Bundle identifiers that differ only in letter case are equal, a group with the same text as
    // a bundle is not, and null equals nothing, not even another null.
    const std::vector<Case> cases = {
        { mixedCase, lowerCase, true },
        { mixedCase, mixedCase, true },
        { mixedCase, other, false },
        { lowerCase, group, false },
        { nullptr, lowerCase, false },
        { lowerCase, nullptr, false },
        { nullptr, nullptr, false },
    };
    for (size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(DomainIdentifierEquality::isEqual(cases[i].left, cases[i].right), cases[i].equal) << "case " << i;
}

} // namespace

} // namespace UserSkipListTestFile
