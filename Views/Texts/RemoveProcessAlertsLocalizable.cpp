#include "Views/Texts/RemoveProcessAlertsLocalizable.h"

#include "Views/Texts/CatalogueText.h"

QString RemoveProcessAlertsLocalizableSudoersPermissionsAlert::message()
{
    return CatalogueText::text(kTableName, QStringLiteral("SudoersPermissionsAlert_message"),
        QStringLiteral("The system configuration file \"/etc/sudoers\" has been injured. Restore the file "
                       "permission to \u201CRead only\u201D to resolve the problem."));
}
