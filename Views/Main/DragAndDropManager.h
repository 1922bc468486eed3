#pragma once

#include "Views/Main/AppRemoveRequest.h"
#include "Views/Main/DragAndDropSessionState.h"

#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

class DragAndDropRemoveDialogInfo;
class SelectedFilesVC;

// The drop-to-uninstall coordinator: applications dropped on the main
// window, chosen in the File menu or opened with the program become
// uninstall or reset requests; it makes sure the applications list knows
// each of them (rescanning the missing ones), then opens the review for
// them, or merges them into a review of dropped applications already open.
// The program itself, its helper and the system's applications never
// reach a review. The review switches drops off while it removes. Main
// thread only.
class DragAndDropManager {
public:
    using Requests = std::vector<AppRemoveRequest>;

    DragAndDropManager();
    ~DragAndDropManager();

    // Drops are accepted only while every disable has been paired with an
    // enable.
    bool isEnabled() const { return m_enabledStackCall == 0; }
    void enable() { ++m_enabledStackCall; }
    void disable() { --m_enabledStackCall; }
    int64_t enabledStackCall() const { return m_enabledStackCall; }

    // One request per path, in order.
    void uninstallPaths(const QStringList& paths);
    void resetPaths(const QStringList& paths);
    // The review closed: it no longer shows any request.
    void onRemoveDialogClosed() { m_requestsInRemoveDialog.clear(); }

    void processRequests(const Requests& requests);
    void addRequestsToOpenReview(const Requests& requests, SelectedFilesVC& review);
    void showReviewForDialogInfo(const std::shared_ptr<DragAndDropRemoveDialogInfo>& info, bool animated);

    // The names of the applications the current session looks for.
    QStringList currentSelectedAppNames() const { return m_sessionState->selectedAppNames(); }
    const std::shared_ptr<DragAndDropSessionState>& sessionState() const { return m_sessionState; }
    const Requests& requestsInRemoveDialog() const { return m_requestsInRemoveDialog; }

private:
    class SessionDelegate;

    static Requests requestsForPaths(const QStringList& paths, AppRemoveRequestType type);
    void sessionDidFinish(const std::shared_ptr<DragAndDropSessionState>& session);
    void startFreshSession();

    std::shared_ptr<SessionDelegate> m_sessionDelegate;
    std::shared_ptr<DragAndDropSessionState> m_sessionState;
    int64_t m_enabledStackCall = 0;
    Requests m_requestsInRemoveDialog;
};
