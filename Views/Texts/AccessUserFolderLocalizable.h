#pragma once

#include <QString>

// Words of the screen that asks for access to the user's Home folder. Some
// keys equal keys of the welcome screen; each catalogue reads its own
// table.
class AccessUserFolderLocalizable {
public:
    static inline const QString kTableName = QStringLiteral("AccessUserFolderLocalizable");

    // The screen; the title line and the message carry markup.
    static QString grantAccessToFolder();
    static QString confirmLabel();
    static QString clickConfirmMessage();

    // Target of the message's link span. A translated value is used only when
    // it is an http or https address; anything else gives the English one, so
    // a table can never turn the link into a local file or a script.
    static QString clickConfirmMessageLink();
    static QString confirmButton();

    // Alert about a folder that is not the Home folder.
    static QString wrongPathSelectedAlertMessageText();
    static QString wrongPathSelectedAlertDefaultButton();
    static QString wrongPathSelectedAlertInformativeText();

    // The open panel choosing the folder.
    static QString openPanelMessage();
    static QString openPanelConfirmButton();
};
