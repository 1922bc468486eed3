/*
 * Hands out the session bus connection after a check of the environment, and gives none when that
 * check or the connecting fails.
 */
#include "Platform/Foundation/SessionBus.h"

#include <QFileInfo>
#include <QtGlobal>

#include <sys/stat.h>

namespace Platform {

namespace {

bool sessionHasBus()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return true;
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.isEmpty())
        return false;
    struct stat info { };
    // The type counts too: a plain file named "bus" is not taken for one.
    return ::stat((runtime + "/bus").constData(), &info) == 0 && S_ISSOCK(info.st_mode);
}

} // namespace

std::optional<QDBusConnection> SessionBus::connection()
{
    if (!sessionHasBus())
        return std::nullopt;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        return std::nullopt;
    return bus;
}

} // namespace Platform
