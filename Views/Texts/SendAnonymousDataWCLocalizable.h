#pragma once

#include <QString>

// Words of the dialog asking consent to send anonymous data. The
// description carries the tag "link".
class SendAnonymousDataWCLocalizable {
public:
    static inline const QString kTableName = QStringLiteral("SendAnonymousDataWCLocalizable");

    static QString acceptButton();
    static QString declineButton();
    static QString windowTitle();
    static QString messageTitle();
    static QString messageDescription();
};
