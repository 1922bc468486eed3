/*
 * Checks the JSON-like value tree of JValue, JObject, JArray and JTextValue, then the Log that
 * edits such a tree and the LogManager that holds the current log. The tree cases call the
 * containers directly and read texts back through textAt. A Log runs its modifications later on
 * its own queue, so the log cases queue their work first and then use drainLog or rootOf, whose
 * own block runs after everything queued before it. The LogManager case works on a process-wide
 * instance and therefore puts back the factory it found.
 */
#include "Core/JArray.h"
#include "Core/JObject.h"
#include "Core/JTextValue.h"
#include "Core/Log.h"
#include "Core/LogManager.h"
#include "Core/WritableLog.h"
#include "Core/WritableLogFactory.h"

#include <gtest/gtest.h>

#include <QTimeZone>

#include <chrono>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace ValueModelTestFile {

namespace {

// Waits until everything queued on the log so far has run.
bool drainLog(Log& log)
{
    // The promise is shared with the queued block, so it still exists if the wait below times out
    // and the block runs only after this function has returned.
    auto done = std::make_shared<std::promise<void>>();
    auto future = done->get_future();
    log.modify([done](const std::shared_ptr<JObject>&) { done->set_value(); });
    return future.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
}

// Reads the root on the log's queue after everything queued before.
std::shared_ptr<JObject> rootOf(Log& log)
{
    // The block hands out the root pointer itself, not a copy. Callers then read the tree outside
    // the queue, so they should have no further modifications pending.
    auto captured = std::make_shared<std::promise<std::shared_ptr<JObject>>>();
    auto future = captured->get_future();
    log.modify([captured](const std::shared_ptr<JObject>& root) { captured->set_value(root); });
    EXPECT_EQ(future.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    return future.get();
}

// An absent value and a value of another kind both give the marker text, so a failed lookup shows
// up as a readable mismatch instead of a null dereference.
QString textAt(const std::shared_ptr<JValue>& value)
{
    const auto text = value ? value->asTextValue() : nullptr;
    return text ? text->getText() : QStringLiteral("<not a text>");
}

} // namespace

TEST(ValueModelTest, KindTestsAnswerOnlyTheirOwnKind)
{
    const std::vector<std::shared_ptr<JValue>> values { std::make_shared<JValue>(), std::make_shared<JObject>(),
        std::make_shared<JArray>(), JTextValue::withText("x") };
    // The columns stand for asArray, asObject and asTextValue, in the order of the checks below.
    // The plain JValue in the first row answers none of them.
    const bool expected[][3]
        = { { false, false, false }, { false, true, false }, { true, false, false }, { false, false, true } };
    for (std::size_t i = 0; i < values.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(values[i]->asArray() != nullptr, expected[i][0]);
        EXPECT_EQ(values[i]->asObject() != nullptr, expected[i][1]);
        EXPECT_EQ(values[i]->asTextValue() != nullptr, expected[i][2]);
    }
    // The conversion gives the same object under another type, so changes made through it reach
    // the stored value.
    EXPECT_EQ(values[1]->asObject().get(), values[1].get());
}

TEST(ValueModelTest, ArrayIgnoresAbsentValuesAndIndexesOutOfRange)
{
    JArray array;
    array.addValue(JTextValue::withText("a"));
    array.addValue(nullptr);
    array.addValue(JTextValue::withText("b"));
    array.addValue(JTextValue::withText("c"));
    // Four adds give three entries: the null one is dropped without leaving a gap, which is why
    // "c" sits at index 2.
    ASSERT_EQ(array.count(), 3u);
    EXPECT_EQ(array.valueAtIndex(-1), nullptr);
    EXPECT_EQ(array.valueAtIndex(3), nullptr);
    EXPECT_EQ(textAt(array.valueAtIndex(2)), "c");

    array.removeValueAtIndex(-1);
    array.removeValueAtIndex(3);
    EXPECT_EQ(array.count(), 3u);
    // Removing "b" closes the gap, so "c" moves from index 2 to index 1.
    array.removeValueAtIndex(1);
    ASSERT_EQ(array.count(), 2u);
    EXPECT_EQ(textAt(array.valueAtIndex(0)), "a");
    EXPECT_EQ(textAt(array.valueAtIndex(1)), "c");
    array.removeAllValues();
    EXPECT_EQ(array.count(), 0u);
}

TEST(ValueModelTest, SettingNoValueRemovesTheKeyButKeepsItsSortOrder)
{
    JObject object;
    object.setValue(JTextValue::withText("1"), "a");
    object.setValue(JTextValue::withText("2"), "b");
    object.setSortOrder(5, "a");
    // A null value acts as a removal of the key. The order 5 is kept apart from the values and
    // survives, so "a" would sort by it if it were set again.
    object.setValue(nullptr, "a");
    EXPECT_EQ(object.valueForKey("a"), nullptr);
    EXPECT_EQ(object.sortedKeys(), QStringList { "b" });
    EXPECT_EQ(object.sortOrderValueForKey("a"), 5u);

    object.removeValueForKey("missing");
    // A null key is ignored for values and for sort orders alike, so only "b" is counted below and
    // the lookup answers NoSortOrder.
    object.setValue(JTextValue::withText("3"), QString());
    object.setSortOrder(1, QString());
    EXPECT_EQ(object.count(), 1u);
    EXPECT_EQ(object.sortOrderValueForKey(QString()), JObject::NoSortOrder);
}

TEST(ValueModelTest, SetValueReplacesAnEarlierValue)
{
    JObject object;
    object.setValue(JTextValue::withText("old"), "k");
    object.setValue(JTextValue::withText("new"), "k");
    EXPECT_EQ(object.count(), 1u);
    EXPECT_EQ(textAt(object.valueForKey("k")), "new");
}

TEST(ValueModelTest, SortedKeysPutKeysWithoutOrderLastAndCompareOrdersAsUnsigned)
{
    JObject object;
    for (const char* key : { "none1", "big", "small", "none2", "middle" })
        object.setValue(JTextValue::withText(key), key);
    // The top bit alone is the largest order here. A signed comparison would put "big" ahead of
    // "small" and "middle".
    object.setSortOrder(uint64_t(1) << 63, "big"); // negative if compared as signed
    object.setSortOrder(1, "small");
    object.setSortOrder(7, "middle");
    const QStringList sorted = object.sortedKeys();
    ASSERT_EQ(sorted.size(), 5);
    EXPECT_EQ(sorted.mid(0, 3), (QStringList { "small", "middle", "big" }));
    // The order among keys that have no sort order is left open, so only their presence in the
    // last two places is checked.
    EXPECT_TRUE(sorted.mid(3).contains("none1") && sorted.mid(3).contains("none2"));
}

TEST(ValueModelTest, SharedSortOrdersAreCopiedBeforeAnObjectChangesThem)
{
    // One const map serves both objects, so an object has to make its own copy before its first
    // change to an order.
    const auto shared = std::make_shared<const JObject::SortOrders>(JObject::SortOrders { { "b", 1 }, { "a", 2 } });
    JObject first;
    JObject second;
    for (JObject* object : { &first, &second }) {
        object->setValue(JTextValue::withText("1"), "a");
        object->setValue(JTextValue::withText("2"), "b");
        object->setValue(JTextValue::withText("3"), "c");
        object->setSortOrder(9, "a"); // replaced by the shared orders
        object->shareSortOrders(shared);
    }
    EXPECT_EQ(first.sortedKeys(), (QStringList { "b", "a", "c" }));
    EXPECT_EQ(first.sortOrderValueForKey("a"), 2u);
    EXPECT_EQ(first.getKeysSortOrder(), *shared);

    // The first object now has c=0, a=2 and b=3, which gives c, a, b. The second still sorts by
    // b=1, a=2, with "c" last for want of an order.
    first.setSortOrder(0, "c");
    first.setSortOrder(3, "b");
    EXPECT_EQ(first.sortedKeys(), (QStringList { "c", "a", "b" }));
    // Neither the other object nor the shared orders changed.
    EXPECT_EQ(second.sortedKeys(), (QStringList { "b", "a", "c" }));
    EXPECT_EQ(*shared, (JObject::SortOrders { { "b", 1 }, { "a", 2 } }));
}

TEST(ValueModelTest, CustomObjectForKeyFollowsValidationAndCreation)
{
    // Each row sets what is stored beforehand and which callbacks are given, then names both the
    // answer and what the object holds afterwards, because a created value must also be stored.
    struct Case {
        const char* name;
        bool stored;
        bool validationGiven;
        bool validationAccepts;
        bool creationGiven;
        const char* expected; // text of the answer, "" for none
        const char* storedAfter;
    };
    const Case cases[] = {
        { "found, no validation", true, false, false, true, "old", "old" },
        { "found and accepted", true, true, true, true, "old", "old" },
        { "found, refused, created", true, true, false, true, "new", "new" },
        { "found, refused, no creation", true, true, false, false, "", "old" },
        { "missing, created", false, true, true, true, "new", "new" },
        { "missing, no creation", false, false, false, false, "", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        JObject object;
        if (c.stored)
            object.setValue(JTextValue::withText("old"), "k");
        // Left empty unless the row gives one. An empty validation accepts whatever is found, as
        // the first row shows.
        JObject::Validation validation;
        if (c.validationGiven)
            validation = [&](const std::shared_ptr<JValue>&) { return c.validationAccepts; };
        JObject::Creation creation;
        if (c.creationGiven)
            creation = [] { return JTextValue::withText("new"); };
        const auto answer = object.customObjectForKey("k", validation, creation);
        EXPECT_EQ(answer ? textAt(answer) : QString(""), QString(c.expected));
        // Read separately from the answer: when validation refuses and nothing can be created, the
        // answer is null yet "old" stays stored.
        const auto stored = object.valueForKey("k");
        EXPECT_EQ(stored ? textAt(stored) : QString(""), QString(c.storedAfter));
    }
    JObject object;
    // With a null key there is nowhere to store a result, so the answer is null even though a
    // creation is given.
    EXPECT_EQ(object.customObjectForKey(QString(), nullptr, [] { return JTextValue::withText("x"); }), nullptr);
    EXPECT_EQ(object.count(), 0u);
}

TEST(ValueModelTest, ObjectAndArrayForKeyReplaceOtherKindsAndReportCreation)
{
    JObject object;
    object.setValue(std::make_shared<JArray>(), "array");
    object.setValue(std::make_shared<JObject>(), "object");

    // Starts as true so that the check for false proves the call wrote the flag even when it
    // created nothing.
    bool created = true;
    const auto existing = object.objectForKey("object", &created);
    EXPECT_FALSE(created);
    EXPECT_EQ(existing.get(), object.valueForKey("object").get());

    // The key holds an array, so asking for an object replaces it with a new one and whatever the
    // array held is gone from the tree.
    const auto replaced = object.objectForKey("array", &created);
    EXPECT_TRUE(created);
    ASSERT_NE(replaced, nullptr);
    EXPECT_EQ(object.valueForKey("array")->asObject(), replaced);

    const auto array = object.arrayForKey("object", &created);
    EXPECT_TRUE(created);
    EXPECT_EQ(object.valueForKey("object")->asArray(), array);
    // The second request finds the array made by the first and returns that same instance, with
    // the flag set back to false.
    EXPECT_EQ(object.arrayForKey("object", &created), array);
    EXPECT_FALSE(created);
    EXPECT_NE(object.arrayForKey("fresh"), nullptr); // no flag given
}

TEST(ValueModelTest, ModificationsRunOneAtATimeInTheOrderQueued)
{
    auto log = std::make_shared<Log>();
    std::vector<int> order;
    std::mutex mutex;
    std::atomic<int> running { 0 };
    std::atomic<bool> overlapped { false };
    for (int i = 0; i < 50; ++i) {
        // The counters and the list are captured by reference, so the queue must be drained before
        // they go out of scope. The index is copied because the loop moves on before the block
        // runs.
        log->modify([&, i](const std::shared_ptr<JObject>& root) {
            // fetch_add returns the count before the increment, so anything but 0 means another
            // modification was still inside its block.
            if (running.fetch_add(1) != 0)
                overlapped = true;
            root->setValue(JTextValue::withText(QString::number(i)), "last");
            // Keeps each block busy for a while, so that blocks running side by side would really
            // meet and be noticed.
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            {
                std::lock_guard lock(mutex);
                order.push_back(i);
            }
            running.fetch_sub(1);
        });
    }
    // A null modification must be tolerated, and the drain after it shows that the queue still
    // goes on.
    log->modify(nullptr);
    ASSERT_TRUE(drainLog(*log));
    std::lock_guard lock(mutex);
    ASSERT_EQ(order.size(), 50u);
    for (int i = 0; i < 50; ++i)
        EXPECT_EQ(order[std::size_t(i)], i);
    EXPECT_FALSE(overlapped);
    EXPECT_EQ(textAt(rootOf(*log)->valueForKey("last")), "49");
}

TEST(ValueModelTest, QueuedModificationsKeepTheLogAlive)
{
    auto log = std::make_shared<Log>();
    std::weak_ptr<Log> weak = log;
    auto started = std::make_shared<std::promise<void>>();
    auto release = std::make_shared<std::promise<void>>();
    auto ran = std::make_shared<std::promise<bool>>();
    // A shared future can be copied into the block, which a plain future, being move-only, cannot.
    auto releaseFuture = release->get_future().share();
    log->modify([started, releaseFuture](const std::shared_ptr<JObject>&) {
        started->set_value();
        releaseFuture.wait();
    });
    log->modify([ran](const std::shared_ptr<JObject>& root) { ran->set_value(root != nullptr); });
    // Once the first block is known to be running and waiting, the second is certain to be still
    // queued when the last outside reference is dropped.
    started->get_future().wait();
    log.reset();
    EXPECT_FALSE(weak.expired());
    release->set_value();
    auto future = ran->get_future();
    ASSERT_EQ(future.wait_for(std::chrono::seconds(20)), std::future_status::ready);
    EXPECT_TRUE(future.get());
}

TEST(ValueModelTest, RecordsGoIntoGroupsOfTheChangesObject)
{
    auto log = std::make_shared<Log>();
    // Records are written only below an object stored under "changes", so it has to exist before
    // the first record is queued.
    log->modify([](const std::shared_ptr<JObject>& root) { root->setValue(std::make_shared<JObject>(), "changes"); });

    LogConfigurator pathOnly;
    pathOnly.path = "/Applications/A.app";
    pathOnly.saveOnlyPathData = true;
    LogConfigurator full;
    full.path = "/Users/u/Library/Caches/a";
    // The largest unsigned 64-bit number, 2^64 - 1. It would come out as -1 if the size passed
    // through a signed type.
    full.size = 18446744073709551615ull;
    full.isDirectory = true;
    full.modificationDate = QDateTime(QDate(2024, 3, 1), QTime(10, 20, 30), Qt::UTC);

    log->inGroupWithIdFileRemovedWithConfigurator("bi:com.a", pathOnly);
    log->inGroupWithIdFileNotRemovedWithConfigurator("bi:com.a", full);
    log->inGroupWithId("bi:com.a", "/Users/u/.Trash/A.app", pathOnly);
    // With a null trash path the record is still made, but without its "path in trash" entry. The
    // null group id in the next call makes no group at all.
    log->inGroupWithId("bi:com.b", QString(), full);
    log->inGroupWithIdFileRemovedWithConfigurator(QString(), pathOnly);

    const auto root = rootOf(*log);
    const auto changes = root->objectForKey("changes");
    EXPECT_EQ(changes->allKeys(), (QStringList { "bi:com.a", "bi:com.b" }));
    const auto groupA = changes->objectForKey("bi:com.a");
    // The groups' lists have fixed places: "kept" comes first although the removed record was
    // queued before it.
    EXPECT_EQ(groupA->sortedKeys(), (QStringList { "kept", "removed", "moved to trash" }));
    // With saveOnlyPathData the entry is the bare path as a text, whereas the full configurator
    // below yields an object with several keys.
    EXPECT_EQ(textAt(groupA->arrayForKey("removed")->valueAtIndex(0)), "/Applications/A.app");

    const auto kept = groupA->arrayForKey("kept")->valueAtIndex(0)->asObject();
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->sortedKeys(), (QStringList { "path", "size", "date_mod", "isDirectory" }));
    EXPECT_EQ(textAt(kept->valueForKey("size")), "18446744073709551615");
    EXPECT_EQ(textAt(kept->valueForKey("isDirectory")), "1");
    EXPECT_EQ(textAt(kept->valueForKey("date_mod")), Log::stringWithDate(full.modificationDate));

    const auto moved = groupA->arrayForKey("moved to trash")->valueAtIndex(0)->asObject();
    // A moved item is an object even with saveOnlyPathData, since it has two paths to hold. The
    // flag only leaves out size, date and directory mark.
    EXPECT_EQ(moved->sortedKeys(), (QStringList { "path in trash", "original path" }));
    EXPECT_EQ(textAt(moved->valueForKey("path in trash")), "/Users/u/.Trash/A.app");

    const auto movedFull
        = changes->objectForKey("bi:com.b")->arrayForKey("moved to trash")->valueAtIndex(0)->asObject();
    EXPECT_EQ(movedFull->sortedKeys(), (QStringList { "original path", "size", "date_mod", "isDirectory" }));
    // The size keeps order 3 although it is the second key here: orders are fixed per key and not
    // renumbered when the trash path is absent.
    EXPECT_EQ(movedFull->sortOrderValueForKey("size"), 3u);
}

TEST(ValueModelTest, RecordsNeedAChangesObject)
{
    auto root = std::make_shared<JObject>();
    EXPECT_EQ(Log::groupWithIdentifier("bi:x", root), nullptr);
    // A value of the wrong kind is neither used nor replaced, unlike with objectForKey, which
    // would put a new object in its place.
    root->setValue(JTextValue::withText("not an object"), "changes");
    EXPECT_EQ(Log::groupWithIdentifier("bi:x", root), nullptr);
    EXPECT_EQ(textAt(root->valueForKey("changes")), "not an object");
}

TEST(ValueModelTest, StringWithDateUsesTheLocalZone)
{
    const QDateTime date(QDate(2023, 12, 31), QTime(23, 59, 58), Qt::UTC);
    const QString text = Log::stringWithDate(date);
    EXPECT_TRUE(text.startsWith(date.toLocalTime().toString("yyyy-MM-dd HH:mm:ss "))) << text.toStdString();
    // The date and time take 19 characters and the space after them one more, so anything beyond
    // 20 belongs to the zone.
    EXPECT_GT(text.size(), 20); // a zone follows
    EXPECT_TRUE(Log::stringWithDate(QDateTime()).isNull());
}

namespace {

// Counts the logs asked of it, which tells whether beginLog really made a new one.
class CountingFactory : public WritableLogFactory {
public:
    std::shared_ptr<WritableLog> createEmptyLog() override
    {
        ++created;
        return std::make_shared<WritableLog>();
    }
    int created = 0;
};

} // namespace

TEST(LogManagerTest, BeginEndAndDeleteManageTheCurrentLog)
{
    LogManager& manager = LogManager::shared();
    EXPECT_EQ(&manager, &LogManager::shared());
    // The removal log's factory, which the process's later cases write with.
    const std::shared_ptr<WritableLogFactory> found = manager.getFactory();
    // A destructor does the restoring, so the factory is put back even when a failed ASSERT leaves
    // the case early.
    struct PutBack {
        LogManager& manager;
        std::shared_ptr<WritableLogFactory> factory;
        ~PutBack() { manager.setLogFactory(factory); }
    } putBack { manager, found };
    // Without a factory beginLog has nothing to make a log with, and the current log stays null.
    manager.setLogFactory(nullptr);
    manager.beginLog();
    EXPECT_EQ(manager.getCurrentLog(), nullptr);

    auto factory = std::make_shared<CountingFactory>();
    manager.setLogFactory(factory);
    manager.beginLog();
    const auto first = manager.getCurrentLog();
    ASSERT_NE(first, nullptr);
    manager.beginLog(); // ends the first one
    EXPECT_NE(manager.getCurrentLog(), first);
    EXPECT_EQ(factory->created, 2);
    manager.endLog();
    EXPECT_EQ(manager.getCurrentLog(), nullptr);
    manager.beginLog();
    manager.deleteLog();
    EXPECT_EQ(manager.getCurrentLog(), nullptr);
    manager.endLog(); // nothing current: nothing happens
    // Three logs for the three beginLog calls made with this factory; ending or deleting a log
    // creates none.
    EXPECT_EQ(factory->created, 3);
}

} // namespace ValueModelTestFile
