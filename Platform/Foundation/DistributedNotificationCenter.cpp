/*
 * Sends and receives named notifications over the session bus and hands them to observers in this
 * process. Both posting and observing first go through connectIfNeeded(), which tries the bus once
 * and remembers the outcome. Each post, including one's own, comes back through onPosted(), which
 * picks the matching registrations. Observers are kept as weak pointers, and dead ones are dropped
 * when the next notification arrives.
 */
#include "Platform/Foundation/DistributedNotificationCenter.h"

#include "Platform/Foundation/SessionBus.h"

#include <QDBusMessage>
#include <QLoggingCategory>

#include <algorithm>

namespace Platform {

namespace {

Q_LOGGING_CATEGORY(lcDistributed, "brisko.distributed-notifications", QtWarningMsg)

const QString kMember = QStringLiteral("Posted");

} // namespace

DistributedNotificationCenter& DistributedNotificationCenter::defaultCenter()
{
    // Never deleted, so it stays usable while other static objects are destroyed at exit.
    static DistributedNotificationCenter* center = new DistributedNotificationCenter;
    return *center;
}

bool DistributedNotificationCenter::connectIfNeeded()
{
    if (m_triedToConnect)
        return m_connected;
    // Set before the attempt, so a failure is remembered too and logged once, not at every use.
    m_triedToConnect = true;
    const auto bus = SessionBus::connection();
    if (!bus) {
        qCInfo(lcDistributed) << "No D-Bus session bus: notifications to and from the user's other programs are off";
        return false;
    }
    // The empty service name accepts the signal from any sender. The copy of the connection object
    // refers to the same bus connection.
    m_connected = QDBusConnection(*bus).connect(
        QString(), busPath(), busInterface(), kMember, this, SLOT(onPosted(QString, QString)));
    if (!m_connected)
        qCWarning(lcDistributed) << "Could not listen on the D-Bus session bus:" << bus->lastError().message();
    return m_connected;
}

void DistributedNotificationCenter::forgetConnectionForTesting()
{
    // Connected means Qt made its session-bus connection, which it keeps.
    if (m_connected)
        QDBusConnection::sessionBus().disconnect(
            QString(), busPath(), busInterface(), kMember, this, SLOT(onPosted(QString, QString)));
    m_triedToConnect = false;
    m_connected = false;
}

bool DistributedNotificationCenter::isAvailable()
{
    return connectIfNeeded();
}

void DistributedNotificationCenter::addObserver(
    const std::shared_ptr<void>& observer, const QString& name, const QString& object, Block block)
{
    // The result is not needed: the observer is registered even without a bus, and a later
    // connection will serve it.
    connectIfNeeded();
    m_registrations.push_back({ observer.get(), observer, name, object, std::make_shared<Block>(std::move(block)) });
}

void DistributedNotificationCenter::removeObserver(const void* observer, const QString& name, const QString& object)
{
    // A null name or object matches all, so passing both null removes everything of that observer.
    // The raw pointer is only compared, so this also works once the observer is gone.
    std::erase_if(m_registrations, [&](const Registration& r) {
        return r.key == observer && (name.isNull() || r.name == name) && (object.isNull() || r.object == object);
    });
}

int DistributedNotificationCenter::observerCount(const QString& name) const
{
    return int(std::count_if(m_registrations.begin(), m_registrations.end(),
        [&](const Registration& r) { return r.name == name && !r.observer.expired(); }));
}

bool DistributedNotificationCenter::postNotificationName(const QString& name, const QString& object)
{
    if (!connectIfNeeded())
        return false;
    QDBusMessage signal = QDBusMessage::createSignal(busPath(), busInterface(), kMember);
    signal << name << object;
    return SessionBus::connection()->send(signal);
}

void DistributedNotificationCenter::onPosted(const QString& name, const QString& object)
{
    std::erase_if(m_registrations, [](const Registration& r) { return r.observer.expired(); });
    // A copy: a block may add or remove observers.
    const std::vector<Registration> registrations = m_registrations;
    for (const Registration& r : registrations) {
        if (r.name != name || (!r.object.isNull() && r.object != object))
            continue;
        const auto alive = r.observer.lock();
        // The shared block pointer identifies a registration, as addObserver() makes a new one
        // each time. An observer removed by an earlier block of this round is thus not called, and
        // the copy keeps a block alive that removes itself while running.
        const bool stillRegistered = std::any_of(m_registrations.begin(), m_registrations.end(),
            [&](const Registration& current) { return current.block == r.block; });
        if (alive && stillRegistered)
            (*r.block)(name, object);
    }
}

} // namespace Platform
