/*
 * Stands in for the desktop's notification service on the bus whose address it is given. The
 * constructor connects, exports the object and claims the service name; from then on Qt hands
 * incoming calls to handleMessage, which records each accepted one in the public list and answers
 * with an id. A test passes that id to invokeAction, which broadcasts the choice of an action to
 * the clients.
 */
#include "FakeNotificationServer.h"

#include <QDBusMessage>

namespace {

const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kService = QStringLiteral("org.freedesktop.Notifications");

} // namespace

FakeNotificationServer::FakeNotificationServer(const QString& busAddress)
    : m_connection(QDBusConnection::connectToBus(busAddress, QStringLiteral("notification-server")))
{
    // The object is exported before the name is claimed, so a client that sees the name finds
    // something behind it. The first step that fails stops the rest.
    m_registered = m_connection.isConnected() && m_connection.registerVirtualObject(kPath, this)
        && m_connection.registerService(kService);
}

FakeNotificationServer::~FakeNotificationServer()
{
    m_connection.unregisterService(kService);
    m_connection.unregisterObject(kPath);
    QDBusConnection::disconnectFromBus(m_connection.name());
}

QString FakeNotificationServer::introspect(const QString&) const
{
    return {};
}

bool FakeNotificationServer::handleMessage(const QDBusMessage& message, const QDBusConnection& connection)
{
    // The count is checked first because the indices below reach up to 5. False leaves the call
    // unhandled.
    if (message.member() != QLatin1String("Notify") || message.arguments().size() != 8)
        return false;
    const QVariantList arguments = message.arguments();
    shown.append({ arguments.at(0).toString(), arguments.at(3).toString(), arguments.at(4).toString(),
        arguments.at(5).toStringList() });
    // The id is the new length of the list: the first notification gets 1, and the record of an id
    // is shown.at(id - 1).
    connection.send(message.createReply(QVariant::fromValue(uint(shown.size()))));
    return true;
}

void FakeNotificationServer::invokeAction(uint id, const QString& action)
{
    QDBusMessage signal = QDBusMessage::createSignal(kPath, kService, QStringLiteral("ActionInvoked"));
    signal << id << action;
    m_connection.send(signal);
}
