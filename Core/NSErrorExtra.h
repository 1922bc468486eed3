#pragma once

#include "Platform/Foundation/Error.h"

#include <QString>

// The program's own error domain and the errors it defines there.
class NSErrorExtra {
public:
    static QString oruvexErrorDomain();
    static qint64 sudoersFileHasWrongPermissionsErrorCode();
    // Administrator rights cannot be used because "/etc/sudoers" lost its
    // read-only permission; the description tells the user how to mend it.
    static Platform::Error sudoersFileHasWrongPermissions();
    static bool isSudoersFileHasWrongPermissionsError(const Platform::Error& error);

    // A locked file that has other names (hard links) is not unlocked to be
    // removed: its lock is the file's, under every name.
    static Platform::Error lockedFileHasOtherNames(const QString& path);
    static bool isLockedFileHasOtherNamesError(const Platform::Error& error);
};
