#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class AppDependencyItem;
class CompoundBashScript;

// The locked files of a removal to the Trash, collected while the removal
// is prepared, and the script that unlocks them before anything moves: it
// clears the system-immutable, then the user-immutable flag of each, with
// administrator rights. Only an item's own flags count (a locked file inside
// a selected folder is not found here). Shows nothing. Main thread only.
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

    // Whether the entry at the path carries either immutable flag; any
    // thread.
    static bool isLockedAtPath(const QString& path);

private:
    QSet<QString> m_lockedItemsSet;
    bool m_checksDeferred = false;
    QStringList m_deferredPaths;
};
