/*
 * Reads name and version strings from a bundle's Info dictionary and joins them for display. The
 * single values go through bundleStringPropertyWithName(), and the two combined forms build on
 * each other, leaving out a part that is null.
 */
#include "Core/NSBundleInfo.h"

#include "Core/NSStringExtra.h"

QVariant NSBundleInfo::bundlePropertyWithName(const Platform::Bundle& bundle, const QString& key)
{
    if (key.isNull())
        return {};
    return bundle.objectForInfoDictionaryKey(key);
}

QString NSBundleInfo::bundleStringPropertyWithName(const Platform::Bundle& bundle, const QString& key)
{
    return NSStringExtra::asString(bundlePropertyWithName(bundle, key));
}

QString NSBundleInfo::appName(const Platform::Bundle& bundle)
{
    return bundleStringPropertyWithName(bundle, QStringLiteral("CFBundleName"));
}

QString NSBundleInfo::appReleaseVersion(const Platform::Bundle& bundle)
{
    return bundleStringPropertyWithName(bundle, QStringLiteral("CFBundleShortVersionString"));
}

QString NSBundleInfo::appBuildVersion(const Platform::Bundle& bundle)
{
    return bundleStringPropertyWithName(bundle, QStringLiteral("CFBundleVersion"));
}

// Release "2.1" and build "345" give "2.1 (345)"; when both are "2.1", it is written once. Without
// a release the result is null, even if there is a build.
QString NSBundleInfo::appReleaseVersionWithBuildNumber(const Platform::Bundle& bundle)
{
    const QString release = appReleaseVersion(bundle);
    const QString build = appBuildVersion(bundle);
    if (!release.isNull() && !build.isNull() && release != build)
        return QStringLiteral("%1 (%2)").arg(release, build);
    return release;
}

// Gives "Name v2.1 (345)", or the name alone without a release version. Without a name the result
// is null.
QString NSBundleInfo::appNameWithReleaseAndBuildNumber(const Platform::Bundle& bundle)
{
    const QString name = appName(bundle);
    const QString version = appReleaseVersionWithBuildNumber(bundle);
    if (!name.isNull() && !version.isNull())
        return QStringLiteral("%1 v%2").arg(name, version);
    return name;
}
