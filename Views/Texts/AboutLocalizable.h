#pragma once

#include <QString>

// Words of the About window.
class AboutLocalizable {
public:
    static inline const QString kTableName = QStringLiteral("AboutLocalizable");

    static QString productTour();
    static QString moreApps();
    static QString credits();

    // Window title, with the product's name.
    static QString aboutApp(const QString& appName);

    // Version label, with the version and its build number.
    static QString versionDescription(const QString& version);

    // Line of the maker's rights notice.
    static QString copyright();
};
