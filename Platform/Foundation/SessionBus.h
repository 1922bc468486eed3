#pragma once

#include <QDBusConnection>

#include <optional>

namespace Platform {

// The user's D-Bus session bus, where the session has one: named by
// DBUS_SESSION_BUS_ADDRESS or found as "bus" in XDG_RUNTIME_DIR. Without
// either, no connection is tried (libdbus would otherwise try to launch a
// bus of its own).
class SessionBus {
public:
    // The connected bus, or none.
    static std::optional<QDBusConnection> connection();
};

} // namespace Platform
