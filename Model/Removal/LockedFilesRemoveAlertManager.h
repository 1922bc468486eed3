#pragma once

#include "Model/Removal/UnlockedEntries.h"
#include "Platform/Foundation/FileReference.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

class AppDependencyItem;
class BashScript;
class CompoundBashScript;

// The locked files of a removal to the Trash, collected while the removal
// is prepared, and the script that unlocks them before anything moves: it
// clears the system-immutable, then the user-immutable flag of each, with
// administrator rights. Only an item's own flags count (a locked file inside
// a selected folder is not found here), and not a file with other names
// (hard links), whose lock those names share. Shows nothing. Main thread
// only.
//
// What the unlock cleared is noted (each item's flags and identity), so that
// the items still in place after the try are locked again; and each item
// is held by a descriptor, so that its user lock goes back to it also where
// it no longer lies at its place (a folder on its way renamed, or swapped
// for a link, which the lock again does not go through).
//
// A removal of thousands of files checks their flags off the main thread:
// while the checks are deferred, added paths are only noted, and
// checkDeferredPaths looks at them on a background queue.
class LockedFilesRemoveAlertManager : public std::enable_shared_from_this<LockedFilesRemoveAlertManager> {
public:
    static std::shared_ptr<LockedFilesRemoveAlertManager> init();

    // Records the item's path when it carries either immutable flag.
    void addAppDependencyItem(const std::shared_ptr<AppDependencyItem>& item);
    void addPath(const QString& path);
    // While on, addPath notes the path for checkDeferredPaths instead of
    // looking at it.
    void setChecksDeferred(bool deferred) { m_checksDeferred = deferred; }
    bool areChecksDeferred() const { return m_checksDeferred; }
    // Looks at the noted paths on a background queue, records the locked
    // ones on the main queue, then calls the completion there (also when
    // nothing was noted). Paths noted meanwhile wait for the next call.
    void checkDeferredPaths(std::function<void()> completion);
    // The recorded paths, in no particular order.
    QStringList lockedItems() const;
    const QSet<QString>& lockedItemsSet() const { return m_lockedItemsSet; }

    // Appends one unlock script for every recorded path (none when nothing
    // was recorded), then calls the completion, synchronously.
    void appendUnlockScript(const std::shared_ptr<CompoundBashScript>& script, const std::function<void()>& completion);
    // After the try: the script that locks again what the unlock cleared,
    // where it still is; none when no unlock script was appended.
    std::shared_ptr<BashScript> buildRelockScript() const;
    // After that script, whatever it did: every item unlocked that still
    // lacks its user lock and is not in the Trash gets it back through its
    // descriptor (UnlockedEntries), as the user, wherever it is. Answers how
    // many. The system lock, which only root sets, is the script's alone.
    int giveBackLocks() { return m_unlocked.giveBack(); }

    // Whether the entry at the path carries either immutable flag; any
    // thread.
    static bool isLockedAtPath(const QString& path);

private:
    // The immutable flags of a locked entry, and which entry it was.
    struct Lock {
        uint32_t flags = 0;
        Platform::FileReference::Identity identity;
    };
    // None when the entry is missing or carries neither flag.
    static std::optional<Lock> lockAtPath(const QString& path);
    void record(const QString& path, const Lock& lock);

    QSet<QString> m_lockedItemsSet;
    QHash<QString, Lock> m_locks;
    UnlockedEntries m_unlocked;
    bool m_unlockAppended = false;
    bool m_checksDeferred = false;
    QStringList m_deferredPaths;
};
