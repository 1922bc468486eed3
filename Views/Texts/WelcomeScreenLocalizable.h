#pragma once

#include <QString>

// Words of the welcome screen that asks for access to the Applications
// folder. The title line and the bottom description carry markup.
class WelcomeScreenLocalizable {
public:
    static inline const QString kTableName = QStringLiteral("WelcomeScreenLocalizable");

    // The screen.
    static QString labelUnderTitle();
    static QString confirm();
    static QString bottomDescription();

    // Alert about a folder that is not the Applications folder.
    static QString wrongPathSelectedAlertMessageText();
    static QString wrongPathSelectedAlertDefaultButton();
    static QString wrongPathSelectedAlertInformativeText();

    // The open panel choosing the folder.
    static QString openPanelMessage();
    static QString openPanelConfirmButton();
};
