/*
 * Supplies the words for a folder-access panel and a request to make changes. Each method passes a
 * literal key and its English wording to one of two file-local helpers, which add this class's
 * table name and leave the lookup to CatalogueText.
 */
#include "Views/Texts/AppleScriptsManager2Localizable.h"

#include "Views/Texts/CatalogueText.h"

namespace {

QString fixedText(const char* key, const char* english)
{
    return CatalogueText::text(
        AppleScriptsManager2Localizable::kTableName, QString::fromLatin1(key), QString::fromUtf8(english));
}

QString formattedText(const char* key, const char* english, const QVariantList& arguments)
{
    return CatalogueText::localizedFormat(
        AppleScriptsManager2Localizable::kTableName, QString::fromLatin1(key), QString::fromUtf8(english), arguments);
}

} // namespace

QString AppleScriptsManager2Localizable::message()
{
    return fixedText("Message", "Grant access to selected folder");
}

QString AppleScriptsManager2Localizable::prompt()
{
    return fixedText("Prompt", "Grant Access");
}

// With "Example" as the name, the English format gives "Example wants to make changes."
QString AppleScriptsManager2Localizable::makeChangesPromptWithAppName(const QString& appName)
{
    return formattedText("MakeChangesPrompt", "%@ wants to make changes.", { appName });
}
