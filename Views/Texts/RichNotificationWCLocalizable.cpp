/*
 * Turns each text of the panel into a lookup in one table, by a key with its English wording
 * beside it. Labels without values go through fixedText; texts with values go through
 * formattedText, which also passes on the list of arguments.
 */
#include "Views/Texts/RichNotificationWCLocalizable.h"

#include "Views/Texts/CatalogueText.h"

namespace {

QString fixedText(const char* key, const char* english)
{
    return CatalogueText::text(
        RichNotificationWCLocalizable::kTableName, QString::fromLatin1(key), QString::fromUtf8(english));
}

QString formattedText(const char* key, const char* english, const QVariantList& arguments)
{
    return CatalogueText::localizedFormat(
        RichNotificationWCLocalizable::kTableName, QString::fromLatin1(key), QString::fromUtf8(english), arguments);
}

} // namespace

QString RichNotificationWCLocalizable::closeButtonTitle()
{
    return fixedText("CloseButtonTitle", "Close");
}

QString RichNotificationWCLocalizable::completeUninstallButtonTitle()
{
    return fixedText("CompleteUninstallButtonTitle", "Complete Uninstall");
}

QString RichNotificationWCLocalizable::titleWithAppName(const QString& appName)
{
    return formattedText("Title", "%@ - Complete Uninstallation", { appName });
}

QString RichNotificationWCLocalizable::descriptionWithAppName(const QString& appName, const QString& sizeString,
    qint64 numberOfOtherApps, bool areWeSureIfAllElementsAreCalculated)
{
    // The placeholders name positions in the list: %3$ld is numberOfOtherApps and %4$@ is the
    // size. The English text skips positions 2 and 5, the two flags, but the flag at 2 must stay
    // in the list even so: without it the size would move to position 3.
    return formattedText("DescriptionOfAlert",
        "<b>%1$@</b> and %3$ld other app(s) have been moved to the Trash. Their service files still take <b>%4$@</b> "
        "on your disk.",
        { appName, numberOfOtherApps == 0 ? 1 : 0, numberOfOtherApps, sizeString,
            areWeSureIfAllElementsAreCalculated ? 1 : 0 });
}
