#pragma once

#include "Platform/Foundation/Error.h"

#include <QString>

// The program's own error domain and the one error it defines there.
class NSErrorExtra {
public:
    static QString oruvexErrorDomain();
    static qint64 sudoersFileHasWrongPermissionsErrorCode();
    // Administrator rights cannot be used because "/etc/sudoers" lost its
    // read-only permission; the description tells the user how to mend it.
    static Platform::Error sudoersFileHasWrongPermissions();
    static bool isSudoersFileHasWrongPermissionsError(const Platform::Error& error);
};
