#pragma once

#include "Platform/UserNotifications/UserNotificationCenter.h"

#include <QHash>
#include <QObject>

namespace Platform {

// The desktop's notification service (org.freedesktop.Notifications on
// the session bus), where the session has one. A notification's buttons
// are its category's actions; acting on one is handed to the
// UserNotificationCenter's action handler.
class DesktopNotifications : public QObject {
    Q_OBJECT

public:
    static DesktopNotifications& shared();

    // Answers whether the service took the notification.
    bool show(const UserNotificationRequest& request, const QList<NotificationCategory>& categories);

    static QString serviceName() { return QStringLiteral("org.freedesktop.Notifications"); }

private slots:
    void onActionInvoked(uint notificationId, const QString& actionKey);
    void onClosed(uint notificationId, uint reason);

private:
    DesktopNotifications() = default;
    bool m_listening = false;
    QHash<uint, QString> m_shownRequests;
};

} // namespace Platform
