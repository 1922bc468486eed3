#pragma once

#include <QString>

// Texts of the two sheets around asking System Preferences to show a
// preference pane: the warning before the request and the error after the
// system refused the program's Apple events. The inserted name is the
// product's name.
class SystemAlertRequestWarningAlertsLocalizable {
public:
    static inline const QString kTableName = QStringLiteral("SystemAlertRequestWarningAlertsLocalizable");

    // The warning before the request.
    static QString warningAlertTitleWithAppName(const QString& appName);
    static QString warningAlertDescriptionWithAppName(const QString& appName);
    static QString warningAlertSuppressionCheckboxTitle();
    static QString warningAlertAcceptButtonTitle();
    static QString warningAlertDeclineButtonTitle();

    // The error after a refused request; its description names the product
    // three times through one positional argument.
    static QString errorAlertTitleWithAppName(const QString& appName);
    static QString errorAlertDescriptionWithAppName(const QString& appName);
    static QString errorAlertAcceptButtonTitle();
    static QString errorAlertReadMoreButtonTitle();
};
