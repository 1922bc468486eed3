#include "Model/Removal/FinderRemover.h"

#include "Core/NSFileManagerUtils.h"
#include "Model/Removal/FinderRemoveDataInfo.h"
#include "Model/Removal/FinderRemoverItem.h"
#include "Model/Removal/FinderRemoverListener.h"
#include "Model/ScriptExecution/BashTaskExecutionResult.h"
#include "Model/ScriptExecution/BashTaskFactory.h"
#include "Platform/Dispatch/DispatchQueue.h"

FinderRemover::FinderRemover(const std::shared_ptr<FinderRemoverListener>& listener,
    const std::shared_ptr<AppleScriptsManager2Delegate>& appleScriptsManagerDelegate)
    : m_listener(listener)
    , m_appleScriptsManagerDelegate(appleScriptsManagerDelegate)
{
}

bool FinderRemover::addItem(const std::shared_ptr<FinderRemoverItem>& item)
{
    if (m_isUsed)
        return false;
    m_sourceItems.push_back(item);
    return true;
}

bool FinderRemover::addItems(const std::vector<std::shared_ptr<FinderRemoverItem>>& items)
{
    if (m_isUsed)
        return false;
    m_sourceItems.insert(m_sourceItems.end(), items.begin(), items.end());
    return true;
}

bool FinderRemover::start()
{
    if (m_isUsed)
        return false;
    m_isUsed = true;
    return true;
}

const std::vector<std::shared_ptr<FinderRemoveDataInfo>>& FinderRemover::describeItems()
{
    for (const auto& item : m_sourceItems) {
        if (auto info = FinderRemoveDataInfo::buildUsing(item))
            m_removeDataInfos.push_back(std::move(info));
        else
            m_removeErrors.push_back(item);
    }
    return m_removeDataInfos;
}

void FinderRemover::launch(const std::shared_ptr<BashScript>& script)
{
    BashTaskFactory factory = makeBashTaskFactory(script);
    factory.delegate = m_appleScriptsManagerDelegate;
    auto self = shared_from_this();
    factory.completion = [self](const BashTaskExecutionResult& result) {
        Platform::dispatchAsyncMain([self, result] { self->handleTaskResult(result); });
    };
    factory.runBashTask();
}

std::optional<Platform::Error> FinderRemover::firstErrorOf(const BashTaskExecutionResult& result)
{
    if (!result.errors || result.errors->isEmpty())
        return std::nullopt;
    return result.errors->first();
}

void FinderRemover::checkRemovedItems()
{
    recordMoves();
    std::vector<std::shared_ptr<FinderRemoverItem>> removed;
    for (const auto& info : m_removeDataInfos) {
        // The path as it was: a file moved to the Trash counts as removed,
        // a dangling link left in its place does not.
        if (NSFileManagerUtils::fileExistsWithoutTraversingSymbolicLinkAtPath(info->path()))
            m_removeErrors.push_back(info->item());
        else
            removed.push_back(info->item());
    }
    const auto target = listener();
    if (!target)
        return;
    auto self = shared_from_this();
    target->onRemover(self, removed);
    target->onRemoverFinished(self);
}
