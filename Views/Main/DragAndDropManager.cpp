/*
 * Takes paths from request to review. Paths become requests, which join the review already open or
 * go to the current session. The session reports back through a delegate when it has finished;
 * then its requests either run again in a new session or are shown in the review, and a fresh
 * session takes its place. The requests shown are remembered, so that later drops can be merged
 * with them until the review closes.
 */
#include "Views/Main/DragAndDropManager.h"

#include "Core/AppNotification.h"
#include "Model/Removal/SpecificRemoveInfo.h"
#include "Platform/Dispatch/DispatchQueue.h"
#include "Views/Details/SelectedFilesVC.h"
#include "Views/Details/SelectedFilesVCPresenterController.h"
#include "Views/Main/AppDelegate.h"
#include "Views/Main/ApplicationsVC.h"
#include "Views/Main/DragAndDropRemoveDialogInfo.h"
#include "Views/Main/WindowController.h"

#include <QLoggingCategory>

namespace {

Q_LOGGING_CATEGORY(lcDragAndDrop, "brisko.drag-and-drop", QtWarningMsg)

ApplicationsVC* applicationsScreen()
{
    const WindowController* controller = AppDelegate::getMainWindowCtrlOfShared();
    return controller ? controller->getApplicationsVC() : nullptr;
}

} // namespace

// The coordinator's face towards its sessions, which hold it weakly.
class DragAndDropManager::SessionDelegate : public DragAndDropSessionInfoDelegate {
public:
    explicit SessionDelegate(DragAndDropManager* manager)
        : m_manager(manager)
    {
    }
    void sessionDidFinish(const std::shared_ptr<DragAndDropSessionState>& session) override
    {
        m_manager->sessionDidFinish(session);
    }

private:
    // A plain pointer back to the owner: the manager holds the delegate, and the sessions do not
    // keep it alive.
    DragAndDropManager* m_manager;
};

DragAndDropManager::DragAndDropManager()
    : m_sessionDelegate(std::make_shared<SessionDelegate>(this))
{
    // The delegate is created in the initialiser list because the session made here needs it.
    startFreshSession();
}

DragAndDropManager::~DragAndDropManager() = default;

void DragAndDropManager::startFreshSession()
{
    m_sessionState = DragAndDropSessionState::initWithDelegate(m_sessionDelegate);
}

DragAndDropManager::Requests DragAndDropManager::requestsForPaths(const QStringList& paths, AppRemoveRequestType type)
{
    Requests requests;
    for (const QString& path : paths)
        requests.push_back({ QUrl::fromLocalFile(path), type });
    return requests;
}

void DragAndDropManager::uninstallPaths(const QStringList& paths)
{
    qCInfo(lcDragAndDrop) << "Applications to uninstall:" << paths;
    processRequests(requestsForPaths(paths, AppRemoveRequestType::uninstall));
}

void DragAndDropManager::resetPaths(const QStringList& paths)
{
    qCInfo(lcDragAndDrop) << "Applications to reset:" << paths;
    processRequests(requestsForPaths(paths, AppRemoveRequestType::reset));
}

void DragAndDropManager::processRequests(const Requests& requests)
{
    // Requests that come while drops are disabled are dropped, not kept for later.
    if (!isEnabled() || requests.empty())
        return;
    ApplicationsVC* screen = applicationsScreen();
    // An open review takes precedence over the session, which would otherwise end by opening one
    // itself.
    if (screen && screen->selectedFilesVC()) {
        addRequestsToOpenReview(requests, *screen->selectedFilesVC());
        return;
    }
    m_sessionState->addRequests(requests);
}

void DragAndDropManager::sessionDidFinish(const std::shared_ptr<DragAndDropSessionState>& session)
{
    // A session that has been replaced may still report; its result no longer counts.
    if (session != m_sessionState)
        return;
    if (session->shouldReAdd()) {
        // Every request of the session runs again, through a new session and
        // a new operation, once the finished operation has returned.
        const Requests requests = session->selectedRequests();
        // The requests are copied into the block because the session they come from is replaced
        // before they are processed.
        Platform::DispatchQueue::main()->async([this, requests] {
            startFreshSession();
            processRequests(requests);
        });
        return;
    }
    showReviewForDialogInfo(session->removeDialogInfo(), true);
    // The finished session is replaced before the change is announced.
    startFreshSession();
    DragAndDropSessionState::postChangedAsync();
}

void DragAndDropManager::showReviewForDialogInfo(
    const std::shared_ptr<DragAndDropRemoveDialogInfo>& info, bool animated)
{
    if (!info)
        return;
    if (info->hasNewApp()) {
        ApplicationsVC* screen = applicationsScreen();
        if (!screen)
            return;
        // Taken now, as the info may change before the answer comes, and stored only if the review
        // did show. Otherwise later drops would be merged with requests nobody sees.
        const Requests shown = info->requestsWithAppItem();
        screen->showSelectedFilesVCWithDragAndDropInfo(info, animated, [this, shown](bool isShown) {
            if (isShown)
                m_requestsInRemoveDialog = shown;
        });
        return;
    }
    // System applications are reported only when there is nothing to review, and then only the
    // first one is named.
    if (!info->systemPaths().isEmpty())
        AppNotification::CreateCantDeleteApplicationNotificationWithPath(info->systemPaths().first());
}

// Depends on what is open. A review of the ordinary selection is closed and the requests are
// processed afresh. A review of dropped applications is rebuilt with the added ones, or closed
// first if an application is not in the list yet.
void DragAndDropManager::addRequestsToOpenReview(const Requests& requests, SelectedFilesVC& review)
{
    const auto presenter = review.presenterController();
    if (!presenter || !presenter->controller())
        return;
    const auto request = review.specificRemoveInfo();
    if (!request || !request->dragAndDrop()) {
        // A review of the ordinary selection gives way to the dropped
        // applications, when it can close.
        if (!review.isPossibleToClose())
            return;
        review.hideAnimationWithCompletion([this, requests](bool closed) {
            if (closed)
                processRequests(requests);
        });
        return;
    }
    // Example: the review shows A, and A and B are dropped. A is added from the stored requests
    // and its new mark is cleared; the second A is a duplicate, so B alone counts as new and the
    // review is shown again with both. Had only A been dropped, nothing would change.
    auto info = std::make_shared<DragAndDropRemoveDialogInfo>();
    for (const AppRemoveRequest& shown : m_requestsInRemoveDialog)
        info->addRequest(shown.url, shown.type);
    // Must stand between the two loops: earlier, the applications already shown would count as
    // new; later, the added ones would not.
    info->forgetNewApps();
    for (const AppRemoveRequest& added : requests)
        info->addRequest(added.url, added.type);
    if (info->hasPathWithoutAppItem()) {
        if (!review.isPossibleToClose())
            return;
        // Includes the requests already shown, so closing the review does not lose them.
        const Requests all = info->requests();
        review.hideAnimationWithCompletion([this, all](bool closed) {
            if (closed)
                processRequests(all);
        });
        return;
    }
    if (info->hasNewApp()) {
        // No animation, as the review is already open and only its content changes.
        showReviewForDialogInfo(info, false);
        return;
    }
    if (!info->systemPaths().isEmpty())
        AppNotification::CreateCantDeleteApplicationNotificationWithPath(info->systemPaths().first());
}
