/*
 * Gives the About window its words by sending a key and its English wording to CatalogueText under
 * one table name, through one helper for plain texts and another for texts with a placeholder.
 */
#include "Views/Texts/AboutLocalizable.h"

#include "Views/Texts/CatalogueText.h"

namespace {

QString fixedText(const char* key, const char* english)
{
    return CatalogueText::text(AboutLocalizable::kTableName, QString::fromLatin1(key), QString::fromUtf8(english));
}

QString formattedText(const char* key, const char* english, const QVariantList& arguments)
{
    return CatalogueText::localizedFormat(
        AboutLocalizable::kTableName, QString::fromLatin1(key), QString::fromUtf8(english), arguments);
}

} // namespace

QString AboutLocalizable::productTour()
{
    return fixedText("ProductTour", "Product Tour");
}

QString AboutLocalizable::moreApps()
{
    return fixedText("MoreApps", "More Apps");
}

QString AboutLocalizable::credits()
{
    return fixedText("Credits", "Credits.");
}

QString AboutLocalizable::aboutApp(const QString& appName)
{
    return formattedText("About", "About %@", { appName });
}

QString AboutLocalizable::versionDescription(const QString& version)
{
    return formattedText("Version", "Version %@", { version });
}

QString AboutLocalizable::copyright()
{
    return fixedText("Copyright", "Copyright \u00A9 2026 Oruvex. All rights reserved.");
}
