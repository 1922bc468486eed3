/*
 * Supplies the wording of the two drop overlays from one text table. Each method passes a key and
 * its English wording to a file-local helper, which adds the table name and asks CatalogueText for
 * the result.
 */
#include "Views/Texts/DragAndDropLocalizable.h"

#include "Views/Texts/CatalogueText.h"

namespace {

QString fixedText(const char* key, const char* english)
{
    return CatalogueText::text(
        DragAndDropLocalizable::kTableName, QString::fromLatin1(key), QString::fromUtf8(english));
}

QString formattedText(const char* key, const char* english, const QVariantList& arguments)
{
    return CatalogueText::localizedFormat(
        DragAndDropLocalizable::kTableName, QString::fromLatin1(key), QString::fromUtf8(english), arguments);
}

} // namespace

QString DragAndDropLocalizable::overlayTextWithAppName(const QString& appName, bool ableToRemoveApps)
{
    Q_UNUSED(ableToRemoveApps)
    return formattedText("OverlayText_WithAbilityToRemoveApps",
        "Drag & Drop unneeded application from Finder to preview and uninstall it.\nAlso, you can drag applications to "
        "the %@\u2019s icon in the Dock.",
        { appName });
}

QString DragAndDropLocalizable::autoAppearingOverlayWithAbleToRemoveApps(bool ableToRemoveApps)
{
    Q_UNUSED(ableToRemoveApps)
    return fixedText("AutoAppearingOverlay_AbleToRemoveApps", "Drop unneeded application to uninstall it");
}
