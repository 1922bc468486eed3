#pragma once

#include <QString>

// Words of the reminder notification to look at the installed applications
// again.
class UserNotificationsLocalizable {
public:
    static inline const QString kTableName = QStringLiteral("UserNotificationsLocalizable");

    static QString adviceToCleanTitle();
    static QString adviceToCleanDescriptionWithAppName(const QString& appName);
    static QString adviceToCleanCheckButton();
    static QString adviceToCleanLaterButton();
};
