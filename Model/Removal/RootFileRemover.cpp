/*
 * Runs each batch of files through a script remover of its own and passes the remover's callbacks
 * on to the listener given with the batch. A map keyed by the remover's address, guarded by
 * m_lock, links the two: remove() enters the task, the callbacks look it up, and finishTask()
 * takes it out and calls the completion. A callback for a remover no longer in the map reports
 * nothing to a listener.
 */
#include "Model/Removal/RootFileRemover.h"

#include "Core/AppNotification.h"
#include "Model/Removal/FinderRemoverPermanent.h"
#include "Model/Removal/FinderRemoverToTrash.h"
#include "Model/Removal/RootFileRemoveItem.h"
#include "Model/Removal/UnifiedRemovedInfoCheckListener.h"

std::shared_ptr<RootFileRemover> RootFileRemover::init()
{
    return std::make_shared<RootFileRemover>();
}

void RootFileRemover::remove(const std::vector<std::shared_ptr<RootFileRemoveItem>>& items, bool permanently,
    const std::shared_ptr<UnifiedRemovedInfoCheckListener>& listener, std::function<void()> completion)
{
    // Needs an object already held by a shared_ptr, as init() makes it; otherwise
    // shared_from_this() throws std::bad_weak_ptr.
    const auto self = shared_from_this();
    std::shared_ptr<FinderRemover> remover;
    if (permanently)
        remover = std::make_shared<FinderRemoverPermanent>(self, nullptr);
    else
        remover = std::make_shared<FinderRemoverToTrash>(self, nullptr);
    {
        // The task is entered before start(), because the callbacks find their listener and
        // completion only through the map.
        std::lock_guard lock(m_lock);
        m_tasks[remover.get()] = Task { remover, listener, std::move(completion) };
    }
    remover->addItems(std::vector<std::shared_ptr<FinderRemoverItem>>(items.begin(), items.end()));
    // Ends the batch here if the remover refuses. Should onRemoverFinished() come for it as well,
    // the second finishTask() finds no entry, so the completion runs at most once.
    if (!remover->start())
        finishTask(remover);
}

size_t RootFileRemover::countOfTasks() const
{
    std::lock_guard lock(m_lock);
    return m_tasks.size();
}

void RootFileRemover::finishTask(const std::shared_ptr<FinderRemover>& remover)
{
    // The task is moved out under the lock and its completion called after the lock is released:
    // m_lock is not recursive, so a completion that calls remove() or countOfTasks() could
    // otherwise deadlock.
    Task task;
    {
        std::lock_guard lock(m_lock);
        const auto found = m_tasks.find(remover.get());
        if (found == m_tasks.end())
            return;
        task = std::move(found->second);
        m_tasks.erase(found);
    }
    if (task.completion)
        task.completion();
}

std::shared_ptr<UnifiedRemovedInfoCheckListener> RootFileRemover::listenerOf(
    const std::shared_ptr<FinderRemover>& remover) const
{
    std::lock_guard lock(m_lock);
    const auto found = m_tasks.find(remover.get());
    return found == m_tasks.end() ? nullptr : found->second.listener;
}

std::vector<std::shared_ptr<UnifiedRemoveErrorInfo>> RootFileRemover::errorInfosOf(
    const std::vector<std::shared_ptr<FinderRemoverItem>>& items)
{
    std::vector<std::shared_ptr<UnifiedRemoveErrorInfo>> infos;
    // Items of another kind are skipped, so the result can be shorter than the input.
    for (const auto& item : items) {
        if (const auto rootItem = std::dynamic_pointer_cast<RootFileRemoveItem>(item))
            infos.push_back(rootItem->errorInfo());
    }
    return infos;
}

void RootFileRemover::onUserWasnotAllowedExecuteRemover(
    const std::shared_ptr<FinderRemover>& remover, const std::optional<Platform::Error>& reason)
{
    // The remover still reports what is gone, then finishes. Each file it
    // was to retry stays for the reason the task gave (the administrator
    // password not given, or refused three times): that is what the user
    // is shown for it, not the failure that led to the retry.
    if (!reason)
        return;
    const auto listener = listenerOf(remover);
    const auto infos = errorInfosOf(remover->sourceItems());
    if (listener && !infos.empty())
        listener->onUnifiedRemoveErrorInfosWereNotRetried(infos, *reason);
}

void RootFileRemover::onUserNotGrantedControlToFinder(
    const std::shared_ptr<FinderRemover>&, const Platform::Error& error)
{
    AppNotification::CreateShowGrantAccessToControlAppErrorNotificationWithError(error);
}

void RootFileRemover::onRemover(
    const std::shared_ptr<FinderRemover>& remover, const std::vector<std::shared_ptr<FinderRemoverItem>>& removed)
{
    if (const auto listener = listenerOf(remover))
        listener->onUnifiedRemoveErrorInfosWasResolvedAndRemoved(errorInfosOf(removed));
}

void RootFileRemover::onRemoverFinished(const std::shared_ptr<FinderRemover>& remover)
{
    finishTask(remover);
}
