#pragma once

#include <QList>
#include <QString>

#include <sys/types.h>

namespace Platform {

// One record of the per-user login-item registry.
struct LoginItemRecord {
    QString label; // the helper's bundle identifier
    QString program; // the helper's executable
};

// The login items of the main application: helper applications kept in the
// main bundle's Contents/Library/LoginItems, started at every login while
// they are registered. The registry is one property list per user, an array
// of {"Label", "Program"} dictionaries, read by the sandbox's login
// stand-in.
class LoginItems {
public:
    // Enabling registers the helper with that identifier and starts it at
    // once unless it already runs; disabling removes the record and asks the
    // running helper to quit (SIGTERM). Answers false when no helper of the
    // main bundle has the identifier, when the registry cannot be written,
    // or when a helper that had to be started could not be.
    static bool setLoginItemEnabled(const QString& bundleIdentifier, bool enabled);
    static bool isLoginItemEnabled(const QString& bundleIdentifier);
    static QList<LoginItemRecord> registeredLoginItems();

    // "/private/var/db/com.apple.xpc.launchd/loginitems.<uid>.plist"
    static QString registryPath();
    static QString registryPathForUser(uid_t uid);

    // The helper bundle inside the main bundle with that identifier, or a
    // null QString.
    static QString helperBundlePath(const QString& bundleIdentifier);
};

} // namespace Platform
