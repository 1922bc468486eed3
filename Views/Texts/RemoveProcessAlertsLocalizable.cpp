#include "Views/Texts/RemoveProcessAlertsLocalizable.h"

QString RemoveProcessAlertsLocalizableSudoersPermissionsAlert::message()
{
    // English text; the strings-table lookup of the key
    // "SudoersPermissionsAlert_message" falls back to it.
    return QStringLiteral("The system configuration file \"/etc/sudoers\" has been injured. Restore the file "
                          "permission to \u201CRead only\u201D to resolve the problem.");
}
