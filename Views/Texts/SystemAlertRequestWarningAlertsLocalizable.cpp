#include "Views/Texts/SystemAlertRequestWarningAlertsLocalizable.h"

#include "Views/Texts/CatalogueText.h"

namespace {

QString fixedText(const char* key, const char* english)
{
    return CatalogueText::text(
        SystemAlertRequestWarningAlertsLocalizable::kTableName, QString::fromLatin1(key), QString::fromUtf8(english));
}

QString formattedText(const char* key, const char* english, const QVariantList& arguments)
{
    return CatalogueText::localizedFormat(SystemAlertRequestWarningAlertsLocalizable::kTableName,
        QString::fromLatin1(key), QString::fromUtf8(english), arguments);
}

} // namespace

QString SystemAlertRequestWarningAlertsLocalizable::warningAlertTitleWithAppName(const QString& appName)
{
    return formattedText(
        "WarningAlertTitle", "%@ will try to show the Preference Pane in System Preferences", { appName });
}

QString SystemAlertRequestWarningAlertsLocalizable::warningAlertDescriptionWithAppName(const QString& appName)
{
    return formattedText("WarningAlertDescription",
        "The System will ask a permission to grant access. %@ will not be monitoring any data in the system. The "
        "permission is needed only to show the specified preference pane.",
        { appName });
}

QString SystemAlertRequestWarningAlertsLocalizable::warningAlertSuppressionCheckboxTitle()
{
    return fixedText("WarningAlertSuppressionCheckboxTitle", "Don\u2019t show this message again");
}

QString SystemAlertRequestWarningAlertsLocalizable::warningAlertAcceptButtonTitle()
{
    return fixedText("WarningAlertAcceptButtonTitle", "OK");
}

QString SystemAlertRequestWarningAlertsLocalizable::warningAlertDeclineButtonTitle()
{
    return fixedText("WarningAlertDeclineButtonTitle", "Cancel");
}

QString SystemAlertRequestWarningAlertsLocalizable::errorAlertTitleWithAppName(const QString& appName)
{
    return formattedText(
        "ErrorAlertTitle", "%@ requires a permission to display the pane in System Preferences", { appName });
}

QString SystemAlertRequestWarningAlertsLocalizable::errorAlertDescriptionWithAppName(const QString& appName)
{
    return formattedText("ErrorAlertDescription",
        "To allow %1$@ to show the pane in System Preferences, you need to give %1$@ a permission to interact with "
        "System Preferences. For this, run System Preferences, go to the Security & Privacy tab, select the Privacy "
        "tab, then select Automation from the list and enable permission for %1$@.",
        { appName });
}

QString SystemAlertRequestWarningAlertsLocalizable::errorAlertAcceptButtonTitle()
{
    return fixedText("ErrorAlertAcceptButtonTitle", "OK");
}

QString SystemAlertRequestWarningAlertsLocalizable::errorAlertReadMoreButtonTitle()
{
    return fixedText("ErrorAlertReadMoreButtonTitle", "Read more");
}
