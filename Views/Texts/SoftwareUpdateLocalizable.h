#pragma once

#include <QString>

// Words of the check for a newer version of the program.
class SoftwareUpdateLocalizable {
public:
    static inline const QString kTableName = QStringLiteral("SoftwareUpdateLocalizable");

    static QString newerVersionTitle(const QString& appName);
    // The new version and the one running, each with its build.
    static QString newerVersionMessage(const QString& appName, const QString& newVersion, const QString& version);
    static QString downloadButtonTitle();
    static QString laterButtonTitle();
    static QString upToDateTitle();
    static QString upToDateMessage(const QString& appName, const QString& version);
    static QString cantCheckTitle();
    static QString cantCheckMessage();
    // No address to ask for a newer version is set (the demo Mac's).
    static QString noAddressMessage(const QString& appName);
    static QString okButtonTitle();
};
