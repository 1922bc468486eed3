#pragma once

#include "Platform/Foundation/RemovalSession.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class RootFileRemoveItem;
class RootFileRemover;
class UnifiedRemoveErrorInfo;
class UnifiedRemoveFileItem;
class UnifiedRemoveItemListener;
class UnifiedRemovedInfoCheckListener;

namespace Platform {
class Error;
} // namespace Platform

// Removes one file or folder for a file item: to the Trash or at once, as
// the listener's mode says, and reports before it returns. After a run it
// looks at the files that failed and hands those a privileged retry may
// still remove to the root remover, once the engine allowed it.
class UnifiedFileRemover {
public:
    static UnifiedFileRemover& GetInstance();

    // While one lives, the removals of this thread share their folders,
    // Trash folders and the facts of the run (the volumes, whether the
    // helper could listen at all) instead of finding them out for each
    // file; see Platform::RemovalSession. The engine holds one for each
    // short run of items; scopes nest.
    class RunScope {
    public:
        RunScope();
        ~RunScope();
        RunScope(const RunScope&) = delete;
        RunScope& operator=(const RunScope&) = delete;

        Platform::RemovalSession& session() { return m_session; }
        // Whether the helper has a socket at all (asked once).
        bool helperMayListen();

    private:
        Platform::RemovalSession m_session;
        std::optional<bool> m_helperMayListen;
        RunScope* m_previous;
    };

    // A missing path, or no path, is already removed: success, nothing
    // touched; but a path whose text may stand for another entry than the
    // one it reaches (a name whose bytes are not UTF-8, beside another of
    // the same reading, or in a folder that cannot be listed to tell) fails
    // with EILSEQ, whatever is at it. A path that is not
    // well formed, that is or holds a protected folder, or that lies
    // outside the Mac's folders is refused (failure, EPERM). An item with
    // the place it was examined at is looked for only there and refused
    // when a link is now on the way to that folder (ELOOP) or the folder or
    // the entry is no longer the one examined (ESTALE). A locked file with
    // other names (hard links) fails with a reason of its own and is never
    // offered to the retry, which would unlock it. In the Trash
    // mode an item already in the Trash is done; the helper is told of
    // every other path just before it moves. Without a listener nothing
    // happens.
    void removeItem(
        const std::shared_ptr<UnifiedRemoveFileItem>& item, const std::shared_ptr<UnifiedRemoveItemListener>& listener);

    // Classifies the failed files and, when any may be retried and the
    // listener allows it, has the root remover retry them; calls the
    // completion exactly once in every case.
    void checkNotRemovedItems(const std::vector<std::shared_ptr<UnifiedRemoveErrorInfo>>& infos,
        const std::shared_ptr<UnifiedRemovedInfoCheckListener>& listener, std::function<void()> completion);

    // True when every item whose file item has a path names an
    // application bundle (also for no items).
    static bool isOnlyAppsIn(const std::vector<std::shared_ptr<RootFileRemoveItem>>& items);
    // A retry item for a failed file that the retry may try in this mode;
    // none for other items and obstacles no retry overcomes.
    static std::shared_ptr<RootFileRemoveItem> generateFinderRemoverItemFromErrorInfo(
        const std::shared_ptr<UnifiedRemoveErrorInfo>& info, bool permanentRemove);

    const std::shared_ptr<RootFileRemover>& rootRemover() const { return m_rootRemover; }
    void setRootRemover(std::shared_ptr<RootFileRemover> remover) { m_rootRemover = std::move(remover); }

    // The path may be removed at all (see removeItem()).
    static bool isRemovablePath(const QString& path);

private:
    UnifiedFileRemover();

    // Only "no such entry" says it is missing.
    static bool isItemMissing(const QString& path);
    // The failure was the refusal of an item no longer where and what it
    // was when examined, or whose path may name another entry.
    static bool isRefusedAsChanged(const std::shared_ptr<UnifiedRemoveErrorInfo>& info);
    static bool isRemovableEntry(const Platform::RemovalSession::Entry& entry);
    // The entry carries a lock and is a file with other names (hard links):
    // unlocking it would unlock those names too.
    static bool isLockedWithOtherNames(RunScope& scope, const Platform::RemovalSession::Entry& entry);
    static bool recycleItem(RunScope& scope, const Platform::RemovalSession::Entry& entry, Platform::Error* error);
    static bool deleteItem(RunScope& scope, const Platform::RemovalSession::Entry& entry, Platform::Error* error);

    std::shared_ptr<RootFileRemover> m_rootRemover;
};
