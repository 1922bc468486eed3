#pragma once

#include <QString>

// Texts shared by several screens: the tool tip of the rows of file lists,
// and what is said when the desktop opens no program for a request.
class GeneralStringsLocalizable {
public:
    static inline const QString kTableName = QStringLiteral("GeneralStringsLocalizable");

    // Tool tip of the reveal button of a file row.
    static QString revealInFinderButtonToolTip();

    // No program opened a web page or a file; the address as argument.
    static QString linkNotOpenedTitle();
    static QString linkNotOpenedMessage(const QString& address);
    // No file manager showed a folder; its path as argument.
    static QString folderNotShownTitle();
    static QString folderNotShownMessage(const QString& path);
    // No mail program took a message of the support form.
    static QString mailNotComposedTitle();
    static QString mailNotComposedMessage();
};
