#pragma once

#include <QString>

// Texts of the packaged script handler: the open panel that grants access
// to the folder receiving the script, and the prompt of the system dialog
// asking for administrator rights.
class AppleScriptsManager2Localizable {
public:
    static inline const QString kTableName = QStringLiteral("AppleScriptsManager2Localizable");

    // Message and confirming button of the open panel.
    static QString message();
    static QString prompt();

    // Prompt of the administrator-rights dialog, with the product's name.
    static QString makeChangesPromptWithAppName(const QString& appName);
};
