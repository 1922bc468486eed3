#pragma once

#include "Views/Main/AppRemoveRequest.h"

#include <QStringList>

#include <memory>
#include <vector>

class DragAndDropRemoveDialogInfo;
class DragAndDropSessionState;

// Told once when a drop session's applications have all been looked for.
class DragAndDropSessionInfoDelegate {
public:
    virtual ~DragAndDropSessionInfoDelegate() = default;
    virtual void sessionDidFinish(const std::shared_ptr<DragAndDropSessionState>& session) = 0;
};

// One drop session, from the first request until its review is shown: the
// requests received (each URL once), their names for the drop hint, and
// what the add-applications operation found of them. The session finishes
// exactly once, when its operation and every one of its tasks have
// reported, and at once when there was nothing to look for. Main thread
// only.
class DragAndDropSessionState : public std::enable_shared_from_this<DragAndDropSessionState> {
    struct PassKey { };

public:
    using Requests = std::vector<AppRemoveRequest>;

    static std::shared_ptr<DragAndDropSessionState> initWithDelegate(
        const std::weak_ptr<DragAndDropSessionInfoDelegate>& delegate);
    DragAndDropSessionState(PassKey, std::weak_ptr<DragAndDropSessionInfoDelegate> delegate);
    ~DragAndDropSessionState();

    void addRequests(const Requests& requests);

    const Requests& selectedRequests() const { return m_selectedRequests; }
    const QStringList& selectedAppNames() const { return m_selectedAppNames; }
    const std::shared_ptr<DragAndDropRemoveDialogInfo>& removeDialogInfo() const { return m_removeDialogInfo; }
    bool addOperationUsed() const { return m_addOperationUsed; }
    bool shouldReAdd() const { return m_shouldReAdd; }
    bool isFinished() const { return m_finished; }

    // The notification that tells views the applications being processed
    // changed; posted on the main queue, after the change.
    static QString ChangedNotificationName() { return QStringLiteral("onDragAndDropManagerChanged"); }
    static void postChangedAsync();

private:
    void startAddOperation(const Requests& requests);
    void finishWhenAllReported();

    std::weak_ptr<DragAndDropSessionInfoDelegate> m_delegate;
    Requests m_selectedRequests;
    QStringList m_selectedAppNames;
    std::shared_ptr<DragAndDropRemoveDialogInfo> m_removeDialogInfo;
    bool m_addOperationUsed = false;
    bool m_shouldReAdd = false;
    int m_pendingTasks = 0;
    bool m_operationCompleted = false;
    bool m_finished = false;
};
