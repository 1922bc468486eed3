#pragma once

#include <QString>

// Words of the recommendation popover. The keys number the recommendation
// types from one: "RecommTypeOne" serves type 0, "RecommTypeTwo" type 1,
// "RecommTypeThree" type 2. The callers escape values for texts shown
// with markup.
class WatcherOfferWCLocalizable {
public:
    static inline const QString kTableName = QStringLiteral("WatcherOfferWCLocalizable");

    // Buttons.
    static QString yesButtonTitle();
    static QString noButtonTitle();

    // Type 0: watching the Trash is off.
    static QString recommTypeOneTitle();
    static QString recommTypeOneDescriptionWithAppName(const QString& appName);
    static QString infoLabelText();

    // Type 1: applications found in the Trash. The title gets, after the name,
    // 1 when fewer than two applications were found (else 0) and the number
    // of the others, so that a translation can choose its wording.
    static QString defaultAppName();
    static QString recommTypeTwoTitleWithAppName(const QString& appName, qint64 numberOfApps);
    static QString recommTypeTwoDescriptionWithAppName(
        const QString& appName, const QString& size, qint64 numberOfApps);

    // Type 2: leftovers.
    static QString recommTypeThreeTitleWithSize(const QString& size);
    static QString recommTypeThreeDescription();

    // Suggestion to add the folder of a running application to the locations.
    static QString suggestionToAddRunningAppFolderIntoLocationsTitleWithAppName(
        const QString& appName, qint64 appsCount);
    static QString suggestionToAddRunningAppFolderIntoLocationsDescription();
};
