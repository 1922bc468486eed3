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
    const auto self = shared_from_this();
    std::shared_ptr<FinderRemover> remover;
    if (permanently)
        remover = std::make_shared<FinderRemoverPermanent>(self, nullptr);
    else
        remover = std::make_shared<FinderRemoverToTrash>(self, nullptr);
    {
        std::lock_guard lock(m_lock);
        m_tasks[remover.get()] = Task { remover, listener, std::move(completion) };
    }
    remover->addItems(std::vector<std::shared_ptr<FinderRemoverItem>>(items.begin(), items.end()));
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

void RootFileRemover::onUserWasnotAllowedExecuteRemover(const std::shared_ptr<FinderRemover>&)
{
    // The remover still reports what is gone, then finishes.
}

void RootFileRemover::onUserNotGrantedControlToFinder(
    const std::shared_ptr<FinderRemover>&, const Platform::Error& error)
{
    AppNotification::CreateShowGrantAccessToControlAppErrorNotificationWithError(error);
}

void RootFileRemover::onRemover(
    const std::shared_ptr<FinderRemover>& remover, const std::vector<std::shared_ptr<FinderRemoverItem>>& removed)
{
    std::shared_ptr<UnifiedRemovedInfoCheckListener> listener;
    {
        std::lock_guard lock(m_lock);
        const auto found = m_tasks.find(remover.get());
        if (found == m_tasks.end())
            return;
        listener = found->second.listener;
    }
    std::vector<std::shared_ptr<UnifiedRemoveErrorInfo>> resolved;
    for (const auto& item : removed) {
        if (const auto rootItem = std::dynamic_pointer_cast<RootFileRemoveItem>(item))
            resolved.push_back(rootItem->errorInfo());
    }
    if (listener)
        listener->onUnifiedRemoveErrorInfosWasResolvedAndRemoved(resolved);
}

void RootFileRemover::onRemoverFinished(const std::shared_ptr<FinderRemover>& remover)
{
    finishTask(remover);
}
