/*
 * Supplies the two bundle identifiers, fixed at compile time by macros, and switches the helper's
 * login item on or off.
 */
#include "Core/WatcherSettings.h"

#include "Platform/ServiceManagement/LoginItems.h"

#include <QDebug>

WatcherSettings& WatcherSettings::GetInstance()
{
    static WatcherSettings instance;
    return instance;
}

QString WatcherSettings::getMainAppBundleID() const
{
    return QStringLiteral(BRISKO_BUNDLE_ID);
}

QString WatcherSettings::getHelperAppBundleID() const
{
    return QStringLiteral(BRISKO_HELPER_BUNDLE_ID);
}

void WatcherSettings::enableHelperInLoginItems(bool enable) const
{
    // The caller gets no result: a failed change leaves only this warning in the log.
    if (!Platform::LoginItems::setLoginItemEnabled(getHelperAppBundleID(), enable))
        qWarning() << "Could not" << (enable ? "register" : "unregister") << "the helper as a login item";
}
