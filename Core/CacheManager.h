#pragma once

#include <QString>

// The crash reporter's two settings, read and written on the standard user
// defaults directly (each write is synchronised at once).
class CacheManager {
public:
    static inline const QString CrashesCountKey = QStringLiteral("Crashes:CrashesCountKey");
    static inline const QString SendCrashReportsDisabledKey = QStringLiteral("Crashes:SendCrashReportsDisabled");

    // The number of crashes an alert has offered so far; 0 by default.
    static qint64 crashesCount();
    static void incrementCrashesCount();
    static bool sendCrashReportsDisabled();
    static void setSendCrashReportsDisabled(bool disabled);
};
