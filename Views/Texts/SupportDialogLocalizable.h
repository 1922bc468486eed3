#pragma once

#include <QString>

// Words of the window in which the user writes to the maker's support.
class SupportDialogLocalizable {
public:
    static inline const QString kTableName = QStringLiteral("SupportDialogLocalizable");

    static QString windowTitleWith(const QString& appName);
    static QString message();
    static QString checkboxTitle();
    static QString sendButtonTitle();
    static QString closeButtonTitle();
};
