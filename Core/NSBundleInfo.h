#pragma once

#include "Platform/Foundation/Bundle.h"

#include <QString>
#include <QVariant>

// Values of a bundle's Info dictionary; the removal log names applications
// with them.
class NSBundleInfo {
public:
    // Invalid for a null key or a missing entry.
    static QVariant bundlePropertyWithName(const Platform::Bundle& bundle, const QString& key);
    // The value when it is a string, else a null QString.
    static QString bundleStringPropertyWithName(const Platform::Bundle& bundle, const QString& key);

    static QString appName(const Platform::Bundle& bundle);
    static QString appReleaseVersion(const Platform::Bundle& bundle);
    static QString appBuildVersion(const Platform::Bundle& bundle);
    // "4.2 (1234)" when both versions exist and differ, else the release
    // version alone (null without one).
    static QString appReleaseVersionWithBuildNumber(const Platform::Bundle& bundle);
    // "Name v4.2 (1234)" when name and version exist, else the name.
    static QString appNameWithReleaseAndBuildNumber(const Platform::Bundle& bundle);
};
