#pragma once

#include "Platform/Foundation/Error.h"

#include <QString>

namespace Platform {

// The sample Mac's administrator password, as the sudo stand-in checks it.
// Kept as the Mac keeps account passwords: never the password itself, but a
// salted PBKDF2-HMAC-SHA512 hash in the account's record,
// "/private/var/db/dslocal/nodes/Default/users/<user>.plist" (mode 0600),
// under "ShadowHashData" → "SALTED-SHA512-PBKDF2" ("entropy", "salt",
// "iterations"). The sample-Mac builders set it; the demo prints its own.
class AdministratorPassword {
public:
    static constexpr int kIterations = 40000;

    static QString recordPath(const QString& userName);
    // Stores a new salted hash of the password for the user.
    static bool set(const QString& userName, const QString& password, Error* error = nullptr);
    // Whether the password is the user's; false when none is set or the
    // record cannot be read. The hashes are compared in constant time.
    static bool verify(const QString& userName, const QString& password);
    // A user name that names a record file (no "/", not "." or "..").
    static bool isValidUserName(const QString& userName);
};

} // namespace Platform
