/*
 * Builds a log's value tree from file records. The public calls copy their arguments into a
 * closure, modify() queues it on the serial queue, and there the closure finds or creates the
 * group under the root's "changes" and appends to one of its three arrays. makeRecordValue()
 * shapes a record whether it comes alone or in a batch; the batch form makes its values first and
 * appends them afterwards. The static helpers use no field of the log and get the root passed in,
 * so whoever calls them with the log's tree must already be on its queue.
 */
#include "Core/Log.h"

#include "Core/JArray.h"
#include "Core/JObject.h"
#include "Core/JTextValue.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Dispatch/Slices.h"

#include <algorithm>

namespace {

// The last three keys name the arrays of a group and also carry their sort orders, so both uses
// must keep the same spelling.
const QString kChanges = QStringLiteral("changes");
const QString kKept = QStringLiteral("kept");
const QString kRemoved = QStringLiteral("removed");
const QString kMovedToTrash = QStringLiteral("moved to trash");

// Stores the values as text and takes three consecutive sort orders: a firstOrder of 2 gives size
// 2, date_mod 3 and isDirectory 4. The caller's own fields must stay below firstOrder to come
// before these.
void addFullRecordFields(JObject& record, const LogConfigurator& configurator, uint64_t firstOrder)
{
    record.setValue(JTextValue::withText(QString::number(quint64(configurator.size))), QStringLiteral("size"));
    record.setValue(
        JTextValue::withText(Log::stringWithDate(configurator.modificationDate)), QStringLiteral("date_mod"));
    record.setValue(JTextValue::withText(configurator.isDirectory ? QStringLiteral("1") : QStringLiteral("0")),
        QStringLiteral("isDirectory"));
    record.setSortOrder(firstOrder, QStringLiteral("size"));
    record.setSortOrder(firstOrder + 1, QStringLiteral("date_mod"));
    record.setSortOrder(firstOrder + 2, QStringLiteral("isDirectory"));
}

} // namespace

// The root starts as a new object. Nothing here gives it a "changes" object, and records are
// dropped until some modification does.
Log::Log()
    : m_workQueue(Platform::DispatchQueue::createSerial(QStringLiteral("LogQueue")))
    , m_root(std::make_shared<JObject>())
{
}

void Log::modify(Modification modification)
{
    if (!modification)
        return;
    // Before the log is owned by a shared pointer (while a subclass is being
    // constructed) there is nothing to keep alive but the tree itself.
    std::shared_ptr<Log> keepAlive = weak_from_this().lock();
    // The closure holds the root by its own pointer and does not go through this log, so it also
    // works when keepAlive is none.
    m_workQueue->async([keepAlive, root = m_root, modification = std::move(modification)]() { modification(root); });
}

void Log::inGroupWithIdFileNotRemovedWithConfigurator(const QString& identifier, const LogConfigurator& configurator)
{
    addRecord(identifier, kKept, QString(), configurator, false);
}

void Log::inGroupWithIdFileRemovedWithConfigurator(const QString& identifier, const LogConfigurator& configurator)
{
    addRecord(identifier, kRemoved, QString(), configurator, false);
}

void Log::inGroupWithId(const QString& identifier, const QString& newPath, const LogConfigurator& configurator)
{
    addRecord(identifier, kMovedToTrash, newPath, configurator, true);
}

void Log::addRecord(const QString& identifier, const QString& arrayKey, const QString& newPath,
    const LogConfigurator& configurator, bool isMoveToTrash)
{
    // Everything is captured by value, because the caller's references may be gone by the time the
    // queue gets here.
    modify([identifier, arrayKey, newPath, configurator, isMoveToTrash](const std::shared_ptr<JObject>& root) {
        addRecordTo(root, identifier, arrayKey, newPath, configurator, isMoveToTrash);
    });
}

void Log::inGroupWithIdFileRecords(const QString& identifier, std::vector<FileRecord> records)
{
    if (records.empty())
        return;
    // The closure is mutable because it moves the records out at its end; it is meant to run once.
    modify([identifier, records = std::move(records)](const std::shared_ptr<JObject>& root) mutable {
        // The group, and each of its arrays when its first record comes,
        // are looked up once for all the records.
        const auto group = groupWithIdentifier(identifier, root);
        // Without a group the whole batch is dropped, before any value is made.
        if (!group)
            return;
        // Thousands of records are made on several threads, then put in
        // their arrays in order.
        constexpr std::size_t kSlice = 1024;
        // Sized up front, so that each slice fills only its own elements and the threads need no
        // lock.
        std::vector<std::shared_ptr<JValue>> values(records.size());
        const auto makeSlice = [&records, &values](std::size_t slice) {
            // The last slice may be short: with 2500 records, slice 2 starts at 2048 and is cut
            // off at 2500 instead of 3072.
            const std::size_t end = std::min(records.size(), (slice + 1) * kSlice);
            for (std::size_t index = slice * kSlice; index < end; ++index)
                values[index] = records[index].value ? records[index].value : valueOf(records[index]);
        };
        // Rounds up: 2500 records give 3523 / 1024 = 3 slices, and exactly 1024 give one.
        const std::size_t slices = (records.size() + kSlice - 1) / kSlice;
        // Records made already (the removal log makes most while the
        // removal goes on) are only put in their arrays.
        const bool madeAlready = std::all_of(
            records.begin(), records.end(), [](const FileRecord& record) { return record.value != nullptr; });
        if (slices >= 2 && !madeAlready) {
            Platform::performInSlices(slices, 8, makeSlice);
        } else {
            makeSlice(0);
        }
        std::shared_ptr<JArray> kept;
        std::shared_ptr<JArray> removed;
        std::shared_ptr<JArray> movedToTrash;
        // Fills the given pointer at first use and returns the same array afterwards. A kind with
        // no records never asks the group for its array.
        const auto arrayOf = [&group](std::shared_ptr<JArray>& array, const QString& key) -> JArray& {
            if (!array)
                array = group->arrayForKey(key);
            return *array;
        };
        for (std::size_t index = 0; index < records.size(); ++index) {
            switch (records[index].kind) {
            case FileRecord::Kind::NotRemoved:
                arrayOf(kept, kKept).addValue(values[index]);
                break;
            case FileRecord::Kind::Removed:
                arrayOf(removed, kRemoved).addValue(values[index]);
                break;
            case FileRecord::Kind::MovedToTrash:
                arrayOf(movedToTrash, kMovedToTrash).addValue(values[index]);
                break;
            }
        }
        // Thousands of records go: not on the time of the log's writing,
        // which follows on this queue.
        Platform::DispatchQueue::global()->async([gone = std::move(records)] {});
    });
}

