/*
 * Sends a due request to the desktop's notification service over D-Bus and brings the user's
 * clicks back. show() subscribes to the service's signals, checks that the service can be reached
 * and sends the call without waiting. The reply carries the number the service gave the
 * notification, and the map from that number to the request's identifier lets the later signals
 * find their request. A false answer from show() lets the caller turn to another presenter.
 */
#include "Platform/UserNotifications/DesktopNotifications.h"

#include "Platform/Foundation/Bundle.h"
#include "Platform/Foundation/SessionBus.h"

#include <QDBusMessage>
#include <QDBusConnectionInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusReply>
#include <QVariantMap>

namespace Platform {

namespace {

const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
constexpr int kCallTimeoutMs = 2000;
// The action a click on the notification itself sends.
const QString kDefaultAction = QStringLiteral("default");

QString applicationName()
{
    // Falls back on a fixed name when there is no main bundle or it names none.
    const auto bundle = Bundle::mainBundle();
    const QString name
        = bundle ? bundle->objectForInfoDictionaryKey(QStringLiteral("CFBundleName")).toString() : QString();
    return name.isEmpty() ? QStringLiteral("Brisko") : name;
}

} // namespace

DesktopNotifications& DesktopNotifications::shared()
{
    // Created once and never destroyed, so the signal connections and pending calls keep a valid
    // receiver.
    static DesktopNotifications* notifications = new DesktopNotifications;
    return *notifications;
}

bool DesktopNotifications::show(const UserNotificationRequest& request, const QList<NotificationCategory>& categories)
{
    const auto bus = SessionBus::connection();
    if (!bus)
        return false;
    // Subscribed on first use and only once; a second subscription would deliver each click twice.
    // While it fails, the next call tries again.
    if (!m_listening) {
        QDBusConnection connection(*bus);
        m_listening = connection.connect(serviceName(), kPath, serviceName(), QStringLiteral("ActionInvoked"), this,
            SLOT(onActionInvoked(uint, QString)));
        connection.connect(serviceName(), kPath, serviceName(), QStringLiteral("NotificationClosed"), this,
            SLOT(onClosed(uint, uint)));
    }
    // A flat list of pairs, key then label: a category with one action gives "default", "", its
    // identifier, its title.
    QStringList actions { kDefaultAction, QString() };
    for (const NotificationCategory& category : categories) {
        if (category.identifier != request.categoryIdentifier)
            continue;
        for (const NotificationAction& action : category.actions)
            actions << action.identifier << action.title;
    }
    QVariantMap hints;
    if (request.defaultSound)
        hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
    QDBusConnection connection(*bus);
    QDBusConnectionInterface* daemon = connection.interface();
    // A service that is not running still counts when the bus can start it on demand.
    if (!daemon
        || !(daemon->isServiceRegistered(serviceName()).value()
            || daemon->activatableServiceNames().value().contains(serviceName())))
        return false;
    QDBusMessage call = QDBusMessage::createMethodCall(serviceName(), kPath, serviceName(), QStringLiteral("Notify"));
    // The explicit uint and int matter, since D-Bus matches arguments by type. 0 replaces no
    // earlier notification and -1 leaves the display time to the service.
    call << applicationName() << uint(0) << QString() << request.title << request.body << actions << hints << int(-1);
    // Not waited for: the answer only names the notification for its
    // actions.
    auto* watcher = new QDBusPendingCallWatcher(connection.asyncCall(call, kCallTimeoutMs), this);
    const QString identifier = request.identifier;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, identifier](QDBusPendingCallWatcher* call) {
        const QDBusPendingReply<uint> reply = *call;
        if (reply.isValid())
            m_shownRequests.insert(reply.value(), identifier);
        call->deleteLater();
    });
    return true;
}

void DesktopNotifications::onActionInvoked(uint notificationId, const QString& actionKey)
{
    // Numbers missing from the map, such as those of another program's notifications, are ignored.
    // The entry stays after a click; onClosed() removes it.
    const auto found = m_shownRequests.constFind(notificationId);
    if (found == m_shownRequests.cend())
        return;
    UserNotificationCenter::current().performAction(*found, actionKey == kDefaultAction ? QString() : actionKey);
}

void DesktopNotifications::onClosed(uint notificationId, uint)
{
    m_shownRequests.remove(notificationId);
}

} // namespace Platform
