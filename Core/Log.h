#pragma once

#include "Core/LogConfigurator.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class JObject;
class JValue;

namespace Platform {
class DispatchQueue;
}

// A log: a value tree with an object at its root, read and changed only by
// closures run one at a time, in order, on the log's own serial queue, so
// the tree needs no lock.
class Log : public std::enable_shared_from_this<Log> {
public:
    using Modification = std::function<void(const std::shared_ptr<JObject>& root)>;

    Log();
    virtual ~Log() = default;
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    const std::shared_ptr<Platform::DispatchQueue>& getWorkQueue() const { return m_workQueue; }

    // Queues the closure on the log's queue; none is ignored. A queued
    // closure keeps the log alive until it has run (once the log is owned by
    // a shared pointer).
    void modify(Modification modification);

    // The file records of a removal run, each added by a queued closure to
    // the group's array "kept", "removed" or "moved to trash".
    void inGroupWithIdFileNotRemovedWithConfigurator(const QString& identifier, const LogConfigurator& configurator);
    void inGroupWithIdFileRemovedWithConfigurator(const QString& identifier, const LogConfigurator& configurator);
    // A null new path leaves out "path in trash".
    void inGroupWithId(const QString& identifier, const QString& newPath, const LogConfigurator& configurator);

    // One of the records above, for adding many of one group at once.
    struct FileRecord {
        enum class Kind { NotRemoved, Removed, MovedToTrash };
        Kind kind = Kind::Removed;
        QString newPath; // moved to the Trash only
        LogConfigurator configurator;
        // The record as written (valueOf()), when made already; else it is
        // made when the record is added.
        std::shared_ptr<JValue> value;
    };
    static std::shared_ptr<JValue> valueOf(const FileRecord& record);
    // The records in their order, as the calls above would add them one by
    // one, by a single queued closure: a removal run logs thousands.
    void inGroupWithIdFileRecords(const QString& identifier, std::vector<FileRecord> records);

    // The group object under the identifier in the root's "changes", created
    // (with the sort orders of its arrays) when missing; none when the root
    // has no "changes" object or the identifier is null.
    static std::shared_ptr<JObject> groupWithIdentifier(
        const QString& identifier, const std::shared_ptr<JObject>& root);
    // "yyyy-MM-dd HH:mm:ss z" in the user's time zone; null for an invalid date.
    static QString stringWithDate(const QDateTime& date);

private:
    void addRecord(const QString& identifier, const QString& arrayKey, const QString& newPath,
        const LogConfigurator& configurator, bool isMoveToTrash);
    static void addRecordTo(const std::shared_ptr<JObject>& root, const QString& identifier, const QString& arrayKey,
        const QString& newPath, const LogConfigurator& configurator, bool isMoveToTrash);
    static std::shared_ptr<JValue> makeRecordValue(
        const QString& newPath, const LogConfigurator& configurator, bool isMoveToTrash);

    std::shared_ptr<Platform::DispatchQueue> m_workQueue;
    std::shared_ptr<JObject> m_root;
};