// Makes a new value from the other fields and does not look at record.value; the batch closure
// makes that choice. A new path set on a record of another kind is ignored.
std::shared_ptr<JValue> Log::valueOf(const FileRecord& record)
{
    return record.kind == FileRecord::Kind::MovedToTrash ? makeRecordValue(record.newPath, record.configurator, true)
                                                         : makeRecordValue(QString(), record.configurator, false);
}

// The group is looked up when the closure runs, not when the record was logged, so a "changes"
// object added by an earlier closure is found.
void Log::addRecordTo(const std::shared_ptr<JObject>& root, const QString& identifier, const QString& arrayKey,
    const QString& newPath, const LogConfigurator& configurator, bool isMoveToTrash)
{
    const auto group = groupWithIdentifier(identifier, root);
    if (!group)
        return;
    if (const auto array = group->arrayForKey(arrayKey))
        array->addValue(makeRecordValue(newPath, configurator, isMoveToTrash));
}

// Gives one of three shapes: an object with both paths for a move to the Trash, a plain text of
// the path when only path data is wanted, or an object with path, size, date and kind. The batch
// closure runs this on several threads at once; the objects are new for each call, and the
// language guarantees that the static table is initialised only once.
std::shared_ptr<JValue> Log::makeRecordValue(
    const QString& newPath, const LogConfigurator& configurator, bool isMoveToTrash)
{
    if (isMoveToTrash) {
        auto record = std::make_shared<JObject>();
        record->setValue(JTextValue::withText(configurator.path), QStringLiteral("original path"));
        // Without this field, order 1 is simply unused and "original path" keeps order 2.
        if (!newPath.isNull())
            record->setValue(JTextValue::withText(newPath), QStringLiteral("path in trash"));
        // The same for every record moved to the Trash: shared by all.
        static const auto trashRecordOrders = std::make_shared<const JObject::SortOrders>(
            JObject::SortOrders { { QStringLiteral("path in trash"), 1 }, { QStringLiteral("original path"), 2 } });
        record->shareSortOrders(trashRecordOrders);
        // Orders 1 and 2 belong to the two paths, so the further fields take 3 to 5. With path
        // data only, a moved file is still an object, since one text could not hold two paths.
        if (!configurator.saveOnlyPathData)
            addFullRecordFields(*record, configurator, 3);
        return record;
    }
    if (configurator.saveOnlyPathData)
        return JTextValue::withText(configurator.path);
    auto record = std::make_shared<JObject>();
    record->setValue(JTextValue::withText(configurator.path), QStringLiteral("path"));
    record->setSortOrder(1, QStringLiteral("path"));
    // The path has order 1, so the size, date and kind follow with 2 to 4.
    addFullRecordFields(*record, configurator, 2);
    return record;
}

std::shared_ptr<JObject> Log::groupWithIdentifier(const QString& identifier, const std::shared_ptr<JObject>& root)
{
    if (!root || identifier.isNull())
        return nullptr;
    const auto changesValue = root->valueForKey(kChanges);
    // A "changes" value of another kind counts as missing: asObject() gives none and no group is
    // made.
    const auto changes = changesValue ? changesValue->asObject() : nullptr;
    if (!changes)
        return nullptr;
    bool created = false;
    auto group = changes->objectForKey(identifier, &created);
    // Only a new group gets the orders, so those of an existing one are left as they are. They are
    // set before the arrays are filled, so the order does not depend on which kind of record comes
    // first.
    if (created) {
        group->setSortOrder(1, kKept);
        group->setSortOrder(2, kRemoved);
        group->setSortOrder(3, kMovedToTrash);
    }
    return group;
}

QString Log::stringWithDate(const QDateTime& date)
{
    // A valid date is converted to local time before formatting, so the written hour and the zone
    // after it belong together.
    if (!date.isValid())
        return {};
    // Qt spells the zone abbreviation "t"; "z" would be milliseconds.
    return date.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss t"));
}
