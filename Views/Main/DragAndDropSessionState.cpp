/*
 * Collects the applications of one drop session and starts a single add operation to look them up.
 * The first call of addRequests starts that operation; later calls only extend the lists and note
 * that another add is needed. Task reports and the operation's completion come back as callbacks,
 * and both lead to finishWhenAllReported, which tells the delegate once neither is outstanding.
 */
#include "Views/Main/DragAndDropSessionState.h"

#include "Model/AppsList/AddAppsOperation.h"
#include "Model/AppsList/AppsListManager.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Platform/Foundation/NotificationCenter.h"
#include "Views/Main/DragAndDropRemoveDialogInfo.h"

#include <QFileInfo>

std::shared_ptr<DragAndDropSessionState> DragAndDropSessionState::initWithDelegate(
    const std::weak_ptr<DragAndDropSessionInfoDelegate>& delegate)
{
    return std::make_shared<DragAndDropSessionState>(PassKey {}, delegate);
}

DragAndDropSessionState::DragAndDropSessionState(PassKey, std::weak_ptr<DragAndDropSessionInfoDelegate> delegate)
    : m_delegate(std::move(delegate))
    , m_removeDialogInfo(std::make_shared<DragAndDropRemoveDialogInfo>())
{
}

DragAndDropSessionState::~DragAndDropSessionState() = default;

void DragAndDropSessionState::postChangedAsync()
{
    Platform::DispatchQueue::main()->async(
        [] { Platform::NotificationCenter::defaultCenter().post(ChangedNotificationName()); });
}

void DragAndDropSessionState::addRequests(const Requests& requests)
{
    Requests added;
    for (const AppRemoveRequest& request : requests) {
        // The test runs against the list being grown, so a URL repeated within one batch is
        // dropped from the lists too.
        if (DragAndDropRemoveDialogInfo::containsRequestFor(m_selectedRequests, request.url))
            continue;
        m_selectedRequests.push_back(request);
        // Only the last suffix is cut: a path ending in My.App.app gives the name My.App.
        m_selectedAppNames.append(QFileInfo(request.url.toLocalFile()).completeBaseName());
        added.push_back(request);
    }
    if (m_addOperationUsed) {
        // The operation was started with the first batch, so new URLs can only be flagged here; a
        // batch of known URLs leaves the flag as it was.
        if (!added.empty())
            m_shouldReAdd = true;
        postChangedAsync();
        return;
    }
    m_addOperationUsed = true;
    startAddOperation(requests);
    postChangedAsync();
}

void DragAndDropSessionState::startAddOperation(const Requests& requests)
{
    const auto manager = AppsListManager::GetInstance();
    const auto operation = manager->getAddAppsOpertion();
    // The callbacks hold the session weakly, so a waiting task neither keeps it alive nor touches
    // it once it is destroyed.
    const std::weak_ptr<DragAndDropSessionState> weak = weak_from_this();
    for (const AppRemoveRequest& request : requests) {
        ++m_pendingTasks;
        operation->addTaskForPath(request.url.toLocalFile(), false, false, false, [weak, request](bool) {
            const auto self = weak.lock();
            if (!self)
                return;
            self->m_removeDialogInfo->addRequest(request.url, request.type);
            --self->m_pendingTasks;
            self->finishWhenAllReported();
        });
    }
    manager->performAddAppsOperationWithCompletion([weak] {
        if (const auto self = weak.lock()) {
            self->m_operationCompleted = true;
            self->finishWhenAllReported();
        }
    });
}

void DragAndDropSessionState::finishWhenAllReported()
{
    // An operation that another caller had already taken (two requests in
    // one scan) reports this session's tasks later than its own completion:
    // the session waits for both, and ends once.
    if (m_finished || !m_operationCompleted || m_pendingTasks > 0)
        return;
    // Set before the delegate is called, so that a call coming back here from the delegate stops
    // at the test above.
    m_finished = true;
    if (const auto delegate = m_delegate.lock())
        delegate->sessionDidFinish(shared_from_this());
}
