#pragma once

#include "Core/Log.h"

#include <QString>

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

class UnifiedRemoveItem;
class VQLogFactory;
class VQLogGroup;
class VQLogItem;

namespace Platform {
class DispatchQueue;
}

// The references of an opened log's files, taken in the order of the
// removal's items on a queue of the log's own while the removal goes on.
// The engine waits before each item until the references of that item and
// of every later item inside its path are taken (a folder moved or removed
// takes what is inside it along), so that every file's reference is taken
// before anything touches it.
class VQLogReferences : public std::enable_shared_from_this<VQLogReferences> {
public:
    // Blocks until the item at the index may be touched.
    void waitBeforeTouching(std::size_t index);
    // Whether the item at the index may be touched now; never waits.
    bool mayTouch(std::size_t index) const;
    // Blocks until the references of the first `count` items are taken.
    void waitForItems(std::size_t count);
    // The item at the index was removed (it reported success); told on
    // one thread, before settleDone() of a count past it.
    void noteRemoved(std::size_t index);
    // The first `count` items are done (each has reported). A file that an
    // item removed, and that our own moves took elsewhere, stays where it
    // is for this log: a folder moved later no longer holds it, and the
    // administrator retry takes only items that failed. So such a file is
    // looked at now, where it went, on the log's queue while the removal
    // goes on, and not again when the log closes; the others are looked at
    // then.
    void settleDone(std::size_t count);

    // For the log: the last index of an item inside each item's path (the
    // item's own index when there is none), set before any reference is
    // taken; then the references taken so far.
    void setLastInside(std::vector<std::size_t> lastInside) { m_lastInside = std::move(lastInside); }
    void setTaken(std::size_t count);

    // Called on the log's queue before the reference of each item is
    // taken, with the item's index: lets a test make the references slow.
    using BeforeReference = std::function<void(std::size_t)>;
    static void setBeforeReferenceForTesting(BeforeReference hook);

private:
    friend class VQLog;

    // The log these references belong to: a removal's own, open while it
    // runs, whatever other removal opens or closes its log meanwhile.
    bool m_isLoggingTurnOn = false;
    std::size_t m_count = 0;
    // Complete once the references are.
    std::shared_ptr<std::vector<std::shared_ptr<VQLogGroup>>> m_groups;
    // The log's queue, which takes the references and settles the files.
    std::shared_ptr<Platform::DispatchQueue> m_queue;
    // On the log's queue: the file of each item (null for an item the log
    // does not follow; owned by the groups), and how many items were
    // settled, or asked to be.
    std::vector<VQLogItem*> m_itemAt;
    // Whether each item was removed: written before the settling of its
    // count is queued, read by that settling.
    std::vector<char> m_removed;
    std::size_t m_settled = 0;
    std::atomic<std::size_t> m_settleAsked { 0 };

    std::vector<std::size_t> m_lastInside;
    std::atomic<std::size_t> m_taken { 0 };
    std::atomic<int> m_waiting { 0 };
    std::mutex m_mutex;
    std::condition_variable m_changed;
};

// The removal log. The removal engine opens it with the items it is about
// to remove, before removing anything, and closes it when every item is
// done; closing writes one file (through the shared LogManager) when
// logging was on at opening and at least one file is gone or moved.
class VQLog {
public:
    // On creation the factory becomes the shared LogManager's factory.
    static VQLog& shared();

    // Groups the related files and the review screen's file rows by the
    // unique identifier of their application and opens a log of them;
    // other items, and items without application or path, are left out.
    void beginLogForRemoveItems(const std::vector<std::shared_ptr<UnifiedRemoveItem>>& items);
    // The same, but the files' references are taken afterwards, on the
    // log's queue, in the order of the items: the item at an index may be
    // touched once waitBeforeTouching(index) of the answer has returned.
    // Many files' references are then taken while the first ones go. The
    // answer is a log of its own, which neither closes nor is closed by
    // any other (two removals may run at once); endLog(answer) closes it.
    std::shared_ptr<VQLogReferences> beginLogForRemoveItemsInOrder(
        const std::vector<std::shared_ptr<UnifiedRemoveItem>>& items);
    void endLog(const std::shared_ptr<VQLogReferences>& log);

    // The application identifier and path of each item, both empty for an
    // item the log does not follow.
    using NamedFiles = std::vector<std::pair<QString, QString>>;
    // For each item, the last index of an item whose path lies inside its
    // own path (its own index when none does).
    static std::vector<std::size_t> lastInsideOf(const NamedFiles& named);
    // For each item the log follows, the index of the first item of the
    // same path (its own when it comes first); each other item's own index.
    static std::vector<std::size_t> firstListingsOf(const NamedFiles& named);
    // Closes (and writes) an open log first; keeps the groups only when
    // "KEY_logRemovedFiles" is on.
    void beginLogOfGroups(const std::vector<std::shared_ptr<VQLogGroup>>& groups);
    void endLog();

    // A group without identifier is ignored.
    void addGroup(const std::shared_ptr<VQLogGroup>& group);
    std::shared_ptr<VQLogGroup> groupWithIdentifier(const QString& identifier) const;
    std::shared_ptr<VQLogGroup> groupById(const QString& identifier) const;

    bool hasRemovedItems() const;
    void clearCache() const;
    bool isLoggingTurnOn() const;

    QString logFolderPath() const;
    const std::shared_ptr<VQLogFactory>& getFactory() const { return m_factory; }

private:
    VQLog();

    static NamedFiles namesOf(const std::vector<std::shared_ptr<UnifiedRemoveItem>>& items);
    // Groups the named files by application, taking their references in
    // the order of the items; tells the references (when given) as it goes.
    // The file of each item goes to the references' m_itemAt.
    static std::vector<std::shared_ptr<VQLogGroup>> followFiles(const NamedFiles& named, VQLogReferences* references);
    using Groups = std::map<QString, std::shared_ptr<VQLogGroup>>;
    // Looks where each file of the groups is now; answers each group's
    // records of its removed files (see VQLogGroup::removedRecords).
    static std::vector<std::pair<QString, std::vector<Log::FileRecord>>> lookAtFiles(const Groups& groups);
    // Writes a log of the groups when any of their files is gone.
    static void writeLogOf(const Groups& groups);

    const std::shared_ptr<VQLogFactory> m_factory;
    const std::shared_ptr<Platform::DispatchQueue> m_referenceQueue;
    // One step at a time: opening and closing may come from different
    // threads of the removal engine, and the logs are written one by one.
    mutable std::recursive_mutex m_mutex;
    bool m_isLoggingTurnOn = false;
    Groups m_groups;
};
