#pragma once

#include "Model/Removal/FinderRemoverListener.h"

#include <functional>
#include <map>
#include <mutex>
#include <memory>
#include <vector>

class RootFileRemoveItem;
class UnifiedRemoveErrorInfo;
class UnifiedRemovedInfoCheckListener;

// The privileged retry of the files a removal run could not remove: each
// batch goes to one script remover (to the Trash, or permanently), after
// which the files that are gone are reported to the batch's listener as
// resolved. Several batches may be in flight, each under its own remover.
class RootFileRemover : public FinderRemoverListener, public std::enable_shared_from_this<RootFileRemover> {
public:
    static std::shared_ptr<RootFileRemover> init();

    // Starts a batch on the caller's queue; the listener hears what was
    // resolved and then the completion is called, on the main queue. A
    // remover that refuses to start ends the batch at once.
    void remove(const std::vector<std::shared_ptr<RootFileRemoveItem>>& items, bool permanently,
        const std::shared_ptr<UnifiedRemovedInfoCheckListener>& listener, std::function<void()> completion);

    void onUserWasnotAllowedExecuteRemover(
        const std::shared_ptr<FinderRemover>& remover, const std::optional<Platform::Error>& reason) override;
    void onUserNotGrantedControlToFinder(
        const std::shared_ptr<FinderRemover>& remover, const Platform::Error& error) override;
    void onRemover(const std::shared_ptr<FinderRemover>& remover,
        const std::vector<std::shared_ptr<FinderRemoverItem>>& removed) override;
    void onRemoverFinished(const std::shared_ptr<FinderRemover>& remover) override;

    size_t countOfTasks() const;

private:
    struct Task {
        std::shared_ptr<FinderRemover> remover;
        std::shared_ptr<UnifiedRemovedInfoCheckListener> listener;
        std::function<void()> completion;
    };

    void finishTask(const std::shared_ptr<FinderRemover>& remover);
    // The listener of the remover's task; none once the task is done.
    std::shared_ptr<UnifiedRemovedInfoCheckListener> listenerOf(const std::shared_ptr<FinderRemover>& remover) const;
    static std::vector<std::shared_ptr<UnifiedRemoveErrorInfo>> errorInfosOf(
        const std::vector<std::shared_ptr<FinderRemoverItem>>& items);

    mutable std::mutex m_lock;
    std::map<const FinderRemover*, Task> m_tasks;
};
