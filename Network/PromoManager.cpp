#include "Network/PromoManager.h"

#include "Core/NSBundleInfo.h"
#include "Platform/Foundation/Bundle.h"

QString PromoManager::getAppName()
{
    const auto bundle = Platform::Bundle::mainBundle();
    return bundle ? NSBundleInfo::appName(*bundle) : QString();
}

QString PromoManager::getAppShortName()
{
    return QStringLiteral("Brisko");
}

QString PromoManager::getAppReleaseVersionWithBuildNumber()
{
    return getAppReleaseVersionWithBuildNumberWithMarks(false);
}

QString PromoManager::getAppReleaseVersionWithBuildNumberWithMarks(bool withMarks)
{
    const auto bundle = Platform::Bundle::mainBundle();
    QString version = bundle ? NSBundleInfo::appReleaseVersion(*bundle) : QString();
    if (version.isNull())
        return {};
    const QString build = bundle ? NSBundleInfo::appBuildVersion(*bundle) : QString();
    if (withMarks)
        version.prepend(QLatin1Char('v'));
    if (!build.isNull())
        version = QStringLiteral("%1 (%2)").arg(version, build);
    const QString pro = QStringLiteral(" Pro");
    if (!version.endsWith(pro))
        version += pro;
    return version;
}
