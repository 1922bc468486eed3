#pragma once

#include <QString>

#include <cstdint>

// The alert that asks to close running applications before a removal.
class RemoveProcessAlertsLocalizable {
public:
    static inline const QString kTableName = QStringLiteral("RemoveProcessAlertsLocalizable");

    // Title, buttons and the body text above the list of applications to close.
    static QString closeAlertTitleForCountOfApps(int64_t countOfApps);
    static QString cancelButtonText();
    static QString continueButtonText();
    static QString terminateButtonText();
    // The English body shows neither number it receives: 1 when the count is
    // not 1 (else 0), then 1 when termination is offered (else 0); they are
    // there for translations that choose their wording by them.
    static QString closeAlertBodyForCountOfApps(int64_t countOfApps, bool suggestTermination);
};

// Texts of the alert shown when "/etc/sudoers" keeps administrator rights
// from being used for a removal. They live in the table of the removal
// alerts; their keys begin "SudoersPermissionsAlert_" to stay apart there.
class RemoveProcessAlertsLocalizableSudoersPermissionsAlert {
public:
    static inline const QString kTableName = QStringLiteral("RemoveProcessAlertsLocalizable");

    // Title, message (also the description of the error) and buttons.
    static QString title();
    static QString message();
    static QString readMore();
    static QString contactUs();
    static QString ok();
};
