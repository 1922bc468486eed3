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
class LockedFilesRemoveAlertManager {
public:
    static std::shared_ptr<LockedFilesRemoveAlertManager> init();

    // Records the item's path when it carries either immutable flag.
    void addAppDependencyItem(const std::shared_ptr<AppDependencyItem>& item);
    void addPath(const QString& path);
    // The recorded paths, in no particular order.
    QStringList lockedItems() const;
    const QSet<QString>& lockedItemsSet() const { return m_lockedItemsSet; }

    // Appends one unlock script for every recorded path (none when nothing
    // was recorded), then calls the completion, synchronously.
    void appendUnlockScript(const std::shared_ptr<CompoundBashScript>& script, const std::function<void()>& completion);

private:
    QSet<QString> m_lockedItemsSet;
};
