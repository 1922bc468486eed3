#pragma once

#include <QString>

// Texts of the alert shown when "/etc/sudoers" keeps administrator rights
// from being used for a removal. They live in the table of the removal
// alerts; their keys begin "SudoersPermissionsAlert_" to stay apart there.
class RemoveProcessAlertsLocalizableSudoersPermissionsAlert {
public:
    static inline const QString kTableName = QStringLiteral("RemoveProcessAlertsLocalizable");

    // Key "SudoersPermissionsAlert_message".
    static QString message();
};
