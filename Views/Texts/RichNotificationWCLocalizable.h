#pragma once

#include <QString>

// Words of the helper program's panel that offers the complete removal of
// an application moved to the Trash. Both programs carry the table. The
// caller escapes the values of the description, which carries markup.
class RichNotificationWCLocalizable {
public:
    static inline const QString kTableName = QStringLiteral("RichNotificationWCLocalizable");

    static QString closeButtonTitle();
    static QString completeUninstallButtonTitle();

    // Title of the panel; it names the product, not the removed application.
    static QString titleWithAppName(const QString& appName);

    // The description gets, in this order, the name, 1 when no other
    // application was moved (else 0), the number of the others, the size text
    // and 1 when every size is known (else 0), so that a translation can choose
    // its wording.
    static QString descriptionWithAppName(const QString& appName, const QString& sizeString, qint64 numberOfOtherApps,
        bool areWeSureIfAllElementsAreCalculated);
};
