#pragma once

#include <QString>

// The dialogs about updates of the knowledge base ("Applications Data").
class KnowledgeBaseUpdateDialogLocalizable {
public:
    static inline const QString kTableName = QStringLiteral("KnowledgeBaseUpdateDialogLocalizable");

    // Outcome of an update asked for from the main menu.
    static QString upToDateTitle();
    static QString upToDateMessage();
    static QString updatedTitle();
    static QString updatedMessage();
    static QString cantUpdateTitle();
    static QString cantUpdateMessage();
    static QString okButtonTitle();
    static QString cancelButtonTitle();
    static QString rescanButtonTitle();

    // Sheet shown after the knowledge base was updated in the background.
    static QString silentUpdateAlertTitle();
    static QString silentUpdateAlertMessage();
    static QString silentUpdateAlertDefaultButtonTitle();
    static QString silentUpdateAlertAlernateButtonTitle();
};
