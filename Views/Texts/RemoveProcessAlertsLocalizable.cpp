/*
 * Supplies the texts of the alerts shown around a removal: the request to close running
 * applications and the one about the sudoers file. Two classes share the helpers, and so one
 * table. The title and body of the close request depend on their arguments and go through
 * formattedText; the remaining texts are fixed.
 */
#include "Views/Texts/RemoveProcessAlertsLocalizable.h"

#include "Views/Texts/CatalogueText.h"

namespace {

QString fixedText(const char* key, const char* english)
{
    return CatalogueText::text(
        RemoveProcessAlertsLocalizable::kTableName, QString::fromLatin1(key), QString::fromUtf8(english));
}

QString formattedText(const char* key, const char* english, const QVariantList& arguments)
{
    return CatalogueText::localizedFormat(
        RemoveProcessAlertsLocalizable::kTableName, QString::fromLatin1(key), QString::fromUtf8(english), arguments);
}

} // namespace

// The cast matters where int64_t is long: QVariant has constructors for int and long long but none
// for long, so the bare value would be ambiguous.
QString RemoveProcessAlertsLocalizable::closeAlertTitleForCountOfApps(int64_t countOfApps)
{
    return formattedText(
        "CloseRequestAlertTitle", "%d application(s) need(s) to be closed before removal", { qint64(countOfApps) });
}

QString RemoveProcessAlertsLocalizable::cancelButtonText()
{
    return fixedText("CancelAlertButton", "Cancel");
}

QString RemoveProcessAlertsLocalizable::continueButtonText()
{
    return fixedText("ContinueAlertButton", "Continue");
}

QString RemoveProcessAlertsLocalizable::terminateButtonText()
{
    return fixedText("TerminateAlertButton", "Terminate");
}

// Both conditions travel as 0 or 1, plural flag first, and the order must stay as the table entry
// expects it. One application without termination gives 0, 0; three with it give 1, 1.
QString RemoveProcessAlertsLocalizable::closeAlertBodyForCountOfApps(int64_t countOfApps, bool suggestTermination)
{
    // Only a count of exactly 1 is singular, so 0 yields 1 here, the plural form.
    const int32_t several = countOfApps != 1 ? 1 : 0;
    const int32_t terminationOffered = suggestTermination ? 1 : 0;
    return formattedText("CloseRequestAlertBody",
        "Quit application(s) and click Continue to remove the selected items.", { several, terminationOffered });
}

// This class has no helper of its own: its texts come from the table of
// RemoveProcessAlertsLocalizable, set apart by the key prefix SudoersPermissionsAlert_.
QString RemoveProcessAlertsLocalizableSudoersPermissionsAlert::title()
{
    return fixedText("SudoersPermissionsAlert_title",
        "The removal process cannot be completed because of wrong permission for the configuration file");
}

QString RemoveProcessAlertsLocalizableSudoersPermissionsAlert::message()
{
    return fixedText("SudoersPermissionsAlert_message",
        "The system configuration file \"/etc/sudoers\" has been injured. Restore the file permission to \u201CRead "
        "only\u201D to resolve the problem.");
}

QString RemoveProcessAlertsLocalizableSudoersPermissionsAlert::readMore()
{
    return fixedText("SudoersPermissionsAlert_readMore", "Read More");
}

QString RemoveProcessAlertsLocalizableSudoersPermissionsAlert::contactUs()
{
    return fixedText("SudoersPermissionsAlert_contactUs", "Contact Us\u2026");
}

QString RemoveProcessAlertsLocalizableSudoersPermissionsAlert::ok()
{
    return fixedText("SudoersPermissionsAlert_ok", "OK");
}
