#pragma once

#include <QString>

// Texts of the alert shown when "/etc/sudoers" keeps administrator rights
// from being used for a removal.
class RemoveProcessAlertsLocalizableSudoersPermissionsAlert {
public:
    // Key "SudoersPermissionsAlert_message" of the table
    // "RemoveProcessAlertsLocalizable".
    static QString message();
};
