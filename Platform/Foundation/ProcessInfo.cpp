/*
 * Builds a readable system version from the system's property list, and falls back to Qt's name
 * for the host when that yields no version.
 */
#include "Platform/Foundation/ProcessInfo.h"

#include "Platform/Foundation/PropertyList.h"

#include <QSysInfo>
#include <QVariantMap>

namespace Platform {

namespace {

// A missing key and a value of another type both give a null string, so a version stored as a
// number counts as absent.
QString stringValue(const QVariantMap& map, const QString& key)
{
    const QVariant value = map.value(key);
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

} // namespace

QString ProcessInfo::operatingSystemVersionString()
{
    const auto plist = PropertyList::readFile(QStringLiteral("/System/Library/CoreServices/SystemVersion.plist"));
    if (plist && plist->typeId() == QMetaType::QVariantMap) {
        const QVariantMap info = plist->toMap();
        const QString version = stringValue(info, QStringLiteral("ProductVersion"));
        const QString build = stringValue(info, QStringLiteral("ProductBuildVersion"));
        if (!version.isEmpty() && !build.isEmpty())
            return QStringLiteral("Version %1 (Build %2)").arg(version, build);
        // A build without a version is not used.
        if (!version.isEmpty())
            return QStringLiteral("Version %1").arg(version);
    }
    return QSysInfo::prettyProductName();
}

} // namespace Platform
