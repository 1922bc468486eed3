/*
 * Reads and writes two user-defaults values through NSUserDefaultsExtra, each under its own key
 * and with a fallback for reading.
 */
#include "Core/CacheManager.h"

#include "Core/NSUserDefaultsExtra.h"

qint64 CacheManager::crashesCount()
{
    return NSUserDefaultsExtra::defaultsValue<qint64>(CrashesCountKey, 0);
}

void CacheManager::incrementCrashesCount()
{
    // Builds on the stored count, so it carries on across runs: 4 becomes 5.
    NSUserDefaultsExtra::saveDefaultsValue<qint64>(CrashesCountKey, crashesCount() + 1);
}

bool CacheManager::sendCrashReportsDisabled()
{
    return NSUserDefaultsExtra::defaultsValue<bool>(SendCrashReportsDisabledKey, false);
}

void CacheManager::setSendCrashReportsDisabled(bool disabled)
{
    NSUserDefaultsExtra::saveDefaultsValue<bool>(SendCrashReportsDisabledKey, disabled);
}
