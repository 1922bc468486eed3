#include "Views/Texts/SpotlightWCLocalizable.h"

#include "Views/Texts/CatalogueText.h"

namespace {

QString fixedText(const char* key, const char* english)
{
    return CatalogueText::text(
        SpotlightWCLocalizable::kTableName, QString::fromLatin1(key), QString::fromUtf8(english));
}

QString formattedText(const char* key, const char* english, const QVariantList& arguments)
{
    return CatalogueText::localizedFormat(
        SpotlightWCLocalizable::kTableName, QString::fromLatin1(key), QString::fromUtf8(english), arguments);
}

} // namespace

QString SpotlightWCLocalizable::confirmButtonTitle()
{
    return fixedText("GrantAccessDialogue_ConfirmButtonTitle", "Confirm");
}

QString SpotlightWCLocalizable::grantAccessDialogueTitleWithFolderName(const QString& folderPath)
{
    return formattedText(
        "GrantAccessDialogue_Title", "Press the Confirm button to grant access to the folder \"%@\"", { folderPath });
}
