/*
 * Keeps a record of entries whose own immutable flags are set, and turns it into a script that
 * clears the flags and a later one that sets them again. Paths are looked at as they are added, or
 * set aside and looked at together on a background queue; both ways end in one record of flags and
 * identity for each path. The unlock script has to be appended after the deferred checks
 * completed, as it takes only what is recorded by then, and the relock script is built only after
 * that.
 */
#include "Model/Removal/LockedFilesRemoveAlertManager.h"

#include "Model/AppDependenciesSearch/AppDependencyItem.h"
#include "Model/Removal/CheckedUnlockScript.h"
#include "Model/Removal/RelockFilesScript.h"
#include "Model/ScriptExecution/CompoundBashScript.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/FileFlags.h"
#include "Platform/Foundation/FileManager.h"

std::shared_ptr<LockedFilesRemoveAlertManager> LockedFilesRemoveAlertManager::init()
{
    return std::make_shared<LockedFilesRemoveAlertManager>();
}

void LockedFilesRemoveAlertManager::addAppDependencyItem(const std::shared_ptr<AppDependencyItem>& item)
{
    if (item)
        addPath(item->getPathOfItem());
}

void LockedFilesRemoveAlertManager::addPath(const QString& path)
{
    if (path.isEmpty())
        return;
    if (m_checksDeferred) {
        m_deferredPaths.append(path);
        return;
    }
    if (const auto lock = lockAtPath(path))
        record(path, *lock);
}

void LockedFilesRemoveAlertManager::record(const QString& path, const Lock& lock)
{
    // Both containers hold the same paths: the set serves the listings, the hash the scripts. A
    // path recorded twice stays one entry with the lock found last.
    m_lockedItemsSet.insert(path);
    m_locks.insert(path, lock);
}

std::optional<LockedFilesRemoveAlertManager::Lock> LockedFilesRemoveAlertManager::lockAtPath(const QString& path)
{
    const Platform::ResourceValues values = Platform::FileManager::defaultManager().resourceValues(path);
    // A file with other names (hard links) is left locked: its flags are
    // the file's under every name, and the removal reports it not removed.
    if (!values.exists || (!values.isDirectory && values.linkCount > 1))
        return std::nullopt;
    // A flag that could not be read counts as not set. A lock that is returned has at least one
    // flag: an entry with only the user flag gives UserImmutable alone, one with neither gives
    // none.
    Lock lock;
    if (values.isSystemImmutable().value_or(false))
        lock.flags |= Platform::FileFlags::SystemImmutable;
    if (values.isUserImmutable().value_or(false))
        lock.flags |= Platform::FileFlags::UserImmutable;
    if (lock.flags == 0)
        return std::nullopt;
    // Device and inode say which entry was looked at, so that the same path can later be told
    // apart from another entry put in its place.
    lock.identity = { values.device, values.inode };
    return lock;
}

bool LockedFilesRemoveAlertManager::isLockedAtPath(const QString& path)
{
    return lockAtPath(path).has_value();
}

void LockedFilesRemoveAlertManager::checkDeferredPaths(std::function<void()> completion)
{
    // The task works on a list of its own, so the background thread never reads m_deferredPaths,
    // which addPath may be filling meanwhile.
    const QStringList paths = std::exchange(m_deferredPaths, {});
    const auto self = shared_from_this();
    Platform::DispatchQueue::global()->async([self, paths, completion = std::move(completion)] {
        QList<std::pair<QString, Lock>> locked;
        for (const QString& path : paths) {
            if (const auto lock = lockAtPath(path))
                locked.append({ path, *lock });
        }
        // The record has no lock, so it is written on the main queue only. The completion comes
        // after the last record, so an unlock script appended from it covers these paths.
        Platform::DispatchQueue::main()->async([self, locked, completion] {
            for (const auto& [path, lock] : locked)
                self->record(path, lock);
            if (completion)
                completion();
        });
    });
}

QStringList LockedFilesRemoveAlertManager::lockedItems() const
{
    return QStringList(m_lockedItemsSet.begin(), m_lockedItemsSet.end());
}

void LockedFilesRemoveAlertManager::appendUnlockScript(
    const std::shared_ptr<CompoundBashScript>& script, const std::function<void()>& completion)
{
    if (!m_locks.isEmpty() && script) {
        QList<CheckedUnlockScript::Entry> entries;
        for (auto lock = m_locks.constBegin(); lock != m_locks.constEnd(); ++lock) {
            entries.append({ lock.key(), lock->identity });
            // The script and m_unlocked get the same path and identity, so giveBackLocks can later
            // find what the script was told to unlock.
            m_unlocked.note(lock.key(), lock->identity);
        }
        script->append(std::make_shared<CheckedUnlockScript>(std::move(entries)));
        // Locks may be recorded on a run that never unlocks them; without this mark
        // buildRelockScript would then set flags that nobody cleared.
        m_unlockAppended = true;
    }
    if (completion)
        completion();
}

std::shared_ptr<BashScript> LockedFilesRemoveAlertManager::buildRelockScript() const
{
    if (!m_unlockAppended || m_locks.isEmpty())
        return nullptr;
    QList<RelockFilesScript::Entry> entries;
    // The flags go along here, unlike in the unlock script, so that an entry that had one flag is
    // not given both.
    for (auto lock = m_locks.constBegin(); lock != m_locks.constEnd(); ++lock)
        entries.append({ lock.key(), lock->identity, lock->flags });
    return std::make_shared<RelockFilesScript>(std::move(entries));
}
